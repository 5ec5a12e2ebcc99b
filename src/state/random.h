// Random numbers for drawing (spray dots, the rainbow fill's dither), from the
// run-time library's generator.
#pragma once

// 0 ... 32767.
int random_number();
void seed_random(unsigned seed);
