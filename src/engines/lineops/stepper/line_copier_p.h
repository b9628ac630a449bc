#pragma once
// The line copier component: a cyclic range of one line copied into another; it serves
// ILineCopier itself, without an implementation object.
#include <mutex>

#include "framework/interfaces/line_copier.h"
#include "framework/interfaces/veyra_create.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

namespace veyra::lineops::stepper {

class CLineCopier : public ComObject<CLineCopier, IVeyraCreate, ILineCopier, CQVErrorImpl> {
 public:
  HRESULT Create(unsigned char* u_pbyCreateInfo, unsigned int u_uiBytes) override;
  HRESULT Do(ILineData* u_pSrcLineData, int u_inSrcStart, ILineData* u_pDstLineData, int u_inDstStart, int u_inPixels,
             _EOptimizeMode u_eOptimize) override;
  HRESULT SetCompressed(char u_boCompressed) override;

 private:
  std::recursive_mutex lock_;
  bool compressOutput_ = false;
};

}  // namespace veyra::lineops::stepper
