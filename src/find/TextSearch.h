#pragma once

#include <QString>

// Find and replace on a text, ignoring letter case. Positions count characters (QChar) and
// are 1-based; 0 means "the beginning" as a start and "not found" as a result.
namespace TextSearch
{

// Position of the first occurrence of what at or after start, or 0. An empty what is never
// found.
int find(const QString& text, const QString& what, int start = 0);

// The text with the first occurrence of what replaced; unchanged when there is none.
QString replaceFirst(const QString& text, const QString& what, const QString& replacement);

// The text with every occurrence replaced in one pass from left to right: occurrences do not
// overlap and replaced text is not searched again.
QString replaceAll(const QString& text, const QString& what, const QString& replacement);

} // namespace TextSearch
