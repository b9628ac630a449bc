#pragma once
// What the print objects' tests share: the real settings store with the shipped profiles, a
// printer without a profile that draws on an image, the print tests' design with one colorway
// and its pixel renderer, and a progress reporter that records its steps.
#include <QImage>
#include <QPainter>

#include <memory>
#include <vector>

#include "plugins/print/colouring_preview/render_progress.h"
#include "testsupport/display_env.h"
#include "testsupport/fake_printer_mgr.h"
#include "testsupport/print_design_fake.h"
#include "testsupport/print_fixture.h"
#include "ui/widgets/color_dc.h"

namespace veyra::test {

class RecordingProgress : public print::colouring_preview::CRenderProgress {
 public:
  bool Step(int percent) override {
    steps.push_back(percent);
    return CRenderProgress::Step(percent);
  }
  void Show(bool show) override {
    shows.push_back(show);
    CRenderProgress::Show(show);
  }
  std::vector<int> steps;
  std::vector<bool> shows;
};

// A printer with a page: 300 dpi, A4 less 5 mm margins (in inches), paper 210 x 279 mm.
class PagePrinter : public FakePrinter {
 public:
  PagePrinter() : FakePrinter(QString(), false) {}
  HRESULT GetResolutionDPI(unsigned int* x, unsigned int* y) override {
    *x = unsigned(dpiX), *y = unsigned(dpiY);
    return S_OK;
  }
  HRESULT GetPrintableAreaInfo(double* x, double* y, double* w, double* h) override {
    *x = 5 / 25.4, *y = 5 / 25.4, *w = 200 / 25.4, *h = 269 / 25.4;
    return S_OK;
  }
  HRESULT GetCurrentPaperNr(unsigned int* n) override {
    *n = 0;
    return S_OK;
  }
  HRESULT GetPaperSize(unsigned int, QPoint* size) override {
    *size = QPoint(2100, 2790);
    return S_OK;
  }
};

class QualmontTest : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    initDisplayOnSrgb();
    printer->useICC = false;
    printer->dpiX = printer->dpiY = 300;
    canvas.fill(Qt::white);
    painter = std::make_unique<QPainter>(&canvas);
    dc = std::make_unique<CVeyraColorDC>(printer.Get(), painter.get(), VeyraColorDCMode_Default);
    auto colorway = makeComObject<PrintColorway>();
    colorway->name = QStringLiteral("Blue");
    colorway->screens = {{QStringLiteral("Red"), 12.5}, {QStringLiteral("Green"), 30}};
    design->colorways = {colorway};
  }
  void TearDown() override {
    dc.reset();
    painter.reset();
    CCM_ReleaseAll();
  }
  // The object's rectangle in millimetres at the printer's resolution.
  template <class O>
  void place(O& o, double left, double top, double right, double bottom) {
    auto& r = o.GetPageRect();
    r.Left = left, r.Top = top, r.Right = right, r.Bottom = bottom;
    r.ResX = r.ResY = 300;
    o.SetPrinter(printer.Get());
  }

  ComPtr<PagePrinter> printer = makeComObject<PagePrinter>();
  QImage canvas{1200, 900, QImage::Format_RGB32};
  std::unique_ptr<QPainter> painter;
  std::unique_ptr<CVeyraColorDC> dc;
  PixelRendererClass renderers;
  ComPtr<PrintDesign> design = makeComObject<PrintDesign>();
  RecordingProgress progress;
};

}  // namespace veyra::test
