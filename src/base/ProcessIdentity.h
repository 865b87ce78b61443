#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

// A process as the system knows it, told apart from any later one: process ids are reused, so
// its start time since boot, the boot and the machine go with the id.
struct ProcessIdentity {
    QByteArray machine;
    QByteArray boot;
    qint64 pid = 0;
    quint64 startTicks = 0; // clock ticks from boot to the process's start

    static ProcessIdentity current();
    // The process with that id, while it runs here; none when there is no such process.
    static std::optional<ProcessIdentity> of(qint64 pid);

    // Whether the process is known to have ended. One of another machine (a home folder
    // shared over the network) is never known to have ended.
    bool hasEnded() const;

    bool operator==(const ProcessIdentity&) const = default;
};
