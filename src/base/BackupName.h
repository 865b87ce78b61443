#pragma once

#include <QString>

// The name a replaced picture keeps beside its replacement: its base (the name before the
// first "."), "_original", ".", and its extension (the text between the first and the second
// "."). logo.png becomes logo_original.png, header.bg.jpg becomes header_original.bg, and
// banner becomes "banner_original." with a trailing dot.
//
// An earlier backup is the only way back to an earlier picture, so it is never reused: number
// 2 and up give the next names to try, logo_original2.png, logo_original3.png, ...
QString backupName(const QString& name, int number = 1);
