// The slots' histories as a file of the kept session, so that Ctrl+Z after a
// restore takes back what the run before did last.  The steps are stored as
// they are held, the packed XOR of each changed rectangle, so the file takes
// what the history takes in memory (within history_mib).  Little-endian:
//
//   "PIXORRA HISTORY 3\n", u32 row length, u32 slot count (5); for each slot:
//   u64 state, the digest of the pictures the steps lead to at the position
//   (given by the caller, checked before the steps are used); u32 steps,
//   u32 position; for each step: u64 serial, u8 flags (1: labels follow),
//   u32 frame, u32 frame after, the pixel delta (u32 the row length it was
//   made in, 320 or 640, 0 for none, then as a delta) and the palette delta
//   (each delta u32 x, y, width, height, u8 packed, u32 length, the bytes),
//   u32 frame operations, each u8 kind, u32 index and a pixel delta; and with labels
//   the name (13 bytes) and directory (1024 bytes) before the step, then
//   those after it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "history/history.h"
#include "machine/dos/dos_files.h"

struct KeptSlotHistory {
  uint64_t state = 0;
  std::vector<HistoryStep> steps;
  size_t position = 0;
};

struct KeptHistory {
  int row_length = 0;
  KeptSlotHistory slots[SLOT_COUNT];
};

// Writes every slot's history as it stands; changes of a slot not yet
// stepped go in as a last step (the history itself stays as it is).
// states: the digest of each slot's pictures as they stand.  true when
// every write succeeded.
bool write_history(DosFile* file, const uint64_t states[SLOT_COUNT]);
// Reads a history file: false, and nothing in `out`, when anything in it is
// not what write_history writes (a rectangle outside the picture, a length
// that does not fit, a position past the steps, a label without its end).
// What it keeps is at most a few times n bytes; the caller bounds n.
bool parse_history(const uint8_t* data, size_t n, KeptHistory& out);
// Numbers the kept steps after every step the running history has, keeping
// their order across the slots.
void renumber_history(KeptHistory& kept);
// Whether every step, gone through back from the position and forward from
// it, names only frames a strip of `frames` frames at the position has at
// that moment (so that no step can reach past the strip).
bool history_fits_frames(const KeptSlotHistory& slot, int frames);
