// INFOS: the title pictures and the credits page while the music plays.
#pragma once

// The INFOS command.
void show_info();
// The credits page as printed on the text screen.
extern const char* const CREDITS_PAGE;
