#include "colour_block_draw.h"

#include <QFont>
#include <QPainter>
#include <QRect>

#include <algorithm>
#include <cmath>

#include "colour_block_layout.h"
#include "funclib/colour_conversion/colour_space.h"
#include "ui/widgets/color_dc.h"

namespace veyra::print {

namespace {

constexpr double kMarginMm = 1.0;
constexpr double kSwatchShare = 0.5;  // of the block's height
constexpr double kLineMm = 2.6;       // one label line
constexpr int kLines = 4;
constexpr double kFrameMm = 0.1;  // the swatch's outline, at least a pixel

int toPixels(double mm, double dpi, double zoom) { return int(std::trunc(dpi * mm * zoom / 25.4)); }

// Restores the painter's font when the block is drawn.
class FontScope {
 public:
  FontScope(QPainter* p, int pixelHeight) : painter_(p), saved_(p->font()) {
    QFont f = saved_;
    f.setPixelSize(pixelHeight > 0 ? pixelHeight : 1);
    painter_->setFont(f);
  }
  ~FontScope() { painter_->setFont(saved_); }
  FontScope(const FontScope&) = delete;
  FontScope& operator=(const FontScope&) = delete;

 private:
  QPainter* painter_;
  QFont saved_;
};

// A hairline round the swatch, so that a swatch of the paper's colour (the white ground)
// still shows where its block is: just outside it in the block's margin, or on the swatch's
// own edge where the margin is narrower than the line (a small zoom), never in the next cell.
void frameSwatch(CVeyraColorDC& dc, const QRect& swatch, int wx, int wy, int mx, int my) {
  float grey[3] = {17.5f, 18.42f, 20.06f};  // L* 50
  const QRect outer = swatch.adjusted(-std::min(wx, mx), -std::min(wy, my), std::min(wx, mx), std::min(wy, my));
  dc.FillSolidRect(outer.x(), outer.y(), outer.width(), wy, grey);
  dc.FillSolidRect(outer.x(), outer.bottom() + 1 - wy, outer.width(), wy, grey);
  dc.FillSolidRect(outer.x(), outer.y(), wx, outer.height(), grey);
  dc.FillSolidRect(outer.right() + 1 - wx, outer.y(), wx, outer.height(), grey);
}

}  // namespace

int BlockPixels(double factor, double dpi, double zoom) {
  return toPixels(kBlockSizeMm * (factor > 0 ? factor : 1.0), dpi, zoom);
}

QString GamutMark(bool outOfMonitor, bool outOfPrinter) {
  QString mark;
  if (outOfMonitor) mark += QLatin1Char('M');
  if (outOfPrinter) mark += QLatin1Char('P');
  return mark;
}

void DrawColourBlock(CVeyraColorDC& dc, int x, int y, const float* xyz, const ColourBlockTexts& texts,
                     const ColourBlockLook& look) {
  const double f = look.factor > 0 ? look.factor : 1.0;
  const int w = BlockPixels(f, look.resX, look.zoom), h = BlockPixels(f, look.resY, look.zoom);
  const int mx = toPixels(kMarginMm * f, look.resX, look.zoom), my = toPixels(kMarginMm * f, look.resY, look.zoom);
  if (w <= 2 * mx || h <= 2 * my) return;
  float colour[3] = {xyz[0], xyz[1], xyz[2]};
  const int swatchW = w - 2 * mx, swatchH = int(h * kSwatchShare) - my;
  dc.FillSolidRect(x + mx, y + my, swatchW, swatchH, colour);
  frameSwatch(dc, QRect(x + mx, y + my, swatchW, swatchH), std::max(1, toPixels(kFrameMm * f, look.resX, look.zoom)),
              std::max(1, toPixels(kFrameMm * f, look.resY, look.zoom)), mx, my);

  float lab[3];
  XYZToLab(colour, lab);
  // Without a gamut to ask nothing is known to be out of it: no mark.
  const bool outOfMonitor =
      look.markMonitor &&
      (look.outOfMonitor < 0 ? dc.HasMonitorGamut() && !dc.IsInMonitorGamut(lab) : look.outOfMonitor != 0);
  const bool outOfPrinter =
      look.markPrinter &&
      (look.outOfPrinter < 0 ? dc.HasPrinterGamut() && !dc.IsInPrinterGamut(lab) : look.outOfPrinter != 0);
  const QString mark = GamutMark(outOfMonitor, outOfPrinter);
  const int line = toPixels(kLineMm * f, look.resY, look.zoom);
  float black[3] = {0, 0, 0};
  float white[3] = {95.047f, 100.0f, 108.883f};
  dc.SetForegroundColor(black);
  dc.SetBackgroundColor(white);
  const FontScope font(dc.GetDC(), line * 8 / 10);
  if (!mark.isEmpty()) {
    const QRect box(x + mx + swatchW - 2 * line, y + my, 2 * line, line);
    dc.FillSolidRect(box.x(), box.y(), box.width(), box.height(), white);
    dc.DrawTextW(mark, &box, Qt::AlignHCenter | Qt::AlignTop);
  }
  const QString lines[kLines] = {look.labels ? texts.book : QString(), look.labels ? texts.name : QString(),
                                 texts.screen, texts.openArea};
  // The lines close up under the swatch, leaving the block's free room below them: a line
  // left out keeping its place put the labels nearer the next block's swatch than their own.
  int top = y + my + swatchH + my / 2;
  for (const QString& text : lines) {
    if (text.isEmpty()) continue;
    if (top + line > y + h) break;
    const QRect r(x + mx, top, swatchW, line);
    dc.DrawTextW(text, &r, Qt::AlignLeft | Qt::AlignTop);
    top += line;
  }
}

}  // namespace veyra::print
