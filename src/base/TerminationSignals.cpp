#include "TerminationSignals.h"

#include <QObject>
#include <QPointer>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace TerminationSignals
{
namespace
{
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

int wakeUpPipe[2] = {-1, -1};
QPointer<QSocketNotifier> listener;

extern "C" void wakeUp(int)
{
    const int savedErrno = errno;
    const char byte = 1;
    // A full pipe already holds a wake-up: nothing is lost.
    [[maybe_unused]] const ssize_t written = ::write(wakeUpPipe[1], &byte, 1);
    errno = savedErrno;
}

bool isIgnored(int signal)
{
    struct sigaction current {
    };
    return ::sigaction(signal, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
           current.sa_handler == SIG_IGN;
}
} // namespace

void install(QObject* owner, std::function<void()> react)
{
    if (wakeUpPipe[0] < 0 && ::pipe2(wakeUpPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    delete listener; // one reaction at a time
    listener = new QSocketNotifier(wakeUpPipe[0], QSocketNotifier::Read, owner);
    QObject::connect(listener, &QSocketNotifier::activated, owner, [react = std::move(react)] {
        char bytes[64];
        while (::read(wakeUpPipe[0], bytes, sizeof bytes) > 0) {
        }
        react();
    });

    struct sigaction action {
    };
    action.sa_handler = wakeUp;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const int signal : kSignals) {
        if (!isIgnored(signal))
            ::sigaction(signal, &action, nullptr);
    }
}

} // namespace TerminationSignals
