// The cursor preview: the density image from the cursor creator, one byte per pixel, turned
// into grey (255 − density) and drawn centred on white in a sunken edge.
#include "cursor_ctrl.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "framework/interfaces/cursor_creator.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"
#include "ui/controls/frame/control_drawing.h"
#include "ui/controls/frame/control_registry.h"

namespace veyra::controls::cursor_preview {

// Turns the description of a cursor into a small grey picture and paints it. SetCursor scales the
// sizes down with fitPreview, and buildPreview fetches the densities from the creator and turns
// them into pixels. The kept picture is replaced only once that has succeeded, so a failing
// creator leaves the old one in place. Painting uses the kept picture alone and never calls the
// creator.
VEYRA_REGISTER_CONTROL(CCursorCtrl, CLSID_CursorCtrl, "Pointrel.CursorCtrl.1", "Pointrel.CursorCtrl")

PreviewSize fitPreview(int width, int height, int centreSize) {
  // Both sides are divided by: a side of 0 or less has no preview.
  if (width <= 0 || height <= 0) return {};
  const bool tall = height > width;
  const int larger = tall ? height : width;
  const int capped = std::min(larger, kPreviewSide);
  // The factor is at most 1, since the larger side is capped and never raised. A cursor of 200 x
  // 100 with centre 40 has 50 / 200 = 0.25 and becomes 50 x 25 with centre 10.
  const double f = static_cast<double>(capped) / larger;
  PreviewSize s;
  (tall ? s.height : s.width) = capped;
  (tall ? s.width : s.height) = static_cast<int>(std::trunc((tall ? width : height) * f));
  s.centreSize = static_cast<int>(std::trunc(centreSize * f));
  return s;
}

CCursorCtrl::CCursorCtrl(QWidget* parent) : QWidget(parent) {}

CCursorCtrl::~CCursorCtrl() = default;

QImage CCursorCtrl::buildPreview(const PreviewSize& size, _ESoftType soft, int borderDensity, int centreDensity,
                                 _EBodyType body) {
  // A thin cursor can lose a side in the scaling: 1 x 200 gives a width of 0.25, cut to 0.
  if (size.width <= 0 || size.height <= 0) return {};
  HRESULT hr = S_OK;
  const ComPtr<ICursorCreator> creator = createInstance<ICursorCreator>(CLSID_CursorCreator, &hr);
  VEYRA_CHECK(hr, nullptr);
  ComPtr<IQueryLine> lines;
  const auto w = static_cast<unsigned>(size.width), h = static_cast<unsigned>(size.height);
  // A negative centre size would turn into a huge number in the unsigned cast, so it is raised to
  // 0 first.
  VEYRA_CHECK(creator->CreateCursorLines(w, h, static_cast<unsigned>(std::max(0, size.centreSize)),
                                         static_cast<unsigned>(centreDensity), static_cast<unsigned>(borderDensity),
                                         soft, body, 1, lines.ReleaseAndGetAddressOf()),
              creator.Get());
  QImage image(size.width, size.height, QImage::Format_RGB32);
  for (int x = 0; x < size.width; ++x) {
    ComPtr<ILineData> line;
    // A line of the creator is a column of the picture: x picks the line and y indexes its bytes.
    VEYRA_CHECK(lines->QueryLine(line.ReleaseAndGetAddressOf(), x), lines.Get());
    void* buffer = nullptr;
    VEYRA_CHECK(line->GetLine(&buffer), line.Get());
    const auto* column = static_cast<const unsigned char*>(buffer);
    for (int y = 0; y < size.height; ++y) {
      const int grey = 255 - column[y];
      image.setPixel(x, y, qRgb(grey, grey, grey));
    }
  }
  return image;
}

HRESULT CCursorCtrl::SetCursor(int width, int height, int centreSize, _ESoftType soft, int borderDensity,
                               int centreDensity, _EBodyType body) {
  VEYRA_COM_TRY
  preview_ = buildPreview(fitPreview(width, height, centreSize), soft, borderDensity, centreDensity, body);
  // Set for an empty preview too, so the control then shows white and its edge without a picture.
  ready_ = true;
  update();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CCursorCtrl::paintEvent(QPaintEvent*) {
  // Before the first cursor the control draws nothing: its host's ground shows.
  if (!ready_) return;
  QPainter g(this);
  g.setRenderHint(QPainter::Antialiasing, false);
  const Rect all{0, 0, width(), height()};
  fillRect(g, all, 0x00FFFFFF);
  if (!preview_.isNull())
    g.drawImage(width() / 2 - preview_.width() / 2, height() / 2 - preview_.height() / 2, preview_);
  // Drawn last, so the edge lies over both the ground and the picture.
  drawEdge(g, all, EDGE_SUNKEN);
}

}  // namespace veyra::controls::cursor_preview
