#pragma once
// The line shader component: 8-, 16- or 32-bit pixels (a colour is one number), compressed
// or expanded lines by its creation record.
#include "engines/lineops/frame/engine_frame.h"
#include "framework/interfaces/line_shader.h"

namespace veyra::line_shader {

class CLineShader : public lineops::EngineComponent<CLineShader> {
 public:
  // Called by one caller at a time; every call works on its own lines and marks.
  static constexpr bool locked = false;
  std::unique_ptr<lineops::EngineImplBase> makeImpl(const unsigned char* record, unsigned int bytes);
};

}  // namespace veyra::line_shader
