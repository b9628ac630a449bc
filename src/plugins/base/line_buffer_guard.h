#pragma once
// Keeps a line's buffer valid while it is used: the guard holds the line and the buffer its
// GetLine handed out.
#include "framework/interfaces/line_data.h"
#include "framework/veyra_exception.h"
#include "platform/com_ptr.h"

namespace veyra {

class CLineBufferGuard {
 public:
  // Throws CVeyraException when the line is null or its GetLine fails.
  explicit CLineBufferGuard(ILineData* line) : line_(line) {
    VEYRA_REQUIRE_IN(line);
    VEYRA_CHECK(line->GetLine(&buffer_), line);
  }
  void* buffer() const { return buffer_; }
  ILineData* line() const { return line_.Get(); }

 private:
  ComPtr<ILineData> line_;
  void* buffer_ = nullptr;
};

}  // namespace veyra
