// Saying that a save failed, where the user looks: the panel's name line
// shows a short notice in the menu colours, and standard error a line with
// the file's name and the reason.
#pragma once
#include "machine/dos/dos_files.h"

// The name line's notice for a failed save ("NOT SAVED: DISK FULL"); it
// fits the panel.  nullptr for SaveError::none.
const char* save_notice(SaveError error);
// The reason in words ("the disk is full"); nullptr for SaveError::none.
const char* save_reason(SaveError error);
// "pixorra: C:\PICS\A.PCX (/home/ann/pics/a.pcx): not saved: the disk is
// full", the names made safe for the terminal.
void tell_save_failure(const char* dos_name, SaveError error);
