#pragma once
// A linear colour gradient through any number of colours with adjustable stops, cut into
// runs of one colour (colour, width in pixels) and optionally rotated for animated bars.
// Positions run along the direction from 0 to the length; an end of -1 means the length.
//
//   CGradient g;
//   g.SetGradientColorsX({0x0000FF, 0x00FF00, 0xFF0000});
//   g.SetColorsStretch({25, 75});
//   g.DrawLinearGradient(painter, rect, 0, -1, 0);
#include <QRect>
#include <climits>
#include <vector>

#include "platform/sys_colors.h"

class QPainter;

namespace veyra::widgets {

struct GradientElement {
  COLORREF colour;
  int width;
  bool operator==(const GradientElement&) const = default;
};
using GradientElements = std::vector<GradientElement>;

// No limit on the number of colour steps.
inline constexpr unsigned kAllColours = UINT_MAX;

class CGradient {
 public:
  enum eDirection { ltr = 0, rtl = 1, ttb = 2, btt = 3 };

  CGradient() = default;
  virtual ~CGradient();

  void SetGradientColors(COLORREF first, COLORREF second) { SetGradientColorsX({first, second}); }
  // Equal shares for every transition; a single colour has no transition.
  void SetGradientColorsX(const std::vector<COLORREF>& colours);
  // The first two colours (the first twice when there is one, 0xFFFFFFFF when there is none).
  void GetGradientColors(COLORREF& first, COLORREF& second) const;
  const std::vector<COLORREF>& GetGradientColorsX() const { return colours_; }
  void AddColor(COLORREF colour);
  // One share per transition; refused (false, shares unchanged) when the count does not match,
  // a share is negative or they sum to 0.
  bool SetColorsStretch(const std::vector<double>& stops);
  const std::vector<double>& GetColorsStretch() const { return stops_; }

  void SetStretchGradient(float stretch) { stretch_ = stretch < 1.0f ? 1.0f : stretch; }
  float GetStretchGradient() const { return stretch_; }
  void SetDirection(eDirection direction) { direction_ = direction; }
  eDirection GetDirection() const { return direction_; }
  // Qt has no palette devices; the flag is kept for callers and changes nothing.
  void SetCreatePalette(bool on) { createPalette_ = on; }
  bool GetCreatePalette() const { return createPalette_; }

  // Fills the part [start, end) of the rectangle along the direction, rotated by shift.
  virtual void DrawLinearGradient(QPainter& painter, const QRect& rect, int start, int end, int shift) const;
  virtual void CalcShiftedGradient(GradientElements& out, int shift, int length, int start, int end,
                                   unsigned maxColours) const;
  virtual void CalcMultiGradient(GradientElements& out, int length, int start, int end, unsigned maxColours) const;
  virtual void CalcGradient(GradientElements& out, COLORREF from, COLORREF to, int length, int start, int end,
                            unsigned maxColours) const;

 protected:
  // The part [start, end) of the rectangle along the direction.
  QRect ConvertToReal(const QRect& rect, int start, int end) const;
  void NormalizeColorsStretch();

 private:
  std::vector<COLORREF> colours_;
  std::vector<double> stops_;  // percent of the length per transition, summing to 100
  float stretch_ = 1.0f;
  bool createPalette_ = false;
  eDirection direction_ = ltr;
};

}  // namespace veyra::widgets
