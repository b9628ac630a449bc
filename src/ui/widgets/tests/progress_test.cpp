// The bar painted into an image and read back: its end lies at L × (pos − lower) /
// (upper − lower) from the side it grows from; the text steps are seen through the clipped
// drawing call they end in.
#include "ui/widgets/progress.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QPainter>

#include "funclib/pixel_maths/colorref.h"
#include "ui/widgets/progress_ctrl_x.h"

namespace veyra::widgets {
namespace progress_test {

constexpr COLORREF kBarColour = 0x0000FF, kBack = 0xFF0000;

// Records the text drawing calls instead of drawing them.
class RecordingProgress : public CProgress {
 public:
  struct Call {
    QRect clip;
    QString text;
    COLORREF colour;
  };
  mutable std::vector<Call> calls;

 protected:
  void DrawClippedText(const CDrawInfo&, const QRect& clip, const QString& text, const QPoint&,
                       COLORREF colour) const override {
    calls.push_back({clip, text, colour});
  }
};

QImage paint(CProgress& bar, QSize size = {97, 41}) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  bar.Draw(painter, image.rect());
  return image;
}

// Bar pixels counted from the side the bar grows from, along the middle line.
int barLength(const QImage& image, bool vertical, bool reverse) {
  const int length = vertical ? image.height() : image.width();
  int count = 0;
  for (int p = 0; p < length; ++p) {
    const int along = vertical != reverse ? length - 1 - p : p;
    const QRgb c = vertical ? image.pixel(image.width() / 2, along) : image.pixel(along, image.height() / 2);
    if (c != RgbFromColorRef(kBarColour)) break;
    ++count;
  }
  return count;
}

TEST(Progress, TheBarEndsAtItsShareOfTheLengthInAllFourDirections) {
  struct Case {
    int lower, upper, pos;
  };
  for (const Case c : {Case{0, 100, 37}, {-50, 50, 0}, {10, 20, 13}, {0, 100, 100}, {0, 3, 1}}) {
    for (std::uint32_t style : {0u, PBS_REVERSE, PBS_VERTICAL, PBS_VERTICAL | PBS_REVERSE}) {
      SCOPED_TRACE(testing::Message() << c.lower << ".." << c.upper << " at " << c.pos << " style " << style);
      CProgress bar;
      bar.SetGradientColors(kBarColour, kBarColour);
      bar.SetBkColor(kBack);
      bar.SetRange(c.lower, c.upper);
      bar.SetPos(c.pos);
      bar.ModifyBarStyle(0, style);
      const QImage image = paint(bar);
      const bool vertical = style & PBS_VERTICAL;
      const int length = vertical ? image.height() : image.width();
      EXPECT_EQ(barLength(image, vertical, style & PBS_REVERSE), length * (c.pos - c.lower) / (c.upper - c.lower));
    }
  }
}

TEST(Progress, ARubberBarLaysTheWholeGradientOverTheBarAndASnakeStartsAtItsTail) {
  // Black to white over 100 pixels: pixel p of a full-length gradient is grey p × 255 / 100.
  const auto grey = [](const QImage& image, int x) { return qRed(image.pixel(x, 5)); };
  CProgress bar;
  bar.SetGradientColors(0x000000, 0xFFFFFF);
  bar.SetBkColor(kBack);
  bar.SetPos(50);
  QImage image = paint(bar, {100, 10});
  EXPECT_EQ(grey(image, 49), 49 * 255 / 100);
  bar.SetRubberBar(true);
  image = paint(bar, {100, 10});
  EXPECT_EQ(grey(image, 0), 0);
  EXPECT_EQ(grey(image, 49), 49 * 255 / 50);
  EXPECT_EQ(image.pixel(50, 5), RgbFromColorRef(kBack));

  bar.SetRubberBar(false);
  bar.SetSnake(true);
  bar.SetPos(60);  // the tail at 60 - 40
  image = paint(bar, {100, 10});
  EXPECT_EQ(image.pixel(19, 5), RgbFromColorRef(kBack));
  EXPECT_EQ(grey(image, 20), 0);
  EXPECT_EQ(grey(image, 59), 39 * 255 / 40);
  EXPECT_EQ(image.pixel(60, 5), RgbFromColorRef(kBack));
}

TEST(Progress, BordersAndABrushPlaceTheBarInsideTheMargins) {
  CProgress bar;
  const QBrush brush{QColor::fromRgb(RgbFromColorRef(kBarColour))};
  bar.SetBarBrush(&brush);
  bar.SetBkColor(kBack);
  bar.SetBorders(QMargins(7, 3, 10, 3));
  bar.SetPos(50);
  const QImage image = paint(bar, {100, 20});
  EXPECT_EQ(image.pixel(6, 10), RgbFromColorRef(kBack));
  EXPECT_EQ(image.pixel(7, 10), RgbFromColorRef(kBarColour));
  EXPECT_EQ(image.pixel(7 + 40, 10), RgbFromColorRef(kBarColour));  // 83 × 50 / 100 = 41 pixels
  EXPECT_EQ(image.pixel(7 + 41, 10), RgbFromColorRef(kBack));
  EXPECT_EQ(image.pixel(20, 2), RgbFromColorRef(kBack));
}

TEST(Progress, AnEmptyRangeDrawsNoBarAtNoughtPercentAndKeepsTheAnimationStill) {
  CProgressCtrlX bar;
  bar.SetGradientColors(kBarColour, kBarColour);
  bar.SetRange(5, 5);
  bar.SetPos(5);
  bar.SetTooltipFormat("%d%%", PBS_SHOW_PERCENT);
  bar.SetShowPercent(true);
  bar.Animate(7);
  EXPECT_EQ(bar.GetAnimationOffset(), 0);
  EXPECT_EQ(bar.GetTooltipText(), "0%");
  EXPECT_EQ(barLength(paint(bar), false, false), 0);
}

TEST(Progress, RangeAndPositionFollowTheirBounds) {
  CProgress bar;
  bar.SetRange(100, 0);
  int lower = -1, upper = -1;
  bar.GetRange(lower, upper);
  EXPECT_EQ(lower, 0);
  EXPECT_EQ(upper, 100);
  EXPECT_EQ(bar.SetPos(150), 0);
  EXPECT_EQ(bar.GetPos(), 100);
  bar.SetRange(10, 20);
  EXPECT_EQ(bar.GetPos(), 20);
  EXPECT_EQ(bar.OffsetPos(-25), 20);
  EXPECT_EQ(bar.GetPos(), 10);
  EXPECT_EQ(bar.SetStep(3), 10);
  EXPECT_EQ(bar.StepIt(), 10);
  EXPECT_EQ(bar.GetPos(), 13);
}

TEST(Progress, TextShowsThePercentageOrThePositionOnceOrTwiceAsTheColoursDiffer) {
  struct Case {
    std::uint32_t kind;
    QString format;
    COLORREF onBk;
    std::vector<QString> texts;
  };
  const Case cases[] = {
      {PBS_SHOW_PERCENT, "%d%%", kNoColour, {"25%"}},
      {PBS_SHOW_POSITION, "", kNoColour, {}},  // an empty format hides the text
      {PBS_SHOW_POSITION, "at %d", 0x00FF00, {"at 50", "at 50"}},
      {PBS_SHOW_PERCENT, "%.1f %%", kNoColour, {"25.0 %"}},  // the value is truncated first
  };
  for (const Case& c : cases) {
    RecordingProgress bar;
    bar.SetRange(0, 200);
    bar.SetPos(50);
    bar.SetTextColor(0x123456, c.onBk);
    bar.SetTextFormat(c.format, c.kind);
    paint(bar, {200, 20});
    ASSERT_EQ(bar.calls.size(), c.texts.size()) << c.format.toStdString();
    for (size_t i = 0; i < c.texts.size(); ++i) EXPECT_EQ(bar.calls[i].text, c.texts[i]);
    if (c.texts.size() == 2) {
      EXPECT_EQ(bar.calls[0].colour, c.onBk);
      EXPECT_EQ(bar.calls[1].colour, 0x123456u);
      EXPECT_EQ(bar.calls[1].clip, QRect(0, 0, 50, 20));
    }
  }
  RecordingProgress position;
  position.SetPos(50);
  position.ModifyBarStyle(0, PBS_SHOW_POSITION);  // no format of its own: "%d"
  paint(position);
  ASSERT_EQ(position.calls.size(), 1u);
  EXPECT_EQ(position.calls[0].text, "50");
}

TEST(Progress, TiedTextIsDrawnOnlyOnABarLongEnoughToHoldIt) {
  for (int pos : {2, 90}) {
    RecordingProgress bar;
    bar.SetShowPercent(true);
    bar.SetTiedText(true);
    bar.SetPos(pos);
    paint(bar, {200, 20});
    if (pos == 2) {
      EXPECT_TRUE(bar.calls.empty());
    } else {
      ASSERT_EQ(bar.calls.size(), 1u);
      EXPECT_EQ(bar.calls[0].clip, QRect(0, 0, 180, 20));
      EXPECT_EQ(bar.calls[0].colour, bar.GetTextColor());
    }
  }
}

TEST(Progress, TheSnakeRunsPastTheUpperBoundByItsLengthAndComesBackReversed) {
  CProgress bar;
  bar.SetSnake(true);
  EXPECT_TRUE(bar.GetRubberBar());
  std::vector<int> positions, starts;
  for (int i = 0; i < 15 && !bar.GetReverse(); ++i) {
    bar.StepIt();
    positions.push_back(bar.GetPos());
    starts.push_back(bar.GetSnakeStart());
  }
  EXPECT_EQ(positions, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 100, 100, 100, 100, 10}));
  EXPECT_EQ(starts, (std::vector<int>{0, 0, 0, 0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 0}));
  EXPECT_TRUE(bar.GetReverse());
}

TEST(Progress, TheAnimationOffsetCyclesThroughTheStretchedRange) {
  CProgress bar;
  bar.Animate(70);
  bar.Animate(70);
  EXPECT_EQ(bar.GetAnimationOffset(), 40);
  bar.SetStretchGradient(2.0f);
  bar.Animate(170);
  EXPECT_EQ(bar.GetAnimationOffset(), 10);
}

TEST(ProgressCtrlX, MessagesAnswerWhatTheProgressBarMessagesAnswer) {
  CProgressCtrlX bar;
  EXPECT_EQ(bar.OnSetRange(20u << 16 | 10u), 100u << 16);
  PBRANGE range{};
  EXPECT_EQ(bar.OnGetRange(true, &range), 10);
  EXPECT_EQ(range.iHigh, 20);
  EXPECT_EQ(bar.OnGetRange(false, nullptr), 20);
  EXPECT_EQ(bar.OnSetRange32(-5, 300), 20u << 16 | 10u);
  EXPECT_EQ(bar.OnSetPos(7), 10);
  EXPECT_EQ(bar.OnDeltaPos(3), 7);
  EXPECT_EQ(bar.OnGetPos(), 10);

  EXPECT_EQ(bar.OnSetBarColor(0, 0x336699), 0xFF000000u);
  COLORREF first = 0, second = 0;
  bar.GetGradientColors(first, second);
  EXPECT_EQ(first, 0x336699u);
  EXPECT_EQ(second, 0x336699u);
  bar.OnSetBarColor(0x112233, 0x336699);
  bar.GetGradientColors(first, second);
  EXPECT_EQ(second, 0x112233u);
  EXPECT_EQ(bar.OnSetBkColor(0x010203), 0xFF000000u);
  EXPECT_EQ(bar.GetBkColor(), 0x010203u);

  bar.OnSetText("%d of 300");
  QString text;
  EXPECT_EQ(bar.OnGetText(text, 4), 4);
  EXPECT_EQ(text, "%d o");
  EXPECT_EQ(bar.OnGetText(text, 99), 9);
  EXPECT_EQ(bar.OnGetTextLength(), 9);
}

TEST(ProgressCtrlX, TheSnakeAndTheAnimationStepOnTheirTimersUntilStopped) {
  CProgressCtrlX bar;
  bar.SetSnake(true);
  bar.RunSnake(1);
  bar.RunAnimation(1, 1);
  QDeadlineTimer deadline(5000);
  while ((bar.GetPos() < 30 || bar.GetAnimationOffset() < 3) && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_GE(bar.GetPos(), 30);
  EXPECT_GE(bar.GetAnimationOffset(), 3);
  bar.StopSnake();
  bar.StopAnimation();
  const int pos = bar.GetPos(), offset = bar.GetAnimationOffset();
  QDeadlineTimer pause(30);
  while (!pause.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_EQ(bar.GetPos(), pos);
  EXPECT_EQ(bar.GetAnimationOffset(), offset);
}

TEST(ProgressCtrlX, TheTooltipFollowsThePositionUntilItIsHidden) {
  CProgressCtrlX bar;
  bar.SetTooltipFormat("%d done", PBS_SHOW_POSITION);
  EXPECT_EQ(bar.GetTooltipText(), "0 done");
  bar.SetPos(42);
  EXPECT_EQ(bar.GetTooltipText(), "42 done");
  bar.HideTooltip();
  bar.SetPos(43);
  EXPECT_EQ(bar.GetTooltipText(), "");
}

}  // namespace progress_test
}  // namespace veyra::widgets
