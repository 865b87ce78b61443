#pragma once

namespace ProgramGlobals
{
// Sets the six editor globals from the paths in the preferences.
void getApps();
} // namespace ProgramGlobals
