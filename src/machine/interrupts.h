// Interrupt vectors the program may hook: 09h (keyboard, IRQ 1) and 1Ch (user
// timer tick, called at every tick of interval-timer channel 0).
#pragma once

using InterruptHandler = void (*)();

InterruptHandler get_interrupt_vector(int number);
void set_interrupt_vector(int number, InterruptHandler handler);
