// The graph editor's painting: the layout, then background, grid, axes, measure lines, the
// other graphs, min/max lines, labels and units, graph 0's curve, the frame and the spline
// points, into one image that reaches the screen only when the whole pass succeeded.
#include <QFontMetrics>
#include <QImage>
#include <QPaintEvent>
#include <QShowEvent>
#include <cmath>

#include "framework/interfaces/font_manager.h"
#include "graph_area.h"
#include "services/service_registry/service_registry.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::controls::graph {

// Turns the widget's size and text measures into the drawing field's edges and its pixels per
// step. In advanced mode the margins leave room for axes, labels and buttons; otherwise the field
// fills the widget but for fixed borders, and the two margins computed here do not affect L, T, R
// and B.
GraphLayout computeLayout(const LayoutInput& in) {
  GraphLayout l;
  l.columnWidth = in.columnWidth;
  // The counter gives one column fewer than its value, and at least one. With shownCounter 3 and
  // columnWidth 30, k is 2 and the right margin 2 * 30 + 3 = 63.
  const int k = in.shownCounter >= 2 ? in.shownCounter - 1 : 1;
  l.rightMargin = in.multiGraph ? k * in.columnWidth + 3 : 28;
  l.bottomMargin = in.textHeight + (in.anyButton ? 20 : 0);
  if (in.advanced) {
    l.L = in.leftMargin + 2;
    l.T = 15 + 2;
    l.R = in.width - l.rightMargin - 2 + 1;
    // With height 300, textHeight 18 and a button shown, the bottom margin is 38 and B is 300 - 38
    // - 2 - 21 = 239.
    l.B = in.height - l.bottomMargin - 2 - 21;
  } else {
    l.L = 2;
    l.T = 2;
    l.R = in.width - 2 + 1;
    l.B = in.height - 2 - 26;
  }
  l.W = short(l.R - l.L);
  l.H = short(l.B - l.T);
  // The first value sits on the left edge and the last on the right, so n values span n - 1 steps:
  // 256 values over 255 pixels give 1 pixel a step. A single value has no step, and the branch
  // avoids dividing by zero.
  l.xs = in.size > 1 ? float(l.W) / float(in.size - 1) : float(l.W);
  // A maximum of 0 is raised to 1 to keep the division defined.
  l.ys = float(l.H) / float(std::max(in.maximum, 1));
  return l;
}

// Width in pixels of one extra graph's label column, from its longest label: "255" needs 30,
// "1023" needs 35, "65535" needs 40.
int columnWidthFor(int characters) { return characters <= 3 ? 30 : characters == 4 ? 35 : 40; }

namespace {

int tr(double v) { return int(v); }

void line(QPainter& g, COLORREF c, int x1, int y1, int x2, int y2, int width = 1) {
  g.setPen(controlPen(c, width));
  gdiLine(g, x1, y1, x2, y2);
}

void dotted(QPainter& g, COLORREF c, int x1, int y1, int x2, int y2) {
  QPen pen = controlPen(c);
  pen.setStyle(Qt::DotLine);
  g.setPen(pen);
  gdiLine(g, x1, y1, x2, y2);
}

// Text with its top at y, left-aligned, right-aligned or centred on x.
void textTop(QPainter& g, const QString& text, int x, int y, Qt::Alignment horizontal, COLORREF colour) {
  const QFontMetrics fm(g.font());
  const int w = fm.horizontalAdvance(text), h = fm.height();
  // x is turned into the left edge here, which is why drawText below is told AlignLeft in all
  // three cases. Centred text 41 wide starts at x - 20.
  const int left = horizontal == Qt::AlignLeft ? x : horizontal == Qt::AlignRight ? x - w : x - w / 2;
  g.setPen(qcolor(colour));
  g.drawText(QRect(left, y, w + 1, h), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

// Without a font manager the fallback is used, but a manager that fails or yields no font is
// reported through MakeException instead. The font is returned by value, so callers do not hold
// the manager's pointer.
QFont managerFont(bool first, const QFont& fallback) {
  ComPtr<IFontManager> fonts;
  DllGetFontMgr(fonts.ReleaseAndGetAddressOf());
  if (!fonts) return fallback;
  QFont* f = nullptr;
  const HRESULT hr = first ? fonts->GetDisplayFont(&f) : fonts->GetDialogFont(&f);
  if (FAILED(hr) || !f) MakeException(FAILED(hr) ? hr : E_FAIL, fonts.Get(), VEYRA_SOURCE_FILE, __LINE__);
  return *f;
}

}  // namespace

// One pass of drawing on the layout already computed.
class GraphPainter {
 public:
  // Keeps references to the control, the painter and the control's layout_, so it must not outlive
  // the pass, and computeCurrentLayout() has to run before run() does.
  GraphPainter(CGraphArea& c, QPainter& g, QSize bounds)
      : c_(c),
        g_(g),
        l_(c.layout_),
        bounds_(bounds),
        first_(managerFont(true, c.font())),
        second_(managerFont(false, c.font())) {}

  // Later steps paint over earlier ones, so the order is the stacking: graph 0 lies above the
  // grid, the other graphs and the min/max lines, the frame covers what a thick pen spills over
  // the edge, and the spline markers come on top.
  void run() {
    const bool enabled = c_.p_.enableControl;
    fillRect(g_, {0, 0, bounds_.width(), bounds_.height()}, GetSysColor(COLOR_BTNFACE));
    // The steps below scale and clamp to the field's edges, so without a usable layout the pass
    // ends with the plain background.
    if (!l_.usable()) return;
    fillRect(g_, {l_.L, l_.T, l_.R, l_.B + 1}, GetSysColor(enabled ? COLOR_BTNHIGHLIGHT : COLOR_BTNFACE));
    grid(GetSysColor(enabled ? COLOR_GRAYTEXT : COLOR_BTNHIGHLIGHT));
    fieldFrames();
    if (c_.p_.multiGraph)
      for (int g = 1; g < kGraphs; ++g)
        if (c_.graphs_[std::size_t(g)].shown && c_.graphs_[std::size_t(g)].maximum > 0) otherGraph(g);
    minMax();
    if (c_.p_.advanced) labels();
    mainCurve();
    drawEdge(g_, {l_.L - 2, l_.T - 2, l_.R + 3, l_.B + 3}, EDGE_SUNKEN);
    if (c_.spline_.mode) splinePoints();
  }

 private:
  COLORREF colour0() const { return c_.graphs_[0].colour; }
  int N() const { return c_.curve_.size(); }
  int M() const { return c_.curve_.maximum(); }

  void grid(COLORREF gridColour) {
    const bool adv = c_.p_.advanced;
    // Line counts are used as count - 1 in the divisions below, so a single value gets two
    // vertical positions and the horizontal count is raised to at least two.
    const int V = N() == 1 ? 2 : c_.vLines_, Hn = std::max(c_.hLines_, 2);
    const double W = l_.W, H = l_.H;
    for (int p = 0; p < V; ++p) {
      const int x = tr(p * W / (V - 1) + l_.L + 0.5);
      // The outermost positions coincide with the field's edges, where the frame is drawn, so they
      // get a tick but no grid line.
      if (p > 0 && p < V - 1) line(g_, gridColour, x, l_.T + 1, x, l_.B + 1);
      if (adv) line(g_, colour0(), x, l_.B + 10, x, l_.B + 5);
    }
    if (adv) {
      const int L = l_.L, T = l_.T;
      // The y axis runs past the field's top, and the four short strokes after it, two on either
      // side and shorter further out, form its arrowhead.
      line(g_, colour0(), L - 8, l_.B, L - 8, T - 17);
      line(g_, colour0(), L - 6, T - 9, L - 6, T - 11);
      line(g_, colour0(), L - 7, T - 9, L - 7, T - 14);
      line(g_, colour0(), L - 9, T - 9, L - 9, T - 14);
      line(g_, colour0(), L - 10, T - 9, L - 10, T - 11);
    }
    for (int p = 0; p < Hn; ++p) {
      const int y = tr(p * H / (Hn - 1) + l_.T + 0.5);
      if (p > 0 && p < Hn - 1) line(g_, gridColour, l_.L, y, l_.R, y);
      if (adv) line(g_, colour0(), l_.L - 10, y, l_.L - 5, y);
    }
    if (adv) xAxis();
    for (int p = 1; p < V; ++p) {
      const int x = tr(p * W / (V - 1) + l_.L + 0.5) - tr(W / (V - 1) * 0.5 + 0.5);
      dotted(g_, gridColour, x, l_.T + 1, x, l_.B + 1);
    }
    for (int p = 1; p < Hn; ++p) {
      const int y = tr(p * H / (Hn - 1) + l_.T + 0.5 - H / (Hn - 1) * 0.5);
      dotted(g_, gridColour, l_.L, y, l_.R, y);
    }
    if (c_.measureSize_ >= 2)
      for (int m : c_.measureLines_) {
        const int x = tr(m * W / (c_.measureSize_ - 1.0) + l_.L + 0.5);
        // A COLORREF holds red in its lowest byte, so this is red, not blue.
        line(g_, 0x0000FF, x, l_.T, x, l_.B);
      }
    if (adv && !c_.presetName_.isEmpty()) {
      g_.setFont(first_);
      const QFontMetrics fm(first_);
      textTop(g_, c_.presetName_, (l_.R + l_.L) / 2 - fm.horizontalAdvance(c_.presetName_) / 2,
              l_.T - c_.textHeight_ - 3, Qt::AlignLeft, colour0());
    }
  }

  void xAxis() {
    const bool hidden = c_.p_.fieldsHidden;
    // The axis moves down from B + 8 to B + 20 when the fields are not hidden, and it runs to the
    // image's right edge rather than the field's.
    const int y0 = hidden ? l_.B + 8 : l_.B + 20, x0 = hidden ? l_.L : l_.L - 10, r = bounds_.width();
    line(g_, colour0(), x0, y0, r, y0);
    line(g_, colour0(), r - 8, y0 - 2, r - 6, y0 - 2);
    line(g_, colour0(), r - 8, y0 - 1, r - 3, y0 - 1);
    line(g_, colour0(), r - 8, y0 + 1, r - 3, y0 + 1);
    line(g_, colour0(), r - 8, y0 + 2, r - 6, y0 + 2);
  }

  // Draws the sunken borders around the edit fields from their current geometry, so the fields
  // must have been placed before this pass; drawAll() does that.
  void fieldFrames() {
    if (!c_.p_.advanced || c_.p_.fieldsHidden) return;
    for (const auto& f : c_.fields_)
      if (f && f->isVisible()) {
        const QRect r = f->geometry();
        // QRect::right() and bottom() name the last pixel inside, hence the + 1: left 10 and width
        // 30 give right() 39 and an edge at 40.
        drawEdge(g_, Rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1}.inflated(2), EDGE_SUNKEN);
      }
  }

  QPoint clampToGraph(int x, int y) const { return {std::clamp(x, l_.L, l_.R), std::clamp(y, l_.T, l_.B)}; }

  // Draws one of the graphs from 1 up, with its own axis and ticks to the right of the field in
  // advanced mode. The caller has checked that its maximum is above zero, which the scaling in
  // at() divides by.
  void otherGraph(int gi) {
    const GraphInfo& gr = c_.graphs_[std::size_t(gi)];
    const int Hn = std::max(c_.hLines_, 2);
    if (c_.p_.advanced) {
      // The column follows the graph's index: graph 3 with columns 30 wide has its axis based at R
      // + 60.
      const int x0 = l_.R + (gi - 1) * l_.columnWidth;
      for (int j = 0; j < Hn; ++j) {
        const int y = tr(j * double(l_.H) / (Hn - 1) + l_.T);
        line(g_, gr.colour, x0 + 10, y, x0 + 5, y);
      }
      line(g_, gr.colour, x0 + 8, l_.B, x0 + 8, l_.T - 17);
      line(g_, gr.colour, x0 + 6, l_.T - 9, x0 + 6, l_.T - 11);
      line(g_, gr.colour, x0 + 7, l_.T - 9, x0 + 7, l_.T - 14);
      line(g_, gr.colour, x0 + 9, l_.T - 9, x0 + 9, l_.T - 14);
      line(g_, gr.colour, x0 + 10, l_.T - 9, x0 + 10, l_.T - 11);
    }
    // The graph's value list may be shorter than graph 0's. Reading stops at the shorter of the
    // two, while x is still scaled by N(), so a short list ends before the right edge.
    const int n = std::min<int>(N(), int(gr.values.size()));
    if (n < 1) return;
    const auto at = [&](int j) {
      const int x = N() > 1 ? tr(j * double(l_.W) / (N() - 1)) + l_.L : l_.L;
      // T + H is the bottom edge, and larger values go up from it. With H 222 and maximum 255, the
      // value 128 is drawn 111 pixels above the bottom.
      return clampToGraph(x, l_.T + l_.H - tr(gr.values[std::size_t(j)] * double(l_.H) / gr.maximum + 0.5));
    };
    g_.setPen(controlPen(gr.colour, c_.p_.penSize));
    // One value has no second point to join, so it is shown as a level line across the field.
    if (N() == 1) {
      const QPoint p = at(0);
      gdiLine(g_, l_.L, p.y(), l_.R, p.y());
      return;
    }
    // A value of 0xFFFF has no data: no segment reaches it (clamped to the top it would draw a
    // line across the whole height), and a value with no data on either side is a dot.
    const auto hasData = [&](int j) { return j >= 0 && j < n && gr.values[std::size_t(j)] != 0xFFFF; };
    // For 5, 0xFFFF, 7, 8 this draws a dot for the 5, nothing for the gap and one segment from 7
    // to 8; the 8 needs no dot because its left neighbour has data.
    for (int j = 0; j < n; ++j) {
      if (!hasData(j)) continue;
      const QPoint a = at(j);
      if (hasData(j + 1)) {
        const QPoint b = at(j + 1);
        gdiLine(g_, a.x(), a.y(), b.x(), b.y());
      } else if (!hasData(j - 1)) {
        g_.drawPoint(a);
      }
    }
  }

  void minMax() {
    const GraphProps& p = c_.p_;
    const auto vertical = [&](int v) {
      // A limit outside the graph appears on the nearest edge instead of outside the field; the
      // stored limit is not changed.
      const int x = std::clamp(tr(v * l_.xs + l_.L + 0.5), l_.L, l_.R);
      line(g_, p.minMaxColour, x, l_.T, x, l_.B, p.minMaxPenSize);
    };
    const auto horizontal = [&](int v) {
      const int y = std::clamp(tr(l_.H - v * l_.ys + l_.T + 0.5), l_.T, l_.B);
      line(g_, p.minMaxColour, l_.L, y, l_.R, y, p.minMaxPenSize);
    };
    if (p.showMinX) vertical(p.minX);
    if (p.showMaxX) vertical(p.maxX);
    if (p.showMinY) horizontal(p.minY);
    if (p.showMaxY) horizontal(p.maxY);
  }

  // Text for the i-th horizontal line, counted from the bottom. Descriptions win over percentages,
  // and percentages apply to graph 0 alone. Numbers are cut, not rounded: five lines and maximum
  // 255 with factorY 1 give 0, 63, 127, 191, 255.
  QString yLabel(int g, int i) const {
    const GraphInfo& gr = c_.graphs_[std::size_t(g)];
    const int Hn = std::max(c_.hLines_, 2);
    if (gr.hasDescriptions) return gr.descriptions[std::size_t(i)];
    // Five lines give 0, 25, 50, 75, 100; four give 0, 33, 66, 100.
    if (g == 0 && (c_.p_.unitsInPercent || c_.p_.percentY)) return QString::number(tr(100.0 / (Hn - 1) * i));
    const int maximum = g == 0 ? M() : gr.maximum;
    return QString::number(tr(double(maximum) / (Hn - 1) * i * gr.factorY));
  }

  void labels() {
    const int Hn = std::max(c_.hLines_, 2), V = N() == 1 ? 2 : c_.vLines_;
    g_.setFont(first_);
    for (int i = Hn - 1; i >= 0; --i) {
      const QString t = yLabel(0, i);
      if (t.isEmpty()) return;
      textTop(g_, t, l_.L - 14, tr(l_.B - i * double(l_.H) / (Hn - 1) - 0.5) - 6, Qt::AlignRight, colour0());
    }
    // The numbers under the x axis are drawn while the fields are hidden. With 256 values, 11
    // lines and factorX 1 they run 0, 25, 51 and so on up to 256.
    if (c_.p_.fieldsHidden)
      for (int i = V - 1; i >= 0; --i) {
        const GraphInfo& g0 = c_.graphs_[0];
        const QString t = c_.p_.percentX ? QString::number(tr(100.0 / (V - 1) * i))
                                         : QString::number(tr(double(N()) / (V - 1) * i * g0.factorX));
        if (t.isEmpty()) return;
        // Measured back from the right edge, so the last label keeps its place at R whatever the
        // step's fraction is.
        textTop(g_, t, tr(l_.R - (V - 1 - i) * double(l_.W) / (V - 1) - 0.5) + 2, l_.B + 15, Qt::AlignHCenter,
                colour0());
      }
    units();
    if (c_.p_.multiGraph) otherLabels();
    // units() and otherLabels() leave different fonts set, so the font is chosen again before the
    // title.
    g_.setFont(second_);
    textTop(g_, c_.text_, (l_.R - l_.L) / 2 + l_.L, 0, Qt::AlignHCenter, 0);
  }

  // A missing unit gives an empty string rather than a bare pair of brackets.
  static QString bracketed(const QString& unit) { return unit.isEmpty() ? QString() : "[" + unit + "]"; }

  void units() {
    g_.setFont(second_);
    textTop(g_, bracketed(c_.xUnit_), l_.R + 15, l_.B + 22, Qt::AlignLeft, colour0());
    textTop(g_, c_.xText_, l_.R + 15, l_.B + 3, Qt::AlignLeft, colour0());
    textTop(g_, bracketed(c_.graphs_[0].yUnit), l_.L - 8, l_.T - 30, Qt::AlignHCenter, colour0());
    textTop(g_, c_.graphs_[0].yText, l_.L, l_.T - 16, Qt::AlignLeft, colour0());
    if (!c_.p_.multiGraph) return;
    for (int g = 1; g < kGraphs; ++g) {
      const GraphInfo& gr = c_.graphs_[std::size_t(g)];
      if (!gr.shown || gr.maximum <= 0) continue;
      // The same column base as in otherGraph(); the two must change together or the units leave
      // their axis.
      const int x = l_.R + (g - 1) * l_.columnWidth;
      textTop(g_, bracketed(gr.yUnit), x + 20, l_.T - 30, Qt::AlignRight, gr.colour);
      textTop(g_, gr.yText, x + 5, l_.T - 16, Qt::AlignRight, gr.colour);
    }
  }

  void otherLabels() {
    const int Hn = std::max(c_.hLines_, 2);
    g_.setFont(first_);
    for (int g = 1; g < kGraphs; ++g) {
      const GraphInfo& gr = c_.graphs_[std::size_t(g)];
      if (!gr.shown || gr.maximum <= 0) continue;
      for (int j = 0; j < Hn; ++j) {
        const QString t = yLabel(g, j);
        if (t.isEmpty()) continue;
        textTop(g_, t, l_.columnWidth * (g - 1) + l_.R + 15, tr(l_.B - j * double(l_.H) / (Hn - 1) - 0.5) - 6,
                Qt::AlignLeft, gr.colour);
      }
    }
  }

  // Draws graph 0 with the offsets sx_, in value steps, and sy_, in value units, applied on the
  // way. The stored curve stays untouched, because the wrapped form works on a copy.
  void mainCurve() {
    const std::vector<int>& v0 = c_.curve_.values();
    const int n = N();
    int sx = c_.sx_;
    const int sy = c_.sy_;
    std::vector<int> v = v0;
    if (sx != 0 && c_.p_.moveRound) {
      // Drawn as periodic: the values the shift would give, in place.
      for (int i = 0; i < n; ++i) v[std::size_t(i)] = v0[std::size_t((((i - sx) % n) + n) % n)];
      // The shift is already in the values, so P() must not apply it a second time.
      sx = 0;
    }
    g_.setPen(controlPen(colour0(), c_.p_.penSize));
    const auto P = [&](int j) {
      // A positive sx moves the curve right and a positive sy moves it down, since sy is taken off
      // the value.
      return clampToGraph(l_.L + tr((j + sx) * l_.xs + 0.5), l_.T + l_.H - tr((v[std::size_t(j)] - sy) * l_.ys + 0.5));
    };
    if (n == 1) {
      const int y = P(0).y();
      gdiLine(g_, l_.L, y, l_.R, y);
      return;
    }
    for (int j = 0; j + 1 < n; ++j) {
      const QPoint a = P(j), b = P(j + 1);
      // Points shifted out of the field are clamped to its side. Joining two of them would draw a
      // vertical stroke along the edge, so segments starting on the right edge or lying wholly on
      // the left one are left out.
      if (a.x() == l_.R || (a.x() == l_.L && b.x() == l_.L)) continue;
      gdiLine(g_, a.x(), a.y(), b.x(), b.y());
    }
    // Without wrapping, a shift to the right leaves a gap on the left, filled with the first value
    // as a level line; a shift to the left is filled with the last value in the same way.
    if (sx > 0) {
      const QPoint first = P(0);
      gdiLine(g_, l_.L, first.y(), first.x(), first.y());
    } else if (sx < 0) {
      const QPoint last = P(n - 1);
      gdiLine(g_, last.x(), last.y(), l_.R, last.y());
    }
  }

  void splinePoints() {
    g_.save();
    // Keeps markers of points near the edge from painting over the frame. The two-point QRect
    // includes both corners.
    g_.setClipRect(QRect(QPoint(l_.L, l_.T), QPoint(l_.R, l_.B)));
    g_.setBrush(Qt::white);
    const auto& pts = c_.spline_.points;
    for (std::size_t j = 0; j < pts.size(); ++j) {
      const QPointF px = c_.pointPixel(pts[j]);
      const int x = int(px.x()), y = int(px.y());
      if (int(j) != c_.spline_.selected) {
        g_.setPen(controlPen(0));
        g_.drawEllipse(QRect(x - 3, y - 3, 7, 7));
        continue;
      }
      // The selected point is black, or red while it is also the one marked in dragOut.
      const COLORREF c = int(j) == c_.spline_.dragOut ? 0x0000FF : 0;
      // Circles of size 7, 5, 3 and 1 with a pen 2 wide fill the marker, which sets it apart from
      // the hollow ones.
      for (int k = 0; k <= 3; ++k) {
        g_.setPen(controlPen(c, 2));
        g_.drawEllipse(QRect(x - 3 + k, y - 3 + k, 7 - 2 * k, 7 - 2 * k));
      }
    }
    g_.restore();
  }

  CGraphArea& c_;
  QPainter& g_;
  const GraphLayout& l_;
  QSize bounds_;
  QFont first_, second_;
};

// Gathers the inputs for computeLayout() and stores its result in layout_, which GraphPainter then
// reads by reference. It also refreshes the two text widths kept in the control.
void CGraphArea::computeCurrentLayout() {
  const QString widest = QString::number(percentMode() ? 100 : curve_.maximum());
  labelWidth_ = p_.advanced ? QFontMetrics(managerFont(true, font())).horizontalAdvance(widest) : 0;
  // Measured with the parent's font where there is a parent, and with ".0" added to leave room for
  // a decimal.
  fieldTextWidth_ = QFontMetrics(parentWidget() ? parentWidget()->font() : font()).horizontalAdvance(widest + ".0");
  LayoutInput in;
  in.width = width();
  in.height = height();
  in.advanced = p_.advanced;
  in.multiGraph = p_.multiGraph;
  in.anyButton = anyButtonShown();
  in.shownCounter = shownCounter_;
  in.leftMargin = leftMargin();
  in.textHeight = textHeight_;
  in.size = curve_.size();
  in.maximum = curve_.maximum();
  int longest = int(QString::number(curve_.maximum()).size());
  if (p_.multiGraph)
    for (int g = 1; g < kGraphs; ++g) {
      const GraphInfo& gr = graphs_[std::size_t(g)];
      if (!gr.shown || gr.maximum <= 0) continue;
      const int Hn = std::max(hLines_, 2);
      for (int j = 0; j < Hn; ++j) {
        // The same formula as yLabel() uses for these graphs. If one changes, the other has to
        // follow, or the columns are sized for labels other than those drawn.
        const QString t = gr.hasDescriptions ? gr.descriptions[std::size_t(j)]
                                             : QString::number(int(double(gr.maximum) / (Hn - 1) * j * gr.factorY));
        longest = std::max(longest, int(t.size()));
      }
    }
  in.columnWidth = columnWidthFor(longest);
  layout_ = computeLayout(in);
}

// Layout comes first, then the child widgets, then the painting, because fieldFrames() reads the
// fields' geometry. Until the first show has set created_, the placing of children is skipped.
void CGraphArea::drawAll(QPainter& painter, QSize bounds) {
  computeCurrentLayout();
  if (created_ && p_.advanced && !p_.fieldsHidden) layoutFields();
  if (created_) placeButtons();
  GraphPainter(*this, painter, bounds).run();
}

void CGraphArea::paintEvent(QPaintEvent*) {
  // QImage starts with undefined pixels; run() fills the whole area before anything else, so none
  // of them show.
  QImage image(size(), QImage::Format_RGB32);
  QPainter g(&image);
  g.setRenderHint(QPainter::Antialiasing, false);
  g.setRenderHint(QPainter::TextAntialiasing, false);
  const bool ok = drawing_.paint("CGraphArea::DrawAll", VEYRA_SOURCE_FILE, __LINE__, [&] { drawAll(g, size()); });
  // Ended before the result is tested, so the painter lets go of the image on the failing path
  // too.
  g.end();
  if (!ok) return;
  QPainter(this).drawImage(0, 0, image);
}

void CGraphArea::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  computeCurrentLayout();
}

// The one-time set-up happens at the first show; later shows return at the created_ test.
void CGraphArea::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (created_) return;
  // Set before createChildren(), so a show event arriving during the set-up does not start it
  // again.
  created_ = true;
  // Needed before computeCurrentLayout(), which takes the bottom margin from it.
  textHeight_ = QFontMetrics(parentWidget() ? parentWidget()->font() : font()).height() + 2;
  createChildren();
  computeCurrentLayout();
  update();
}

}  // namespace veyra::controls::graph
