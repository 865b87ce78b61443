#pragma once

#include <QPixmap>
#include <QString>

// The program's own pictures, loaded by file name from the "resources" folder beside the
// program once, on first use, and kept for the run.
namespace Pictures
{

QString resourcesFolder();
// "logoPic" loads "logoPic.png"; a name with an extension is taken as it is.
QPixmap picture(const QString& name);

} // namespace Pictures
