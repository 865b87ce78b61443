#pragma once

#include "PreferencesCodec.h"

// The settings of the run, loaded once at start-up and written back when the run ends.
namespace prefsDictionary
{

inline Preferences prefsDict;

// "Vellumary Preferences" in the user's configuration folder.
QString preferencesFilePath();

// Loads the file into prefsDict; a missing or unreadable file gives the defaults.
void getPreferences();

// Writes prefsDict to the file, replacing it in one step; when the new content cannot be
// written whole, the old file stays as it was.
void savePreferences();

} // namespace prefsDictionary
