#pragma once
// The slider's state and the geometry every paint recomputes from it: description, edit and
// track rectangles, thumb positions, the hit rectangles the mouse tests, and the value of a
// pointer position. All of it is plain arithmetic, in 64 bits where a range is subtracted.
#include <QPixmap>
#include <QRect>
#include <optional>
#include <vector>

#include "framework/interfaces/glidery_ctrl.h"
#include "ui/controls/frame/control_drawing.h"

namespace veyra::controls::slider {

enum class Descriptions : int { None = 0, Texts = 1, Colours = 2, Bitmaps = 3 };

struct SliderProps {
  int value = 100, minimum = 0, maximum = 100;
  int subValue = 0, subMinimum = 0, subMaximum = 100;
  bool doubleSlider = false, vertical = false;
  _EGlideryShowValueStyle valueText = SliderShowValueStyle_OverSlider;
  _EGlideryType type = SliderType_Normal;
  _EGlideryStyle style = SliderStyle_Simple;
  COLORREF thumbColour = 0, trackColour = 0;
  bool ctrlFocus = false, enableFocus = false, enabled = true, continuousEvents = true;
  Descriptions descriptions = Descriptions::None;
  QString leftText, rightText;
  int leftTextWidth = 60, rightTextWidth = 60;
  COLORREF leftColour = 255, rightColour = 65280;
  const QPixmap* leftBitmap = nullptr;
  const QPixmap* rightBitmap = nullptr;
  std::vector<COLORREF> colours;
  int lineHeight = 5;

  bool sharedEnds() const { return minimum == subMinimum || maximum == subMaximum; }
  bool valueTextInEdits() const { return valueText == SliderShowValueStyle_InEditfield; }
};

struct Range {
  long long lo = 0, hi = 0;
};

struct SliderLayout {
  Rect bounds, outer;
  int margin = 5, descHeight = 0, leftWidth = 0, rightWidth = 0, gap = 5, line = 5, editWidth = 40, textHeight = 12;
  Rect leftDesc, rightDesc, rightEdit, leftEdit, track;
  Range range;
  // Hit rectangles, set as the thumbs are painted.
  Rect mainThumb, subThumb, grip;

  int length(bool vertical) const { return vertical ? track.bottom - track.top : track.right - track.left; }
};

// The rectangles of the props in a control of bounds (the hit rectangles stay empty).
SliderLayout layoutOf(const SliderProps& p, QRect bounds, int textHeight);

Range combinedRange(const SliderProps& p);
// Distance of v from the low end of the track; 0 for an empty range or track.
int offsetOf(long long v, const Range& r, int trackLength);
// The thumb's x (horizontal) or y (vertical) for v.
int thumbPosition(const SliderLayout& l, const SliderProps& p, long long v);
// Sets the hit rectangles of both thumbs and the grip as the paint does; keeps the main
// thumb's offset for the grip.
void placeThumbs(SliderLayout& l, const SliderProps& p);

// The value a pointer at distance h from the low end stands for, with the correction of
// short ranges when shortRange; none when the track has no length.
std::optional<int> candidateAt(const Range& r, int trackLength, long long h, bool shortRange);

// v clamped into [a, b] or [b, a], whichever way the range runs.
int clampInto(long long v, int a, int b);
// The clamp of the range setters and the clicks: below the minimum the minimum, else above
// the maximum the maximum (a reversed range still ends inside it).
int clampMinFirst(long long v, int minimum, int maximum);

}  // namespace veyra::controls::slider
