/*
 * Builds a new design for each test and hands out rows that read from it and send their messages
 * to the fixture's dialog. SetUp gives the design its profile, adds the two screens and stops if
 * their numbers differ from the constants the tests use. Rows made by colourRow and screenRow go
 * through adopt, which records them in rows; TearDown closes those rows, lets pending work settle
 * and only then destroys the design. A test that ends a row early must use kill, which also takes
 * it off that list.
 */
#pragma once
// Screen and screen-colour rows on a real test design with two CMYK screens (cyan and
// magenta) added to the main package and the blotch on: screen 0 is the background, 1 an
// 8-bit screen, 2 a colour-book screen, 3 the second package's screen (virtual in the main
// package), 4 cyan, 5 magenta, 6 the plain mesh.
#include <QTemporaryDir>
#include <vector>

#include "framework/interfaces/base_color.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/embedded_profile.h"
#include "framework/interfaces/screen_info.h"
#include "item_fixture.h"
#include "platform/class_table.h"
#include "platform/com_object.h"
#include "testsupport/error_record.h"
#include "testsupport/test_design.h"
#include "ui/items/rows/item_factories.h"
#include "ui/items/rows/screen_colour_item.h"
#include "ui/items/rows/screen_item.h"

namespace veyra::items::test {

inline constexpr short kBackground = 0, kPlain = 1, kBook = 2, kSecond = 3, kCyan = 4, kMagenta = 5, kPlainMesh = 6;

class ScreenRowsTest : public ::testing::Test, public ItemFixture {
 protected:
  static void SetUpTestSuite() { veyra::test::prepareDesignProcess(); }
  void SetUp() override {
    design = veyra::test::buildDesign(dir.filePath("screens.vey"), {});
    ASSERT_TRUE(design);
    ASSERT_EQ(design->GetColorInfo(info.ReleaseAndGetAddressOf()), S_OK);
    // CMYK screens need the design's CMYK profile.
    ComPtr<IZizEmbeddedProfile> profile;
    ASSERT_EQ(design->GetProfile(profile.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(profile->SetCMYKProfile(QStringLiteral("/usr/share/color/icc/ghostscript/default_cmyk.icc")), S_OK);
    // The order decides the numbers: cyan is added first and becomes 4, magenta becomes 5. The
    // colours hold red in the lowest byte, so 0xFFFF00 is blue and green without red, which is
    // cyan.
    for (auto [property, rgb] : {std::pair{CMYKProperty_Cyan, 0xFFFF00u}, std::pair{CMYKProperty_Magenta, 0xFF00FFu}}) {
      ComPtr<IBaseColor> base;
      ASSERT_EQ(createInstance<IBaseColor>(CLSID_BaseColor, base.ReleaseAndGetAddressOf()), S_OK);
      base->SetRGBColor(rgb);
      ASSERT_EQ(info->AddScreenAndForceCompressMode(HalftoneMode_256, base.Get(), 0, 0, 1, 0, -1, 1, 0,
                                                    CompressMode_Compressed, property, 0),
                S_OK)
          << veyra::test::errorText(info.Get()).toStdString();
    }
    ASSERT_EQ(design->GetScreenInfo(screens.ReleaseAndGetAddressOf()), S_OK);
    ComPtr<IScreenInfoHeader> header;
    design->GetScreenInfoHeader(header.ReleaseAndGetAddressOf());
    // -1 is no screen number, so a lookup that finds nothing fails the checks below.
    short cyan = -1, magenta = -1;
    header->GetScreenNrForCMYKProperty(CMYKProperty_Cyan, &cyan);
    header->GetScreenNrForCMYKProperty(CMYKProperty_Magenta, &magenta);
    ASSERT_EQ(cyan, kCyan);
    ASSERT_EQ(magenta, kMagenta);
    setBlotch(true);
  }
  void TearDown() override {
    // Each row lets go of its interfaces before it is killed, and all rows are gone before the
    // design is destroyed.
    for (IScrollContainerItem* r : rows) {
      r->ReleaseAllComPointer();
      r->KillItem();
    }
    settle();
    info.Reset();
    screens.Reset();
    // GoogleTest runs TearDown even after a fatal failure in SetUp, so design is null here when it
    // could not be built.
    if (design) design->Destroy();
  }
  // Asks for the current colorway on each call, so the answer follows a change of colorway during
  // a test.
  ComPtr<IColorwayHeader> colorway() {
    unsigned short current = 0;
    info->GetCurrentColorway(&current);
    ComPtr<IColorwayHeader> header;
    info->GetColorwayHeader(current, header.ReleaseAndGetAddressOf());
    return header;
  }
  ComPtr<IColorwayColor> colours() {
    ComPtr<IColorwayColor> c;
    queryInterface(colorway().Get(), c.ReleaseAndGetAddressOf());
    return c;
  }
  void setBlotch(bool on) { ASSERT_EQ(colorway()->SetBlotch(on, 0), S_OK); }
  void setToggle(short screen, bool on) {
    char found = 0;
    colours()->SetToggleStatusForScreen(static_cast<unsigned short>(screen), 0, on ? SelectStatus_On : SelectStatus_Off,
                                        0, &found);
  }
  template <class Row>
  Row* adopt(IScrollContainerItem* row, int width = 320) {
    // The cast to Row is not checked at run time: Row must be the class the factory really makes.
    rows.push_back(row);
    list->adopt(row, QRect(0, 0, width, 35));
    return static_cast<Row*>(static_cast<CItem*>(row));
  }
  CScreenColorItem* colourRow(short screen, int package = 0, int width = 320) {
    return adopt<CScreenColorItem>(CreateScreenColorItem(35, &dialog, 0, package, design.Get(), screen,
                                                         screen == kBackground, screen == kPlainMesh, 1, 1, 1),
                                   width);
  }
  CScreenItem* screenRow(short screen, int package = 0) {
    return adopt<CScreenItem>(CreateScreenItem(35, &dialog, 0, package, design.Get(), screen, screen == kBackground,
                                               screen == kPlainMesh, 1));
  }
  void kill(IScrollContainerItem* row) {
    // Taken off the list first, or TearDown would close a dead row again. The row must have come
    // from adopt, since erase needs an element that was found.
    rows.erase(std::find(rows.begin(), rows.end(), row));
    row->ReleaseAllComPointer();
    row->KillItem();
    settle();
  }

  // Declared before the design, so destroyed after it: the folder outlives the last pointer to the
  // design stored there.
  QTemporaryDir dir;
  ComPtr<IPattern> design;
  ComPtr<IColorInfo> info;
  ComPtr<IScreenInfo> screens;
  std::vector<IScrollContainerItem*> rows;
};

}  // namespace veyra::items::test
