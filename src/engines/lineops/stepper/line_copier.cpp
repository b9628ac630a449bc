// The line copier: the range wraps at the end of both lines, so one call copies across
// the repeat edge of either; the destination ends in the form the copier is set to.
#include "line_copier_p.h"

#include <algorithm>

#include "engines/lineops/frame/creation_record.h"
#include "engines/lineops/frame/line_access.h"
#include "platform/class_table.h"

namespace veyra::lineops::stepper {

HRESULT CLineCopier::Create(unsigned char* u_pbyCreateInfo, unsigned int u_uiBytes) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pbyCreateInfo);
  std::lock_guard g(lock_);
  const std::int32_t type = lineops::recordInt(u_pbyCreateInfo, u_uiBytes, 0);
  compressOutput_ =
      type == PixmapType_L08Compressed || type == PixmapType_L12Compressed || type == PixmapType_TrCCompressed;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CLineCopier::SetCompressed(char u_boCompressed) {
  std::lock_guard g(lock_);
  compressOutput_ = u_boCompressed != 0;
  return S_OK;
}

HRESULT CLineCopier::Do(ILineData* u_pSrcLineData, int u_inSrcStart, ILineData* u_pDstLineData, int u_inDstStart,
                        int u_inPixels, _EOptimizeMode u_eOptimize) {
  VEYRA_COM_TRY
  std::lock_guard g(lock_);
  VEYRA_REQUIRE_IN(u_pSrcLineData);
  VEYRA_REQUIRE_IN(u_pDstLineData);
  const std::uint32_t S = lineops::requireSoundToRead(u_pSrcLineData).length;
  const std::uint32_t D = lineops::requireSoundToRead(u_pDstLineData).length;
  std::uint32_t s = lineops::wrapInto(u_inSrcStart, S);
  std::uint32_t d = lineops::wrapInto(u_inDstStart, D);
  std::int64_t remaining = std::min<std::int64_t>(u_inPixels, D);
  // An empty source has nothing to repeat: refused before the destination changes.
  if (S == 0 && remaining > 0) VEYRA_THROW(CVeyraException::Unexpected);
  if (compressOutput_)
    VEYRA_CHECK(u_pDstLineData->Compress(), u_pDstLineData);
  else
    VEYRA_CHECK(u_pDstLineData->Uncompress(), u_pDstLineData);
  while (remaining > 0) {
    const std::uint32_t k = static_cast<std::uint32_t>(std::min<std::int64_t>({S - s, remaining, D - d}));
    VEYRA_CHECK(u_pSrcLineData->CopyPart(s, u_pDstLineData, d, k, u_eOptimize), u_pSrcLineData);
    remaining -= k;
    s = (s + k) % S;
    d = (d + k) % D;
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::lineops::stepper

using veyra::lineops::stepper::CLineCopier;
VEYRA_REGISTER_CLASS(CLineCopier, "{F8093D28-DE5E-11D3-950A-00902788D7C1}", "Rowsmith.LineCopier.1",
                     "Rowsmith.LineCopier", "")
