// The button drawn into an image for each state: the frame's rings in the 3-D colours of
// its style, the face, and the text where the state puts it.
#include "ui/widgets/clr_button.h"
#include "funclib/pixel_maths/colorref.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace veyra::widgets {
namespace clr_button_test {

constexpr COLORREF kFace = 0x00C08040, kText = 0x00204080, kDisabled = 0x00406020;

QImage draw(const CClrButton& button, unsigned state, QSize size = {60, 30}) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::magenta);
  QPainter painter(&image);
  button.DrawItem(painter, image.rect(), state);
  return image;
}

QRgb rgb(COLORREF c) { return RgbFromColorRef(c); }

TEST(ClrButton, EachStateDrawsTheRingsOfItsFrameStyle) {
  const COLORREF black = 0, light = GetSysColor(COLOR_3DLIGHT), highlight = GetSysColor(COLOR_BTNHIGHLIGHT),
                 shadow = GetSysColor(COLOR_BTNSHADOW), dark = GetSysColor(COLOR_3DDKSHADOW);
  struct Case {
    unsigned state;
    std::vector<std::pair<COLORREF, COLORREF>> rings;  // top and left, bottom and right, from outside in
  };
  const std::vector<std::pair<COLORREF, COLORREF>> raised = {{highlight, dark}, {light, shadow}, {kFace, kFace}};
  const std::vector<std::pair<COLORREF, COLORREF>> focused = {
      {black, black}, {highlight, dark}, {light, shadow}, {kFace, kFace}};
  const std::vector<std::pair<COLORREF, COLORREF>> pressed = {{dark, dark}, {shadow, shadow}, {kFace, kFace}};
  const Case cases[] = {{0, raised},
                        {ODS_DEFAULT, focused},
                        {ODS_FOCUS, focused},
                        {ODS_SELECTED, pressed},
                        {ODS_SELECTED | ODS_DEFAULT, pressed},
                        {ODS_SELECTED | ODS_FOCUS, pressed}};
  CClrButton button;
  button.SetColour(kText, kFace);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    const QImage image = draw(button, c.state);
    const int w = image.width(), h = image.height();
    for (int i = 0; i < int(c.rings.size()); ++i) {
      EXPECT_EQ(image.pixel(w / 2, i), rgb(c.rings[i].first)) << "top ring " << i;
      EXPECT_EQ(image.pixel(i, h / 2), rgb(c.rings[i].first)) << "left ring " << i;
      EXPECT_EQ(image.pixel(w / 2, h - 1 - i), rgb(c.rings[i].second)) << "bottom ring " << i;
      EXPECT_EQ(image.pixel(w - 1 - i, h / 2), rgb(c.rings[i].second)) << "right ring " << i;
    }
    EXPECT_EQ(image.pixel(w - 1, 0), rgb(c.rings[0].second)) << "the right edge ends the top line";
  }
}

// The pixels of one colour in the image.
std::vector<QPoint> pixelsOf(const QImage& image, COLORREF colour) {
  std::vector<QPoint> points;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == rgb(colour)) points.emplace_back(x, y);
  return points;
}

class ClrButtonText : public testing::Test {
 protected:
  void SetUp() override {
    QFont font = button.font();
    font.setPixelSize(20);
    font.setStyleStrategy(QFont::NoAntialias);
    button.setFont(font);
    button.setText("W");
    button.SetColour(kText, kFace, kDisabled);
  }
  CClrButton button;
};

TEST_F(ClrButtonText, DisabledTextIsDrawnWhiteAndThenGreyOnePixelUpAndLeft) {
  const QImage image = draw(button, ODS_DISABLED);
  EXPECT_EQ(image.pixel(5, 5), rgb(kDisabled));
  const auto white = pixelsOf(image, 0xFFFFFF), grey = pixelsOf(image, 0x808080);
  ASSERT_FALSE(grey.empty());
  ASSERT_FALSE(white.empty());
  for (const QPoint& p : white) {
    if (p.x() > 2 && p.y() > 2) {
      EXPECT_EQ(image.pixel(p - QPoint(1, 1)), rgb(0x808080)) << p.x() << "," << p.y();
    }
  }
  EXPECT_TRUE(pixelsOf(image, kText).empty());
}

TEST_F(ClrButtonText, EnabledTextSitsOnePixelUpAndLeftUnlessPressed) {
  const auto bounds = [](const std::vector<QPoint>& points) {
    QRect r;
    for (const QPoint& p : points) r |= QRect(p, QSize(1, 1));
    return r;
  };
  const QRect up = bounds(pixelsOf(draw(button, 0), kText));
  const QRect down = bounds(pixelsOf(draw(button, ODS_SELECTED), kText));
  ASSERT_FALSE(up.isEmpty());
  EXPECT_EQ(down, up.translated(1, 1));
}

TEST(ClrButton, TwoColoursResetTheDisabledFaceToTheSystemFace) {
  CClrButton button;
  button.SetColour(kText, kFace, kDisabled);
  EXPECT_EQ(draw(button, ODS_DISABLED).pixel(5, 5), rgb(kDisabled));
  button.SetColour(kText, kFace);
  EXPECT_EQ(button.GetDisabledColour(), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(draw(button, ODS_DISABLED).pixel(5, 5), rgb(GetSysColor(COLOR_BTNFACE)));
  button.ResetColour();
  EXPECT_EQ(button.GetTextColour(), GetSysColor(COLOR_BTNTEXT));
  EXPECT_EQ(button.GetFaceColour(), GetSysColor(COLOR_BTNFACE));
}

}  // namespace clr_button_test
}  // namespace veyra::widgets
