#pragma once

#include <QString>

// Renames the item at `from` to `to` without ever replacing what is at `to`: false, with
// errno set (EEXIST when the name is taken), when it cannot.
bool renameWithoutReplacing(const QString& from, const QString& to);
