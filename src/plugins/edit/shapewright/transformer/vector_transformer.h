#pragma once
// The transformer tool: it selects the design's vector objects and moves, scales, rotates,
// groups and copies them through the vector object handler. Here: its identity, its event
// mask and its record; its selection and commands answer E_NOTIMPL until the handler joins.
#include "framework/vector/vector_object.h"

namespace veyra::shapewright {

class CVectorTransformer final : public vector::CVectorObject {
 public:
  CVectorTransformer();

 protected:
  std::vector<unsigned int> EventMask() override;
  // The common record, then one 32-bit integer 100 that loading reads and ignores.
  std::uint64_t ClassFieldBytes() override { return 4; }
  void SaveClassFields(CBinFileArchiver* a) override;
  void LoadClassFields(CBinFileArchiver* a, std::uint64_t recordEnd) override;
};

}  // namespace veyra::shapewright
