// The colour plane and slider offscreen: the HLS formula and the coordinate maps worked by
// hand, placing colours without clamping, the mouse with Ctrl and Shift, the arrow keys at the
// edges, sizes too small to follow the pointer, and the plane image against the colour of its
// quantised values through the display (colord's sRGB), counted.
#include <gtest/gtest.h>

#include <QTest>
#include <cmath>
#include <set>

#include "funclib/colour_conversion/colour_space.h"
#include "testsupport/test_design.h"
#include "ui/picker/color_picker_ctrl.h"

namespace veyra::picker::test {
namespace plane_test {
namespace {

class PlaneTest : public ::testing::Test {
 public:
  static void SetUpTestSuite() { veyra::test::prepareDesignProcess(); }
  void SetUp() override {
    control.resize(200, 160);
    control.moved = [this](CColorPickerCtrl*) { ++moves; };
    control.changed = [this] { ++changes; };
    control.released = [this](CColorPickerCtrl*) { ++releases; };
  }
  // QTest's moves carry no modifiers.
  void mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    QMouseEvent e(type, QPointF(at), QPointF(control.mapToGlobal(at)), Qt::LeftButton, buttons, modifiers);
    QCoreApplication::sendEvent(&control, &e);
  }
  Normalised values() const {
    Normalised c{};
    control.GetNormalizedColor(&c[0], &c[1], &c[2]);
    return c;
  }
  CColorPickerCtrl control;
  int moves = 0, changes = 0, releases = 0;
};

TEST_F(PlaneTest, HlsBothWaysByHand) {
  struct Row {
    int r, g, b;
    double hue, lightness, saturation;
  };
  // (51, 153, 204): max 0.8, min 0.2, L 0.5, d 0.6, S 0.6 / (2 - 1) = 0.6, blue largest:
  // hue (4 + (0.2 - 0.6) / 0.6) / 6 = 0.5556. Greys have hue and saturation 0.
  const Row rows[] = {
      {128, 128, 128, 0, 128 / 255.0, 0},
      {0, 0, 0, 0, 0, 0},
      {255, 0, 0, 0, 0.5, 1},
      {0, 255, 0, 1 / 3.0, 0.5, 1},
      {0, 0, 255, 2 / 3.0, 0.5, 1},
      {51, 153, 204, 10 / 18.0, 0.5, 0.6},
      {255, 0, 128, 1 - 128 / 1530.0, 0.5, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.r << "," << row.g << "," << row.b);
    const Normalised hls = rgbToHls(packRgb(row.r, row.g, row.b));
    EXPECT_NEAR(hls[0], row.hue, 1e-9);
    EXPECT_NEAR(hls[1], row.lightness, 1e-9);
    EXPECT_NEAR(hls[2], row.saturation, 1e-9);
    const unsigned long back = colourAt(kHlsModel, hls).rgb;
    EXPECT_LE(std::abs(int(back & 0xFF) - row.r), 1);
    EXPECT_LE(std::abs(int((back >> 8) & 0xFF) - row.g), 1);
    EXPECT_LE(std::abs(int((back >> 16) & 0xFF) - row.b), 1);
  }
}

TEST_F(PlaneTest, CoordinateMapsByHand) {
  // A slider bar from 5 to 95.
  EXPECT_EQ(sliderY(1.0, 5, 95), 5);
  EXPECT_EQ(sliderY(0.0, 5, 95), 95);
  EXPECT_EQ(sliderY(0.5, 5, 95), 50);
  EXPECT_DOUBLE_EQ(sliderValue(-20, 5, 95), 1.0);
  EXPECT_DOUBLE_EQ(sliderValue(200, 5, 95), 0.0);
  EXPECT_DOUBLE_EQ(sliderValue(32, 5, 95), 0.7);
  EXPECT_DOUBLE_EQ(sliderValue(3, 5, 5), 0.0) << "a bar without height divides by nothing";
  // Hundredths from 0.01 on, finer below.
  EXPECT_DOUBLE_EQ(quantised(3, 512), 3 / 512.0);
  EXPECT_DOUBLE_EQ(quantised(100, 512), 0.19);
  EXPECT_DOUBLE_EQ(quantised(0, 0), 0.0);
  // Outline points: a = b = 0 is the middle, -128.5 the left or bottom edge.
  EXPECT_EQ(outlineX(0, 256), 128);
  EXPECT_EQ(outlineY(0, 256), 127);
  EXPECT_EQ(outlineX(-128500, 200), 0);
  EXPECT_EQ(outlineY(-128500, 200), 200);
  EXPECT_EQ(outlineX(50000, 198), int((50 + 128.5) * 198 / 256));
}

TEST_F(PlaneTest, ColoursArePlacedUnclampedAndTheUsersColourStays) {
  control.SetControlKind(CColorPickerCtrl::kPlane);
  control.SetNormalizedColor(0.5, 0.6, 0.4, false);
  const Xyz chosen = control.GetColorXYZ();
  // Far bluer than Lab b* -128: below 0 on b (the display's RGB is clamped by the conversion).
  const Xyz outside = {30.0f, 10.0f, 160.0f};
  control.SetColorXYZ(outside, false);
  EXPECT_LT(values()[2], 0.0);
  EXPECT_EQ(control.GetColorXYZ(), chosen) << "SetColorXYZ keeps the user's colour";
  // A blue has a negative LCh hue from the conversion library: it is placed at +360.
  control.SetColorModel(kLchModel);
  const Xyz blue = packedToXyz(packRgb(0, 0, 255));
  float lch[3];
  XYZToLch(blue.data(), lch);
  ASSERT_LT(lch[2], 0.0f);
  control.SetColorXYZ(blue, false);
  EXPECT_NEAR(values()[2], (lch[2] + 360.0) / 360.0, 1e-6);
  // An HLS grey: hue and saturation 0.
  control.SetColorModel(kHlsModel);
  control.SetColorXYZ(packedToXyz(packRgb(90, 90, 90)), false);
  EXPECT_EQ(values()[0], 0.0);
  EXPECT_EQ(values()[2], 0.0);
}

TEST_F(PlaneTest, SliderMarkerRunsFromTopToBottom) {
  control.resize(30, 110);
  control.SetControlKind(CColorPickerCtrl::kSlider);
  control.SetSliderWidth(14);
  control.SetSliderComponent(0);
  control.SetNormalizedColor(1.0, 0.5, 0.5, false);
  EXPECT_EQ(control.markerPosition(), QPoint(14 + 6, control.sliderTop()));
  control.SetNormalizedColor(0.0, 0.5, 0.5, false);
  EXPECT_EQ(control.markerPosition().y(), control.sliderBottom());
  control.SetSliderWidth(100);
  EXPECT_EQ(control.sliderWidth(), 30 * 3 / 4) << "at most three quarters of the width";
}

// Ctrl keeps the marker's x, Shift its y; the slider takes the pointer's height.
TEST_F(PlaneTest, DragsFollowThePointerWithinTheirConstraints) {
  control.SetControlKind(CColorPickerCtrl::kPlane);
  control.SetSliderComponent(0);  // a* across, b* up
  control.SetNormalizedColor(0.5, 0.5, 0.5, false);
  struct Row {
    Qt::KeyboardModifiers modifiers;
    QPoint to;
    double a, b;
  };
  const Row rows[] = {
      {Qt::NoModifier, {50, 40}, 0.25, 0.75},
      {Qt::ControlModifier, {150, 120}, 0.5, 0.25},
      {Qt::ShiftModifier, {150, 120}, 0.75, 0.5},
      {Qt::NoModifier, {-40, 900}, 0.0, 0.0},  // clamped into the control
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.to.x() << "," << row.to.y() << " " << int(row.modifiers));
    control.SetNormalizedColor(0.5, 0.5, 0.5, false);
    moves = changes = releases = 0;
    mouse(QEvent::MouseButtonPress, QPoint(100, 80), Qt::LeftButton, row.modifiers);
    mouse(QEvent::MouseMove, row.to, Qt::LeftButton, row.modifiers);
    mouse(QEvent::MouseButtonRelease, row.to, Qt::NoButton, row.modifiers);
    EXPECT_NEAR(values()[1], row.a, 1e-9);
    EXPECT_NEAR(values()[2], row.b, 1e-9);
    EXPECT_EQ(values()[0], 0.5) << "the held component stays";
    EXPECT_EQ(releases, 1);
    EXPECT_GE(moves, 2);
    EXPECT_EQ(moves, changes);
    const PlaneColour expected = colourAt(kLabModel, values());
    EXPECT_EQ(control.GetColorXYZ(), expected.xyz);
  }
}

// An arrow key at the edge keeps the value and still tells the parent; other keys tell nothing.
TEST_F(PlaneTest, ArrowKeysStepAndTellEvenAtTheEdges) {
  struct Row {
    int kind;
    double start;
    Qt::Key key;
    double after;
    int told;
  };
  const Row rows[] = {
      {CColorPickerCtrl::kSlider, 0.5, Qt::Key_Up, 0.52, 1},   {CColorPickerCtrl::kSlider, 1.0, Qt::Key_Up, 1.0, 1},
      {CColorPickerCtrl::kSlider, 0.0, Qt::Key_Down, 0.0, 1},  {CColorPickerCtrl::kSlider, 0.5, Qt::Key_Left, 0.5, 0},
      {CColorPickerCtrl::kSlider, 0.5, Qt::Key_A, 0.5, 0},     {CColorPickerCtrl::kPlane, 0.0, Qt::Key_Left, 0.0, 1},
      {CColorPickerCtrl::kPlane, 0.5, Qt::Key_Right, 0.52, 1}, {CColorPickerCtrl::kPlane, 0.5, Qt::Key_Space, 0.5, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.kind << " " << row.start << " key " << row.key);
    control.SetControlKind(row.kind);
    control.SetSliderComponent(1);  // the slider's a*; a plane of L* across, b* up
    if (row.kind == CColorPickerCtrl::kSlider)
      control.SetNormalizedColor(0.5, row.start, 0.5, false);
    else
      control.SetNormalizedColor(row.start, 0.5, 0.5, false);
    moves = changes = 0;
    QTest::keyPress(&control, row.key);
    const Normalised c = values();
    EXPECT_NEAR(row.kind == CColorPickerCtrl::kSlider ? c[1] : c[0], row.after, 1e-12);
    EXPECT_EQ(moves, row.told);
    EXPECT_EQ(changes, row.told);
  }
}

// A slider of 10 pixels or less has no bar, a plane of size 0 no area: value 0, no drag.
TEST_F(PlaneTest, SizesWithoutRoomTakeNoDrag) {
  struct Row {
    int kind, w, h;
  };
  for (const Row& row : {Row{CColorPickerCtrl::kSlider, 30, 10}, Row{CColorPickerCtrl::kSlider, 30, 4},
                         Row{CColorPickerCtrl::kPlane, 0, 50}, Row{CColorPickerCtrl::kPlane, 40, 0}}) {
    SCOPED_TRACE(testing::Message() << row.kind << " " << row.w << "x" << row.h);
    control.SetControlKind(row.kind);
    control.resize(row.w, row.h);
    control.SetNormalizedColor(0.3, 0.4, 0.6, false);
    moves = 0;
    QTest::mousePress(&control, Qt::LeftButton, {}, QPoint(0, 0));
    QTest::mouseRelease(&control, Qt::LeftButton, {}, QPoint(0, 0));
    for (double v : values()) EXPECT_FALSE(std::isnan(v));
    EXPECT_EQ(values(), (Normalised{0.3, 0.4, 0.6}));
    EXPECT_EQ(moves, 0);
    EXPECT_DOUBLE_EQ(sliderValue(3, control.sliderTop(), control.sliderBottom()), row.h > 10 ? 1.0 : 0.0);
  }
}

// Every pixel is the colour of its row's and column's quantised values; at most one colour is
// computed per pair of distinct values.
TEST_F(PlaneTest, ThePlaneImageIsTheColourOfItsQuantisedValues) {
  struct Row {
    int model, component, w, h;
  };
  const Row rows[] = {
      {kLabModel, 0, 258, 202}, {kRgbModel, 1, 514, 514}, {kLchModel, 2, 130, 90}, {kHlsModel, 0, 60, 60}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "model " << row.model << " component " << row.component);
    control.SetControlKind(CColorPickerCtrl::kPlane);
    control.SetColorModel(row.model);
    control.SetSliderComponent(row.component);
    control.resize(row.w, row.h);
    control.SetNormalizedColor(0.45, 0.55, 0.35, false);
    control.buildImageNow();
    const QImage& image = control.planeImage();
    ASSERT_EQ(image.size(), QSize(row.w - 2, row.h - 2));
    std::set<double> columns, rowsSeen;
    for (int x = 0; x < image.width(); ++x) columns.insert(quantised(x, image.width()));
    for (int y = 0; y < image.height(); ++y) rowsSeen.insert(quantised(y, image.height()));
    EXPECT_EQ(control.colourCount(), int(columns.size() * rowsSeen.size()));
    EXPECT_LE(columns.size(), 106u);
    int wrong = 0;
    for (int y = 0; y < image.height(); y += 7)
      for (int x = 0; x < image.width(); x += 5) {
        Normalised c = {0.45, 0.55, 0.35};
        const double u = quantised(x, image.width()), v = quantised(image.height() - 1 - y, image.height());
        c[row.component == 0 ? 1 : 0] = u;
        c[row.component == 2 ? 1 : 2] = v;
        const unsigned long rgb = colourAt(row.model, c).rgb;
        if (image.pixel(x, y) != qRgb(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF))) ++wrong;
      }
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
}  // namespace plane_test
}  // namespace veyra::picker::test
