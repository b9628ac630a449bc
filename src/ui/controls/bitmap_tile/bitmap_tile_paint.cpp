// The tile's drawing: the picture area (the overview stretched, or the text in a font that
// shrinks by a third until it fits), the name line, the focus frame and the sunken edge.
#include <QFontMetrics>
#include <cmath>

#include "bitmap_tile.h"
#include "framework/interfaces/font_manager.h"
#include "services/service_registry/service_registry.h"

namespace veyra::controls::pixtonne {

namespace {

// White on a dark ground (weighted sum at most 12800), black on a light one.
COLORREF nameColour(COLORREF ground) {
  const int r = int(ground & 0xFF), g = int((ground >> 8) & 0xFF), b = int((ground >> 16) & 0xFF);
  return r * 30 + g * 59 + b * 11 <= 12800 ? 0xFFFFFF : 0x000000;
}

ComPtr<IFontManager> fontManager() {
  ComPtr<IFontManager> fonts;
  DllGetFontMgr(fonts.ReleaseAndGetAddressOf());
  return fonts;
}

}  // namespace

void CBitmapCtl::drawAll(QPainter& p) {
  const TileLayout l = tileLayout(width(), height());
  const COLORREF ground = GetSysColor(COLOR_BTNFACE);
  fillRect(p, l.control, ground);
  drawPicture(p, l.picture, ground);
  drawName(p, l.name, ground);
  if (focusEnabled_) {
    p.setPen(controlPen(focus_ ? 0x000000 : ground, 2));
    const Rect& c = l.control;
    const QPoint frame[] = {{c.left + 2, c.top + 2},
                            {c.right - 3, c.top + 2},
                            {c.right - 3, c.bottom - 3},
                            {c.left + 2, c.bottom - 3},
                            {c.left + 2, c.top + 2}};
    p.drawPolyline(frame, 5);
  }
  drawEdge(p, l.control, EDGE_SUNKEN);
}

void CBitmapCtl::drawPicture(QPainter& p, const Rect& area, COLORREF ground) {
  if (overview_.isNull() || area.width() <= 0 || area.height() <= 0) return;
  if (text_.isEmpty()) {
    p.drawImage(area.toQRect(), overview_);  // stretched without smoothing
    return;
  }
  fillRect(p, area, ground);
  const ComPtr<IFontManager> fonts = fontManager();
  if (!fonts) return;  // no fonts: the text is not drawn
  FontRecord base;
  int unused = 0;
  VEYRA_CHECK(fonts->GetBaseLogFont(&unused, &base), fonts.Get());
  QFont font(FontRecordFace(base));
  double h = std::abs(double(base.height));
  int used = 0;
  QFontMetrics metrics(font);
  do {
    used = int(h + 0.5);
    font.setPixelSize(std::max(used, 1));
    h = h * 2 / 3;
    metrics = QFontMetrics(font);
  } while (metrics.horizontalAdvance(text_) > area.width() - 10 && used > 1);
  lastTextHeight_ = used;
  p.save();
  p.setFont(font);
  p.setPen(qcolor(textColour_));
  const int y = area.top + int(area.height() * 0.5);
  p.drawText(QRect(area.left, y, 1 << 15, 1 << 15), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text_);
  p.restore();
}

void CBitmapCtl::drawName(QPainter& p, const Rect& line, COLORREF ground) {
  fillRect(p, line, ground);
  const ComPtr<IFontManager> fonts = fontManager();
  if (!fonts) return;
  QFont* font = nullptr;
  VEYRA_CHECK(fonts->GetDialogFont(&font), fonts.Get());
  if (!font) return;
  p.save();
  p.setFont(*font);
  p.setPen(qcolor(nameColour(ground)));
  const int y = line.top + line.height() / 2 - 10;
  p.drawText(QRect(line.left, y, 1 << 15, 1 << 15), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, name_);
  p.restore();
}

}  // namespace veyra::controls::pixtonne
