#pragma once

#include <QImage>
#include <QString>

// State that several windows share. Only references live here: the main window owns the tree.
namespace ProgramGlobals
{

// The picture the preview draws.
inline QImage theImage;
// The folder the application choosers open in.
inline QString aFolder;
// The editor applications (desktop entries or executables), empty when none.
inline QString gImageEditor;
inline QString gTextEditor;
inline QString gCssEditor;
inline QString gPlistEditor;
inline QString gHtmlEditor;
inline QString gJavaEditor;

} // namespace ProgramGlobals
