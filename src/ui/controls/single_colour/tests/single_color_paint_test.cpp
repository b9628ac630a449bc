// The single colour field's look: its geometry and the shades' columns, the contrast rule,
// the opacity chessboard against an oracle of chessboard and blend, and grabbed pictures
// against reviewed references.
#include "framework/interfaces/general_settings.h"
#include "funclib/colour_conversion/colour_space.h"
#include "funclib/pixel_maths/colorref.h"
#include "settings/managers/color_model_manager.h"
#include "single_color_fixture.h"
#include "testsupport/reference_picture.h"

namespace veyra::controls::huemark::test {
namespace single_color_paint_test {
namespace {

// The macro is a string literal and joins the path after it at compile time, so the references are
// found in the source tree from any working directory.
QString referenceDir() { return QStringLiteral(VEYRA_SOURCE_ROOT "/src/ui/controls/single_colour/tests/reference"); }

// Drops the alpha byte, which is 0xFF in an RGB32 picture. The colours it is compared with are
// made with alpha 0 and would never be equal otherwise.
QRgb at(const QImage& i, int x, int y) { return i.pixel(x, y) & 0x00FFFFFFu; }

// Two pixels of border on each side leave 100 of the 104, so four shades get 25 each. Shade 1 runs
// from 27 up to but not including 52, and slider position 2 lies at 2 + 50 = 52.
TEST(SingleColourGeometry, FourShadesIn104PixelsAndTheSlider) {
  const FieldGeometry g = fieldGeometry({104, 24});
  EXPECT_EQ(g.field, (Rect{2, 2, 102, 22}));
  EXPECT_EQ(g.pipette, (Rect{82, 2, 102, 22}));
  EXPECT_EQ(shadeSpan(g.field, 4, 1), std::make_pair(27, 52));
  EXPECT_EQ(shadeSpan(g.field, 4, 3), std::make_pair(77, 102));
  EXPECT_EQ(sliderX(g.field, 4, 2), 52);
  EXPECT_EQ(sliderPosAt(104, 4, 52), 2);
  EXPECT_EQ(clickedShadeAt(g.field, 4, 52), 2);
  // A click at the very right edge may give the count itself; it is reported as it is.
  EXPECT_EQ(sliderPosAt(104, 4, 103), 4);
}

// The borders leave no room for a shade here, so a click has nothing to divide and must give
// position 0.
TEST(SingleColourGeometry, AFieldTwoPixelsWideOrLessGivesPosition0) {
  for (int w : {2, 1, 0}) {
    const FieldGeometry g = fieldGeometry({w, 24});
    EXPECT_EQ(sliderPosAt(w, 4, 1), 0) << w;
    EXPECT_EQ(clickedShadeAt(g.field, 4, 1), 0) << w;
  }
}

TEST(SingleColourGeometry, ContrastTurnsBlackAbove12800) {
  // Exactly on the limit still gives white. The next line is one above it, with red 0x7B in the
  // lowest byte and blue 0x83 in the third.
  EXPECT_EQ(contrastColour(0x00808080), 0x00FFFFFFu);  // 30·128 + 59·128 + 11·128 = 12800
  EXPECT_EQ(contrastColour(0x0083827B), 0u);           // 30·123 + 59·130 + 11·131 = 12801
  EXPECT_EQ(contrastColour(0x00000000), 0x00FFFFFFu);
}

using Look = FieldTest;

TEST_F(Look, PlainFieldInsideASunkenBorderAndDisabledInButtonFace) {
  show();
  field->put_color(0x00336699);
  QImage i = grab();
  EXPECT_EQ(at(i, 50, 12), RgbFromColorRef(0x00336699, 0));
  // The first column inside the border, which shows that the colour reaches right up to it.
  EXPECT_EQ(at(i, 2, 20), RgbFromColorRef(0x00336699, 0));
  // Dark at the top left and light at the bottom right is what makes the border look sunken.
  EXPECT_EQ(at(i, 0, 0), RgbFromColorRef(GetSysColor(COLOR_BTNSHADOW), 0));
  EXPECT_EQ(at(i, 103, 23), RgbFromColorRef(GetSysColor(COLOR_BTNHIGHLIGHT), 0));
  field->put_EnableControl(0, 0);
  i = grab();
  EXPECT_EQ(at(i, 50, 12), RgbFromColorRef(GetSysColor(COLOR_BTNFACE), 0));
  // The second argument keeps the enabled look while the field stays disabled.
  field->put_EnableControl(0, 1);
  EXPECT_EQ(at(grab(), 50, 12), RgbFromColorRef(0x00336699, 0)) << "shown as enabled";
}

TEST_F(Look, OpacityIsTheColourOverAChessboardOfTheBackgroundAndGrey) {
  field->put_Style(SCStyle_Default | SCStyle_Opacity);
  field->put_color(0x000000FF);  // red
  show();
  // The oracle: cells of 10 from the field's corner, white (no design) where the cell indices
  // add up to an even number, 0xC8 grey elsewhere, the colour blended over them.
  auto oracle = [](int x, int y, int alpha) {
    // The chessboard starts at the field's corner inside the border and not at the control's,
    // hence the 2.
    const int fx = x - 2, fy = y - 2;
    const int ground = ((fx / 10 + fy / 10) % 2 == 0) ? 255 : 200;
    // At (13, 3) the cell is grey, 200. With alpha 128 red is (255 * 128 + 200 * 127) / 255 = 227,
    // and green and blue are 200 * 127 / 255 = 99.
    const int red = (255 * alpha + ground * (255 - alpha)) / 255;
    const int other = ground * (255 - alpha) / 255;
    return std::array<int, 3>{red, other, other};
  };
  // The ends are tested too: 0 shows the bare chessboard and 255 the bare colour.
  for (unsigned short alpha : {0, 128, 255}) {
    field->put_Opacity(alpha);
    const QImage i = grab();
    // (13, 3) lies in a grey cell and the others in white ones; the last is the innermost corner
    // pixel at the bottom right.
    for (const QPoint p : {QPoint(3, 3), QPoint(13, 3), QPoint(13, 13), QPoint(60, 15), QPoint(101, 21)}) {
      const QColor c = QColor::fromRgb(i.pixel(p));
      const auto o = oracle(p.x(), p.y(), alpha);
      // The oracle cuts its divisions, so a blend that rounds may differ by one.
      EXPECT_NEAR(c.red(), o[0], 1) << alpha << " at " << p.x() << "," << p.y();
      EXPECT_NEAR(c.green(), o[1], 1) << alpha << " at " << p.x() << "," << p.y();
      EXPECT_NEAR(c.blue(), o[2], 1) << alpha << " at " << p.x() << "," << p.y();
    }
  }
}

TEST_F(Look, FourShadesFillTheirColumnsAndTheSliderInvertsTwoLines) {
  show();
  std::vector<float> shades;
  for (int i = 0; i < 4; ++i) {
    float xyz[3];
    const float rgb[3] = {float(60 * i), float(60 * i), float(60 * i)};
    RGBToXYZ(rgb, xyz);
    // The shades go in as one flat run of XYZ triples, twelve floats for the four greys 0, 60, 120
    // and 180.
    shades.insert(shades.end(), xyz, xyz + 3);
  }
  field->SetShades(4, shades.data());
  field->put_EnableSlider(1);
  field->SetSliderPos(2);
  const QImage i = grab();
  // Sampled away from the slider: 27 is the first column of shade 1, and 54 lies just past the
  // slider's right line.
  const QRgb shade1 = at(i, 27, 12), shade2 = at(i, 54, 12);
  EXPECT_EQ(at(i, 50, 12), shade1);
  EXPECT_NE(at(i, 26, 12), shade1);
  EXPECT_EQ(at(i, 51, 12), (~shade1) & 0x00FFFFFFu) << "the slider's left line, inverted";
  // The slider draws at 51 and 53 and leaves the column between them, its own position, as it was.
  EXPECT_EQ(at(i, 52, 12), shade2);
  EXPECT_EQ(at(i, 53, 12), (~shade2) & 0x00FFFFFFu);
  // A click at 52 moves the slider to 2 and tells which shade lies under it.
  take();
  QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(52, 12));
  short clicked = -1;
  field->GetClickedShade(&clicked);
  EXPECT_EQ(clicked, 2);
  // The slider already stood at 2, yet both its move and its finish are told. The click reports
  // the field's own colour, never set in this test, and not the shade under it.
  EXPECT_EQ(take(), (QStringList{"a lclick ffffff", "a slider 2", "a finish 2"}));
}

TEST_F(Look, TheFocusMarkFollowsTheContrastRuleAndIsTold) {
  show();
  // The two greys stand on either side of the contrast limit, so the mark has to turn from white
  // to black between them.
  for (const auto& [colour, pen] : {std::pair<COLORREF, QRgb>{0x00808080, 0x00FFFFFF}, {0x0083827B, 0}}) {
    field->put_color(colour);
    field->put_Focus(1);
    QImage i = grab();
    EXPECT_EQ(at(i, 6, 6), pen) << std::hex << colour;
    field->put_Focus(0);
    i = grab();
    // Losing the focus leaves an outline: the inside shows the field's colour again while the edge
    // keeps the pen.
    EXPECT_EQ(at(i, 6, 6), RgbFromColorRef(colour, 0)) << "hollow";
    EXPECT_EQ(at(i, 6, 4), pen) << "its outline";
  }
  // Only the focus is told; setting the colour from code fires no change.
  EXPECT_EQ(take(), (QStringList{"a focus 1", "a focus 0", "a focus 1", "a focus 0"}));
}

TEST_F(Look, TheTooltipFollowsTheColourModelWithAPointWhateverTheLocale) {
  const QLocale before;
  // German writes a decimal comma, which would show in the tooltip if it followed the locale. The
  // default holds for the whole process and is put back at the end.
  QLocale::setDefault(QLocale(QLocale::German));
  show();
  field->put_color(0x000000FF);
  float lab[3];
  const auto xyz = field->xyz();
  XYZToLab(xyz.data(), lab);
  EXPECT_EQ(field->toolTip(), QStringLiteral("L: %1  a: %2  b: %3")
                                  .arg(double(lab[0]), 0, 'f', 2)
                                  .arg(double(lab[1]), 0, 'f', 2)
                                  .arg(double(lab[2]), 0, 'f', 2));
  // The manager tells its change once the settings store has it.
  ComPtr<IGeneralSettings> store;
  DllGetVeyraRegistry(store.ReleaseAndGetAddressOf(), true);
  ASSERT_TRUE(store);
  GColorModelManager::Instance()->SetColorModel(ColorModel_RGB);
  EXPECT_EQ(field->toolTip(), QStringLiteral("R: 255  G: 0  B: 0")) << "the model's event";
  // Back to the model the first half of the test relied on, since the manager outlives the test.
  GColorModelManager::Instance()->SetColorModel(ColorModel_LAB);
  QLocale::setDefault(before);
}

struct Picture {
  // Also the name under which the reference is looked up, so the two must change together.
  const char* name;
  std::function<void(CSingleColorCtrl&)> setUp;
};

TEST_F(Look, EachLookMatchesItsReviewedPicture) {
  if (!veyra::test::canComparePictures()) GTEST_SKIP() << "ImageMagick's compare is not installed";
  // Four XYZ triples from light to dark, three numbers to a shade.
  const float shades[12] = {90, 95, 100, 60, 62, 70, 30, 31, 35, 5, 5, 6};
  const std::vector<Picture> pictures = {
      {"plain", [](CSingleColorCtrl& c) { c.put_color(0x00336699); }},
      {"disabled", [](CSingleColorCtrl& c) { c.put_EnableControl(0, 0); }},
      {"opacity-128",
       [](CSingleColorCtrl& c) {
         c.put_Style(SCStyle_Default | SCStyle_Opacity);
         c.put_color(0x00FF0000);
         c.put_Opacity(128);
       }},
      {"shades",
       [&](CSingleColorCtrl& c) {
         c.SetShades(4, shades);
         c.put_EnableSlider(1);
         c.SetSliderPos(1);
       }},
      {"focus", [](CSingleColorCtrl& c) { c.put_Focus(1), c.put_color(0x00202020); }},
      {"text", [](CSingleColorCtrl& c) { c.put_Text("Ground"), c.put_color(0x00E0E0E0); }},
      {"pipette-off", [](CSingleColorCtrl& c) { c.put_PictureMode(SCPictureMode_PictureInBasicPack); }},
  };
  for (const Picture& p : pictures) {
    SCOPED_TRACE(p.name);
    // A new host and field for each picture, so no style or colour carries over from the one
    // before.
    QWidget h;
    h.setFont(host.font());
    h.resize(140, 40);
    QStringList log;
    CSingleColorCtrl* c = makeField(&h, &log, "p", QRect(10, 10, 104, 24));
    // Set up before the window is shown, so that the picture holds only the finished look.
    p.setUp(*c);
    h.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&h));
    c->repaint();
    QCoreApplication::processEvents();
    const QImage image = c->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // An empty string means no difference; otherwise the text appears in the failure together with
    // the picture's name.
    EXPECT_EQ(veyra::test::differenceFromReference(image, referenceDir(), p.name), QString());
  }
}

}  // namespace
}  // namespace single_color_paint_test
}  // namespace veyra::controls::huemark::test
