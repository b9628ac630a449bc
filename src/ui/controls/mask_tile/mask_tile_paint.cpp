// The mask element's drawing: the overview, the name, the summary button with its triangle,
// the focus frame and the sunken edge.
#include "framework/interfaces/font_manager.h"
#include "mask_tile.h"
#include "services/service_registry/service_registry.h"
#include "sub_mask_popup.h"

namespace veyra::controls::veilstone {

namespace {

// White below a brightness of 12801, black from there; grey text while disabled.
COLORREF nameColour(COLORREF ground, bool enabled) {
  if (!enabled) return GetSysColor(COLOR_GRAYTEXT);
  const int r = int(ground & 0xFF), g = int((ground >> 8) & 0xFF), b = int((ground >> 16) & 0xFF);
  return r * 30 + g * 59 + b * 11 < 12801 ? 0xFFFFFF : 0x000000;
}

}  // namespace

void CMaskCtl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  drawing_.paint("CMaskCtl::DrawAll", VEYRA_SOURCE_FILE, __LINE__, [&] { drawAll(p); });
}

void CMaskCtl::drawAll(QPainter& p) {
  const MaskLayout l = maskLayout(width(), height());
  const COLORREF ground = GetSysColor(COLOR_BTNFACE);
  fillRect(p, l.frame, ground);
  p.drawImage(l.overview.toQRect(), image_);  // 1 : 1 at 66 pixels high
  drawName(p, l, ground);
  if (summary_) drawButton(p, l, ground);
  if (focusEnabled_) {
    p.setPen(controlPen(focus_ ? 0x000000 : ground, 2));
    const Rect& c = l.frame;
    const QPoint frame[] = {{c.left + 2, c.top + 2},
                            {c.right - 3, c.top + 2},
                            {c.right - 3, c.bottom - 3},
                            {c.left + 2, c.bottom - 3},
                            {c.left + 2, c.top + 2}};
    p.drawPolyline(frame, 5);
  }
  drawEdge(p, l.frame, EDGE_SUNKEN);
}

// Without a font manager the name is not written; the rest of the element is.
void CMaskCtl::drawName(QPainter& p, const MaskLayout& l, COLORREF ground) {
  fillRect(p, l.name, ground);
  ComPtr<IFontManager> fonts;
  DllGetFontMgr(fonts.ReleaseAndGetAddressOf());
  if (!fonts) return;
  QFont* font = nullptr;
  VEYRA_CHECK(fonts->GetDialogFont(&font), fonts.Get());
  if (!font) return;
  p.save();
  p.setFont(*font);
  p.setPen(qcolor(nameColour(ground, enabled_ != 0)));
  p.drawText(QRect(l.name.left, l.nameTop, 1 << 15, 1 << 15), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, name_);
  p.restore();
}

void CMaskCtl::drawButton(QPainter& p, const MaskLayout& l, COLORREF ground) {
  const Rect& b = l.button;
  fillRect(p, b, ground);
  p.setPen(controlPen(open_ && enabled_ ? 0x787878 : 0x000000, 2));
  for (int k = 0; k < 5; ++k) gdiLine(p, b.left + 2 * k + 5, b.top + k + 4, b.left + 2 * k + 5, b.bottom - k - 4);
  drawEdge(p, b, open_ ? EDGE_SUNKEN : EDGE_RAISED);
}

}  // namespace veyra::controls::veilstone
