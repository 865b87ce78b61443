#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <csignal>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// This test program started again with `childFlag` and the arguments, run step by step under
// the test's eye (ptrace): it runs freely until it stops itself with SIGSTOP, and from then on
// halts at the start of each call that changes a name (rename, link, unlink). Between any two
// such steps the test can look at the folders, or kill the child as a crash or a power cut
// would end it.
class SteppedChild
{
public:
    SteppedChild(const char* childFlag, const QStringList& arguments)
    {
        QByteArrayList words{QFile::encodeName(QCoreApplication::applicationFilePath()), childFlag};
        for (const QString& argument : arguments)
            words += QFile::encodeName(argument);
        // Made before the fork: the child may only make plain system calls until it runs anew.
        std::vector<char*> argv;
        for (QByteArray& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
            ::execv(argv.front(), argv.data());
            ::_exit(127);
        }
        if (m_pid < 0 || waitForStop() != SIGTRAP ||
            ::ptrace(PTRACE_SETOPTIONS, m_pid, nullptr,
                     PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) != 0)
            return;
        // Whatever else stops it on its way is passed on to it.
        for (int signal = 0; signal != SIGSTOP;) {
            if (::ptrace(PTRACE_CONT, m_pid, nullptr, signal) != 0)
                return;
            signal = waitForStop();
            if (signal < 0)
                return;
        }
        m_ready = true;
    }
    ~SteppedChild()
    {
        if (m_pid > 0)
            kill();
    }
    SteppedChild(const SteppedChild&) = delete;
    SteppedChild& operator=(const SteppedChild&) = delete;

    // Whether the child started and reached its own stop.
    bool isReady() const { return m_ready; }

    // Lets the child run up to the start of its next name change; false when it ended first.
    bool toNextNameChange()
    {
        int signal = 0; // the child's own stop is not passed on
        for (;;) {
            if (m_pid <= 0 || ::ptrace(PTRACE_SYSCALL, m_pid, nullptr, signal) != 0)
                return false;
            signal = waitForStop();
            if (signal < 0)
                return false;
            if (signal != (SIGTRAP | 0x80))
                continue; // a signal of its own, passed on at the next step
            signal = 0;
            __ptrace_syscall_info call{};
            if (::ptrace(PTRACE_GET_SYSCALL_INFO, m_pid, sizeof call, &call) > 0 &&
                call.op == PTRACE_SYSCALL_INFO_ENTRY && changesAName(call.entry.nr))
                return true;
        }
    }

    // Ends the child where it stands, as SIGKILL does.
    void kill()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        while (waitForStop() >= 0)
            ::ptrace(PTRACE_CONT, m_pid, nullptr, 0);
    }

    // Once it ended: its exit code, or -1 when a signal ended it.
    int exitCode() const { return WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1; }

private:
    static bool changesAName(quint64 call)
    {
        for (const long nameChange : {
#ifdef SYS_rename
                 long(SYS_rename), long(SYS_link), long(SYS_unlink),
#endif
                 long(SYS_renameat), long(SYS_renameat2), long(SYS_linkat), long(SYS_unlinkat)})
            if (call == quint64(nameChange))
                return true;
        return false;
    }

    // The signal the child stopped with; -1 once it has ended (and is reaped).
    int waitForStop()
    {
        if (m_pid <= 0)
            return -1;
        int status = 0;
        if (::waitpid(m_pid, &status, 0) != m_pid || !WIFSTOPPED(status)) {
            m_status = status;
            m_pid = -1;
            return -1;
        }
        return WSTOPSIG(status);
    }

    pid_t m_pid = -1;
    int m_status = -1;
    bool m_ready = false;
};
