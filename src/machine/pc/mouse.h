// The mouse driver of interrupt 33h.
#pragma once

// AX = 0: reset; returns the number of buttons (0 when no mouse is present).
int mouse_reset();
// AX = 3: buttons (bit 0 left, 1 right, 2 middle) and the driver's position;
// as a wheel mouse driver gives it, the buttons' high byte (BH) holds the
// wheel's notches since the last read, signed, positive towards the user.
void mouse_read(int* buttons, int* x, int* y);
// AX = 4: set the driver's position.
void mouse_set_position(int x, int y);

// Pointer integration, as a virtual machine's guest additions do it: the
// program tells the machine where its own pointer stands (in work-buffer
// pixels) before it reads the driver, so that absolute host input (the
// window's pointer, a script's `mouse X Y`) can be reported as the motion
// that brings the program's pointer there.
void mouse_pointer_is(int x, int y);
// The program moved its pointer by itself; the window puts the host's pointer there.
void mouse_pointer_moved(int x, int y);
