// The frames of the slots in a kept session, beside its PIX files: for each
// slot a line of its frame count, current frame and delay in frames.txt,
// and for a slot of more than one frame all its frames in slotN.flc, in the
// same row layout as its PIX file.  slotN.pix keeps the current frame, so a
// session from before there were frames restores as it always did.
//
//   PIXORRA FRAMES 1
//   FRAMES 1 12 3 100      slot 1: 12 frames, the 3rd current, 100 ms apart
#pragma once
#include <cstddef>
#include <string>
#include <vector>
#include "state/frames.h"

struct SessionFrames {
  bool listed[SLOT_COUNT] = {};
  int count[SLOT_COUNT] = {};
  int current[SLOT_COUNT] = {};  // 0-based
  int delay_ms[SLOT_COUNT] = {};
};

std::string format_session_frames();
// Lines it does not know, slot numbers outside 1-5, counts outside
// 1-MAX_FRAMES, a current frame outside the count and delays outside
// 1-MAX_FRAME_DELAY_MS are skipped.  false when the first line is not the heading.
bool parse_session_frames(const char* text, size_t n, SessionFrames& frames);

// The files frames.txt and slot1.flc ... slot5.flc.
constexpr char FRAMES_LIST_FILE[] = "frames.txt";
std::string frames_file(int slot);

// Writes frames.txt and the FLC of every slot of more than one frame into
// the new session; false when a write failed.
bool write_session_frames(int row_length);
// The frames kept in a session folder (machine/host/keep.h), read whole:
// for each slot listed with more than one frame, all its frames laid out
// for the display; false when there is no frames.txt (a session from
// before there were frames).  A slot whose FLC is missing or does not hold
// the frames listed is left out (it keeps its one frame).
struct KeptFrames {
  SessionFrames list;
  bool whole[SLOT_COUNT] = {};                  // its frames were read
  std::vector<FrameBuffer> frames[SLOT_COUNT];  // every frame, the current one too
};
bool read_kept_frames(const std::string& folder, KeptFrames& kept);
// The kept frames into the slots, around the current frame each slot holds
// already (the one its PIX file gave it): its buffer keeps that frame.
void restore_kept_frames(KeptFrames& kept);
// Whether the kept frames differ from those the slots hold.
bool kept_frames_differ(const std::string& folder);
