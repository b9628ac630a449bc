// The print preview's repaint of four visible pages at 25 % (headers, paper and the design
// content of each page) against the block renderer's calls for the same page parts, each
// copied upright into a picture of the window by rows (ratio, target <= 1.3).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cstring>
#include <vector>

#include "bench_main.h"
#include "bench_timing.h"
#include "framework/interfaces/block_renderer.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/print_header_settings.h"
#include "framework/interfaces/printer_mgr.h"
#include "framework/interfaces/raw_data.h"
#include "platform/class_table.h"
#include "plugins/print/print_dialog/preview_ctrl.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/test_design.h"

namespace {

struct Setup {
  Setup() {
    veyra::test::prepareDesignProcess();
    DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), true);
    settings->SetTempDir(temp.path());
    queryInterface(settings.Get(), print.ReleaseAndGetAddressOf());
    print->SetUsePaperSize(1);
    print->SetPaperWidth(210);
    print->SetPaperHeight(297);
    print->SetRes(300);
    print->SetShowHeader(1);
    print->SetColorInfo(0);
    printer = createInstance<IPrinter>(CLSID_FilePrinter);
    printer->SetPrinterInfo2(0);
    design = veyra::test::buildDesign(temp.filePath(QStringLiteral("B.ziz")), {});
  }
  ~Setup() {
    if (design) design->Destroy();
  }
  QTemporaryDir temp;
  ComPtr<IGeneralSettings> settings;
  ComPtr<IPrintHeaderSettings> print;
  ComPtr<IPrinter> printer;
  ComPtr<IPattern> design;
};

void BM_PreviewOfFourPagesAt25Percent(benchmark::State& state) {
  Setup s;
  veyra::print::CPreviewCtrl preview;
  preview.resize(1400, 1700);
  preview.Create(nullptr, s.design.Get(), s.printer.Get());
  // 2 x 2 pages of the printout.
  preview.SetPrintOut(0, 0, 380, 520);
  preview.SetZoom(25);
  (void)preview.Picture();
  const veyra::print::CPreviewLayout& l = preview.layout();
  const QRect window(QPoint(0, 0), preview.Picture().size());
  ComPtr<IBlockRenderer> r = createInstance<IBlockRenderer>(CLSID_BlockRenderer);
  r->SetPattern(s.design.Get(), 0, 0, nullptr);
  double ours = 0, renderer = 0;
  // The rendered parts put upright into a picture of the window by plain row copies: the
  // least a preview must do with them beyond the renderer's calls.
  QImage placed(window.size(), QImage::Format_RGB32);
  for (auto _ : state) {
    renderer += veyra::bench::seconds([&] {
      for (int j = 0; j < l.rows; ++j)
        for (int i = 0; i < l.columns; ++i) {
          const QRect c = l.Content(i, j).intersected(window);
          if (c.isEmpty()) continue;
          const std::size_t w = std::size_t(c.width() + 1);
          std::vector<unsigned int> buffer(w * (c.height() + 1));
          r->RenderBlockToBuffer(0, 0, buffer.data(), RenderBufferType_RGB, unsigned(c.width() + 1),
                                 unsigned(c.height() + 1), unsigned(c.width() + 1), unsigned(c.height() + 1), l.ex,
                                 l.ey, RenderUse_Printing);
          for (int y = 0; y < c.height(); ++y)
            std::memcpy(placed.scanLine(c.y() + y) + std::size_t(c.x()) * 4,
                        buffer.data() + std::size_t(c.height() - 1 - y) * w, std::size_t(c.width()) * 4);
        }
    });
    const double one = veyra::bench::seconds([&] {
      preview.ResetScroll();
      (void)preview.Picture();
    });
    ours += one;
    state.SetIterationTime(one);
  }
  state.counters["pages"] = l.columns * l.rows;
  state.counters["ratio"] = ours / renderer;
  state.counters["target"] = 1.3;
}
BENCHMARK(BM_PreviewOfFourPagesAt25Percent)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return veyra::bench::RunInPrivateFolders<QApplication>(argc, argv); }
