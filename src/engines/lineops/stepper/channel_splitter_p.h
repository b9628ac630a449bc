#pragma once
// The channel splitter component: a range of a colour line made into an 8- or 12-bit
// density line, the destination type chosen by the creation record.
#include "engines/lineops/frame/engine_frame.h"
#include "framework/interfaces/channel_splitter.h"

namespace veyra::lineops::stepper {

class CChannelSplitter : public lineops::EngineComponent<CChannelSplitter> {
 public:
  static constexpr bool locked = true;
  std::unique_ptr<lineops::EngineImplBase> makeImpl(const unsigned char* record, unsigned int bytes);
};

}  // namespace veyra::lineops::stepper
