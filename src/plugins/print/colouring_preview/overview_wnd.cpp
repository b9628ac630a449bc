/*
 * Copies a design's overview pixels into an image of its own and paints that, so the design is not
 * needed after SetPattern returns.
 */
#include "overview_wnd.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <cmath>
#include <memory>

#include "framework/interfaces/overview.h"
#include "framework/interfaces/pattern.h"
#include "framework/veyra_exception.h"
#include "platform/com_ptr.h"
#include "platform/memory.h"

namespace veyra::print::colouring_preview {

COverviewWnd::COverviewWnd(QWidget* parent) : QWidget(parent) {}

void COverviewWnd::SetPattern(IPattern* design) {
  // Dropped first, so a design without an overview, or a call that throws, leaves no old picture
  // behind.
  picture_ = QImage();
  side_ = 0;
  if (design) {
    const ComPtr<IPattern> held(design);
    ComPtr<IOverview> overview;
    VEYRA_CHECK(design->GetOverview(overview.ReleaseAndGetAddressOf()), design);
    unsigned int count = 0, *pixels = nullptr;
    if (overview) VEYRA_CHECK(overview->GetOverviewTRC(&count, &pixels), overview.Get());
    // The pixel buffer is the caller's to free with CoTaskMemFree; this also covers a throw while
    // copying.
    const std::unique_ptr<unsigned int, void (*)(void*)> owned(pixels, CoTaskMemFree);
    // Only a count is given, so the side is its whole square root: 4096 pixels make 64 x 64.
    const int side = static_cast<int>(std::sqrt(double(count)));
    if (pixels && side > 0) {
      QImage image(side, side, QImage::Format_RGB32);
      for (int y = 0; y < side; ++y) {
        auto* line = reinterpret_cast<unsigned int*>(image.scanLine(side - 1 - y));
        for (int x = 0; x < side; ++x) line[x] = 0xFF000000u | pixels[std::size_t(y) * side + x];
      }
      picture_ = std::move(image);
      side_ = side;
    }
  }
  update();
}

void COverviewWnd::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Button));
  if (!picture_.isNull()) p.drawImage(0, 0, picture_);
  QStyleOptionFrame frame;
  frame.initFrom(this);
  frame.rect = rect();
  frame.lineWidth = 2;
  frame.state |= QStyle::State_Sunken;
  style()->drawPrimitive(QStyle::PE_Frame, &frame, &p, this);
}

}  // namespace veyra::print::colouring_preview
