#pragma once

#include "Settings.h"

#include <QString>

#include <array>

class Dialogs;

// One editor application: the preference that names it, where the settings hold the one in
// force, and what start-up tells the user when it cannot be found.
struct EditorSetting {
    QString Preferences::*key;
    QString EditorPaths::*inForce;
    QString notFoundMessage;
    // The MIME type whose default application serves when none was chosen; empty when the
    // kind has no fallback.
    QString fallbackType;
    QString fallbackMissingMessage;
};

// The six editors in the order start-up resolves them and the Preferences window shows them:
// image, default text, CSS, property list, HTML, JavaScript.
const std::array<EditorSetting, 6>& editorSettings();

// Sets the six editors in force from the paths in the preferences, telling the user about each
// chosen application that is gone and each missing system default, one message at a time.
void resolveEditors(Settings& settings, Dialogs& dialogs);
