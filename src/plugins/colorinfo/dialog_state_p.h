#pragma once
// The dialogs' state as five buffers, in the one layout that the job archive (after every job)
// and the undo storage (buffers 0 to 4 of a run) share, little-endian:
//   0  the package entries: 10 x i32 value, then 10 x i16 package number (60 bytes);
//   1  the points A, B, C and D of each package: 4 x 10 x (i32, i32), then 8 zero bytes (328);
//   2  one 64-byte table of each package (640);
//   3, 4  the main dialog's two 64-byte tables.
// Slot i is the design's package i; a design with more packages keeps the first 10.
#include <cstddef>
#include <vector>

#include "job_trailer.h"

namespace veyra::colorinfo::dialogstate {

inline constexpr unsigned int kBuffers = 5;

// The byte count of a buffer (0 to 4).
unsigned int BufferSize(unsigned int buffer);
std::vector<unsigned char> Pack(const JobTrailer& state, unsigned int buffer);
// Copies a buffer of that layout into its tables; a buffer too short for them (buffer 1 needs
// its 320 bytes of points, not the zero bytes after them) changes nothing and answers false.
bool Unpack(JobTrailer& state, unsigned int buffer, const unsigned char* bytes, std::size_t size);

}  // namespace veyra::colorinfo::dialogstate

namespace veyra::colorinfo {

// What the design's observers hear when a run stores its undo or redo data
// (ObserverEvent_SaveCIStructs) and when undo or redo brings them back
// (ObserverEvent_LoadCIStructs): the run's command id and the side, 1 undo, 0 redo.
struct DialogStateEventRecord {
  unsigned int cmdId = 0;
  char undo = 0;
  char reserved[3] = {0, 0, 0};
};
static_assert(sizeof(DialogStateEventRecord) == 8, "the dialog state events carry 8 bytes");

}  // namespace veyra::colorinfo
