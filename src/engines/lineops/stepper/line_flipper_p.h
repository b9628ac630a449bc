#pragma once
// The line flipper component: the first pixels of a line written mirrored into another.
#include "engines/lineops/frame/engine_frame.h"
#include "framework/interfaces/line_copier.h"

namespace veyra::lineops::stepper {

class CLineFlipper : public lineops::EngineComponent<CLineFlipper> {
 public:
  static constexpr bool locked = true;
  std::unique_ptr<lineops::EngineImplBase> makeImpl(const unsigned char* record, unsigned int bytes);
};

}  // namespace veyra::lineops::stepper
