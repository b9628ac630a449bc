// The slider's look, grabbed offscreen and held against reviewed reference pictures
// (ImageMagick's `compare -metric AE` with a small fuzz): each thumb type in each style,
// horizontal and vertical, disabled, the numbers over the thumbs and in the edits, and a
// colour band. VEYRA_WRITE_REFERENCES=1 writes the pictures anew for review.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <functional>

#include "glidery_fixture.h"

namespace veyra::controls::slider {
namespace glidery_image_test {
namespace {

// Each entry of the list is a name, a size and a function that sets up a fresh control; the one
// test walks the list and turns each entry into a picture. A writing run saves that picture as the
// reference and compares nothing. Otherwise it is saved in the build tree and an outside program
// counts the pixels that differ from the reference. The name serves as the file name on both
// sides, so two entries with the same name would share one reference.
struct Look {
  std::string name;
  QSize size;
  // Runs on the hidden control, before the host is shown and the picture is taken.
  std::function<void(CGlideryCtrl&)> setUp;
  bool shown = false;
};

// The path points into the source tree, not the build tree, so a writing run changes the
// checked-in pictures.
QString referenceDir() { return QStringLiteral(VEYRA_SOURCE_ROOT "/src/ui/controls/slider/tests/reference"); }

std::vector<Look> looks() {
  std::vector<Look> all;
  const std::pair<_EGlideryType, const char*> types[] = {{SliderType_Normal, "normal"},
                                                         {SliderType_Triangle, "triangle"},
                                                         {SliderType_Rectangle, "rectangle"},
                                                         {SliderType_Color, "colour"},
                                                         {SliderType_Range, "range"}};
  for (const auto& [kind, name] : types) {
    const _EGlideryType type = kind;  // clang 14 captures no structured binding
    for (const _EGlideryStyle style : {SliderStyle_Simple, SliderStyle_3D}) {
      all.push_back({std::string(name) + (style == SliderStyle_3D ? "-3d" : "-simple"),
                     {160, 40},
                     [type, style](CGlideryCtrl& s) {
                       // The type goes first because choosing the colour type also switches the
                       // style to 3D; the other way round, "colour-simple" would be drawn in 3D.
                       s.put_SliderType(type);
                       s.put_SliderStyle(style);
                       s.put_DoubleSlider(type == SliderType_Range);
                       s.put_Value(70);
                       s.put_SubValue(30);
                     }});
    }
  }
  for (const _EGlideryStyle style : {SliderStyle_Simple, SliderStyle_3D})
    all.push_back({style == SliderStyle_3D ? "vertical-3d" : "vertical-simple", {40, 160}, [style](CGlideryCtrl& s) {
                     s.put_VSlider(true);
                     s.put_SliderStyle(style);
                     s.put_Value(40);
                   }});
  all.push_back({"disabled", {160, 40}, [](CGlideryCtrl& s) {
                   s.put_SliderStyle(SliderStyle_3D);
                   s.SetDescriptionText("low", "high", 30, 30);
                   s.put_Value(20);
                   s.SetEnableControl(false);
                 }});
  all.push_back({"double-over", {200, 40}, [](CGlideryCtrl& s) {
                   s.put_DoubleSlider(true);
                   // On this 146 pixel track the values 55 and 45 put the thumbs about 15 pixels
                   // apart, so their numbers come close together.
                   s.put_Value(55);
                   s.put_SubValue(45);
                 }});
  // This look alone is shown first, because the edit widgets are not made until the window is
  // shown.
  all.push_back({"edits",
                 {240, 40},
                 [](CGlideryCtrl& s) {
                   s.put_DoubleSlider(true);
                   s.put_TypeOfValueText(SliderShowValueStyle_InEditfield);
                   s.SetDescriptionColor(0x0000FF, 0x00FF00);
                   s.put_Value(80);
                   s.put_SubValue(10);
                 },
                 true});
  // A width of 114 gives a 100 pixel track.
  all.push_back({"band", {114, 40}, [](CGlideryCtrl& s) {
                   s.put_SliderType(SliderType_Color);
                   const COLORREF colours[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0x808080};
                   s.SetColorArray(7, colours, 10);
                   s.put_Value(50);
                 }});
  return all;
}

TEST(GlideryImage, EachLookMatchesItsReviewedPicture) {
  if (QStandardPaths::findExecutable("compare").isEmpty()) GTEST_SKIP() << "ImageMagick's compare is not installed";
  const bool write = qEnvironmentVariableIntValue("VEYRA_WRITE_REFERENCES") == 1;
  // Beside the test's other output in the build tree, where a failure's pictures stay to be seen.
  const QString outDir = QDir::current().filePath("glidery_images");
  QDir().mkpath(outDir);
  for (const Look& look : looks()) {
    SCOPED_TRACE(look.name);
    test::SliderHost h(look.size);
    look.setUp(*h.slider);
    if (look.shown) h.show();
    h.settle();
    // RGB32 drops the alpha channel, so the comparison rests on colour alone.
    const QImage image = h.slider->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString reference = referenceDir() + "/" + QString::fromStdString(look.name) + ".png";
    if (write) {
      ASSERT_TRUE(image.save(reference));
      continue;
    }
    const QString grabbed = outDir + "/" + QString::fromStdString(look.name) + ".png";
    ASSERT_TRUE(image.save(grabbed));
    QProcess compare;
    // The exit code is not looked at: compare prints its count on standard error, and for an
    // unreadable reference an error text there, which is not "0" either.
    compare.start("compare", {"-metric", "AE", "-fuzz", "2%", reference, grabbed, "null:"});
    ASSERT_TRUE(compare.waitForFinished(30000));
    const QString differing = QString::fromUtf8(compare.readAllStandardError()).trimmed();
    // An expectation rather than an assertion, so one run reports all the looks that differ.
    EXPECT_EQ(differing, "0") << "pixels that differ from " << reference.toStdString() << " in "
                              << grabbed.toStdString();
  }
}

}  // namespace
}  // namespace glidery_image_test
}  // namespace veyra::controls::slider
