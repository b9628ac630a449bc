#pragma once
// The line shifter component: every pixel value of a line shifted by 8 bits.
#include "engines/lineops/frame/engine_frame.h"
#include "framework/interfaces/line_setter.h"

namespace veyra::lineops::stepper {

class CLineShifter : public lineops::EngineComponent<CLineShifter> {
 public:
  static constexpr bool locked = true;
  std::unique_ptr<lineops::EngineImplBase> makeImpl(const unsigned char* record, unsigned int bytes);
};

}  // namespace veyra::lineops::stepper
