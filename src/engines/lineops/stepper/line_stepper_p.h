#pragma once
// The line stepper component: a reading cursor over one line, compressed or expanded by
// its creation record.
#include "engines/lineops/frame/engine_frame.h"
#include "framework/interfaces/line_stepper.h"

namespace veyra::lineops::stepper {

class CLineStepper : public lineops::EngineComponent<CLineStepper> {
 public:
  // A stepper is a cursor owned by one thread at a time.
  static constexpr bool locked = false;
  std::unique_ptr<lineops::EngineImplBase> makeImpl(const unsigned char* record, unsigned int bytes);
};

}  // namespace veyra::lineops::stepper
