#pragma once

#include <QFile>
#include <QString>

#include <sys/mount.h>

#include <sched.h>
#include <utility>

// A mount made by a test: a small file system of its own, or a second way into a folder (a
// bind mount). Mounts are made in a mount namespace of the test program's own, so no other
// program sees them and none outlives the test program. Where the system does not allow it
// (no privileges), isMounted() is false and the test skips.
class TestMount
{
public:
    // A memory file system of the given size at the existing, empty folder.
    static TestMount memory(const QString& at, qint64 bytes)
    {
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
        return TestMount(at, [&](const QByteArray& target) {
            return ::mount("tmpfs", target.constData(), "tmpfs", 0, options.constData()) == 0;
        });
    }

    // The folder, seen a second time at the existing, empty folder `at`.
    static TestMount bind(const QString& folder, const QString& at)
    {
        const QByteArray source = QFile::encodeName(folder);
        return TestMount(at, [&](const QByteArray& target) {
            return ::mount(source.constData(), target.constData(), nullptr, MS_BIND, nullptr) == 0;
        });
    }

    TestMount(TestMount&& other) noexcept : m_at(std::move(other.m_at)), m_mounted(other.m_mounted)
    {
        other.m_mounted = false;
    }
    TestMount(const TestMount&) = delete;
    TestMount& operator=(const TestMount&) = delete;
    TestMount& operator=(TestMount&&) = delete;
    ~TestMount()
    {
        if (m_mounted)
            ::umount2(m_at.constData(), MNT_DETACH);
    }

    bool isMounted() const { return m_mounted; }

private:
    template <typename Mount>
    TestMount(const QString& at, Mount mount) : m_at(QFile::encodeName(at))
    {
        m_mounted = ownNamespace() && mount(m_at);
    }

    // Made once, before any mount: changes to mounts made here then stay in this program.
    static bool ownNamespace()
    {
        static const bool made = ::unshare(CLONE_NEWNS) == 0 &&
                                 ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        return made;
    }

    QByteArray m_at;
    bool m_mounted = false;
};
