// The user's settings, a small host file outside the DOS drives:
// $XDG_CONFIG_HOME/pixorra/settings, or ~/.config/pixorra/settings when
// XDG_CONFIG_HOME is unset or not an absolute path.  One `key=value` a line;
// blank lines, lines starting with # and lines it does not know are kept as
// they are.  The file is
// used only while switched on (the window front end does): scripts and tests
// run without it, so their output does not depend on the user's choices.
#pragma once
#include <cstddef>
#include <string>

// Settings are read and written only once switched on (a person at the
// window); until then every lookup finds nothing and nothing is written.
void settings_switch(bool on);
// The file's host path ("" when there is no home to put it in).
std::string settings_path();
// Whether the settings are on (a person at the window).
bool settings_in_use();
// Whether the settings are on and their file is not there yet: a person's
// first start (a script's never is).
bool settings_first_use();
// The value of key: false when the file is off, missing or has no such line.
bool settings_get(const char* key, std::string& value);
// Sets key=value, keeping the file's other lines byte for byte; the file is
// replaced only when the new one is completely written, and never when it
// could not be read whole (too large, unreadable, not text), which is said
// on standard error.  A settings file that is a link is written through it.
// false when off or not written.
bool settings_set(const char* key, const char* value);
