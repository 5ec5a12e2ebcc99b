// INFOS: the title pictures and the credits page while the music plays.
#pragma once

// The INFOS command; false when the music could not start and nothing was
// shown but the console line SOUND_ERROR_TEXT.
bool show_info();
// That console line, without its line end.
extern const char* const SOUND_ERROR_TEXT;
// The credits page as printed on the text screen.
extern const char* const CREDITS_PAGE;
