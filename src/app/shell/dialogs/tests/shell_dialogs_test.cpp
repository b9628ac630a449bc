// The magnifier and the colorway windows over designs of the real pattern through the real
// pipeline: their placement, the colorway list against the colour information's changes,
// synchronising, the magnifier's modes, its zoom to a rectangle against the formulas and its
// centre marker.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>
#include <cmath>

#include "app/shell/childframes/design_window_view.h"
#include "app/shell/dialogs/magnifier_dialog.h"
#include "app/shell/dialogs/multi_colorway_dialog.h"
#include "app/views/image_view.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/colorway.h"
#include "framework/observer_events.h"
#include "framework/observer_impl.h"
#include "testsupport/test_design.h"

namespace shell_dialogs_test {

using namespace veyra;
using namespace veyra::app::shelldialogs;

namespace {

// Runs the event loop for the whole time given, with no early return, so that queued calls and
// timers of the windows get their turn. Checks that depend on such work have to come after it.
void settle(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The expected numbers follow from W = area width - 270, limited by the monitor and at least 100,
// and B = area height less a margin of B / 20. Both W and the area height must exceed 350 for
// tiles. For 621 x 351: W / 2 = 175, and (351 - 17) / 2 = 167. A fifth window starts half a tile
// in, at 465 / 2 = 232 and 380 / 2 = 190.
TEST(ColorwayWindowPlace, FourTilesThenTheCentreAndSmallAreasWhole) {
  struct Case {
    QRect mdi;
    int monitor, n;
    QRect expected;
  };
  // 1200 x 800: R = (0, 90) .. (930, 800), margin 40, tiles 465 x 380.
  const Case cases[] = {
      {{0, 0, 1200, 800}, 1920, 1, {0, 90, 465, 380}},
      {{0, 0, 1200, 800}, 1920, 2, {465, 90, 465, 380}},
      {{0, 0, 1200, 800}, 1920, 3, {0, 470, 465, 380}},
      {{0, 0, 1200, 800}, 1920, 4, {465, 470, 465, 380}},
      {{0, 0, 1200, 800}, 1920, 5, {232, 190, 465, 380}},
      {{0, 0, 1200, 800}, 800, 2, {400, 90, 400, 380}},  // the monitor is narrower than the area
      {{0, 0, 621, 351}, 1920, 2, {175, 90, 175, 167}},  // W = 351, B = 351: still tiled
      {{0, 0, 621, 350}, 1920, 2, {0, 90, 351, 333}},    // B = 350: one window, whole
      {{0, 0, 620, 900}, 1920, 3, {0, 90, 350, 855}},    // W = 350: not tiled
      {{0, 0, 300, 200}, 1920, 1, {0, 90, 100, 190}},    // narrower than 270: the smallest width
  };
  for (const Case& c : cases) EXPECT_EQ(colorwayWindowPlace(c.mdi, c.monitor, c.n), c.expected) << c.n;
}

// Gives each test its own design and clears up the colorway windows, whose list is shared by the
// whole process. A test needing a second design puts it into other, and TearDown closes that as
// well.
class DialogsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::prepareDesignProcess(); }
  void SetUp() override { design = makeDesign(QStringLiteral("a.ziz")); }
  // The windows go before the designs they show. One left open would also count towards the limit
  // on open windows in the next test. The null check is for other, which stays empty in most
  // tests.
  void TearDown() override {
    for (CMultiColorwayDialog* d : CMultiColorwayDialog::openWindows()) delete d;
    for (IPattern* d : {design.Get(), other.Get()})
      if (d) {
        d->CloseFile(0);
        d->Destroy();
      }
  }
  // Adds three colorways behind those the design is built with. Redwood comes before Red on
  // purpose, as the test of names that begin alike depends on that order. The checks are EXPECT
  // because ASSERT cannot be used in a function that returns a value.
  ComPtr<IPattern> makeDesign(const QString& name) {
    ComPtr<IPattern> d = test::buildDesign(dir.filePath(name), {.width = 60, .height = 40, .minimal = true});
    ComPtr<IColorInfo> info;
    EXPECT_EQ(d->GetColorInfo(info.ReleaseAndGetAddressOf()), S_OK);
    for (const char* n : {"Blue", "Redwood", "Red"}) EXPECT_EQ(info->AddColorway(QString::fromLatin1(n)), S_OK);
    return d;
  }
  ComPtr<IColorInfo> colours() {
    ComPtr<IColorInfo> info;
    design->GetColorInfo(info.ReleaseAndGetAddressOf());
    return info;
  }
  QStringList names(const CMultiColorwayDialog* d) {
    QStringList out;
    for (int i = 0; i < d->FindColorwayCombo()->count(); ++i) out << d->FindColorwayCombo()->itemText(i);
    return out;
  }
  // Opens a window on the colorway with this index, counted from 0, and waits until it has
  // settled. The result is null when Open refuses, so callers check it.
  CMultiColorwayDialog* open(IPattern* d, unsigned short colorway) {
    CMultiColorwayDialog* w = CMultiColorwayDialog::Open(d, colorway, nullptr);
    if (w) w->resize(200, 150);
    settle(250);
    return w;
  }

  QTemporaryDir dir;
  ComPtr<IPattern> design, other;
};

// One window is followed through a chain of changes, each step building on the one before: the
// shown colorway starts at index 2, drops to 1 when the first is removed, is renamed, moves to 0
// and is finally removed itself.
TEST_F(DialogsTest, TheColorwayListFollowsTheColourInformation) {
  CMultiColorwayDialog* w = open(design.Get(), 2);
  ASSERT_TRUE(w);
  const QStringList initial = names(w);
  ASSERT_GE(initial.size(), 4);
  ASSERT_EQ(w->FindColorwayCombo()->currentText(), initial[2]);
  // The title names the colorway shown, so that windows side by side tell them apart.
  EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" - ") + initial[2])) << w->windowTitle().toStdString();

  // A colorway before the current one goes: the same colorway stays, one index lower.
  const QString current = w->FindColorwayCombo()->currentText();
  ASSERT_EQ(colours()->RemoveColorway(0), S_OK);
  settle(50);
  EXPECT_EQ(w->FindColorwayCombo()->currentText(), current);
  EXPECT_EQ(w->currentColorway(), 1);
  // The current one is renamed: it stays selected under its new name.
  ComPtr<IColorwayHeader> header;
  ASSERT_EQ(colours()->SetCurrentColorway(1, 0), S_OK);  // a name change names the current colorway
  ASSERT_EQ(colours()->GetColorwayHeader(1, header.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(header->SetName(QStringLiteral("Night")), S_OK);
  settle(50);
  EXPECT_EQ(w->FindColorwayCombo()->currentText(), QStringLiteral("Night"));
  EXPECT_EQ(w->FindColorwayCombo()->currentIndex(), 1);
  EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" - Night"))) << w->windowTitle().toStdString();
  // Another colorway chosen in the list: the title follows.
  w->FindColorwayCombo()->setCurrentIndex(0);
  // Setting the index from code does not emit activated, which Qt keeps for a choice by the user,
  // so the test emits it to stand for the click.
  emit w->FindColorwayCombo()->activated(0);
  EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" - ") + w->FindColorwayCombo()->itemText(0)));
  // Back to the renamed colorway, since the sequence change below is checked by its name.
  w->FindColorwayCombo()->setCurrentIndex(1);
  emit w->FindColorwayCombo()->activated(1);
  // The sequence changes: the same name at its new place.
  ASSERT_EQ(colours()->ChangeColorwaySequence(1, 0, 1), S_OK);
  settle(50);
  EXPECT_EQ(w->FindColorwayCombo()->currentText(), QStringLiteral("Night"));
  EXPECT_EQ(w->currentColorway(), 0);
  // The current one goes: the first is shown.
  ASSERT_EQ(colours()->RemoveColorway(0), S_OK);
  settle(50);
  EXPECT_EQ(w->currentColorway(), 0);
  EXPECT_EQ(w->FindColorwayCombo()->currentIndex(), 0);
  // Two colorways were removed along the way; the renaming and the move leave the count alone.
  EXPECT_EQ(names(w).size(), initial.size() - 2);
}

TEST_F(DialogsTest, NamesThatBeginAlikeSelectTheFirstThatBeginsWithTheName) {
  CMultiColorwayDialog* w = open(design.Get(), 0);
  const QStringList list = names(w);
  const int redwood = int(list.indexOf(QStringLiteral("Redwood"))), red = int(list.indexOf(QStringLiteral("Red")));
  // The test means something only while Redwood stands before Red: the search for "Red" then meets
  // "Redwood" first and stops there.
  ASSERT_LT(redwood, red);
  w->SetColorway(static_cast<unsigned short>(red));
  EXPECT_EQ(w->FindColorwayCombo()->currentIndex(), redwood);
}

TEST_F(DialogsTest, SynchroniseMovesOnlyTheOtherWindowsOfTheSameDesign) {
  other = makeDesign(QStringLiteral("b.ziz"));
  CMultiColorwayDialog* a = open(design.Get(), 0);
  CMultiColorwayDialog* b = open(design.Get(), 1);
  CMultiColorwayDialog* c = open(other.Get(), 0);
  ASSERT_TRUE(a && b && c);
  a->view()->SetZoomAt(7, 5, 4.0);
  // Taken after the zoom of the first window and just before synchronising, so that a change found
  // later can come only from OnSynchronize.
  const double cZoom = c->view()->m_dbZoomX;
  a->OnSynchronize();
  EXPECT_EQ(b->view()->m_dbZoomX, 4.0);
  EXPECT_EQ(b->view()->m_inViewStartX, a->view()->m_inViewStartX);
  EXPECT_EQ(b->view()->m_inViewStartY, a->view()->m_inViewStartY);
  EXPECT_EQ(c->view()->m_dbZoomX, cZoom);
}

// The design view opens a window when the design asks for a colorway's view, and closes the
// windows of its design when it closes; its magnifier comes with command 35060.
TEST_F(DialogsTest, TheDesignViewOpensAndClosesTheWindowsOfItsDesign) {
  auto view = std::make_unique<app::DesignView>(design.Get());
  view->resize(300, 200);
  view->show();
  ComPtr<IObserving> observing;
  ASSERT_EQ(queryInterface(design.Get(), observing.ReleaseAndGetAddressOf()), S_OK);
  unsigned short colorway = 2;
  // The event's data is the colorway's index as an unsigned short, handed over as bytes with its
  // size.
  ASSERT_EQ(observing->InformObservers(ObserverEvent_OpenColorwayView, reinterpret_cast<unsigned char*>(&colorway),
                                       sizeof colorway),
            S_OK);
  settle(250);
  ASSERT_EQ(CMultiColorwayDialog::openWindows().size(), 1u);
  EXPECT_EQ(CMultiColorwayDialog::openWindows()[0]->currentColorway(), 2);
  EXPECT_TRUE(CMultiColorwayDialog::openWindows()[0]->isVisible());

  ASSERT_TRUE(view->handlesCommand(35060));
  view->onCommand(35060);
  ASSERT_NE(view->magnifier(), nullptr);
  EXPECT_TRUE(view->magnifier()->isVisible());
  view->magnifier()->reject();  // Cancel hides it; the next command shows the same one
  EXPECT_FALSE(view->magnifier()->isVisible());
  const CMagnifierDialog* first = view->magnifier();
  view->onCommand(35060);
  EXPECT_EQ(view->magnifier(), first);
  EXPECT_TRUE(view->magnifier()->isVisible());

  // Destroying the view has to close the windows at once: the list is checked with no event
  // processing in between.
  view.reset();
  EXPECT_TRUE(CMultiColorwayDialog::openWindows().empty());
}

// Calls Open directly, not the fixture's open, which would wait 250 ms for each window. The
// refused call must return null and leave the count at the limit.
TEST_F(DialogsTest, TheEleventhWindowIsNotOpened) {
  for (int i = 0; i < CMultiColorwayDialog::kMostOpen; ++i)
    ASSERT_TRUE(CMultiColorwayDialog::Open(design.Get(), 0, nullptr));
  EXPECT_EQ(CMultiColorwayDialog::Open(design.Get(), 0, nullptr), nullptr);
  EXPECT_EQ(CMultiColorwayDialog::openWindows().size(), std::size_t(CMultiColorwayDialog::kMostOpen));
}

// Adds a 300 x 200 image view and a magnifier that works on it. The view is the one a rectangle
// zooms; the magnifier's own overview view is where the rectangle is drawn.
class MagnifierTest : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    view = std::make_unique<views::CImageView>();
    view->setPattern(design.Get());
    view->resize(300, 200);
    view->show();
    view->OnInitialUpdate();
    magnifier = std::make_unique<CMagnifierDialog>(design.Get(), view.get(), nullptr);
    magnifier->resize(200, 160);
    magnifier->OnInitDialog();
    magnifier->show();
    settle(250);
    ASSERT_TRUE(magnifier->view() && magnifier->view()->isReady());
  }
  // The reverse of the set-up: the magnifier holds a plain pointer to the view, and the view one
  // to the design, so each goes before what it points to.
  void TearDown() override {
    magnifier.reset();
    view.reset();
    DialogsTest::TearDown();
  }
  std::unique_ptr<views::CImageView> view;
  std::unique_ptr<CMagnifierDialog> magnifier;
};

// The checks show the commands' parts: 35062 turns on zooming to a rectangle and 35059 following
// the cursor, each turning the other off; 35054 is disabled at the greatest zoom of 32 and 35055
// at the least.
TEST_F(MagnifierTest, TheModesExcludeEachOtherAndTheZoomButtonsStopAtTheLimits) {
  magnifier->onCommand(35062);
  EXPECT_TRUE(magnifier->zoomsToRectangle());
  EXPECT_TRUE(magnifier->view()->m_boZoomRectEnabled);
  magnifier->onCommand(35059);
  EXPECT_TRUE(magnifier->followsCursor());
  EXPECT_FALSE(magnifier->zoomsToRectangle());
  EXPECT_FALSE(magnifier->view()->m_boZoomRectEnabled);
  magnifier->onCommand(35062);
  EXPECT_FALSE(magnifier->followsCursor());
  EXPECT_TRUE(magnifier->checked(35062));

  views::COverviewView* o = magnifier->view();
  o->SetZoom(32.0, ZoomMode_Zoom, Zooming_Origin, true);
  EXPECT_FALSE(magnifier->enabled(35054));
  EXPECT_TRUE(magnifier->enabled(35055));
  o->SetZoom(o->m_dbMinZoom, ZoomMode_Zoom, Zooming_Origin, true);
  EXPECT_TRUE(magnifier->enabled(35054));
  EXPECT_FALSE(magnifier->enabled(35055));
}

TEST_F(MagnifierTest, CentreAtFollowsOnlyInTheFollowMode) {
  views::COverviewView* o = magnifier->view();
  // At zoom 4 the 60 pixel wide design takes 240 window pixels, more than the 200 the dialog was
  // given, so there is room for the start to move in x.
  o->SetZoom(4.0, ZoomMode_Zoom, Zooming_Origin, true);
  const int x = o->m_inViewStartX, y = o->m_inViewStartY;
  magnifier->CenterAt(40, 30);
  EXPECT_EQ(o->m_inViewStartX, x);
  EXPECT_EQ(o->m_inViewStartY, y);
  magnifier->ToggleFollowCursor();
  magnifier->CenterAt(40, 30);
  EXPECT_NE(o->m_inViewStartX, x);
}

// The centre of 101 x 81 is (50, 40) by whole division, and each line lies one pixel before it:
// the vertical one at x = 49 from y = 28 to 50, the horizontal one at y = 39 from x = 38 to 60.
// The last two checks find paper right beside the vertical line and just above its end.
TEST(CentreMarker, TheVerticalLineOfA101PixelWindowIsAtX49) {
  QImage image(101, 81, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  paintCentreMarker(p, 101, 81);
  p.end();
  const QRgb paper = qRgb(255, 255, 255);
  for (int y = 40 - 12; y < 40 + 11; ++y) EXPECT_NE(image.pixel(49, y), paper) << y;
  for (int x = 50 - 12; x < 50 + 11; ++x) EXPECT_NE(image.pixel(x, 39), paper) << x;
  EXPECT_EQ(image.pixel(50, 40 - 12), paper);
  EXPECT_EQ(image.pixel(49, 40 - 13), paper);
}

TEST_F(MagnifierTest, TheMarkerIsDrawnOnlyInTheFollowMode) {
  views::COverviewView* o = magnifier->view();
  magnifier->RedrawFull();
  // A copy is needed because the window image is drawn again below and the comparison wants the
  // state without the marker.
  const QImage before = o->windowImage().copy();
  magnifier->ToggleFollowCursor();
  magnifier->RedrawFull();
  const int cx = o->viewWidth() / 2, cy = o->viewHeight() / 2;
  for (int y = cy - 12; y < cy + 11; ++y) EXPECT_NE(before.pixel(cx - 1, y), o->windowImage().pixel(cx - 1, y)) << y;
  magnifier->ToggleFollowCursor();
  magnifier->RedrawFull();
  EXPECT_EQ(o->windowImage(), before);
}

// The magnifier stands at zoom 2 and the view measures 300 x 200, so the view's new zoom is 2 *
// min(200 / height, 300 / width). For 30 x 20 that is 20; 1 x 1 would give 400 and is held at 32;
// with height 0 only the width counts, 2 * 300 / 40 = 15.
TEST_F(MagnifierTest, ARectangleZoomsTheViewAsTheFormulasSay) {
  views::COverviewView* o = magnifier->view();
  o->SetZoom(2.0, ZoomMode_Zoom, Zooming_Origin, true);
  const views::ViewGeometry& g = view->state().geometry;
  struct Case {
    QRect r;
    double zoom;  // the view's zoom afterwards
  };
  const double least = g.minZoom;
  for (const Case& c : {Case{QRect(10, 20, 30, 20), 2.0 * std::min(200.0 / 20, 300.0 / 30)},
                        Case{QRect(10, 20, 1, 1), 32.0}, Case{QRect(10, 20, 40, 0), 2.0 * 300.0 / 40}}) {
    // Each case starts again from zoom 1 in zoom mode, so no result can be left over from the case
    // before.
    view->SetZoomModeEx(ZoomMode_Zoom, 1);
    view->SetZoomFactor(1.0, Zooming_Origin, 1, 1);
    const double z = std::max(std::min(c.zoom, 32.0), least);
    // The vertical zoom is scaled by the ratio of the resolutions, so that pixels that are not
    // square keep their shape.
    const double zy = z * g.resX / g.resY;
    const int w = c.r.width(), h = c.r.height(), bottom = c.r.y() + h;
    // From window to design pixels: add the view's start, divide by the zoom, cut. With the start
    // at 0, the 30 wide rectangle at x = 10 gives (10 + 15) / 2 = 12.5, hence 12.
    const int fx = int(std::trunc((c.r.x() + w / 2 + o->m_inViewStartX) / o->m_dbZoomX));
    // Design rows count upwards while window rows count downwards, so the centre is measured from
    // the lower edge of the view.
    const int fy = int(std::trunc((o->viewHeight() + o->m_inViewStartY - (bottom - h / 2)) / o->zoomY()));
    EXPECT_EQ(magnifier->OnZoomToRectangle(c.r), 0);
    EXPECT_NEAR(view->GetZoomX(), z, z * 0.02) << c.r.width();  // the view quantises its zoom
    EXPECT_EQ(view->GetZoomMode(), ZoomMode_Zoom);
    // The rectangle's centre lies in the middle of the view.
    int vx = 0, vy = 0;
    ASSERT_EQ(view->FPToVP(fx, fy, &vx, &vy, 0), S_OK);
    // Two design pixels of play, 2 * z window pixels, cover the cut centre and the rounded zoom.
    EXPECT_NEAR(vx - view->GetViewStartX(), g.viewWidth / 2, 2 * z) << c.r.width();
    EXPECT_NEAR(view->GetZoomY(), zy, zy * 0.02);
  }
  const double now = view->GetZoomX();
  EXPECT_EQ(magnifier->OnZoomToRectangle(QRect(5, 5, 0, 0)), 0);  // nothing to zoom to
  EXPECT_EQ(view->GetZoomX(), now);
}

}  // namespace

}  // namespace shell_dialogs_test
