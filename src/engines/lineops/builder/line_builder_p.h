#pragma once
// The line builder component: pixels pulled from a source appended to a compressed line
// as runs and literals.
#include "engines/lineops/frame/engine_frame.h"
#include "framework/interfaces/line_builder.h"

namespace veyra::lineops::builder {

class CLineBuilder : public lineops::EngineComponent<CLineBuilder> {
 public:
  // One caller at a time, under its owner's lock.
  static constexpr bool locked = false;
  std::unique_ptr<lineops::EngineImplBase> makeImpl(const unsigned char* record, unsigned int bytes);
};

}  // namespace veyra::lineops::builder
