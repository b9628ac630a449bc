// The pattern proxy's colours, picture, saved lines and overviews on a real design: numbers
// from files are refused, and nothing is handed out after a failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "framework/interfaces/base_color.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/line_data.h"
#include "framework/interfaces/raw_data.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "plugins/import/readers/pattern_proxy_p.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"

namespace {

using veyra::import::CPatternProxy;
// Screen or colorway number that names no fixed entry. For line lengths, colours and overviews it
// picks the last screen, here screen 1 after the background 0. As a colorway it picks the current
// one.
constexpr unsigned short kLast = 0xFFFF;

class PatternProxyPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    design = veyra::test::buildDesign(veyra::test::freshDir(QStringLiteral("proxypicture")) + QStringLiteral("/d.vey"),
                                      {.width = 16, .height = 8, .minimal = true});
    proxy = makeComObject<CPatternProxy>();
    ASSERT_EQ(proxy->SetData(design.Get()), S_OK);
  }
  void TearDown() override {
    // The proxy is let go before the design is destroyed, so it no longer refers to the design by
    // then.
    proxy = nullptr;
    if (design) design->Destroy();
  }
  // Converted to std::string so that it can be streamed into a failed assertion's message.
  std::string error() const { return veyra::test::errorText(proxy.Get()).toStdString(); }

  ComPtr<IPattern> design;
  ComPtr<IPatternProxy> proxy;
};

// The new colorway becomes number 1 beside the design's own 0. The colour goes into 1 and is read
// back from there while 0 is current.
TEST_F(PatternProxyPictureTest, AColourIsReadFromItsColorwayAndTheCurrentOneStays) {
  ComPtr<IColorInfo> info;
  ASSERT_EQ(design->GetColorInfo(info.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(proxy->AddColorway(QStringLiteral("Dawn")), S_OK);
  ComPtr<IBaseColor> c = createInstance<IBaseColor>(CLSID_BaseColor);
  c->SetRGBColor(0x123456);
  ASSERT_EQ(proxy->SetColor(1, c.Get(), 1), S_OK) << error();
  ASSERT_EQ(proxy->SetCurrentColorway(0, 0), S_OK);
  // The 0 paired with kLast is a filler: that round only checks that the current colorway did not
  // take the new colour.
  for (const auto& [colorway, rgb] : {std::pair<unsigned short, unsigned int>{1, 0x123456}, {kLast, 0}}) {
    ComPtr<IBaseColor> got;
    ASSERT_EQ(proxy->GetColor(kLast, got.ReleaseAndGetAddressOf(), colorway), S_OK) << error();
    unsigned int value = 1;
    got->GetRGBColor(&value);
    if (colorway == 1)
      EXPECT_EQ(value, rgb);
    else
      EXPECT_NE(value, 0x123456u);  // the current colorway 0 keeps its own colour
  }
  // Starts at a value no colorway has here, so a getter that wrote nothing would fail the check.
  unsigned short current = 9;
  ASSERT_EQ(proxy->GetCurrentColorway(&current), S_OK);
  EXPECT_EQ(current, 0);
  ComPtr<IBaseColor> none;
  // Colorways 0 and 1 exist, so 4 is refused; screens 0 and 1 exist, so 3 is refused in the next
  // call. Neither may leave a colour behind.
  EXPECT_EQ(proxy->GetColor(1, none.ReleaseAndGetAddressOf(), 4), E_FAIL);
  EXPECT_EQ(proxy->GetColor(3, none.ReleaseAndGetAddressOf(), 0), E_FAIL);
  EXPECT_EQ(none, nullptr);
}

TEST_F(PatternProxyPictureTest, WithoutAPictureNothingIsAnsweredOrWritten) {
  // A marker value: if it is still there after a call, the call answered nothing.
  auto type = static_cast<_EPixmapType>(77);
  // Here kLast does not stand for the last screen: screen 1 does answer a type below, while this
  // call succeeds and leaves the marker.
  ASSERT_EQ(proxy->GetPixmapType(kLast, &type), S_OK) << error();
  EXPECT_EQ(type, static_cast<_EPixmapType>(77));
  ASSERT_EQ(proxy->GetPixmapType(0, &type), S_OK) << error();  // the background has no model
  EXPECT_EQ(type, static_cast<_EPixmapType>(77));
  ASSERT_EQ(proxy->GetPixmapType(1, &type), S_OK) << error();
  EXPECT_NE(type, static_cast<_EPixmapType>(77));
  EXPECT_EQ(proxy->GetPixmapType(5, &type), E_FAIL);
  // Removing a picture that is not there counts as success, unlike reading, writing or discarding
  // its lines.
  EXPECT_EQ(proxy->RemovePicture(), S_OK) << error();
  ILineData* lines = nullptr;
  EXPECT_EQ(proxy->ReadPictureLines(0, 1, &lines), E_FAIL);
  EXPECT_EQ(proxy->WritePictureLines(0, 1), E_FAIL);
  EXPECT_EQ(proxy->DiscardPictureLines(0, 1), E_FAIL);
}

TEST_F(PatternProxyPictureTest, SavedLineLengthsComeFromTheCheckedScreensModel) {
  // Filled with 9 so that the zeros expected below must have been written by the call.
  unsigned int lengths[2] = {9, 9};
  ASSERT_EQ(proxy->GetLineLengths(0, 2, lengths, 1, kLast), S_OK) << error();
  EXPECT_EQ(lengths[0], 0u);  // nothing was saved yet
  EXPECT_EQ(lengths[1], 0u);
  // Two lines from 15 would be 15 and 16, and 16 does not exist. The screen itself is valid, so
  // only the range can be the reason.
  EXPECT_EQ(proxy->GetLineLengths(15, 2, lengths, 1, 1), E_FAIL);  // beyond the last line
  // The background has no model to hold saved lines, and screen 2 in the next call is past the
  // last one.
  EXPECT_EQ(proxy->GetLineLengths(0, 2, lengths, 1, 0), E_FAIL);
  EXPECT_EQ(proxy->GetLineLengths(0, 2, lengths, 1, 2), E_FAIL);
  std::vector<unsigned char> buffer(64);
  unsigned int length = 0;
  EXPECT_EQ(proxy->ReadLineBuffer(0, buffer.data(), &length, 1, 9), E_FAIL);
}

// 16 x 8 pixels, twice as wide as high: a block of 150 x 75, and the rows above it are 0.
TEST_F(PatternProxyPictureTest, TheScreenOverviewFitsTheDesignAndIsZeroOutsideIt) {
  // Sets every pixel of the screen to 0, which the overview shows as 255. The covered block can
  // then be told from the zero fill around it.
  for (int x = 0; x < 16; ++x) {
    ComPtr<ILineData> lines;
    ASSERT_EQ(proxy->ReadLines(x, 1, 1, lines.ReleaseAndGetAddressOf()), S_OK) << error();
    for (int y = 0; y < 8; ++y) lines->SetPixel(y, 0);
    ASSERT_EQ(proxy->WriteLines(x, 1), S_OK);
  }
  unsigned int size = 0;
  unsigned char* overview = nullptr;
  ASSERT_EQ(proxy->GetOverviewScreen(kLast, &size, &overview), S_OK) << error();
  ASSERT_NE(overview, nullptr);
  // 150 x 150 at one byte a pixel, whatever the design's proportions.
  EXPECT_EQ(size, 22500u);
  // Copied first because the caller owns the buffer and frees it before the checks run.
  const std::vector<unsigned char> bytes(overview, overview + 22500);
  CoTaskMemFree(overview);
  EXPECT_TRUE(std::all_of(bytes.begin() + 75 * 150, bytes.end(), [](unsigned char b) { return b == 0; }));
  EXPECT_TRUE(std::all_of(bytes.begin(), bytes.begin() + 75 * 150, [](unsigned char b) { return b == 255; }));
  // A pointer that is not null, with size still 22500 from the first call, so the refused call
  // must itself reset both.
  overview = reinterpret_cast<unsigned char*>(1);
  EXPECT_EQ(proxy->GetOverviewScreen(0, &size, &overview), E_FAIL);
  EXPECT_EQ(overview, nullptr);
  EXPECT_EQ(size, 0u);
}

}  // namespace
