#pragma once
// Whether a window can be made: the image view primitive and the user-level
// imshow both ask before calling HighGUI.
#include <string>

// Debian's HighGUI is built on Qt, which ends the whole process when none of
// the window systems it tries can be reached, and waits forever on one that
// accepts a connection but never answers.  This check follows Qt's own choice
// (QT_QPA_PLATFORM, else XDG_SESSION_TYPE, then X11) and proves, within a
// couple of seconds and before anything else touches it, that the display Qt
// will use answers: an X server answers its connection setup, a Wayland
// compositor a registry request and a sync.
//
// True when a window can be made; otherwise false, and *why (when given) says
// what was found, as the end of "Can not open the image window: ...".  Once
// true, true for the rest of the session (Qt keeps its connection).
bool DisplayReachable(std::string *why = nullptr);
