#pragma once
// The transformer tool: it selects the design's vector objects and moves, scales, rotates,
// groups and copies them through the vector object handler. Here: its identity, its event
// mask and its record; its selection and commands answer E_NOTIMPL until the handler joins.
#include "framework/vector/vector_object.h"

namespace veyra::shapewright {

// Step D of the click selection, without the list: the index tried first (the object below the
// last hit after a click in place, else the topmost, n - 1), and the i-th candidate, the start
// minus i wrapped into 0..n-1. A last hit of kNoHit means none. n is at least 1.
inline constexpr std::uint32_t kNoHit = 0xFFFFFFFFu;
std::int64_t ClickStartIndex(std::uint32_t n, std::uint32_t lastHit, bool clickInPlace);
std::uint32_t ClickCandidate(std::uint32_t n, std::int64_t start, std::uint32_t i);

class CVectorTransformer final : public vector::CVectorObject {
 public:
  CVectorTransformer();

  // The transformer works in every one of the framework's 14 modes.
  HRESULT GetValidModes(char* u_paboModes, int u_inCount) override;

 protected:
  std::vector<unsigned int> EventMask() override;
  // The common record, then one 32-bit integer 100 that loading reads and ignores.
  std::uint64_t ClassFieldBytes() override { return 4; }
  void SaveClassFields(CBinFileArchiver* a) override;
  void LoadClassFields(CBinFileArchiver* a, std::uint64_t recordEnd) override;
};

}  // namespace veyra::shapewright
