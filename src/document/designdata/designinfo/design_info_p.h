#pragma once
// What the design information objects share: the bounds of the tag body being read (every
// stored count is checked against them before anything is sized), the plain objects'
// refusal of the final-destroy part, and the design's modified flag.
#include <cstdint>

#include "document/designdata/error_numbers.h"
#include "framework/interfaces/final_destroy.h"
#include "framework/interfaces/pattern.h"
#include "framework/veyra_exception.h"
#include "tagfile/bin_archiver.h"

namespace veyra::designdata {

// The body of the tag being loaded: from the archiver's position when the load starts,
// as long as the tag head announced.
class BodyBounds {
 public:
  BodyBounds(CBinFileArchiver* a, std::uint64_t length) : a_(a), end_(a->GetPosition() + length) {}
  std::uint64_t remaining() const {
    const std::uint64_t at = a_->GetPosition();
    return at < end_ ? end_ - at : 0;
  }
  // Throws 4311 unless count items of itemBytes each lie within the rest of the body.
  void require(std::uint64_t count, std::uint64_t itemBytes) const {
    if (itemBytes && count > remaining() / itemBytes) VEYRA_THROW(err::CountBeyondRecord);
  }
  // A signed stored count: negative or beyond the body is 4311.
  std::uint32_t count(std::int32_t stored, std::uint64_t itemBytes) const {
    if (stored < 0) VEYRA_THROW(err::CountBeyondRecord);
    require(static_cast<std::uint64_t>(stored), itemBytes);
    return static_cast<std::uint32_t>(stored);
  }

 private:
  CBinFileArchiver* a_;
  std::uint64_t end_;
};

// Objects ended by their last Release answer no IFinalDestroy.
inline bool refusesFinalDestroy(REFIID riid, void** ppv) {
  if (riid != iid_of<IFinalDestroy>()) return false;
  if (ppv) *ppv = nullptr;
  return true;
}

inline void markModified(IPattern* design) {
  if (design) VEYRA_CHECK(design->SetModifiedFlag(1), design);
}

}  // namespace veyra::designdata
