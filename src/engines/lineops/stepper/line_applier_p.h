#pragma once
// The line applier component: one line painted onto another through the paint kernels, on
// the lines' expanded form; the compressed variant compresses them again afterwards.
#include "engines/lineops/frame/engine_frame.h"
#include "framework/interfaces/line_applier.h"

namespace veyra::lineops::stepper {

class CLineApplier : public lineops::EngineComponent<CLineApplier> {
 public:
  // Every call keeps its state on the stack; the lines serialise their own calls.
  static constexpr bool locked = false;
  std::unique_ptr<lineops::EngineImplBase> makeImpl(const unsigned char* record, unsigned int bytes);
};

}  // namespace veyra::lineops::stepper
