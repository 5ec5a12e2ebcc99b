// I/O ports of the emulated PC: the DAC (3C8h index, 3C9h data), the input
// status register 3DAh (bit 3 vertical retrace, 70 per second), the interval
// timer (43h control, 40h channel 0), the keyboard controller (60h data, 64h
// status/command) and the interrupt controller (20h).
#pragma once
#include <cstdint>

void port_out(int port, uint8_t value);
uint8_t port_in(int port);
