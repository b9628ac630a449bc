#pragma once
// The line set: creates the lines of one pixel width, owns them, hands them out by index
// and lends them its identity and reference count.
#include <memory>
#include <mutex>
#include <vector>

#include "framework/interfaces/line_data.h"
#include "framework/interfaces/veyra_create.h"
#include "framework/qv_error.h"
#include "pixel_line.h"
#include "platform/com_object.h"

namespace veyra::lines {

class CLineData : public ComObject<CLineData, IVeyraCreate, IQueryLine, CQVErrorImpl> {
 public:
  CLineData() = default;

  HRESULT QueryInterface(REFIID riid, void** ppv) override;

  HRESULT Create(unsigned char* u_pbyCreateInfo, unsigned int u_uiBytes) override;
  HRESULT QueryLine(ILineData** u_pvItf, int u_inIndex) override;
  HRESULT QueryLines(ILineData** u_pvItf, int u_inStartIndex, int u_inNrOfLines) override;
  HRESULT InitLines(int u_inStartIndex, int u_inNrOfLines, unsigned int u_uiUncompressedSize,
                    char u_boCompressed) override;

  // Line index of the set with one reference added; false when outside the set.
  bool sibling(int index, ILineData** out);

 private:
  ~CLineData() override = default;
  friend class ComObject<CLineData, IVeyraCreate, IQueryLine, CQVErrorImpl>;

  void addLines(int count);  // under the lock

  std::recursive_mutex lock_;
  int bytesPerPixel_ = 0;
  // Line objects never move or die while the set lives: callers hold them by address.
  std::vector<std::unique_ptr<CPixelLineBase>> lines_;
};

}  // namespace veyra::lines
