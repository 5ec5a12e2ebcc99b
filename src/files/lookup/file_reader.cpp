// The bounded reader over a looked-up stream or bytes in memory, buffered in
// blocks, and the checked write.
#include "files/lookup/file_reader.h"
#include <algorithm>
#include <cstring>

namespace {
// Bytes the member still holds past what has been fetched, read into dst.
size_t fetch(FileReader& in, uint8_t* dst, size_t want) {
  long left = in.length - in.fetched;
  if (left <= 0 || want == 0) return 0;
  want = std::min(want, static_cast<size_t>(left));
  size_t got = want;
  if (in.memory != nullptr) {
    std::memcpy(dst, in.memory + in.fetched, want);
  } else {
    got = dos_read(dst, 1, want, in.file);
  }
  // Only the bytes that arrived count, so after a short read fetched still matches the stream's
  // place in the member.
  in.fetched += static_cast<long>(got);
  return got;
}
}  // namespace

// No seek is made: the stream must already stand at member_offset, matching fetched = 0.
FileReader make_reader(const DataFile& found) {
  FileReader in{};
  in.file = found.file;
  in.start = found.member_offset;
  in.length = found.member_length;
  return in;
}

FileReader make_memory_reader(const uint8_t* data, size_t n) {
  FileReader in{};
  in.memory = data;
  in.length = static_cast<long>(n);
  return in;
}

// The window is cut to the parent's: offset 90 and length 20 in a parent of 100 leave 10 bytes. A
// file-backed sub-reader shares the parent's stream, and the seek here moves that stream while the
// parent's fetched stays as it was.
FileReader sub_reader(const FileReader& in, long offset, long length) {
  FileReader sub{};
  offset = std::clamp(offset, 0L, in.length);
  sub.length = std::clamp(length, 0L, in.length - offset);
  sub.file = in.file;
  if (in.memory != nullptr) {
    sub.memory = in.memory + offset;
  } else {
    sub.start = in.start + offset;
    seek_reader(sub, 0);
  }
  return sub;
}

bool refill_reader(FileReader& in) {
  in.buffer_next = 0;
  in.buffer_end = fetch(in, in.buffer, sizeof in.buffer);
  return in.buffer_end != 0;
}

size_t read_bytes_on(FileReader& in, void* buffer, size_t n) {
  uint8_t* dst = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < n) {
    if (in.buffer_next == in.buffer_end) {
      // Requests of at least a block, and all reads from memory, go straight to the destination
      // and spare a second copy.
      if (n - done >= sizeof in.buffer || in.memory != nullptr) {
        in.buffer_next = in.buffer_end = 0;  // the block no longer lies before `fetched`
        size_t got = fetch(in, dst + done, n - done);
        done += got;
        if (got == 0) break;
        continue;
      }
      if (!refill_reader(in)) break;
    }
    size_t take = std::min(n - done, in.buffer_end - in.buffer_next);
    std::memcpy(dst + done, in.buffer + in.buffer_next, take);
    in.buffer_next += take;
    done += take;
  }
  // Set by a read that falls short, not by one that ends exactly at the last byte; seeking does
  // not clear it.
  if (done < n) in.past_end = true;
  return done;
}

uint16_t read_u16(FileReader& in) {
  uint8_t b[2] = {0, 0};
  // Bytes missing at the end stay 0, so a lone last byte 0x12 gives 0x0012 and sets past_end.
  read_bytes(in, b, 2);
  return static_cast<uint16_t>(b[0] | b[1] << 8);
}

uint32_t read_u32(FileReader& in) {
  uint8_t b[4] = {0, 0, 0, 0};
  read_bytes(in, b, 4);
  return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
         static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
}

long reader_position(const FileReader& in) {
  // fetched is the member offset just after the block, so unread bytes are taken off: 500 fetched
  // with 120 unread gives 380.
  return in.fetched - static_cast<long>(in.buffer_end - in.buffer_next);
}

void seek_reader(FileReader& in, long position) {
  // A position inside the buffered block needs no new read.
  const long block_start = in.fetched - static_cast<long>(in.buffer_end);
  if (position >= block_start && position < in.fetched) {
    in.buffer_next = static_cast<size_t>(position - block_start);
    return;
  }
  in.buffer_next = in.buffer_end = 0;
  // A position before the member or a failed seek leaves nothing to read.
  if (position < 0 || (in.memory == nullptr && dos_seek(in.file, in.start + position, 0) != 0)) {
    // With fetched at length, fetch finds nothing left and later reads come up short.
    in.fetched = in.length;
    return;
  }
  // A position past the length is accepted; fetch then sees a negative remainder and returns 0.
  in.fetched = position;
}

bool write_bytes(DosFile* file, const void* data, size_t n) {
  return n == 0 || dos_write(data, 1, n, file) == n;
}
