// What the GIF readers share: giflib takes its bytes from a FileReader, and
// a file it opened is closed by its owner's end.
#pragma once
#include <gif_lib.h>
#include <memory>
#include "files/lookup/file_reader.h"

inline int gif_take_bytes(GifFileType* gif, GifByteType* buffer, int n) {
  FileReader& in = *static_cast<FileReader*>(gif->UserData);
  return static_cast<int>(read_bytes(in, buffer, static_cast<size_t>(n)));
}

struct CloseGif {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};
using OpenGif = std::unique_ptr<GifFileType, CloseGif>;
