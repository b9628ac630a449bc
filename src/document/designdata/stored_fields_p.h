#pragma once
// Encodings the stored colour records share.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "framework/interfaces/kept_colour.h"
#include "tagfile/bin_archiver.h"
#include "tagfile/tag_file_object.h"

namespace veyra::designdata {

// One value read in the archiver's byte order.
template <class T>
T loadedValue(CBinFileArchiver* a) {
  T v{};
  a->LoadValue(v);
  return v;
}

// A colour component in hundredths (the rule of kept_colour.h).
inline std::int16_t encodeHundredths(float v) { return colourHundredths(v); }

// The size a nested record adds to its owner's deep size: its head in its own length form
// and its deep body. The 32-bit form counts a 10-byte head, so that the positions computed
// from it are the positions written.
inline std::uint64_t nestedDeepSize(CTagFileObject& nested) {
  return nested.GetTagLength() + nested.GetDeepSavedBytes();
}
inline std::uint64_t nestedDeepSize_3_00(CTagFileObject& nested) {
  const std::uint64_t body = nested.GetDeepSavedBytes_3_00();
  return body ? 14 + body : 0;
}

}  // namespace veyra::designdata
