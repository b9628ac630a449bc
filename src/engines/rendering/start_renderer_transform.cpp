// View to design positions for the whole chain: inside the design's repeat with its drop.
#include <cmath>

#include "engines/rendering/start_renderer_p.h"
#include "funclib/pixel_maths/position.h"

namespace veyra::rendering {

// With a drop kind set, the design's own repeat, drop and resolutions decide and the caller's
// FileWidth, FileHeight and FileDrop are ignored. Without one, negative sizes are raised to 0
// before the cast, since -1 as unsigned would become a huge repeat.
void CStartRenderer::viewToFile(int vx, int vy, int* fx, int* fy, int FileWidth, int FileHeight, unsigned int FileDrop,
                                double ZoomX, double ZoomY, bool wrap) const {
  if (dropKind_ != DropKind_None) {
    pixel_maths::VPToFPDb(vx, vy, fx, fy, repeatWidth_, repeatHeight_, dropMm_, resX_, resY_, dropKind_, ZoomX, ZoomY,
                          wrap);
  } else {
    // Without a drop the caller's repeat serves, mapped as a side drop (no drop would give 0, 0).
    pixel_maths::VPToFP(vx, vy, fx, fy, static_cast<unsigned>(std::max(FileWidth, 0)),
                        static_cast<unsigned>(std::max(FileHeight, 0)), FileDrop, DropKind_Side, ZoomX, ZoomY, wrap);
  }
}

namespace {

// Infinity passes the test for above 0, so finiteness is asked separately; NaN fails both.
bool usableZooms(double x, double y) { return std::isfinite(x) && std::isfinite(y) && x > 0 && y > 0; }

}  // namespace

HRESULT CStartRenderer::Transform(int* sx, int* sy, int ViewStartX, int ViewStartY, int, int, int FileWidth,
                                  int FileHeight, unsigned int FileDrop, double ZoomX, double ZoomY,
                                  char u_boSetInRapp) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(sx);
  VEYRA_REQUIRE_OUT(sy);
  if (!usableZooms(ZoomX, ZoomY)) return E_INVALIDARG;
  // sx and sy carry the view position in and the design position out. The sums are passed by
  // value, so both are read before viewToFile writes either.
  viewToFile(ViewStartX + *sx, ViewStartY + *sy, sx, sy, FileWidth, FileHeight, FileDrop, ZoomX, ZoomY,
             u_boSetInRapp != 0);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CStartRenderer::TransformEx(int* sx, int* sy, int* sxInRapp, int* syInRapp, int ViewStartX, int ViewStartY, int,
                                    int, int FileWidth, int FileHeight, unsigned int FileDrop, double ZoomX,
                                    double ZoomY) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(sx);
  VEYRA_REQUIRE_OUT(sy);
  VEYRA_REQUIRE_OUT(sxInRapp);
  VEYRA_REQUIRE_OUT(syInRapp);
  if (!usableZooms(ZoomX, ZoomY)) return E_INVALIDARG;
  // The view position is kept in locals because both mappings start from it while the second
  // writes over sx and sy. The first call gives the position wrapped into the repeat, the second
  // the unwrapped one.
  const int vx = ViewStartX + *sx, vy = ViewStartY + *sy;
  viewToFile(vx, vy, sxInRapp, syInRapp, FileWidth, FileHeight, FileDrop, ZoomX, ZoomY, true);
  viewToFile(vx, vy, sx, sy, FileWidth, FileHeight, FileDrop, ZoomX, ZoomY, false);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::rendering
