#pragma once
// The dither applier component: one pass of error diffusion over an image, line by line;
// the creation record chooses 8-bit grey, 12-bit grey or colour.
#include "engines/lineops/frame/engine_frame.h"
#include "framework/interfaces/dither_applier.h"

namespace veyra::lineops::stepper {

class CDitherApplier : public lineops::EngineComponent<CDitherApplier> {
 public:
  // Create alone is locked: a dither carries one image's state and is driven by one thread.
  static constexpr bool locked = true;
  std::unique_ptr<lineops::EngineImplBase> makeImpl(const unsigned char* record, unsigned int bytes);
};

}  // namespace veyra::lineops::stepper
