/*
 * Works out a gradient as a list of solid runs, each a colour with a width in pixels, and paints
 * them into a rectangle. Neighbouring colours are joined by transitions, whose shares of the
 * length are kept in stops_ as percentages. DrawLinearGradient() gets its runs from
 * CalcShiftedGradient(), which builds on CalcMultiGradient() for the unshifted gradient and,
 * through it, on CalcGradient() for a single transition. Ranges run from start up to but not
 * including end, and an end of -1 stands for the full length.
 */
#include "gradient.h"

#include <QColor>
#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <numeric>

#include "colour_p.h"

namespace veyra::widgets {

namespace {

int channel(COLORREF c, int shift) { return int(c >> shift & 0xFF); }

// Appends the part of the elements that overlaps [start, end), the first element beginning at 0.
void appendRange(GradientElements& out, const GradientElements& elements, int start, int end) {
  int position = 0;
  for (const GradientElement& e : elements) {
    const int from = std::max(position, start);
    const int to = std::min(position + e.width, end);
    if (to > from) out.push_back({e.colour, to - from});
    position += e.width;
    if (position >= end) break;
  }
}

}  // namespace

CGradient::~CGradient() = default;

void CGradient::SetGradientColorsX(const std::vector<COLORREF>& colours) {
  colours_ = colours;
  stops_.clear();
  // One colour has no transition to share the length out to.
  if (colours_.size() > 1) stops_.assign(colours_.size() - 1, 100.0 / double(colours_.size() - 1));
}

// With one colour both results are that colour; with none both are 0xFFFFFFFF.
void CGradient::GetGradientColors(COLORREF& first, COLORREF& second) const {
  first = colours_.empty() ? 0xFFFFFFFFu : colours_[0];
  second = colours_.size() > 1 ? colours_[1] : first;
}

void CGradient::AddColor(COLORREF colour) {
  colours_.push_back(colour);
  if (colours_.size() < 2) return;
  // The first transition takes the whole length (there is no share before it to divide).
  stops_.push_back(stops_.empty() ? 100.0 : 100.0 / double(stops_.size()));
  // The new transition enters with an average share and all are scaled back to 100: shares of 75
  // and 25 get a 50 beside them and become 50, 16.7 and 33.3.
  NormalizeColorsStretch();
}

bool CGradient::SetColorsStretch(const std::vector<double>& stops) {
  if (stops.size() != stops_.size()) return false;
  // Written as a negated comparison so that NaN is refused along with negative shares.
  if (std::any_of(stops.begin(), stops.end(), [](double s) { return !(s >= 0.0); })) return false;
  if (std::accumulate(stops.begin(), stops.end(), 0.0) <= 0.0) return false;
  stops_ = stops;
  NormalizeColorsStretch();
  return true;
}

void CGradient::NormalizeColorsStretch() {
  const double sum = std::accumulate(stops_.begin(), stops_.end(), 0.0);
  if (sum <= 0.0) return;
  for (double& s : stops_) s = s * 100.0 / sum;
}

void CGradient::CalcGradient(GradientElements& out, COLORREF from, COLORREF to, int length, int start, int end,
                             unsigned maxColours) const {
  if (end == -1) end = length;
  const int dr = channel(to, 0) - channel(from, 0);
  const int dg = channel(to, 8) - channel(from, 8);
  const int db = channel(to, 16) - channel(from, 16);
  // More steps than the largest channel difference would only repeat colours, and more than length
  // would leave steps without a pixel. Equal colours give 0, which is raised to 1 so that the run
  // is still filled.
  std::int64_t steps = std::max({std::abs(dr), std::abs(dg), std::abs(db)});
  steps = std::min<std::int64_t>({steps, maxColours, length});
  steps = std::max<std::int64_t>(steps, 1);
  for (std::int64_t i = 0; i < steps; ++i) {
    // The product is taken in 64 bits, as length times i can exceed an int.
    int stepBegin = int(std::int64_t(length) * i / steps);
    int stepEnd = i + 1 == steps ? length : int(std::int64_t(length) * (i + 1) / steps);
    if (stepEnd <= start) continue;
    stepBegin = std::max(stepBegin, start);
    stepEnd = std::min(stepEnd, end);
    if (stepEnd > stepBegin) {
      // Since i stays below steps, the target colour itself is not reached: red from 0 to 4 over
      // 100 pixels gives 0, 1, 2 and 3, each 25 wide. The next transition begins with the target.
      const auto at = [&](int base, int diff) { return COLORREF(base + i * diff / steps); };
      const COLORREF colour =
          at(channel(from, 0), dr) | at(channel(from, 8), dg) << 8 | at(channel(from, 16), db) << 16;
      out.push_back({colour, stepEnd - stepBegin});
    }
    if (stepEnd >= end) break;
  }
}

void CGradient::CalcMultiGradient(GradientElements& out, int length, int start, int end, unsigned maxColours) const {
  if (end == -1) end = length;
  if (colours_.empty()) return;
  if (colours_.size() == 1) {
    if (end > start) out.push_back({colours_[0], end - start});
    return;
  }
  // The colour limit is shared out evenly: 10 colours over 3 transitions allow 3 each, and never
  // less than 1.
  const unsigned perTransition = std::max(1u, maxColours / unsigned(stops_.size()));
  double running = 0.0;
  int begin = 0;
  for (size_t k = 0; k < stops_.size(); ++k) {
    running += stops_[k];
    // The last boundary is set to length outright, because the summed shares may fall just short
    // of 100 and lose a pixel.
    const int boundary = k + 1 == stops_.size() ? length : int(length * running * 0.01);
    if (boundary > start && boundary > begin) {
      const int part = boundary - begin;
      // The range is converted to positions within this transition: 60 to 120 in one that begins
      // at 50 and is 150 long becomes 10 to 70.
      CalcGradient(out, colours_[k], colours_[k + 1], part, std::max(start - begin, 0), std::min(end - begin, part),
                   perTransition);
    }
    if (boundary >= end) break;
    begin = boundary;
  }
}

void CGradient::CalcShiftedGradient(GradientElements& out, int shift, int length, int start, int end,
                                    unsigned maxColours) const {
  if (length > 0) {
    while (shift < 0) shift += length;
    // A shift of -30 over a length of 100 has become 70 by now, which gives the same picture.
    shift %= length;
  }
  if (length <= 0 || shift == 0 || colours_.size() < 2) {
    CalcMultiGradient(out, length, start, end, maxColours);
    return;
  }
  if (end == -1) end = length;
  GradientElements whole;
  // Built over the full length even for a small range, as the shift can bring in pixels from
  // anywhere.
  CalcMultiGradient(whole, length, 0, length, maxColours);
  if (whole.size() == 1) {
    if (end > start) out.push_back({colours_[0], end - start});
    return;
  }
  // The last shift pixels move to the front; an element that straddles the cut is split.
  GradientElements rotated;
  // Counts elements from the back until they cover the shift. For widths 40, 30, 30 and a shift of
  // 50, cut stops at the second element with taken at 60; 20 of its pixels go to the front and 10
  // stay, giving 20, 30, 40, 10.
  int taken = 0;
  size_t cut = whole.size();
  while (taken < shift && cut > 0) {
    --cut;
    taken += whole[cut].width;
  }
  if (taken > shift) {
    const int back = whole[cut].width - (taken - shift);
    rotated.push_back({whole[cut].colour, back});
    whole[cut].width -= back;
    ++cut;
  }
  rotated.insert(rotated.end(), whole.begin() + cut, whole.end());
  rotated.insert(rotated.end(), whole.begin(), whole.begin() + cut);
  appendRange(out, rotated, start, end);
}

// start and end count along the gradient's direction. QRect's two-point constructor includes both
// corners, hence the - 1: rtl in a rectangle from 0 of width 100 maps 0 to 10 onto the pixels 90
// to 99.
QRect CGradient::ConvertToReal(const QRect& rect, int start, int end) const {
  const int left = rect.x(), top = rect.y(), right = rect.x() + rect.width(), bottom = rect.y() + rect.height();
  switch (direction_) {
    case rtl: return QRect(QPoint(right - end, top), QPoint(right - start - 1, bottom - 1));
    case ttb: return QRect(QPoint(left, top + start), QPoint(right - 1, top + end - 1));
    case btt: return QRect(QPoint(left, bottom - end), QPoint(right - 1, bottom - start - 1));
    default: return QRect(QPoint(left + start, top), QPoint(left + end - 1, bottom - 1));
  }
}

void CGradient::DrawLinearGradient(QPainter& painter, const QRect& rect, int start, int end, int shift) const {
  const int length = direction_ == ttb || direction_ == btt ? rect.height() : rect.width();
  // Resolved against the rectangle before stretching, so with a stretch_ of 2 only the first half
  // of the gradient is painted.
  if (end == -1) end = length;
  GradientElements elements;
  CalcShiftedGradient(elements, shift, int(float(length) * stretch_), start, end, kAllColours);
  // The elements carry widths only and begin at start, so their positions are summed up from
  // there.
  int position = start;
  for (const GradientElement& e : elements) {
    painter.fillRect(ConvertToReal(rect, position, position + e.width), qcolour(e.colour));
    position += e.width;
  }
}

}  // namespace veyra::widgets
