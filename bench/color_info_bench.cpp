// The colour-information window attached to a design of 200 colorways, then one screen added
// to the design (the window follows the event: its pages are built again), against making the
// same 200 colorway rows and painting each into an image, in the same run (ratio, target <= 2).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <memory>

#include "bench_main.h"
#include "bench_timing.h"
#include "framework/interfaces/base_color.h"
#include "framework/interfaces/color_info.h"
#include "platform/class_table.h"
#include "platform/com_object.h"
#include "plugins/colorinfo/color_info_modifier.h"
#include "plugins/colorinfo/dialogs/color_info_dialog.h"
#include "testsupport/test_design.h"
#include "ui/items/rows/item_factories.h"

namespace {

using namespace veyra;
using namespace veyra::colorinfo;

constexpr unsigned short kColorways = 200;

struct Bench {
  Bench() {
    veyra::test::prepareDesignProcess();
    design = veyra::test::buildDesign(temp.filePath(QStringLiteral("C.ziz")), {48, 32, true, 1});
    ComPtr<IColorInfo> info;
    design->GetColorInfo(info.ReleaseAndGetAddressOf());
    colorInfo = info;
    unsigned short n = 0;
    info->GetNumberOfColorways(&n);
    for (; n < kColorways; ++n) info->AddColorway(QStringLiteral("CW %1").arg(n));
    command = makeComObject<CColorInfoModifier>();
    host.resize(300, 800);
    host.show();
  }
  ~Bench() {
    command = nullptr;
    colorInfo = nullptr;
    if (design) design->Destroy();
  }
  // One screen added (event 7) and taken away again.
  void addScreen() {
    ComPtr<IBaseColor> colour;
    createInstance<IBaseColor>(CLSID_BaseColor, colour.ReleaseAndGetAddressOf());
    colour->SetRGBColor(0x2080C0);
    colorInfo->AddScreenAndForceCompressMode(HalftoneMode_256, colour.Get(), 0, 0, 1, 0, -1, 1, 0,
                                             CompressMode_Compressed, CMYKProperty_None, 0);
  }
  void removeLastScreen() {
    unsigned short screens = 0;
    colorInfo->GetNumberOfScreens(0, &screens);
    if (screens > 1) colorInfo->RemoveScreen(0, static_cast<unsigned short>(screens - 1));
  }

  QTemporaryDir temp;
  ComPtr<IPattern> design;
  ComPtr<IColorInfo> colorInfo;
  ComPtr<CColorInfoModifier> command;
  QWidget host;
};

// Made at the first benchmark and gone before the application: its window cannot outlive it.
std::unique_ptr<Bench> instance;

Bench& bench() {
  if (!instance) instance = std::make_unique<Bench>();
  return *instance;
}

double attach(Bench& b) {
  std::unique_ptr<CColorInfoDialog> window;
  const double t = veyra::bench::seconds([&] {
    window = std::make_unique<CColorInfoDialog>(*b.command, &b.host, 0);
    window->OnInitDialog();
    window->SetPattern(b.design.Get(), 1, false);
    b.addScreen();
    QCoreApplication::processEvents();
  });
  window->ReleaseControls();
  window->ReleasePattern();
  window->RemoveModifierObserver();
  window.reset();
  b.removeLastScreen();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return t;
}

double paintRows(Bench& b) {
  QImage image(246, 60, QImage::Format_ARGB32_Premultiplied);
  return veyra::bench::seconds([&] {
    for (unsigned short c = 0; c < kColorways; ++c) {
      IScrollContainerItem* row = items::CreateColorwayItem(60, &b.host, b.design.Get(), c, 1);
      QWidget* widget = nullptr;
      row->GetHWND(&widget);
      widget->resize(246, 60);
      widget->render(&image);
      row->KillItem();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  });
}

void BM_AttachTwoHundredColorways(benchmark::State& state) {
  Bench& b = bench();
  double ours = 0, rows = 0;
  int turn = 0;
  for (auto _ : state) {
    // The two take turns going first, so that neither always finds the caches warm.
    if (turn % 2) rows += paintRows(b);
    const double one = attach(b);
    if (turn++ % 2 == 0) rows += paintRows(b);
    ours += one;
    state.SetIterationTime(one);
  }
  state.counters["ratio"] = ours / rows;
  state.counters["target"] = 2;
}
BENCHMARK(BM_AttachTwoHundredColorways)->Iterations(4)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return veyra::bench::RunInPrivateFolders<QApplication>(argc, argv, [] { instance.reset(); });
}
