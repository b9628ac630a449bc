#pragma once
// The headers of a Windows metafile: the placeable header that gives its size (a box in
// units of which `unitsPerInch` make an inch) and the metafile header after it.
#include <cstdint>

#include "plugins/import/readers/picture/own/file_bytes.h"

namespace veyra::import {

struct WmfHeader {
  std::int16_t left = 0, top = 0, right = 0, bottom = 0;
  std::uint16_t unitsPerInch = 0;
  std::uint16_t objects = 0;  // slots of the object table
  std::uint64_t records = 0;  // where the first record begins
  double widthMM() const { return (right - left) * 25.4 / unitsPerInch; }
  double heightMM() const { return (bottom - top) * 25.4 / unitsPerInch; }
};

// A metafile without a placeable header has no size of its own and is refused (5161).
WmfHeader readWmfHeader(FileBytes& in);

}  // namespace veyra::import
