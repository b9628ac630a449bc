#pragma once
// A line's record read in one step without handing its buffer out for writing, so the line
// keeps the check of its compressed form: engines that only read a line need not walk the
// form again each time they meet it.
#include <cstdint>

#include "framework/interfaces/line_data.h"

namespace veyra::lines {

struct LineReadState {
  const void* buffer = nullptr;
  std::uint32_t used = 0;
  std::uint32_t alloc = 0;
  std::uint32_t length = 0;
  bool compressed = false;
  int bytesPerPixel = 0;
  // A compressed line whose used elements, within its allocation, hold exactly its pixels:
  // known from an earlier check since the record last changed from outside, or found now.
  bool formSound = false;
};

// False for a line of another implementation: its state is then read through ILineData.
bool readLineState(ILineData* line, LineReadState& out) noexcept;

}  // namespace veyra::lines
