#pragma once
// The line setter component: a cyclic range of one line set to one colour, on the line's
// compressed or expanded form as its creation record chooses.
#include "engines/lineops/frame/engine_frame.h"
#include "framework/interfaces/line_setter.h"

namespace veyra::lineops::stepper {

class CLineSetter : public lineops::EngineComponent<CLineSetter> {
 public:
  static constexpr bool locked = true;
  std::unique_ptr<lineops::EngineImplBase> makeImpl(const unsigned char* record, unsigned int bytes);
};

}  // namespace veyra::lineops::stepper
