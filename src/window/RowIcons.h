#pragma once

#include <QIcon>

// The 32 by 32 row picture of a tree item: its small 16 by 16 icon drawn at (10, 7) on a
// transparent background. Pictures are shared between all items of the same kind, so a
// folder of many files costs one picture per kind, not one per row.
namespace RowIcons
{

QIcon getIcon(const QString& name, bool isFolder);

} // namespace RowIcons
