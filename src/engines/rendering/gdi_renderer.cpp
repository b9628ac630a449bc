/*
 * Holds what the display stage knows between paints: the view, the design's geometry and colour
 * space, the display modes and the objects that draw feedback. The setters mostly just store;
 * SetPattern and SetJobSizeDisplayMode also read from the design's raw data, and the drawing
 * methods use the results later. The bitmaps live in the same object and are freed through
 * destroyAll.
 */
#include "engines/rendering/gdi_renderer_p.h"

#include <algorithm>

#include "engines/rendering/render_settings_p.h"
#include "framework/interfaces/raw_data.h"
#include "framework/observer_id.h"
#include "framework/out_param.h"
#include "platform/class_table.h"

namespace veyra::rendering {

CGDIRenderer::CGDIRenderer() = default;

CGDIRenderer::~CGDIRenderer() { destroyAll(); }

// For places that must not throw: MakeException builds the error and throws it, and the handler
// turns it into a record at once.
void CGDIRenderer::keepError(HRESULT hr, IUnknown* callee, int line) noexcept {
  try {
    MakeException(hr, callee, VEYRA_SOURCE_FILE, line);
  } catch (...) {
    AddErrorRecord(caughtExceptionRecord(VEYRA_SOURCE_FILE, line));
  }
}

// Mirrors the row, as the view counts from one edge and the bitmap from the other. With a height
// of 100, row 10 becomes 89, and a second call gives 10 again.
HRESULT CGDIRenderer::Transform(int*, int* sy, int, int, int, int ViewHeight, int, int, unsigned int, double, double,
                                char) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(sy);
  *sy = ViewHeight - *sy - 1;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CGDIRenderer::TransformEx(int* sx, int* sy, int* sxInRapp, int* syInRapp, int, int, int, int ViewHeight, int,
                                  int, unsigned int, double, double) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(sx);
  VEYRA_REQUIRE_IN(sy);
  // Kept because the next line overwrites it: the repeat coordinates receive the row before
  // mirroring, the column is the same in both.
  const int passed = *sy;
  *sy = ViewHeight - passed - 1;
  put(sxInRapp, *sx);
  put(syInRapp, passed);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Lets go of the view and the bitmaps only; the pattern and the registered objects stay.
HRESULT CGDIRenderer::ReleaseAll() {
  view_ = nullptr;
  destroyAll();
  return S_OK;
}

HRESULT CGDIRenderer::SetUse(_ERenderUse Use) {
  use_ = Use;
  return S_OK;
}

HRESULT CGDIRenderer::GetType(_ERenderType* pType) { return putOut(*this, pType, RenderType_GDI); }

HRESULT CGDIRenderer::SetViewWnd(IViewWnd* View) {
  view_ = View;
  return S_OK;
}

HRESULT CGDIRenderer::SetPattern(IPattern* Pattern, short, unsigned short, _ModelPosition*) {
  VEYRA_COM_TRY
  // The same design under another interface pointer keeps what was read from it.
  const bool same =
      pattern_ && Pattern && observerIdOf(pattern_.Get()) != 0 && observerIdOf(pattern_.Get()) == observerIdOf(Pattern);
  // An id of 0 identifies nothing, so two designs without an id count as different. For the same
  // design the old pointer stays.
  if (!same) pattern_ = Pattern;
  // Read again even for the same design, whose size or resolution may have changed. With a null
  // pattern the former values stay.
  if (Pattern) {
    ComPtr<IRawData> raw;
    VEYRA_CHECK(Pattern->GetRawData(raw.ReleaseAndGetAddressOf()), Pattern);
    VEYRA_REQUIRE_IN(raw);
    VEYRA_CHECK(raw->GetWidthPixel(&designWidth_), raw.Get());
    VEYRA_CHECK(raw->GetHeightPixel(&designHeight_), raw.Get());
    VEYRA_CHECK(raw->GetDropPixel(1, &dropPixel_), raw.Get());
    VEYRA_CHECK(raw->GetDropmm(&dropMm_), raw.Get());
    VEYRA_CHECK(raw->GetDropKind(&dropKind_), raw.Get());
    VEYRA_CHECK(raw->GetResX(&resX_), raw.Get());
    VEYRA_CHECK(raw->GetResY(&resY_), raw.Get());
    // Set last, so a failed first read does not pass for known geometry.
    geometryKnown_ = true;
  }
  return UpdateDisplayMode();
  VEYRA_COM_CATCH(*this)
}

HRESULT CGDIRenderer::UpdateDisplayMode() {
  // Cached here, so a changed colour setting takes effect only after this call or the next
  // SetPattern.
  colourSpace_ = readColourSpace();
  return S_OK;
}

HRESULT CGDIRenderer::ShowOnlyOneRepeatActive(char u_boActive) {
  onlyOneRepeat_ = u_boActive != 0;
  return S_OK;
}

HRESULT CGDIRenderer::SetJobSizeDisplayMode(char u_boJobSizeMode) {
  VEYRA_COM_TRY
  jobSizeShown_ = u_boJobSizeMode != 0;
  // Cleared first, so that each early return below leaves an empty rectangle rather than the
  // former job's.
  jobX_ = jobY_ = jobWidth_ = jobHeight_ = 0;
  if (!jobSizeShown_ || !pattern_) return S_OK;
  ComPtr<IRawData> raw;
  VEYRA_CHECK(pattern_->GetRawData(raw.ReleaseAndGetAddressOf()), pattern_.Get());
  VEYRA_REQUIRE_IN(raw);
  _EJobSizeMode mode = JobSizeMode_None;
  VEYRA_CHECK(raw->GetJobSizeMode(&mode), raw.Get());
  if (mode == JobSizeMode_None) return S_OK;
  double x = 0, y = 0, w = 0, h = 0, rx = 1, ry = 1;
  VEYRA_CHECK(raw->GetJobSize(&x, &y, &w, &h), raw.Get());
  VEYRA_CHECK(raw->GetResX(&rx), raw.Get());
  VEYRA_CHECK(raw->GetResY(&ry), raw.Get());
  // Position and size are scaled by the resolution of their own axis: x = 10 at a resolution of 5
  // gives 50.
  jobX_ = x * rx;
  jobWidth_ = w * rx;
  jobY_ = y * ry;
  jobHeight_ = h * ry;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CGDIRenderer::SetFlashDisplayMode(char u_boMode) {
  flash_ = u_boMode != 0;
  return S_OK;
}

namespace {

// Compares pointers, so adding an object twice lists it once and a single removal is enough.
template <class I>
HRESULT addOnce(std::vector<ComPtr<I>>& list, I* obj) {
  VEYRA_REQUIRE_IN(obj);
  if (std::none_of(list.begin(), list.end(), [obj](const ComPtr<I>& p) { return p.Get() == obj; }))
    list.emplace_back(obj);
  return S_OK;
}

// The view is invalidated even when the object was not listed; S_FALSE tells the caller so.
template <class I>
HRESULT removeFrom(std::vector<ComPtr<I>>& list, I* obj, IViewWnd* view) {
  const auto it = std::find_if(list.begin(), list.end(), [obj](const ComPtr<I>& p) { return p.Get() == obj; });
  // The null test comes first, so a null object is never reported as removed.
  const bool listed = obj && it != list.end();
  if (listed) list.erase(it);
  // The feedback it drew goes with the next repaint.
  if (view) VEYRA_CHECK(view->InvalidateView(), view);
  return listed ? S_OK : S_FALSE;
}

}  // namespace

HRESULT CGDIRenderer::AddVisualizeObject(IVisualize* Obj) {
  VEYRA_COM_TRY
  return addOnce(visualizers_, Obj);
  VEYRA_COM_CATCH(*this)
}

HRESULT CGDIRenderer::RemoveVisualizeObject(IVisualize* Obj) {
  VEYRA_COM_TRY
  return removeFrom(visualizers_, Obj, view_.Get());
  VEYRA_COM_CATCH(*this)
}

HRESULT CGDIRenderer::AddDIBVisualizeObject(IDIBVisualize* Obj) {
  VEYRA_COM_TRY
  return addOnce(dibVisualizers_, Obj);
  VEYRA_COM_CATCH(*this)
}

HRESULT CGDIRenderer::RemoveDIBVisualizeObject(IDIBVisualize* Obj) {
  VEYRA_COM_TRY
  return removeFrom(dibVisualizers_, Obj, view_.Get());
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::rendering

using veyra::rendering::CGDIRenderer;
VEYRA_REGISTER_CLASS(CGDIRenderer, "{EF8D54AE-8552-11D4-9578-00902788D7C1}", "Rendering.GDIRenderer.1",
                     "Rendering.GDIRenderer", "")
