// GIF pictures through giflib: the first image on the logical screen.
#pragma once
#include "files/picture/picture.h"

// Reads the first image of a GIF into out at its offset on the logical
// screen (index 0 around it), with its local colour table or else the global
// one, interlacing undone.
ReadResult read_gif(FileReader& in, const PictureBuffer& out, Palette& palette);
