/*
 * Sets up a design view by reading the size, repeat and resolution of its design once, at
 * construction.
 */
#include "app/shell/design_window_view.h"

#include "framework/interfaces/raw_data.h"

namespace veyra::app {

DesignView::DesignView(IPattern* design, QWidget* parent) : BaseView(parent) {
  setPattern(design);
  setMinimumSize(200, 150);
  ComPtr<IRawData> raw;
  if (!design || FAILED(design->GetRawData(raw.ReleaseAndGetAddressOf())) || !raw) return;
  unsigned int w = 0, h = 0;
  int drop = 0;
  _EDropKind kind{};
  double rx = 1, ry = 1;
  raw->GetWidthPixel(&w);
  raw->GetHeightPixel(&h);
  raw->GetDropPixel(1, &drop);
  raw->GetDropKind(&kind);
  raw->GetResX(&rx);
  raw->GetResY(&ry);
  // A negative drop counts as 0, because the cast would turn -1 into 4294967295.
  setDesignGeometry(w, h, static_cast<unsigned int>(qMax(drop, 0)), kind, rx, ry);
}

}  // namespace veyra::app
