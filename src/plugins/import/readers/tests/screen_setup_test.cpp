// The reader base's colour and screen set-up on a real design, alone and when combining.
#include <gtest/gtest.h>

#include <QFile>

#include "framework/interfaces/color_info.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/screen_info.h"
#include "platform/class_table.h"
#include "plugins/import/readers/selector.h"
#include "test_reader.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"

namespace {

using namespace veyra::import;
using veyra::import::test::CTestReader;
using veyra::import::test::TestFile;

// A test describes its file in g_file, then run() builds a design, puts the one-choice selector on
// it and takes the reader through the header and PreImportLines. The factory reads g_file when
// Create makes the reader, so the description has to be set before run(). The results are read
// from the design itself through info, which run() fills, so colourOf, screens and shadesOf work
// only after it.
TestFile g_file;

std::unique_ptr<CImportFilterBase> makeReader(CImportFilter& owner, const QString& path,
                                              const _structImportParameters&) {
  return std::make_unique<CTestReader>(owner, path, g_file);
}

constexpr const char* kTst[] = {".tst"};
constexpr ReaderChoice kChoices[] = {{kTst, &makeReader}};
const SelectorSetup kSetup{kChoices, &tollimarFilterList};

class ScreenSetup : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = veyra::test::freshDir(QStringLiteral("setup"));
    // An empty file is enough: it only has to exist under the extension the selector knows, since
    // colours and shades come from g_file.
    QFile f(dir + QStringLiteral("/in.tst"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  void TearDown() override {
    info.Reset();  // held past the design's end, it would be an outstanding reference
    if (design) design->Destroy();
  }
  // Builds a design of `screens` screens (the background included) and runs the set-up.
  ComPtr<IImportFilter> run(unsigned int existing, unsigned short screens) {
    design = veyra::test::buildDesign(dir + QStringLiteral("/d.vey"), {.width = 16, .height = 8, .minimal = true});
    EXPECT_EQ(design->GetColorInfo(info.ReleaseAndGetAddressOf()), S_OK);
    // The minimal design already has screens 0 and 1, so the loop starts at 2: screens = 2 adds
    // none, screens = 5 adds 2, 3 and 4.
    for (unsigned short n = 2; n < screens; ++n) {
      ComPtr<IBaseColor> c = createInstance<IBaseColor>(CLSID_BaseColor);
      // Each added screen gets a grey that tells its number, such as 0x030303 for screen 3, so a
      // test can see whether it was recoloured.
      c->SetRGBColor(0x010101u * n);
      EXPECT_EQ(info->AddScreenAndForceCompressMode(HalftoneMode_256, c.Get(), 0, 0, 1, 0, -1, 1, 0,
                                                    CompressMode_Default, CMYKProperty_None, 0),
                S_OK);
    }
    const ComPtr<IVeyraCreate> filter = makeComObject<CImportFilter>(kSetup);
    _structImportParameters record;
    record.bstrFileName = dir + QStringLiteral("/in.tst");
    // A count of existing screens above zero is what makes this a combining run.
    record.boCombine = existing ? 1 : 0;
    record.uiNrOfExistingScreens = existing;
    EXPECT_EQ(filter->Create(reinterpret_cast<unsigned char*>(&record), sizeof record), S_OK);
    // SetPattern needs the reader that Create made, and PreImportLines needs the design, hence
    // this order.
    EXPECT_EQ(filter.As<IImportFilterVeyra>()->SetPattern(design.Get()), S_OK);
    ComPtr<IImportFilter> reader = filter.As<IImportFilter>();
    EXPECT_EQ(reader->ReadImportHeader(), S_OK);
    EXPECT_EQ(reader->PreImportLines(), S_OK) << veyra::test::errorText(filter.Get()).toStdString();
    return reader;
  }
  unsigned int colourOf(unsigned short screen) {
    ComPtr<IColorwayHeader> header;
    EXPECT_EQ(info->GetColorwayHeader(0, header.ReleaseAndGetAddressOf()), S_OK);
    ComPtr<IBaseColor> c;
    EXPECT_EQ(header.As<IColorwayColor>()->GetColor(screen, c.ReleaseAndGetAddressOf()), S_OK);
    unsigned int rgb = 0;
    c->GetRGBColor(&rgb);
    return rgb;
  }
  unsigned short screens() {
    unsigned short n = 0;
    info->GetNumberOfScreens(0, &n);
    return n;
  }
  unsigned short shadesOf(unsigned short screen) {
    ComPtr<IScreenInfo> si;
    design->GetScreenInfo(si.ReleaseAndGetAddressOf());
    unsigned short n = 0;
    si->GetNrOfShades(screen, &n);
    return n;
  }

  QString dir;
  ComPtr<IPattern> design;
  ComPtr<IColorInfo> info;
};

TEST_F(ScreenSetup, AloneTheBackgroundTakesTheFilesColourAndMissingScreensAreAdded) {
  g_file = {.screenColours = {0xE0E0E0, 0xC02020, 0x2020C0}, .shades = {256, 2, 2}};
  // With no existing screens, file screen n goes to design screen n: 0 and 1 are there and take
  // the file's colours, 2 is added, which makes three.
  run(0, 2);
  ASSERT_EQ(screens(), 3);
  EXPECT_EQ(colourOf(0), 0xE0E0E0u);
  EXPECT_EQ(colourOf(1), 0xC02020u);  // the destination's screen, coloured
  EXPECT_EQ(shadesOf(1), 2);
  EXPECT_EQ(colourOf(2), 0x2020C0u);  // added, bi-level
  EXPECT_EQ(shadesOf(2), 2);
}

TEST_F(ScreenSetup, CombiningLeavesTheBackgroundAndFollowsTheExistingScreens) {
  g_file = {.screenColours = {0xE0E0E0, 0xC02020, 0x2020C0}, .shades = {256, 256, 256}};
  // File screen n goes to screen 3 + n: 1 lands on 4, which is recoloured, and 2 on 5, which is
  // added, so five screens become six. Screen 3 lies below the first target and keeps its grey.
  run(3, 5);  // the design has screens 0 to 4
  ASSERT_EQ(screens(), 6);
  EXPECT_NE(colourOf(0), 0xE0E0E0u);
  EXPECT_EQ(colourOf(4), 0xC02020u);  // file screen 1 on destination screen 4, which exists
  EXPECT_EQ(colourOf(5), 0x2020C0u);  // file screen 2 added
  EXPECT_EQ(colourOf(3), 0x030303u);
}

}  // namespace
