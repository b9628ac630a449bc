// The colour blocks' open area through the real engine, the real block renderer and a real
// design of four inks that each cover 15 % of a 1000 x 800 design: never scanned, the blocks
// show the computed open area and the design keeps it; a stored open area is shown as stored.
#include <gtest/gtest.h>

#include "framework/interfaces/line_data.h"
#include "framework/interfaces/print_header_settings.h"
#include "framework/interfaces/printer_mgr.h"
#include "plugins/print/print_engine/print_engine.h"
#include "plugins/print/print_job/printer_job.h"
#include "testsupport/error_record.h"
#include "testsupport/print_fixture.h"
#include "testsupport/recording_surface.h"
#include "testsupport/scan_design.h"

namespace veyra::test {
namespace open_area_blocks_test {
namespace {

constexpr unsigned int kWidth = 1000, kHeight = 800, kInkLines = 150;  // 150 of 1000 lines: 15 %

// Screen k (1 … 4) is solid on design lines 150 (k − 1) … 150 k − 1, nothing elsewhere.
void paintInks(IPattern* design) {
  ComPtr<IImageModelContainer> models;
  ASSERT_EQ(design->GetImageModelContainer(0, models.ReleaseAndGetAddressOf()), S_OK);
  ComPtr<IScreenInfo> info;
  ASSERT_EQ(design->GetScreenInfo(info.ReleaseAndGetAddressOf()), S_OK);
  for (unsigned short k = 1; k <= 4; ++k) {
    short position = -1;
    ASSERT_EQ(info->GetImageModelPosition(k, 0, &position), S_OK);
    ComPtr<IImageModel> model;
    ASSERT_EQ(models->GetImageModel(model.ReleaseAndGetAddressOf(), static_cast<unsigned short>(position)), S_OK);
    for (unsigned int x = 0; x < kWidth; ++x) {
      ILineData* line = nullptr;
      ASSERT_EQ(model->ReadLines(int(x), 1, &line), S_OK);
      line->Uncompress();
      const bool inked = x / kInkLines == k - 1u;
      for (unsigned int y = 0; y < kHeight; ++y) line->SetPixel(y, inked ? 255 : 0);
      line->Release();
      ASSERT_EQ(model->WriteLines(int(x), 1), S_OK);
    }
  }
}

class OpenAreaBlocks : public PrintTest {
 protected:
  void SetUp() override {
    prepareDesignProcess();
    PrintTest::SetUp();
    if (HasFatalFailure()) return;
    ComPtr<IPrintHeaderSettings> print;
    ASSERT_EQ(queryInterface(settings.Get(), print.ReleaseAndGetAddressOf()), S_OK);
    print->SetRes(50.8);  // the design's 2 pixels a millimetre, pixel for pixel
    print->SetUsePaperSize(0);
    open_area::test::ScanDesign spec;
    spec.width = kWidth;
    spec.height = kHeight;
    spec.screens = 4;
    spec.stamp = false;
    design = open_area::test::makeScanDesign(freshDir(QStringLiteral("open-area-blocks")) + "/Inks.ziz", spec);
    paintInks(design.Get());
    if (HasFatalFailure()) return;
    printer = createInstance<IPrinter>(CLSID_FilePrinter);
    ASSERT_TRUE(printer);
    ASSERT_EQ(printer->SetPrinterInfo2(0), S_OK);
    // The print-out and a column of blocks beside it.
    printer->SetFileSize(kWidth / 2.0 + 60, kHeight / 2.0);
  }
  void TearDown() override {
    if (design) design->Destroy();
  }
  // The blocks' screen names and open areas, as the engine drew them.
  QStringList printedBlocks() {
    print::PrintJobValues values;
    values.poWidth = kWidth;
    values.poHeight = kHeight;
    values.colorways = {0};
    values.colourBlock = values.meshlow = true;
    RecordingSurfaceClass surfaces;
    print::CPrinterJob job(values, printer.Get(), design.Get(), nullptr, 0);
    ComPtr<IUlvaran> engine = createInstance<IUlvaran>(CLSID_Ulvaran);
    EXPECT_TRUE(engine);
    if (!engine) return {};
    EXPECT_EQ(engine->VeyraSetJob(&job), S_OK);
    EXPECT_EQ(engine->VeyraStartJob(), S_OK) << errorText(static_cast<IUlvaran*>(engine.Get())).toStdString();
    QStringList blocks;
    for (const QString& call : surfaces.surface->callsOf({QStringLiteral("DrawColorBlock")}))
      blocks << call.section(QLatin1Char(' '), 2);
    return blocks;
  }
  double stored(unsigned short screen) {
    ComPtr<IScreenInfo> info;
    design->GetScreenInfo(info.ReleaseAndGetAddressOf());
    double open = -1;
    EXPECT_EQ(info->GetMeshlow(screen, &open), S_OK);
    return open;
  }

  ComPtr<IPattern> design;
  ComPtr<IPrinter> printer;
};

TEST_F(OpenAreaBlocks, NeverScannedInksShowTheirComputedOpenAreaAndKeepIt) {
  ASSERT_EQ(design->SetModifiedFlag(0), S_OK);
  // The ground's block shows the pixels no ink covers, as the open-area display does.
  EXPECT_EQ(printedBlocks(), QStringList({"Background 40.00 %", "1 15.00 %", "2 15.00 %", "3 15.00 %", "4 15.00 %"}));
  EXPECT_DOUBLE_EQ(stored(0), 40.0);
  for (unsigned short k = 1; k <= 4; ++k) EXPECT_DOUBLE_EQ(stored(k), 15.0) << "screen " << k;
  char modified = 0;
  design->GetModifiedFlag(&modified);
  EXPECT_EQ(modified, 0) << "printing made the design modified";
}

TEST_F(OpenAreaBlocks, AStoredOpenAreaIsShownAsStored) {
  ComPtr<IScreenInfo> info;
  ASSERT_EQ(design->GetScreenInfo(info.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(info->SetMeshlow(2, 42.5), S_OK);  // a scan with the minimum dot check, say
  EXPECT_EQ(printedBlocks(), QStringList({"Background 40.00 %", "1 15.00 %", "2 42.50 %", "3 15.00 %", "4 15.00 %"}));
  EXPECT_DOUBLE_EQ(stored(2), 42.5);
}

}  // namespace
}  // namespace open_area_blocks_test
}  // namespace veyra::test
