// One line of typed input, drawn on black cells and presented on every pass;
// Enter takes it, Esc cancels it.
#include <cstring>
#include "input/input.h"
#include "machine/dos/dos.h"
#include "ui/font.h"
#include "video/display.h"

bool input_line(const Font& font, int x, int y, char* buffer, int size, const TextColours* colours) {
  if (size < 1) return false;
  int length = 0;
  buffer[0] = '\0';
  bool deleted = false;
  for (;;) {
    draw_text_boxed(font, x, y, buffer, colours);
    if (deleted) blank_cell(font, x + length * font.cell_width, y, colours);
    deleted = false;
    present();
    if (!key_waiting()) continue;
    const int key = dos_toupper(read_key());
    if (key == 8) {
      if (length > 0) {
        buffer[--length] = '\0';
        deleted = true;
      }
    } else if (key == 13) {
      return true;
    } else if (key == 27) {
      buffer[0] = '\0';
      return false;
    } else if (key == 0) {
      read_key();  // an extended key's scan code is not text either
    } else if (key >= 33 && key <= 126 && length < size - 1) {
      buffer[length++] = static_cast<char>(key);
      buffer[length] = '\0';
    } else if (key >= 33 && key <= 126) {
      dos_console_write("\a");  // the line is full
    }
  }
}
