#include "ProcessIdentity.h"

#include <QFile>
#include <QList>
#include <QSysInfo>

#include <unistd.h>

namespace
{
QByteArray thisMachine()
{
    const QByteArray id = QSysInfo::machineUniqueId();
    return id.isEmpty() ? QSysInfo::machineHostName().toUtf8() : id;
}

struct ProcessStatus {
    bool ended = false; // a zombie: it has ended and only waits for its parent to reap it
    quint64 startTicks = 0;
};

// What /proc tells of the process: its state and its start time since boot.
std::optional<ProcessStatus> statusOf(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = file.readAll();
    // The command name in parentheses may hold blanks and parentheses of its own; the fields
    // after it, from the state (field 3) on, do not.
    const qsizetype nameEnd = line.lastIndexOf(')');
    if (nameEnd < 0)
        return std::nullopt;
    const QList<QByteArray> fields = line.mid(nameEnd + 1).simplified().split(' ');
    constexpr int kState = 0;      // field 3
    constexpr int kStartTime = 19; // field 22
    if (fields.size() <= kStartTime)
        return std::nullopt;
    bool valid = false;
    ProcessStatus status;
    status.ended = fields[kState] == "Z" || fields[kState] == "X";
    status.startTicks = fields[kStartTime].toULongLong(&valid);
    if (!valid)
        return std::nullopt;
    return status;
}
} // namespace

ProcessIdentity ProcessIdentity::current()
{
    static const ProcessIdentity self =
        of(::getpid())
            .value_or(ProcessIdentity{thisMachine(), QSysInfo::bootUniqueId(), ::getpid()});
    return self;
}

std::optional<ProcessIdentity> ProcessIdentity::of(qint64 pid)
{
    const std::optional<ProcessStatus> status = statusOf(pid);
    if (!status || status->ended)
        return std::nullopt;
    return ProcessIdentity{thisMachine(), QSysInfo::bootUniqueId(), pid, status->startTicks};
}

bool ProcessIdentity::hasEnded() const
{
    if (machine != thisMachine())
        return false;
    if (boot != QSysInfo::bootUniqueId())
        return true;
    const std::optional<ProcessStatus> status = statusOf(pid);
    return !status || status->ended || status->startTicks != startTicks;
}
