#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for: `vellumary [--theme FOLDER] [THEME-FOLDER | FILE]`.
struct CommandLineRequest {
    // Set when the run ends at once: the help, the version or a mistake, and its status.
    bool exits = false;
    int exitStatus = 0;
    QString output; // for standard output
    QString error;  // for standard error
    // The theme folder to open and the item to select in it; empty for none.
    QString theme;
    QString selected;
};

// Reads the arguments (the program's name first) without needing an application object or a
// display, so that --help and --version answer anywhere. The options Qt takes for itself
// (-platform, -style, ...) are let through. A path that does not exist, or is neither a folder
// nor a regular file, ends the run with status 2.
CommandLineRequest readCommandLine(const QStringList& arguments);
