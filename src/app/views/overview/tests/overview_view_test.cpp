// The overview over a design of the real pattern through the real pipeline, inside a test
// subclass of the overview dialog: every window pixel is the design pixel its view position
// folds to (and what the image view shows at the same zoom and start), scrolling renders
// only what it uncovers, and the wheel, Ctrl + drags, Ctrl + arrows and the design's events
// zoom, pan and redraw it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <cmath>
#include <vector>

#include "app/views/image_view.h"
#include "app/views/overview/overview_dialog.h"
#include "framework/interfaces/model_positions.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/screen_info.h"
#include "framework/observer_events.h"
#include "funclib/pixel_maths/position.h"
#include "testsupport/image_view_design.h"

namespace overview_view_test {

using namespace veyra;
using namespace veyra::views;
namespace test = veyra::test;

namespace {

class TestOverviewDialog : public COverviewDialog {
 public:
  explicit TestOverviewDialog(IPattern* design) : COverviewDialog(236, design, nullptr) {
    m_eRenderUse = RenderUse_Magnifier;
  }
};

class ShownImageView : public CImageView {
 public:
  using CImageView::state_;
};

void settle(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

constexpr int kWidth = 200, kHeight = 100;
constexpr unsigned int kDesignW = 37, kDesignH = 23;

class OverviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QString error;
    design =
        test::makeViewDesign(dir.filePath(QStringLiteral("o.ziz")), {kDesignW, kDesignH, 4.5, DropKind_Side}, &error);
    ASSERT_TRUE(design) << error.toStdString();
    table = colourTable();
    dialog = std::make_unique<TestOverviewDialog>(design.Get());
    dialog->resize(kWidth, kHeight);
    dialog->OnInitDialog();
    dialog->show();
    settle(200);  // the size settles
    view = dialog->view();
    ASSERT_TRUE(view && view->isReady());
    ASSERT_EQ(view->viewWidth(), kWidth);
    ASSERT_EQ(view->viewHeight(), kHeight);
  }
  void TearDown() override {
    dialog.reset();
    if (design) {
      design->CloseFile(0);
      design->Destroy();
    }
  }

  // The colour of every design pixel, as the image view shows it at zoom 1 from the origin.
  // An image view of the design in the overview's size, in the zoom mode "Zoom".
  void openImageView(ShownImageView& image) {
    image.setPattern(design.Get());
    image.resize(kWidth, kHeight);
    image.show();
    image.OnInitialUpdate();
    image.SetZoomModeEx(ZoomMode_Zoom, 0);
  }
  std::vector<QRgb> colourTable() {
    ShownImageView image;
    openImageView(image);
    image.SetZoomFactor(1.0, Zooming_Origin, 1, 0);
    image.SetViewStart(0, 0);
    image.UpdateView();
    const QImage shown = image.grab().toImage().convertToFormat(QImage::Format_RGB32);
    std::vector<QRgb> t(std::size_t(kDesignW) * kDesignH);
    for (unsigned int y = 0; y < kDesignH; ++y)
      for (unsigned int x = 0; x < kDesignW; ++x) t[y * kDesignW + x] = shown.pixel(int(x), kHeight - 1 - int(y));
    return t;
  }
  unsigned int designDrop() {
    ComPtr<IRawData> raw;
    design->GetRawData(raw.ReleaseAndGetAddressOf());
    int drop = 0;
    raw->GetDropPixel(1, &drop);
    return unsigned(drop);
  }
  // Window pixels that are not the design pixel they fold to (nearest pixel).
  int differences(const QImage& shown) {
    const unsigned int drop = designDrop();
    int bad = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) {
        const int vx = view->m_inViewStartX + x, vy = view->m_inViewStartY + (shown.height() - 1 - y);
        int fx = 0, fy = 0;
        pixel_maths::VPToFP(vx, vy, &fx, &fy, kDesignW, kDesignH, drop, DropKind_Side, view->m_dbZoomX, view->zoomY(),
                            true);
        if ((shown.pixel(x, y) & 0xFFFFFF) != (table[std::size_t(fy) * kDesignW + fx] & 0xFFFFFF)) ++bad;
      }
    return bad;
  }
  QImage shown() const { return view->windowImage().convertToFormat(QImage::Format_RGB32); }
  void setScreenPixel(unsigned int x, unsigned int y, unsigned int value) {
    const ComPtr<IImageModel> m = test::firstScreenOf(design.Get());
    ILineData* line = nullptr;
    ASSERT_EQ(m->ReadLines(int(x), 1, &line), S_OK);
    line->SetPixel(y, value);
    line->Release();
    ASSERT_EQ(m->WriteLines(int(x), 1), S_OK);
  }
  void inform(_EObserverEvent event) {
    ComPtr<IObserving> observing;
    ASSERT_EQ(
        design->QueryInterface(iid_of<IObserving>(), reinterpret_cast<void**>(observing.ReleaseAndGetAddressOf())),
        S_OK);
    ASSERT_EQ(observing->InformObservers(event, nullptr, 0), S_OK);
  }

  // Input as the window system delivers it.
  void key(QEvent::Type type, Qt::Key k) {
    QKeyEvent e(type, k, type == QEvent::KeyPress || k != Qt::Key_Control ? Qt::ControlModifier : Qt::NoModifier);
    QApplication::sendEvent(view, &e);
  }
  void mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons,
             Qt::KeyboardModifiers mods = Qt::ControlModifier) {
    QMouseEvent e(type, QPointF(p), view->mapToGlobal(QPointF(p)), button, buttons, mods);
    QApplication::sendEvent(view, &e);
  }
  void wheel(QPoint p, int delta) {
    QWheelEvent e(QPointF(p), view->mapToGlobal(QPointF(p)), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &e);
  }
  // The file position (fractional) under client point p.
  QPointF fileAt(QPoint p) const {
    return {(view->m_inViewStartX + p.x()) / view->m_dbZoomX, (view->m_inViewStartY + kHeight - p.y()) / view->zoomY()};
  }

  QTemporaryDir dir;
  ComPtr<IPattern> design;
  std::vector<QRgb> table;
  std::unique_ptr<TestOverviewDialog> dialog;
  COverviewView* view = nullptr;
};

TEST_F(OverviewTest, TheWindowShowsTheDesignFoldedAtItsZoomAndStartAsTheImageViewDoes) {
  ASSERT_NE(std::count(table.begin(), table.end(), table.front()), std::ptrdiff_t(table.size()));
  // The first zoom fits the design to the view's height (23 pixels into 100).
  EXPECT_DOUBLE_EQ(view->m_dbZoomX, double(kHeight) / kDesignH);
  EXPECT_EQ(differences(shown()), 0);
  if (qEnvironmentVariableIsSet("VEYRA_VIEW_PNG"))
    dialog->grab().save(qEnvironmentVariable("VEYRA_VIEW_PNG") + "/overview-fit.png");
  ShownImageView image;
  openImageView(image);
  for (const double zoom : {1.0, 3.0, 0.5, 32.0}) {
    image.SetZoomFactor(zoom, Zooming_Origin, 1, 0);
    image.SetViewStart(-13, 7);
    image.UpdateView();
    const ViewGeometry& g = image.state_.geometry;
    view->SetZoomAt(g.viewStartX, g.viewStartY, g.zoomX);
    const QImage overview = shown();
    EXPECT_EQ(differences(overview), 0) << "zoom " << zoom;
    EXPECT_EQ(overview, image.grab().toImage().convertToFormat(QImage::Format_RGB32)) << "zoom " << zoom;
  }
}

TEST_F(OverviewTest, AScrollRendersOnlyWhatItUncoversAndShowsWhatAFullRenderShows) {
  view->SetZoomAt(-20, -10, 3.0);
  for (const QPoint d : {QPoint(5, 0), QPoint(-37, 0), QPoint(0, 7), QPoint(-4, -6), QPoint(kWidth + 1, 0)}) {
    view->ScrollTo(view->m_inViewStartX + d.x(), view->m_inViewStartY + d.y(), true);
    EXPECT_EQ(differences(shown()), 0) << d.x() << ", " << d.y();
  }
  // The design changes behind the view's back: a scroll by less than the view keeps the
  // moved content as it was and renders the changed design only where it uncovers.
  view->SetZoomAt(0, 0, 1.0);
  const QImage before = shown();
  for (unsigned int x = 0; x < kDesignW; ++x)
    for (unsigned int y = 0; y < kDesignH; ++y) setScreenPixel(x, y, 0);
  view->ScrollTo(10, 0, true);
  const QImage after = shown();
  EXPECT_EQ(after.copy(0, 0, kWidth - 10, kHeight), before.copy(10, 0, kWidth - 10, kHeight));
  table = colourTable();
  int changed = 0;
  for (int y = 0; y < kHeight; ++y) changed += after.pixel(kWidth - 1, y) == table[0] ? 1 : 0;
  EXPECT_EQ(changed, kHeight) << "the uncovered strip shows the changed design";
  // The same view rendered whole shows the change everywhere.
  view->RedrawFull();
  EXPECT_EQ(differences(shown()), 0);
}

TEST_F(OverviewTest, ASizeSettlesAfterTheLastChangeAndKeepsTheDesignAtTheTopEdge) {
  view->SetZoomAt(-7, -5, 2.0);
  const QImage before = shown();
  dialog->resize(kWidth - 20, kHeight);
  QApplication::processEvents();
  dialog->resize(kWidth, kHeight + 40);
  QApplication::processEvents();
  EXPECT_EQ(view->viewHeight(), kHeight) << "applied only once the size has settled";
  settle(250);
  ASSERT_EQ(view->viewWidth(), kWidth);
  ASSERT_EQ(view->viewHeight(), kHeight + 40);
  const QImage after = shown();
  EXPECT_EQ(after.copy(0, 0, kWidth, kHeight), before) << "the top rows stay where they were";
  // Rendered where it grew: every pixel is the design's.
  EXPECT_EQ(differences(after), 0);
}

TEST_F(OverviewTest, ZoomCommandsKeepTheirLimits) {
  view->SetZoom(20.0, ZoomMode_Zoom, Zooming_Origin, false);
  view->ZoomIn();
  EXPECT_EQ(view->m_dbZoomX, 32.0);
  const QImage at32 = shown();
  view->ZoomIn();
  EXPECT_EQ(view->m_dbZoomX, 32.0);
  EXPECT_EQ(shown(), at32);
  view->SetZoom(view->m_dbMinZoom, ZoomMode_Zoom, Zooming_Origin, false);
  view->ZoomOut();
  EXPECT_EQ(view->m_dbZoomX, view->m_dbMinZoom);
  // Zooming in with the mouse outside keeps the view centre in place.
  view->SetZoomAt(0, 0, 1.0);
  const QPoint centre(kWidth / 2, kHeight / 2);
  const QPointF before = fileAt(centre);
  view->ZoomIn();
  EXPECT_NEAR(fileAt(centre).x(), before.x(), 1.0);
  EXPECT_NEAR(fileAt(centre).y(), before.y(), 1.0);
  view->ZoomToFit();
  EXPECT_DOUBLE_EQ(view->m_dbZoomX, double(kHeight) / kDesignH);
  EXPECT_EQ(view->m_inViewStartX, 0);
}

TEST_F(OverviewTest, ThreeWheelNotchesInABurstZoomOnceAboutTheMouse) {
  view->SetZoomAt(0, 0, 1.0);
  const QPoint p(60, 30);
  const QPointF under = fileAt(p);
  wheel(p, 120);
  wheel(p, 120);
  wheel(p, 120);
  EXPECT_EQ(view->m_dbZoomX, 1.0) << "nothing before the burst ends";
  settle(250);
  EXPECT_DOUBLE_EQ(view->m_dbZoomX, 1.0 / 0.8 / 0.8 / 0.8);
  EXPECT_NEAR(fileAt(p).x(), under.x(), 1.0);
  EXPECT_NEAR(fileAt(p).y(), under.y(), 1.0);
  EXPECT_EQ(differences(shown()), 0);
}

TEST_F(OverviewTest, CtrlLeftDragPansAndCtrlRightRectangleZooms) {
  view->SetZoomAt(0, 0, 1.0);
  QApplication::setActiveWindow(dialog.get());
  mouse(QEvent::MouseMove, QPoint(50, 50), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  key(QEvent::KeyPress, Qt::Key_Control);
  EXPECT_EQ(view->cursorMode(), 1);
  mouse(QEvent::MouseButtonPress, QPoint(50, 50), Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(view->cursorMode(), 2);
  mouse(QEvent::MouseMove, QPoint(70, 40), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(view->m_inViewStartX, -20) << "the design follows the mouse";
  EXPECT_EQ(view->m_inViewStartY, -10);
  mouse(QEvent::MouseButtonRelease, QPoint(70, 40), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(view->m_inViewStartX, -20);
  EXPECT_EQ(differences(shown()), 0);

  // 50 x 25 in 200 x 100: four times the zoom, the rectangle's centre at the view's centre.
  view->SetZoomAt(0, 0, 1.0);
  const QPointF centre = fileAt(QPoint(35, 43));  // the halves truncated
  mouse(QEvent::MouseButtonPress, QPoint(10, 30), Qt::RightButton, Qt::RightButton);
  mouse(QEvent::MouseMove, QPoint(60, 55), Qt::NoButton, Qt::RightButton);
  mouse(QEvent::MouseButtonRelease, QPoint(60, 55), Qt::RightButton, Qt::NoButton);
  EXPECT_DOUBLE_EQ(view->m_dbZoomX, 4.0);
  if (qEnvironmentVariableIsSet("VEYRA_VIEW_PNG"))
    dialog->grab().save(qEnvironmentVariable("VEYRA_VIEW_PNG") + "/overview-zoomed.png");
  EXPECT_NEAR(fileAt(QPoint(kWidth / 2, kHeight / 2)).x(), centre.x(), 1.0);
  EXPECT_NEAR(fileAt(QPoint(kWidth / 2, kHeight / 2)).y(), centre.y(), 1.0);
  // A rectangle of 3 x 3 zooms nothing.
  mouse(QEvent::MouseButtonPress, QPoint(10, 10), Qt::RightButton, Qt::RightButton);
  mouse(QEvent::MouseButtonRelease, QPoint(13, 13), Qt::RightButton, Qt::NoButton);
  EXPECT_DOUBLE_EQ(view->m_dbZoomX, 4.0);
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << "the right button lets go of the mouse";
  // Ctrl + Up and Down zoom; without Ctrl seen by the view the arrows do nothing.
  key(QEvent::KeyPress, Qt::Key_Up);
  EXPECT_DOUBLE_EQ(view->m_dbZoomX, 8.0);
  key(QEvent::KeyPress, Qt::Key_Down);
  EXPECT_DOUBLE_EQ(view->m_dbZoomX, 4.0);
  key(QEvent::KeyRelease, Qt::Key_Down);
  key(QEvent::KeyRelease, Qt::Key_Control);
  key(QEvent::KeyPress, Qt::Key_Up);
  EXPECT_DOUBLE_EQ(view->m_dbZoomX, 4.0);
}

TEST_F(OverviewTest, WithTheZoomRectangleEnabledAPlainLeftDragGoesToTheParent) {
  view->m_boZoomRectEnabled = true;
  std::vector<QRect> chosen;
  QObject::connect(view, &COverviewView::zoomRectangleChosen, [&](QRect r) { chosen.push_back(r); });
  const double zoom = view->m_dbZoomX;
  mouse(QEvent::MouseButtonPress, QPoint(20, 10), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  mouse(QEvent::MouseMove, QPoint(70, 35), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  mouse(QEvent::MouseButtonRelease, QPoint(70, 35), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0], QRect(20, 10, 50, 25));
  EXPECT_EQ(view->m_dbZoomX, zoom);
  mouse(QEvent::MouseButtonPress, QPoint(20, 10), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  mouse(QEvent::MouseButtonRelease, QPoint(22, 12), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  EXPECT_EQ(chosen.size(), 1u) << "3 pixels or less are no rectangle";
}

TEST_F(OverviewTest, DesignEventsRedrawAsTheyShould) {
  view->SetZoomAt(0, 0, 1.0);
  const QImage before = shown();
  for (unsigned int x = 0; x < kDesignW; ++x) setScreenPixel(x, 0, 0);
  inform(ObserverEvent_QuickMaskDisplayModeChanged);
  EXPECT_EQ(shown(), before) << "no redraw";
  inform(ObserverEvent_DisplayModeChanged);
  EXPECT_EQ(shown(), before) << "no change to or from a simulation display, no redraw";
  inform(ObserverEvent_DocChanged);
  EXPECT_NE(shown(), before);
  table = colourTable();
  EXPECT_EQ(differences(shown()), 0);
  // The dialog's own events render the view as well.
  for (unsigned int x = 0; x < kDesignW; ++x) setScreenPixel(x, 1, 0);
  const QImage second = shown();
  inform(ObserverEvent_EditUndo);
  EXPECT_NE(shown(), second);
}

TEST_F(OverviewTest, TurningIntoASimulationDisplaySnapsTheZoomAndSkipsTheNextFullRedrawOnce) {
  // A printer of 25.4 dots per inch over 2 design pixels per millimetre: whole dots at 0.5.
  ComPtr<IScreenInfoHeader> header;
  ASSERT_EQ(design->GetScreenInfoHeader(&header), S_OK);
  ASSERT_TRUE(header);
  char allOk = 0;
  ASSERT_EQ(header->SetPrinterDriverName(QStringLiteral("Dots"), 25.4, 1, &allOk), S_OK);
  view->SetZoomAt(0, 0, 0.3);
  ASSERT_EQ(design->SetDisplayMode(DisplayMode_NormalSimulation, 0), S_OK);
  inform(ObserverEvent_DisplayModeChanged);
  EXPECT_DOUBLE_EQ(view->m_dbZoomX, 0.25);
  for (const auto& [zoom, snapped] :
       std::vector<std::pair<double, double>>{{0.45, 0.5}, {0.15, 0.5 / 3}, {0.05, 0.0625}, {1.3, 1.5}, {31.9, 31.5}})
    EXPECT_DOUBLE_EQ(view->SnapZoomToSimulation(zoom), snapped) << zoom;
  // The zoom change rendered already: the next DocChanged renders nothing. (The test design
  // has no simulation screens to render, so the one after it is seen in the normal display.)
  for (unsigned int x = 0; x < kDesignW; ++x) setScreenPixel(x, 0, 0);
  const QImage before = shown();
  inform(ObserverEvent_DocChanged);
  EXPECT_EQ(shown(), before);
  // Back to a normal display: no snapping and no redraw; the next DocChanged renders.
  ASSERT_EQ(design->SetDisplayMode(DisplayMode_Normal, 0), S_OK);
  inform(ObserverEvent_DisplayModeChanged);
  EXPECT_DOUBLE_EQ(view->m_dbZoomX, 0.25);
  EXPECT_EQ(shown(), before);
  inform(ObserverEvent_DocChanged);
  EXPECT_NE(shown(), before);
  view->SetZoom(40.0, ZoomMode_Zoom, Zooming_Origin, false);
  EXPECT_EQ(view->m_dbZoomX, 32.0);
}

TEST_F(OverviewTest, ADestroyFromAnotherObjectChangesNothingAndTheDesignsOwnDetaches) {
  ComPtr<IObserverSink> sink;
  ASSERT_EQ(view->QueryInterface(iid_of<IObserverSink>(), reinterpret_cast<void**>(sink.ReleaseAndGetAddressOf())),
            S_OK);
  EXPECT_EQ(sink->InformedAction(12345, ObserverEvent_Destroy, nullptr, 0), S_OK);
  EXPECT_TRUE(view->isReady());
  view->RedrawFull();
  EXPECT_EQ(differences(shown()), 0);
  ASSERT_EQ(COverviewDialog::openDialogs().size(), 1u);
  EXPECT_TRUE(dialog->showsDesign(design.Get()));
  inform(ObserverEvent_Destroy);
  EXPECT_FALSE(dialog->showsDesign(design.Get()));
  // Later redraws draw the last content again and do not fail.
  const QImage last = shown();
  view->RedrawFull();
  EXPECT_EQ(shown(), last);
  dialog->RedrawQuick();
  dialog->UpdateJoining();
}

TEST(OverviewWithoutDesign, TheViewStaysUnreadyAndShowsTheButtonColour) {
  TestOverviewDialog dialog(nullptr);
  dialog.resize(kWidth, kHeight);
  dialog.OnInitDialog();
  dialog.show();
  settle(50);
  ASSERT_TRUE(dialog.view());
  EXPECT_FALSE(dialog.view()->isReady());
  dialog.RedrawFull();
  dialog.UpdateJoining();
  dialog.view()->ZoomIn();
  const QImage grabbed = dialog.view()->grab().toImage();
  EXPECT_EQ(QColor(grabbed.pixel(5, 5)), dialog.view()->palette().button().color());
  dialog.OnDestroy();
  dialog.RedrawFull();
  EXPECT_EQ(dialog.view(), nullptr);
}

TEST(OverviewFlatDesign, AZoomThatLeavesLessThanOnePixelClampsToTheOnePixelZoom) {
  QTemporaryDir dir;
  QString error;
  ComPtr<IPattern> design =
      test::makeViewDesign(dir.filePath(QStringLiteral("f.ziz")), {400, 2, 0, DropKind_None}, &error);
  ASSERT_TRUE(design) << error.toStdString();
  {
    TestOverviewDialog dialog(design.Get());
    dialog.resize(kWidth, kHeight);
    dialog.OnInitDialog();
    dialog.show();
    settle(200);
    COverviewView* view = dialog.view();
    ASSERT_TRUE(view->isReady());
    view->SetZoom(0.01, ZoomMode_Zoom, Zooming_Origin, false);
    EXPECT_DOUBLE_EQ(view->m_dbZoomX, 0.5);
    EXPECT_DOUBLE_EQ(view->m_dbMinZoom, 0.5);
    // A minimised window renders nothing and divides by nothing.
    view->ApplySize(0, 0);
    view->ZoomToFit();
    view->RedrawFull();
    EXPECT_EQ(view->viewWidth(), 0);
  }
  design->CloseFile(0);
  design->Destroy();
}

}  // namespace

}  // namespace overview_view_test
