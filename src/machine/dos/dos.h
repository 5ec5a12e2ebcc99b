// DOS services and the run-time library: time of day, console, delay, clock,
// pseudo-random numbers, case conversion.  Files are in dos_files.h.
#pragma once
#include <cstdint>

struct DosTime {
  uint8_t hour, minute, second, hundredths;
};

// int 21h, AH = 2Ch / 2Dh: the machine's own time of day (the host's clock is
// never touched).  The BIOS counts it in ticks of interval-timer channel 0,
// so it runs fast while the timer does.
DosTime dos_get_time();
void dos_set_time(DosTime t);

// Console output (a text line on the text page, also on standard output).
void dos_console_write(const char* text);

// delay(): wait a number of milliseconds.
void dos_delay(int ms);
// clock(): hundredths of a second since the program started.
long dos_clock();

// int 2Fh, AX = 1680h: give up the rest of the time slice.  Busy-waiting loops
// call it so that the host is not kept spinning.
void dos_idle();

// rand()/srand(): the run-time library's generator, 0 ... 32767.
int dos_rand();
void dos_srand(unsigned seed);

// toupper()/tolower(): ASCII letters only, every other code as it is.
int dos_toupper(int c);
int dos_tolower(int c);
// strupr()/strlwr(): the same over a string, in place; the string is returned.
char* dos_strupr(char* s);
char* dos_strlwr(char* s);
