#pragma once
// The pen of a PDF path or text run as a vector object keeps it.
#include <algorithm>

#include "framework/interfaces/pdf_vector_obj.h"
#include "framework/veyra_exception.h"
#include "plugins/edit/vectorbase/vector_data.h"

namespace veyra::vector_tools {

// A dash count below 0 is none; a positive count needs its values.
inline vector::GraphicState GraphicStateFromPdf(const _SimpleGraphicStateStruct& s) {
  const int dashes = std::max(0, s.m_inDashPatternLen);
  if (dashes) VEYRA_REQUIRE_IN(s.m_prlDashPattern);
  vector::GraphicState gs;
  gs.joining = s.m_eVecJoiningMode;
  gs.startCap = s.m_eVecLineCapStart;
  gs.endCap = s.m_eVecLineCapEnd;
  gs.dashCap = s.m_eVecDashCap;
  gs.strokeWidth = s.m_dbStrokeWidth;
  gs.miterLimit = s.m_dbMiterLimit;
  gs.flatness = s.m_flFlatness;
  gs.dashOffset = s.m_rlDashOffset;
  if (dashes) gs.dashes.assign(s.m_prlDashPattern, s.m_prlDashPattern + dashes);
  return gs;
}

}  // namespace veyra::vector_tools
