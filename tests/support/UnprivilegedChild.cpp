#include "UnprivilegedChild.h"

#include <QFile>

#include <cstdlib>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace UnprivilegedChild
{

namespace
{
constexpr uid_t kNobody = 65534;
constexpr int kCouldNotDropPrivileges = 3;

bool dropPrivileges()
{
    if (::geteuid() != 0)
        return true;
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0 &&
           ::geteuid() == kNobody;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

QByteArray readAll(int fd)
{
    QByteArray bytes;
    char buffer[4096];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, got);
    return bytes;
}
} // namespace

uid_t uid()
{
    return ::geteuid() == 0 ? kNobody : ::geteuid();
}

gid_t gid()
{
    return ::geteuid() == 0 ? kNobody : ::getegid();
}

bool canChangeOwners()
{
    return ::geteuid() == 0;
}

QString sharedTemporaryFolder()
{
    return QStringLiteral("/tmp");
}

std::optional<QByteArray> run(const QString& home, const std::function<QByteArray()>& job)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return std::nullopt;
    }
    if (child == 0) {
        ::close(channel[0]);
        if (!dropPrivileges())
            ::_exit(kCouldNotDropPrivileges);
        ::setenv("HOME", QFile::encodeName(home).constData(), 1);
        const bool sent = writeAll(channel[1], job());
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    const QByteArray output = readAll(channel[0]);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return output;
}

} // namespace UnprivilegedChild
