#pragma once

// Edit > Paste and Select All have no target of their own: they act on whichever text control
// has the keyboard focus, in any window, and do nothing when none has.
namespace FocusedTextControl
{
void paste();
void selectAll();
} // namespace FocusedTextControl
