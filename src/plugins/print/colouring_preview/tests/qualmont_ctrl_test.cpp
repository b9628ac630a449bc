// The control offscreen: its properties, the page geometry it takes from the printer, the zoom,
// the Delete key, and the page printed through a recording print surface: each visible object
// at its dot rectangle, colourings in strips of 100 rows rendered for printing.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <functional>

#include "control_fixture.h"
#include "framework/veyra_exception.h"
#include "plugins/print/colouring_preview/print_text_obj.h"
#include "plugins/print/colouring_preview/print_varitint_obj.h"
#include "plugins/print/colouring_preview/qualmont_ctrl.h"
#include "testsupport/recording_surface.h"
#include "ui/controls/frame/control_registry.h"

namespace veyra::test {
namespace {

using namespace print::colouring_preview;

TEST_F(Control, PropertiesReadBackWhatWasWrittenAndOnlyZoomReachesThePage) {
  double v = -1;
  for (auto get : {&IQualmontCtrl::get_ResX, &IQualmontCtrl::get_ResY, &IQualmontCtrl::get_PaperWidthMM,
                   &IQualmontCtrl::get_PaperHeightMM, &IQualmontCtrl::get_PrintWidthMM,
                   &IQualmontCtrl::get_PrintHeightMM, &IQualmontCtrl::get_OffsetXMM, &IQualmontCtrl::get_OffsetYMM}) {
    ASSERT_EQ((ctrl.get()->*get)(&v), S_OK);
    EXPECT_EQ(v, 0.0);
  }
  ASSERT_EQ(ctrl->get_Zoom(&v), S_OK);
  EXPECT_EQ(v, 25.0);
  ctrl->put_PrintWidthMM(123);
  ctrl->get_PrintWidthMM(&v);
  EXPECT_EQ(v, 123.0);
  ctrl->put_ResX(72);
  EXPECT_EQ(ctrl->Preview()->Geometry().resX, 300);
  ctrl->put_Zoom(50);
  EXPECT_DOUBLE_EQ(ctrl->Preview()->Geometry().zoom, 0.5);
  EXPECT_EQ(ctrl->put_Zoom(0), S_OK);
  EXPECT_EQ(ctrl->put_Zoom(std::nan("")), S_OK);
  EXPECT_DOUBLE_EQ(ctrl->Preview()->Geometry().zoom, 0.5);
  EXPECT_EQ(ctrl->ActivateFetchMode(nullptr), S_OK);
  EXPECT_EQ(ctrl->FetchBitmap(), S_OK);
  EXPECT_EQ(ctrl->ReleaseAllComPtr(), S_OK);
}

TEST_F(Control, ThePrintersPaperAndPrintableAreaMakeThePage) {
  printer->dpiX = printer->dpiY = 600;
  ASSERT_EQ(ctrl->SetPrinterDevice(printer.Get()), S_OK);
  const PageGeometry& g = ctrl->Preview()->Geometry();
  EXPECT_DOUBLE_EQ(g.paperWidthMM, 210);
  EXPECT_DOUBLE_EQ(g.paperHeightMM, 279);
  EXPECT_NEAR(g.printWidthMM, 200, 1e-9);
  EXPECT_NEAR(g.offsetXMM, 5, 1e-9);
  EXPECT_EQ(g.resX, 600);
  EXPECT_EQ(ctrl->Preview()->x(), CQualmontCtrl::kToolWidth);
  EXPECT_EQ(ctrl->ToolWindow()->width(), CQualmontCtrl::kToolWidth);
}

TEST_F(Control, DeleteDeletesTheCurrentObjectUnlessATextEntryHasTheFocus) {
  addText(0, 0, QStringLiteral("a"));
  addText(0, 400, QStringLiteral("b"));
  ctrl->Preview()->SelectPrintObject(1, true);
  auto* entry = new QLineEdit(ctrl->ToolWindow());
  entry->show();
  entry->setFocus();
  QTest::keyRelease(ctrl.get(), Qt::Key_Delete);
  EXPECT_EQ(ctrl->Objects().size(), 2u);
  ctrl->Preview()->setFocus();
  QTest::keyRelease(ctrl.get(), Qt::Key_Delete);
  EXPECT_EQ(ctrl->Objects().size(), 1u);
}

TEST_F(Control, StartPrintDrawsEachVisibleObjectAtItsDotsOnTheSurface) {
  RecordingSurfaceClass surfaces;
  ASSERT_EQ(ctrl->SetPrinterDevice(printer.Get()), S_OK);
  ASSERT_EQ(ctrl->SetPattern(design.Get()), S_OK);
  design->width = 400, design->height = 250, design->res = 10;
  auto colouring = std::make_unique<CPrintVaritintObj>(0, design.Get(), nullptr);
  CPageRect& r = colouring->GetPageRect();
  r.SetResX(300), r.SetResY(300);
  r.SetLeftPx(100), r.SetTopPx(50), r.SetRightPx(100 + 399), r.SetBottomPx(50 + 249);
  ctrl->Objects().push_back(std::move(colouring));
  addText(10, 20, QStringLiteral("Veyra"));
  addText(10, 400, QStringLiteral("hidden"))->SetVisible(0);
  ASSERT_EQ(ctrl->StartPrint(), S_OK);
  const QStringList calls =
      surfaces.surface->callsOf({QStringLiteral("StartDoc"), QStringLiteral("StartPage"), QStringLiteral("DibDraw"),
                                 QStringLiteral("DrawText"), QStringLiteral("EndPage"), QStringLiteral("EndDoc")});
  // A 400 x 250 image (fit, 40 x 25 mm at 300 dpi) in strips of 100 rows, the lowest first.
  EXPECT_EQ(calls, QStringList({"StartDoc madras.ziz", "StartPage 0", "DibDraw 400x100 at 100,200",
                                "DibDraw 400x100 at 100,100", "DibDraw 400x50 at 100,50", "DrawText Veyra", "EndPage",
                                "EndDoc"}));
  EXPECT_EQ(renderers.renderer->lastZoomX, 1.0);
  EXPECT_FALSE(ctrl->IsPrinting());
  EXPECT_TRUE(ctrl->ToolWindow()->isEnabled());
  EXPECT_EQ(ctrl->CurrentIndex(), -1);
}

// The panel's delete button takes the objects off the list, the page and the print alike.
void drain() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

TEST_F(Control, ThePanelsDeleteButtonTakesTheObjectOffThePageAndThePrint) {
  RecordingSurfaceClass surfaces;
  ASSERT_EQ(ctrl->SetPrinterDevice(printer.Get()), S_OK);
  addText(10, 20, QStringLiteral("first"));
  addText(10, 400, QStringLiteral("second"));
  ctrl->RefreshToolPanel();
  auto* del = ctrl->ToolWindow()->findChild<QAbstractButton*>(QStringLiteral("290"));
  ASSERT_TRUE(del);
  ctrl->Preview()->SelectPrintObject(0, true);
  drain();
  del->click();
  drain();
  ASSERT_EQ(ctrl->Objects().size(), 1u);
  ASSERT_EQ(ctrl->ToolPanel()->Combo()->count(), 1) << "the list shows what the page holds";
  EXPECT_EQ(ctrl->ToolPanel()->Combo()->itemText(0), ctrl->Objects()[0]->GetName());
  ctrl->Preview()->SelectPrintObject(0, true);
  drain();
  del->click();
  drain();
  EXPECT_TRUE(ctrl->Objects().empty());
  EXPECT_EQ(ctrl->ToolPanel()->Combo()->count(), 0);
  ASSERT_EQ(ctrl->StartPrint(), S_OK);
  EXPECT_TRUE(surfaces.surface->callsOf({QStringLiteral("DrawText")}).isEmpty());
}

// Escape pressed while the page prints stops it at the next strip: the surface is aborted and
// the document never ends (the print loop took no events before).
TEST_F(Control, EscapeStopsAColouringPrint) {
  RecordingSurfaceClass surfaces;
  ASSERT_EQ(ctrl->SetPrinterDevice(printer.Get()), S_OK);
  ASSERT_EQ(ctrl->SetPattern(design.Get()), S_OK);
  design->width = 400, design->height = 250, design->res = 10;
  auto colouring = std::make_unique<CPrintVaritintObj>(0, design.Get(), nullptr);
  CPageRect& r = colouring->GetPageRect();
  r.SetResX(300), r.SetResY(300);
  r.SetLeftPx(100), r.SetTopPx(50), r.SetRightPx(100 + 399), r.SetBottomPx(50 + 249);
  ctrl->Objects().push_back(std::move(colouring));
  QCoreApplication::postEvent(ctrl.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  ASSERT_EQ(ctrl->StartPrint(), S_OK);
  const QStringList calls =
      surfaces.surface->callsOf({QStringLiteral("DibDraw"), QStringLiteral("AbortPrinting"), QStringLiteral("EndDoc")});
  ASSERT_GE(calls.size(), 2);
  EXPECT_EQ(calls.mid(0, 2), QStringList({"DibDraw 400x100 at 100,200", "AbortPrinting"}));
  EXPECT_FALSE(calls.contains(QStringLiteral("EndDoc")));
  EXPECT_EQ(calls.count(QStringLiteral("DibDraw 400x100 at 100,200")), 1);
  EXPECT_TRUE(ctrl->ToolWindow()->isEnabled());
}

TEST_F(Control, AFailedPrintIsEFailWithItsRecordAndThePanelComesBack) {
  EXPECT_EQ(ctrl->StartPrint(), E_FAIL);  // no printer
  EXPECT_TRUE(ctrl->ToolWindow()->isEnabled());
  EXPECT_FALSE(ctrl->IsPrinting());
}

}  // namespace
}  // namespace veyra::test

namespace veyra::test {
namespace {

using namespace print::colouring_preview;

class ControlLayout : public Control {
 protected:
  void SetUp() override {
    Control::SetUp();
    ASSERT_TRUE(dir.isValid());
    path = dir.filePath(QStringLiteral("page.lpf"));
  }
  static int errorOf(const std::function<void()>& f) {
    try {
      f();
      return 0;
    } catch (const CVeyraException& e) {
      return e.errNumber();
    }
  }
  QTemporaryDir dir;
  QString path;
};

TEST_F(ControlLayout, AnEmptyPageSavesNothingAndARoundTripKeepsKindsAndOrder) {
  ctrl->SaveLayout();  // no objects: no dialog, no file
  ctrl->SaveLayoutTo(path);
  EXPECT_FALSE(QFile::exists(path));
  ASSERT_EQ(ctrl->SetPattern(design.Get()), S_OK);
  addText(0, 0, QStringLiteral("first"));
  ctrl->Objects().push_back(std::make_unique<CPrintVaritintObj>(1, design.Get(), nullptr));
  addText(0, 400, QStringLiteral("last"));
  ctrl->SaveLayoutTo(path);
  while (!ctrl->Objects().empty()) ctrl->Preview()->DeletePrintObject(0);
  ctrl->LoadLayoutFrom(path);
  ASSERT_EQ(ctrl->Objects().size(), 3u);
  EXPECT_EQ(ctrl->Objects()[0]->GetKind(), PrintObjectKind_Text);
  EXPECT_EQ(ctrl->Objects()[1]->GetKind(), PrintObjectKind_Varitint);
  EXPECT_EQ(static_cast<CPrintTextObj&>(*ctrl->Objects()[2]).GetText(), QStringLiteral("last"));
  // Loaded over a page of objects, the list shows the layout's (it was left empty); its one
  // colouring shows the control's design, which the load counts for the user's notice.
  EXPECT_EQ(ctrl->LoadLayoutFrom(path), 1);
  drain();
  ASSERT_EQ(ctrl->Objects().size(), 3u);
  EXPECT_EQ(ctrl->ToolPanel()->Combo()->count(), 3);
}

// Two colourings and a text: after every delete through the panel's list and its red X, and
// after a load into the same page, the list offers what the page holds and the print prints
// (with no current object the list was greyed and blank while the page kept its colourings).
TEST_F(ControlLayout, TheListThePageTheFileAndThePrintAgreeAfterEveryDeleteAndLoad) {
  RecordingSurfaceClass surfaces;
  ASSERT_EQ(ctrl->SetPrinterDevice(printer.Get()), S_OK);
  ASSERT_EQ(ctrl->SetPattern(design.Get()), S_OK);
  design->width = 40, design->height = 25, design->res = 10;
  for (int i = 0; i < 2; ++i) {
    auto colouring = std::make_unique<CPrintVaritintObj>(i, design.Get(), nullptr);
    CPageRect& r = colouring->GetPageRect();
    r.SetResX(300), r.SetResY(300);
    r.SetLeftPx(100), r.SetTopPx(50 + 300 * i), r.SetRightPx(139), r.SetBottomPx(74 + 300 * i);
    ctrl->Objects().push_back(std::move(colouring));
  }
  addText(10, 900, QStringLiteral("text"));
  ctrl->SaveLayoutTo(path);
  QComboBox* list = ctrl->ToolPanel()->Combo();
  auto* del = ctrl->ToolWindow()->findChild<QAbstractButton*>(QStringLiteral("290"));
  ASSERT_TRUE(del);
  const auto agree = [&](int objects) {
    drain();
    ASSERT_EQ(int(ctrl->Objects().size()), objects);
    ASSERT_EQ(list->count(), objects) << "the list holds what the page holds";
    EXPECT_EQ(list->isEnabled(), objects > 0) << "a list of objects can be chosen from";
    for (int i = 0; i < objects; ++i) EXPECT_EQ(list->itemText(i), ctrl->Objects()[std::size_t(i)]->GetName());
    surfaces.surface->calls.clear();
    ASSERT_EQ(ctrl->StartPrint(), S_OK);
    int drawn = 0;
    for (const auto& o : ctrl->Objects()) drawn += o->GetKind() == PrintObjectKind_Varitint ? 1 : 0;
    EXPECT_EQ(surfaces.surface->callsOf({QStringLiteral("DibDraw")}).size(), drawn);
  };
  // The entry chosen in the list, then the red X.
  const auto deleteEntry = [&](int entry) {
    drain();
    ASSERT_TRUE(list->isEnabled());
    list->setCurrentIndex(entry);
    emit list->activated(entry);
    drain();
    ASSERT_EQ(ctrl->CurrentIndex(), entry);
    ASSERT_TRUE(del->isVisibleTo(ctrl->ToolWindow()));
    del->click();
  };
  deleteEntry(2);
  agree(2);
  deleteEntry(0);
  agree(1);
  deleteEntry(0);
  agree(0);
  // Loaded into the same page, then one colouring deleted.
  ctrl->LoadLayoutFrom(path);
  agree(3);
  deleteEntry(0);
  agree(2);
  EXPECT_EQ(ctrl->Objects()[1]->GetKind(), PrintObjectKind_Text);
}

TEST_F(ControlLayout, FailuresNameTheFileAndKeepWhatTheyMust) {
  addText(0, 0, QStringLiteral("kept"));
  // A folder that is a file: the save cannot create its file.
  QFile blocker(dir.filePath(QStringLiteral("file")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  EXPECT_EQ(errorOf([&] { ctrl->SaveLayoutTo(dir.filePath(QStringLiteral("file/page.lpf"))); }), 4160);
  // A design file is no layout: the page stays as it was.
  QFile other(path);
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  other.write(QByteArray(200, 'x'));
  other.close();
  EXPECT_EQ(errorOf([&] { ctrl->LoadLayoutFrom(path); }), 4131);
  ASSERT_EQ(ctrl->Objects().size(), 1u);
  // A truncated layout: the objects read before the end replace the page.
  addText(0, 400, QStringLiteral("second"));
  ctrl->SaveLayoutTo(path);
  QFile cut(path);
  ASSERT_TRUE(cut.open(QIODevice::ReadWrite));
  cut.resize(cut.size() - 20);
  cut.close();
  EXPECT_EQ(errorOf([&] { ctrl->LoadLayoutFrom(path); }), 4135);
  ASSERT_EQ(ctrl->Objects().size(), 1u);
  EXPECT_EQ(static_cast<CPrintTextObj&>(*ctrl->Objects()[0]).GetText(), QStringLiteral("kept"));
}

}  // namespace
}  // namespace veyra::test
