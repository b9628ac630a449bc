#pragma once
// The builder callback component: the pixel source of the line builder, reading one line
// through a position table (scale) or many lines across (rotate).
#include "engines/lineops/frame/engine_frame.h"
#include "framework/interfaces/line_builder.h"

namespace veyra::lineops::builder {

class CBuilderCB : public lineops::EngineComponent<CBuilderCB> {
 public:
  // One caller at a time, under its owner's lock.
  static constexpr bool locked = false;
  std::unique_ptr<lineops::EngineImplBase> makeImpl(const unsigned char* record, unsigned int bytes);
};

}  // namespace veyra::lineops::builder
