// The pattern proxy on a real design: numbers from files are checked before anything is
// written, the last-screen selector follows added screens, and colours leave the current
// colorway as it was.
#include <gtest/gtest.h>

#include "framework/interfaces/base_color.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/line_data.h"
#include "framework/interfaces/screen_info.h"
#include "platform/class_table.h"
#include "plugins/import/readers/pattern_proxy_p.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"

namespace {

using veyra::import::CPatternProxy;

// A new colour object holding the given RGB value. When passed as a temporary, it lives until the
// end of the full expression, long enough for the call that uses it.
ComPtr<IBaseColor> colour(unsigned int rgb) {
  ComPtr<IBaseColor> c = createInstance<IBaseColor>(CLSID_BaseColor);
  c->SetRGBColor(rgb);
  return c;
}

// The tests write through the proxy and check the result on the design or its colour info, so a
// value the proxy merely remembered would not pass.
class PatternProxyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    design = veyra::test::buildDesign(veyra::test::freshDir(QStringLiteral("proxy")) + QStringLiteral("/d.vey"),
                                      {.width = 16, .height = 8, .minimal = true});
    proxy = makeComObject<CPatternProxy>();
    ASSERT_EQ(proxy->SetData(design.Get()), S_OK);
    ASSERT_EQ(design->GetColorInfo(info.ReleaseAndGetAddressOf()), S_OK);
  }
  void TearDown() override {
    proxy = nullptr;
    info.Reset();  // held past the design's end, it would be an outstanding reference
    if (design) design->Destroy();
  }
  // The pixel 0 of line x of a screen, read from the design itself.
  unsigned int pixelOf(unsigned short screen, int x) {
    // A screen number is not a model number: the colour info first gives the position of the
    // screen's model, and the container is then asked for the model at that position.
    ComPtr<IScreenInfo> si;
    design->GetScreenInfo(si.ReleaseAndGetAddressOf());
    short model = -1;
    si->GetImageModelPosition(screen, 0, &model);
    ComPtr<IImageModelContainer> c;
    design->GetImageModelContainer(0, c.ReleaseAndGetAddressOf());
    ComPtr<IImageModel> m;
    c->GetImageModel(m.ReleaseAndGetAddressOf(), static_cast<unsigned short>(model));
    ComPtr<ILineData> lines;
    m->ReadLines(x, 1, lines.ReleaseAndGetAddressOf());
    unsigned int v = 0;
    lines->GetPixel(0, &v);
    // The line was read only to look at it, so it is given back without being written.
    m->DiscardLines(x, 1);
    // Only the low byte is compared, as the tests write one-byte values.
    return v & 0xFF;
  }
  // Changes one pixel by reading the line, setting the pixel in it and writing it back. WriteLines
  // takes no screen: it goes with the screen of the read before it, so the two calls must stay
  // paired.
  void writeFirstPixel(unsigned short screen, int x, unsigned int value) {
    ComPtr<ILineData> lines;  // a lent line carries a reference of its own
    ASSERT_EQ(proxy->ReadLines(x, 1, screen, lines.ReleaseAndGetAddressOf()), S_OK)
        << veyra::test::errorText(proxy.Get()).toStdString();
    ASSERT_EQ(lines->SetPixel(0, value), S_OK);
    ASSERT_EQ(proxy->WriteLines(x, 1), S_OK);
  }

  ComPtr<IPattern> design;
  ComPtr<IPatternProxy> proxy;
  ComPtr<IColorInfo> info;
};

// The valid screens are 0, the background, and 1. Each call below has one bad argument or comes at
// the wrong time, and the counts and the attached design are compared afterwards.
TEST_F(PatternProxyTest, NumbersOutsideTheDesignAreRefusedAndNothingChanges) {
  unsigned short screens = 0;
  ASSERT_EQ(proxy->GetNrOfScreens(&screens), S_OK);
  ASSERT_EQ(screens, 2);  // the background and one screen
  unsigned short shades = 0;
  ASSERT_EQ(proxy->GetNrOfShades(1, &shades), S_OK);
  const ComPtr<IBaseColor> red = colour(0xC02020);
  // A plain pointer is enough, since both reads using it are expected to fail and so lend nothing.
  ILineData* lines = nullptr;
  struct Case {
    const char* what;
    HRESULT hr;
  };
  // The calls run here, in the order of the rows, and the loop below only looks at their results.
  // The write and the discard count as coming before any read because the two reads above them
  // were refused.
  const Case cases[] = {
      {"shades of a screen beyond the last", proxy->SetNrOfShades(2, 2)},
      {"shades of the background", proxy->SetNrOfShades(0, 2)},
      {"colour of a screen beyond the last", proxy->SetColor(2, red.Get(), 0)},
      {"colour in a colorway beyond the last", proxy->SetColor(1, red.Get(), 7)},
      {"current colorway beyond the last", proxy->SetCurrentColorway(7, 0)},
      {"lines of a screen beyond the last", proxy->ReadLines(0, 1, 9, &lines)},
      {"lines of the background", proxy->ReadLines(0, 1, 0, &lines)},
      {"a write before any read", proxy->WriteLines(0, 1)},
      {"a discard before any read", proxy->DiscardLines(0, 1)},
      {"no design", proxy->SetData(nullptr)},
      {"no colour", proxy->AddScreen(nullptr, HalftoneMode_256, CompressMode_Default, CMYKProperty_None)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.hr, E_FAIL) << c.what;
    EXPECT_GT(veyra::test::errorNumber(proxy.Get()), 0) << c.what;
  }
  // Asked again after all the refused calls, to compare with the count taken before them.
  unsigned short after = 0;
  ASSERT_EQ(proxy->GetNrOfShades(1, &after), S_OK);
  EXPECT_EQ(after, shades);
  ASSERT_EQ(proxy->GetNrOfScreens(&screens), S_OK);
  EXPECT_EQ(screens, 2);
  // The design refused by SetData(null) is still the attached one.
  IPattern* attached = nullptr;
  ASSERT_EQ(proxy->GetData(&attached), S_OK);
  EXPECT_EQ(attached, design.Get());
}

// With one screen 0xFFFF means screen 1, and after AddScreen it means screen 2. The selector must
// be worked out again at each call, not kept from the first read.
TEST_F(PatternProxyTest, TheLastScreenSelectorFollowsAScreenAddedAfterARead) {
  writeFirstPixel(0xFFFF, 3, 0x11);
  EXPECT_EQ(pixelOf(1, 3), 0x11u);
  ASSERT_EQ(proxy->AddScreen(colour(0x20C020).Get(), HalftoneMode_256, CompressMode_Default, CMYKProperty_None), S_OK)
      << veyra::test::errorText(proxy.Get()).toStdString();
  // The same line and selector as before with another value: had the old screen been remembered,
  // 0x22 would have replaced 0x11 on screen 1.
  writeFirstPixel(0xFFFF, 3, 0x22);
  EXPECT_EQ(pixelOf(2, 3), 0x22u);
  EXPECT_EQ(pixelOf(1, 3), 0x11u);
  // Set through the selector and read back by the number 2, so both must reach the same screen.
  ASSERT_EQ(proxy->SetNrOfShades(0xFFFF, 2), S_OK);
  unsigned short shades = 0;
  ASSERT_EQ(proxy->GetNrOfShades(2, &shades), S_OK);
  EXPECT_EQ(shades, 2);
}

// The colour is sent to the last colorway while 0 is current. It must arrive there, and the
// current colorway must still be 0 afterwards.
TEST_F(PatternProxyTest, AColourGoesIntoItsColorwayAndTheCurrentOneStays) {
  // Added through the design's colour info, past the proxy, so the proxy's count has to come from
  // the design.
  ASSERT_EQ(info->AddColorway(QStringLiteral("Dawn")), S_OK);
  unsigned short colorways = 0;
  ASSERT_EQ(proxy->GetNrOfColorways(&colorways), S_OK);
  ASSERT_GE(colorways, 2);
  // Chosen explicitly so that the later check does not depend on what adding a colorway does to
  // the current one.
  ASSERT_EQ(proxy->SetCurrentColorway(0, 0), S_OK);
  ASSERT_EQ(proxy->SetColor(1, colour(0x123456).Get(), colorways - 1), S_OK)
      << veyra::test::errorText(proxy.Get()).toStdString();
  // No colorway has this number, so a getter that wrote nothing would be noticed.
  unsigned short current = 99;
  ASSERT_EQ(proxy->GetCurrentColorway(&current), S_OK);
  EXPECT_EQ(current, 0);
  // Reads the colour from the colorway's own header in the design, without making that colorway
  // current. The header's colours are reached through a second interface of the same object.
  ComPtr<IColorwayHeader> header;
  ASSERT_EQ(info->GetColorwayHeader(colorways - 1, header.ReleaseAndGetAddressOf()), S_OK);
  const ComPtr<IColorwayColor> colours = header.As<IColorwayColor>();
  ASSERT_NE(colours, nullptr);
  ComPtr<IBaseColor> got;
  ASSERT_EQ(colours->GetColor(1, got.ReleaseAndGetAddressOf()), S_OK);
  unsigned int rgb = 0;
  got->GetRGBColor(&rgb);
  EXPECT_EQ(rgb, 0x123456u);
}

// Covers a mask from its absence to a stored pixel: lines are refused while there is none, a
// second add gives the first mask again, and a changed line can be read back.
TEST_F(PatternProxyTest, OneAlphaMaskWhoseLinesAreCheckedLikeScreens) {
  ComPtr<ILineData> lines;
  EXPECT_EQ(proxy->ReadMaskLines(0, 1, 0, lines.ReleaseAndGetAddressOf()), E_FAIL);  // the design has no mask yet
  EXPECT_EQ(proxy->WriteMaskLines(0, 1), E_FAIL);
  // Both adds must report the same number. The count of 1 from the colour info then shows that the
  // second add created nothing.
  short first = -1, second = -1;
  ASSERT_EQ(proxy->AddAlphaMask(1, &first), S_OK) << veyra::test::errorText(proxy.Get()).toStdString();
  ASSERT_EQ(proxy->AddAlphaMask(0, &second), S_OK);
  EXPECT_EQ(first, second);
  unsigned short masks = 0;
  ASSERT_EQ(info->GetNumberOfMasks(&masks), S_OK);
  EXPECT_EQ(masks, 1);
  // One past the only mask, so it is refused although the line itself exists.
  EXPECT_EQ(proxy->ReadMaskLines(0, 1, static_cast<unsigned short>(first + 1), lines.ReleaseAndGetAddressOf()), E_FAIL);
  ASSERT_EQ(proxy->ReadMaskLines(2, 1, static_cast<unsigned short>(first), lines.ReleaseAndGetAddressOf()), S_OK)
      << veyra::test::errorText(proxy.Get()).toStdString();
  ASSERT_EQ(lines->SetPixel(0, 0x5A), S_OK);
  ASSERT_EQ(proxy->WriteMaskLines(2, 1), S_OK);
  // Reads the line again after the write, so the pixel comes from a new read and not from the line
  // object that was changed.
  ASSERT_EQ(proxy->ReadMaskLines(2, 1, static_cast<unsigned short>(first), lines.ReleaseAndGetAddressOf()), S_OK);
  unsigned int v = 0;
  lines->GetPixel(0, &v);
  EXPECT_EQ(v & 0xFF, 0x5Au);
  // The second read is still open at this point, which is why a discard succeeds here.
  EXPECT_EQ(proxy->DiscardMaskLines(2, 1), S_OK);
}

// Too large an opacity is lowered to 10 and the call still succeeds: 25 is stored as 10, while 7
// stays 7.
TEST_F(PatternProxyTest, OpacityAboveTenIsTen) {
  for (const auto& [given, stored] : {std::pair{25, 10}, {7, 7}}) {
    ASSERT_EQ(proxy->SetPatternOpacity(static_cast<unsigned short>(given), 0), S_OK);
    unsigned short opacity = 0;
    // Read from the design, where the proxy must have stored the limited value.
    ASSERT_EQ(design->GetBlendOpacity(&opacity), S_OK);
    EXPECT_EQ(opacity, stored) << given;
  }
}

}  // namespace
