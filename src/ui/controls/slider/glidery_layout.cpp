/*
 * Turns the slider's properties and a widget rectangle into pixel positions, and pixel positions
 * back into values, without touching any widget. layoutOf() comes first and fills in the track and
 * the range; placeThumbs() then reads both to place the thumbs and the grip. Values become offsets
 * along the track through offsetOf(), and candidateAt() goes the other way for a pointer position.
 * Ranges may run backwards, with the first end above the second.
 */
#include "glidery_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace veyra::controls::slider {

namespace {

constexpr int kMargin = 5, kDescHeight = 15, kSquareWidth = 15, kEditWidth = 40;

// The layout's 16-bit values, as stored.
int u16(int v) { return static_cast<std::uint16_t>(v); }

int saturate(long long v) {
  return int(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// Sorts the ends first, because std::clamp is undefined when the lower bound is above the upper.
int clampInto(long long v, int a, int b) { return int(std::clamp<long long>(v, std::min(a, b), std::max(a, b))); }

// The ends are not sorted and the minimum is tested first: with a minimum of 150 and a maximum of
// 100, a value of 30 becomes 150.
int clampMinFirst(long long v, int minimum, int maximum) {
  if (v < minimum) return minimum;
  if (v > maximum) return maximum;
  return int(v);
}

Range combinedRange(const SliderProps& p) {
  if (!p.doubleSlider || p.sharedEnds()) return {p.minimum, p.maximum};
  // The union of both ranges, in the main range's direction. A main range of 100 to 0 with a sub
  // range of 120 to -10 gives 120 to -10 by the line after this one.
  if (p.minimum < p.maximum) return {std::min(p.minimum, p.subMinimum), std::max(p.maximum, p.subMaximum)};
  return {std::max(p.minimum, p.subMinimum), std::min(p.maximum, p.subMaximum)};
}

int offsetOf(long long v, const Range& r, int trackLength) {
  if (r.lo == r.hi || trackLength <= 0) return 0;
  const double scale = double(trackLength) / double(std::llabs(r.hi - r.lo));
  // Distances are absolute, so backward ranges work: on a 100 pixel track, 75 in a range of 100 to
  // 0 lies 25 pixels from the start.
  const double offset = double(std::llabs(v - r.lo)) * scale;
  // Truncated into 16 bits as the layout keeps it; a value far outside wraps no further.
  return u16(int(std::min(offset, 65535.0)));
}

int thumbPosition(const SliderLayout& l, const SliderProps& p, long long v) {
  const int offset = offsetOf(v, l.range, l.length(p.vertical));
  // A vertical track counts up from its bottom, so larger offsets give smaller y.
  return p.vertical ? l.track.bottom - offset : l.track.left + offset;
}

SliderLayout layoutOf(const SliderProps& p, QRect bounds, int textHeight) {
  SliderLayout l;
  // QRect's right() and bottom() are the last pixels inside, while Rect's ends lie one past them:
  // 10 pixels from 0 end at 9 there and at 10 here.
  l.bounds = {bounds.left(), bounds.top(), bounds.right() + 1, bounds.bottom() + 1};
  l.outer = l.bounds.inflated(-2);
  const Rect& R = l.outer;
  l.margin = kMargin;
  const bool described = p.descriptions != Descriptions::None;
  l.descHeight = described ? kDescHeight : 0;
  if (p.descriptions == Descriptions::Texts) {
    l.leftWidth = u16(p.leftTextWidth);
    l.rightWidth = u16(p.rightTextWidth);
  } else if (described) {
    l.leftWidth = l.rightWidth = kSquareWidth;
  }
  l.gap = p.valueText == SliderShowValueStyle_OverSlider && p.doubleSlider && !described ? 25 : 5;
  l.line = u16(p.lineHeight);
  l.editWidth = kEditWidth;
  l.textHeight = textHeight;
  const int M = l.margin, H = l.descHeight, G = l.gap, L = l.line, E = l.editWidth, T = textHeight;
  // Built from the outside in: descriptions, then the edits beside them, then the track in the
  // space left. Each step uses the rectangles before it.
  l.leftDesc = {R.left, R.bottom - H - M, R.left + l.leftWidth, R.bottom - M};
  l.rightDesc = {R.right - l.rightWidth, R.bottom - H - M, R.right, R.bottom - M};
  l.rightEdit = {l.rightDesc.left - E - G, R.bottom - T - M, l.rightDesc.left - G, R.bottom - M};
  l.leftEdit = {l.leftDesc.right + G, R.bottom - T - M, l.leftDesc.right + G + E, R.bottom - M};
  if (p.valueTextInEdits() && p.doubleSlider)
    l.track = {l.leftEdit.right + 2 * G, R.bottom - M - L, l.rightEdit.left - 2 * G, R.bottom - M};
  else if (p.valueTextInEdits())
    l.track = {l.leftDesc.right + G, R.bottom - M - L, l.rightEdit.left - 2 * G, R.bottom - M};
  else if (p.vertical)
    l.track = {l.leftDesc.left + M, R.top + L, l.rightDesc.right + L - M, R.bottom - G};
  else
    l.track = {l.leftDesc.right + G, R.bottom - M - L, l.rightDesc.left - G, R.bottom - M};
  l.range = combinedRange(p);
  return l;
}

void placeThumbs(SliderLayout& l, const SliderProps& p) {
  const Rect& t = l.track;
  const int L = l.line, M = l.margin;
  const bool plain = p.type == SliderType_Rectangle || p.style == SliderStyle_Simple;
  auto hit = [&](long long v, bool sub) -> Rect {
    const int pos = thumbPosition(l, p, v);
    if (!p.vertical) return {pos - 7, t.bottom - L - (plain ? 8 : 10), pos + 7, t.bottom + M};
    if (plain) return {t.left + L - 8, pos - 7, t.left + M, pos + 7};
    if (sub) return {t.left + L - 7, pos - 10, t.left + M + 7, pos};
    return {t.left + L - 7, pos - 7, t.left + M + 7, pos + 7};
  };
  l.mainThumb = hit(p.value, false);
  l.subThumb = p.doubleSlider ? hit(p.subValue, true) : Rect{};
  l.grip = {};
  if (p.doubleSlider && p.type == SliderType_Range && p.style == SliderStyle_3D) {
    const int len = l.length(p.vertical);
    const int mainOffset = offsetOf(p.value, l.range, len), subOffset = offsetOf(p.subValue, l.range, len);
    // The midpoint of the two thumbs: offsets of 80 and 20 give 20 + 30 = 50, and the grip spans 7
    // pixels from 47 to 54.
    const int g = t.left + subOffset + (mainOffset - subOffset) / 2;
    l.grip = {g - 3, t.bottom - 11, g + 4, t.bottom - 3};
  }
}

std::optional<int> candidateAt(const Range& r, int trackLength, long long h, bool shortRange) {
  if (trackLength <= 0) return std::nullopt;
  const long long span = r.hi - r.lo;
  const long long size = std::llabs(span);
  // Ranges under 20 shift the pointer, in pixels, before scaling. For 0 to 10 on a 200 pixel
  // track, 100 becomes 110, which scales to 5.5 and truncates to 5.
  if (shortRange && size < 20) h += (trackLength >= 100 ? 20 : 10) - size;
  const float c = float(r.lo) + (float(span) / float(trackLength)) * float(h);
  if (!std::isfinite(c)) return std::nullopt;
  // Limited just inside the 64-bit range before the cast, which would be undefined beyond it. The
  // result may still lie outside the slider's range, as nothing here clamps to its ends.
  return saturate(static_cast<long long>(std::clamp<double>(std::trunc(c), -9.2e18, 9.2e18)));
}

}  // namespace veyra::controls::slider
