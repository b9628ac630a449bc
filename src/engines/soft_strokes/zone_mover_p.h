#pragma once
// The zone mover: a window of a large plane (a design's model through its repeater, or a
// memory-mapped plane) kept in memory and moved with the stroke, each dab painted into it
// by the callback. A repeated buffer (one repeat in a file) wraps positions into the
// repeat and assembles a dab that crosses its edges from up to four pieces.
#include "engines/lineops/frame/engine_frame.h"
#include "framework/interfaces/line_tracer.h"
#include "framework/interfaces/zone_mover.h"

namespace veyra::soft_strokes {

class CZoneMover : public lineops::EngineComponent<CZoneMover> {
 public:
  static constexpr bool locked = false;
  std::unique_ptr<lineops::EngineImplBase> makeImpl(const unsigned char* record, unsigned int bytes);
};

}  // namespace veyra::soft_strokes
