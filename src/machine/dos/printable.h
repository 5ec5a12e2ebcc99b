// Names and paths as they may go to a terminal: a file name can hold any
// byte, and control characters or escape sequences in one would reach the
// terminal as commands.
#pragma once
#include <string>

// The text with every byte that is not part of a printable character as
// \xNN: the control characters (below 32, 127, and the C1 controls 128-159
// as UTF-8), the invisible marks that turn the direction of text, and bytes
// that are no well-formed UTF-8.  Printable ASCII and
// well-formed UTF-8 of other printable characters stay as they are.
std::string printable(const std::string& text);
