#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

#include <sys/types.h>

// Permission checks mean nothing to root, so tests that need them run their step in a forked
// child that gives up root for the unprivileged account "nobody" (or stays the current user
// when the tests do not run as root).
namespace UnprivilegedChild
{

// The account the child runs as.
uid_t uid();
gid_t gid();

// Whether files can be handed to other owners here (only root can), as the foreign-owner
// cases need.
bool canChangeOwners();

// A folder every account can reach, for the files the child works on: the test's own
// temporary folder is closed to other users.
QString sharedTemporaryFolder();

// Runs job in the child with HOME set to home (which the child must be able to write) and
// returns what it returned; nullopt when the child could not be started or could not give
// up its privileges.
std::optional<QByteArray> run(const QString& home, const std::function<QByteArray()>& job);

} // namespace UnprivilegedChild
