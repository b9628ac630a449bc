// Gradient runs against a per-pixel model of the formula: each transition k covers
// [length × (running share) / 100, ...), and inside it pixel x lies in the step i whose span
// [len × i / n, len × (i + 1) / n) holds it, with colour from + i × (to − from) / n.
#include "ui/widgets/gradient.h"
#include "funclib/pixel_maths/colorref.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

namespace veyra::widgets {
namespace gradient_test {

constexpr COLORREF kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;

// A shift of 0 picks red, 8 green and 16 blue.
int ch(COLORREF c, int shift) { return int(c >> shift & 0xFF); }

std::vector<COLORREF> modelTransition(COLORREF from, COLORREF to, int len) {
  const int d[3] = {ch(to, 0) - ch(from, 0), ch(to, 8) - ch(from, 8), ch(to, 16) - ch(from, 16)};
  // The number of steps is the largest channel difference, but no more than there are pixels:
  // black to white takes 255 steps over 1000 pixels and 100 over 100. The lower limit of 1 keeps
  // two equal colours from dividing by zero.
  const int n = std::max(1, std::min({std::max({std::abs(d[0]), std::abs(d[1]), std::abs(d[2])}), len}));
  std::vector<COLORREF> pixels;
  for (int x = 0; x < len; ++x) {
    // Rounds up and subtracts one, which matches step starts cut down to whole pixels. With 1000
    // pixels and 255 steps, step 1 starts at 3; x = 3 gives (1020 + 999) / 1000 - 1 = 1, where x *
    // n / len would still give 0. The wide type keeps the product from overflowing.
    const int i = int(((long long)(x + 1) * n + len - 1) / len - 1);  // the step holding x
    COLORREF c = 0;
    // The last step is n - 1, so the end colour itself is not reached: black to white in 100 steps
    // ends at 99 * 255 / 100 = 252.
    for (int k = 0; k < 3; ++k) c |= COLORREF(ch(from, 8 * k) + i * d[k] / n) << (8 * k);
    pixels.push_back(c);
  }
  return pixels;
}

std::vector<COLORREF> model(const std::vector<COLORREF>& colours, const std::vector<double>& stops, int length) {
  std::vector<COLORREF> pixels;
  double running = 0;
  for (size_t k = 0; k + 1 < colours.size(); ++k) {
    running += stops[k];
    // Boundaries come from the running sum rather than from rounded widths, so rounding does not
    // pile up. The last one is the length itself, which leaves no pixel uncovered when the sum is
    // slightly off. A share of 0 repeats the previous boundary and adds no pixels.
    const int boundary = k + 2 == colours.size() ? length : int(length * running * 0.01);
    const auto part = modelTransition(colours[k], colours[k + 1], boundary - int(pixels.size()));
    pixels.insert(pixels.end(), part.begin(), part.end());
  }
  return pixels;
}

// Unrolls the runs to one colour per pixel, so a comparison does not depend on how the runs are
// split. A negative width is reported, then taken as 0, because as size_t it would ask for a
// gigantic insert.
std::vector<COLORREF> expand(const GradientElements& elements) {
  std::vector<COLORREF> pixels;
  for (const GradientElement& e : elements) {
    EXPECT_GT(e.width, 0);
    pixels.insert(pixels.end(), size_t(std::max(e.width, 0)), e.colour);
  }
  return pixels;
}

// The range is half open: end is not included, as in the calls it is compared with.
std::vector<COLORREF> slice(const std::vector<COLORREF>& v, int start, int end) {
  return {v.begin() + start, v.begin() + end};
}

TEST(Gradient, BlackToWhiteTakesOneStepPerGreyLevelUpToTheLength) {
  CGradient g;
  GradientElements hundred, thousand;
  // An end of -1 stands for the full length: the result covers all 100 pixels.
  g.CalcGradient(hundred, kBlack, kWhite, 100, 0, -1, kAllColours);
  g.CalcGradient(thousand, kBlack, kWhite, 1000, 0, -1, kAllColours);
  ASSERT_EQ(hundred.size(), 100u);
  // Multiplying by 0x010101 copies the level into all three channels; i = 50 gives 127 and so
  // 0x7F7F7F.
  for (int i = 0; i < 100; ++i) EXPECT_EQ(hundred[i], (GradientElement{COLORREF(i * 255 / 100) * 0x010101, 1}));
  EXPECT_EQ(thousand.size(), 255u);
  EXPECT_EQ(expand(thousand), modelTransition(kBlack, kWhite, 1000));
}

TEST(Gradient, ElementsOfARangeEqualTheModelInsideAndAcrossTransitions) {
  struct Case {
    std::vector<COLORREF> colours;
    std::vector<double> stops;
    int length, start, end;
  };
  // The ranges cover a single pixel, parts within one transition, and parts across a boundary:
  // with stops 25 and 75 over 1000 the middle colour sits at 250, inside 240 to 260. The last case
  // has a transition of zero width at pixel 100.
  const Case cases[] = {
      {{kBlack, kWhite}, {100}, 100, 0, 100},
      {{kBlack, kWhite}, {100}, 100, 10, 11},
      {{kBlack, kWhite}, {100}, 1000, 3, 997},
      {{kWhite, kBlack}, {100}, 1000, 500, 1000},
      {{kRed, kGreen, kBlue}, {25, 75}, 1000, 0, 1000},
      {{kRed, kGreen, kBlue}, {25, 75}, 1000, 100, 200},
      {{kRed, kGreen, kBlue}, {25, 75}, 1000, 240, 260},
      {{kRed, kGreen, kBlue}, {25, 75}, 100, 24, 26},
      {{kRed, kGreen, kBlue}, {25, 75}, 100, 30, 100},
      {{kRed, kGreen, kBlue, kWhite}, {10, 0, 90}, 1000, 50, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.length << " [" << c.start << ", " << c.end << ") of " << c.colours.size());
    CGradient g;
    g.SetGradientColorsX(c.colours);
    ASSERT_TRUE(g.SetColorsStretch(c.stops));
    GradientElements out;
    g.CalcMultiGradient(out, c.length, c.start, c.end, kAllColours);
    EXPECT_EQ(expand(out), slice(model(c.colours, c.stops, c.length), c.start, c.end));
  }
}

TEST(Gradient, ThreeColoursWithStops25And75PutTheMiddleColourAtAQuarter) {
  CGradient g;
  g.SetGradientColorsX({kRed, kGreen, kBlue});
  ASSERT_TRUE(g.SetColorsStretch({25, 75}));
  GradientElements out;
  // Pixel 250 is the first of the second transition, step 0, so it has the middle colour exactly.
  g.CalcMultiGradient(out, 1000, 250, 251, kAllColours);
  EXPECT_EQ(out, (GradientElements{{kGreen, 1}}));
}

TEST(Gradient, AShiftRotatesTheWholeGradientAndShiftsOfWholeLengthsChangeNothing) {
  CGradient g;
  g.SetGradientColorsX({kRed, kGreen, kBlue});
  ASSERT_TRUE(g.SetColorsStretch({25, 75}));
  for (int length : {100, 1000}) {
    const auto whole = model({kRed, kGreen, kBlue}, {25, 75}, length);
    for (int shift : {0, 1, length, -1, length + 3, 3 * length / 4}) {
      std::vector<COLORREF> rotated(size_t(length), 0);
      // The remainder of a negative number is negative in C++, so the length is added and the
      // remainder taken again: a shift of -1 over 100 becomes 99.
      const int s = ((shift % length) + length) % length;
      // A positive shift moves colours towards higher positions, and what leaves at the end comes
      // in at the start: with a shift of 1, pixel 0 takes the last colour.
      for (int p = 0; p < length; ++p) rotated[size_t(p)] = whole[size_t((p - s + length) % length)];
      // Besides the whole length these ranges touch both ends and the stop at a quarter, where a
      // wrap or a boundary may fall inside the request.
      for (auto [start, end] : {std::pair{0, length}, {0, 2}, {length / 4 - 3, length / 2}, {length - 5, length}}) {
        SCOPED_TRACE(testing::Message() << length << " shift " << shift << " [" << start << ", " << end << ")");
        GradientElements out;
        g.CalcShiftedGradient(out, shift, length, start, end, kAllColours);
        EXPECT_EQ(expand(out), slice(rotated, start, end));
      }
    }
  }
}

TEST(Gradient, StopsStaySharesOfAHundredWhateverTheCallerDoes) {
  CGradient g;
  g.AddColor(kRed);
  EXPECT_TRUE(g.GetColorsStretch().empty());
  g.AddColor(kGreen);
  EXPECT_EQ(g.GetColorsStretch(), (std::vector<double>{100}));
  g.AddColor(kBlue);
  EXPECT_EQ(g.GetColorsStretch(), (std::vector<double>{50, 50}));
  // Refused because shares summing to zero cannot be scaled to 100. A negative share and a wrong
  // number of shares are refused as well, and the old stops stay in place.
  EXPECT_FALSE(g.SetColorsStretch({0, 0}));
  EXPECT_FALSE(g.SetColorsStretch({-10, 110}));
  EXPECT_FALSE(g.SetColorsStretch({100}));
  EXPECT_EQ(g.GetColorsStretch(), (std::vector<double>{50, 50}));
  // Accepted shares are scaled to a sum of 100: 1 and 3 become 25 and 75.
  ASSERT_TRUE(g.SetColorsStretch({1, 3}));
  EXPECT_EQ(g.GetColorsStretch(), (std::vector<double>{25, 75}));

  g.SetGradientColorsX({kRed});
  EXPECT_TRUE(g.GetColorsStretch().empty());
  GradientElements out;
  g.CalcShiftedGradient(out, 7, 100, 10, 60, kAllColours);
  // A single colour gives one run over the requested 60 - 10 = 50 pixels, whatever the shift.
  EXPECT_EQ(out, (GradientElements{{kRed, 50}}));
  COLORREF first = 0, second = 0;
  g.GetGradientColors(first, second);
  EXPECT_EQ(second, kRed);
  g.SetGradientColorsX({});
  g.GetGradientColors(first, second);
  // With no colours both results have all 32 bits set, which a colour of the form 0x00BBGGRR
  // cannot have.
  EXPECT_EQ(first, 0xFFFFFFFFu);
  EXPECT_EQ(second, 0xFFFFFFFFu);
}

TEST(Gradient, AStretchBelowOneIsOne) {
  CGradient g;
  g.SetStretchGradient(0.5f);
  EXPECT_EQ(g.GetStretchGradient(), 1.0f);
  g.SetStretchGradient(2.5f);
  EXPECT_EQ(g.GetStretchGradient(), 2.5f);
}

TEST(Gradient, DrawingLaysThePixelsOfTheModelAlongEachDirection) {
  const auto whole = model({kBlack, kWhite}, {100}, 200);  // stretch 2 over 100 pixels
  for (auto direction : {CGradient::ltr, CGradient::rtl, CGradient::ttb, CGradient::btt}) {
    SCOPED_TRACE(direction);
    CGradient g;
    g.SetGradientColors(kBlack, kWhite);
    g.SetStretchGradient(2.0f);
    g.SetDirection(direction);
    QImage image(120, 120, QImage::Format_RGB32);
    // Red does not occur between black and white, so it marks the pixels the drawing left alone.
    image.fill(Qt::red);
    {
      QPainter painter(&image);
      // Only positions 20 to 69 along the gradient are drawn. The gradient is still computed over
      // the stretched length of 200, so the 100 pixels of the rectangle show its first half.
      g.DrawLinearGradient(painter, QRect(10, 10, 100, 100), 20, 70, 0);
    }
    for (int p = 0; p < 100; ++p) {
      // Positions count from the edge where the gradient starts. Position 20 is pixel 30 when
      // running right or down and pixel 89 when running left or up.
      const int along = direction == CGradient::rtl || direction == CGradient::btt ? 109 - p : 10 + p;
      const bool across = direction == CGradient::ltr || direction == CGradient::rtl;
      const QRgb got = across ? image.pixel(along, 50) : image.pixel(50, along);
      const QRgb want = p >= 20 && p < 70 ? RgbFromColorRef(whole[size_t(p)]) : qRgb(255, 0, 0);
      // Stops at the first wrong pixel, since one displaced boundary would otherwise be reported
      // many times.
      ASSERT_EQ(got, want) << "pixel " << p;
    }
  }
}

}  // namespace gradient_test
}  // namespace veyra::widgets
