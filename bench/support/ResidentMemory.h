#pragma once

#include <QByteArray>
#include <QFile>

#include <malloc.h>

#include <cstring>

// Memory figures of this process from /proc, for benchmarks that measure what an operation
// holds and how high it peaks.
namespace ResidentMemory
{

// A "kB" field of /proc/self/status ("VmRSS:", "VmHWM:"), in bytes; 0 when unreadable.
inline qint64 statusBytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field)))
                       .trimmed()
                       .split(' ')
                       .first()
                       .toLongLong() *
                   1024;
    }
    return 0;
}

// Starts a new peak ("VmHWM:") at what is resident now, and returns that.
inline qint64 resetPeak()
{
    malloc_trim(0);
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
    return statusBytes("VmRSS:");
}

} // namespace ResidentMemory
