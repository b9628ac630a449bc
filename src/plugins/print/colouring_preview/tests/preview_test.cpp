// The page window and its tracker offscreen: the geometry at 25 %, zoom and scrolling, picks,
// snapping and kept ratios, moves that render nothing, duplicates, distribution, deletion's
// messages, and the progress figures.
#include <gtest/gtest.h>

#include <QAbstractSlider>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <cmath>

#include "platform/memory.h"
#include "plugins/print/colouring_preview/from_file_dialog.h"
#include "plugins/print/colouring_preview/overview_wnd.h"
#include "plugins/print/colouring_preview/preview_window.h"
#include "plugins/print/colouring_preview/print_texmap_obj.h"
#include "plugins/print/colouring_preview/print_text_obj.h"
#include "plugins/print/colouring_preview/print_varitint_obj.h"
#include "qualmont_fixture.h"
#include "testsupport/overview_stub.h"
#include "testsupport/texmap_scene_fake.h"

namespace veyra::test {
namespace {

using namespace print::colouring_preview;

// At 300 dots per inch a 210 mm width is 2480 dots, and a quarter of that is 620 pixels. The
// printable area's corner is the 10 pixel border round the sheet plus 15 pixels of offset: 5 mm is
// 59 dots, or 14.8 pixels.
TEST(PreviewGeometry, TheDefaultSheetAtAQuarterAndItsPrintableArea) {
  PageGeometry g;
  EXPECT_EQ(g.Sheet(), QSize(620, 824));
  const QRect area = g.PrintArea();
  EXPECT_EQ(area.size(), QSize(591, 794));
  EXPECT_EQ(area.topLeft(), QPoint(10 + 15, 10 + 15));
  // Dots from the printable area's corner land on its window corner, and back.
  EXPECT_EQ(g.PageToScreen(QRect(0, 0, 301, 301)).topLeft(), area.topLeft());
  // With scrolling on both axes, a conversion that forgets the scroll in one direction misses by
  // far more than the tolerance: 40 pixels are 160 dots.
  g.scrollX = 40, g.scrollY = 8;
  const QRect dots(QPoint(400, 800), QPoint(1599, 2399));
  const QRect back = g.ScreenToPage(g.PageToScreen(dots));
  // Within one window pixel: 4 dots at a quarter.
  for (const auto& [a, b] : {std::pair{back.left(), dots.left()},
                             {back.top(), dots.top()},
                             {back.right(), dots.right()},
                             {back.bottom(), dots.bottom()}})
    EXPECT_LE(std::abs(a - b), 4);
}

// Snapping and the fixed ratio are both applied by AdjustRect, which changes the rectangle in
// place according to the handle being dragged. The snap rectangle is built from two corner points,
// so its right and bottom edges are at 500 inclusive.
TEST(RectTracker, EdgesSnapWithin4PixelsAndRatiosHold) {
  CVeyraRectTracker t;
  t.SetSnapRect(QRect(QPoint(100, 100), QPoint(500, 500)));
  struct Case {
    int handle;
    QRect in;
    QRect out;
  };
  // QRect's right edge is left + width - 1. In the third row it is 200 + 297 - 1 = 496, 4 short of
  // 500, so the width grows to 301 while the left edge stays. In the last row the edges at 249 are
  // far from the snap rectangle and nothing moves.
  const Case cases[] = {
      {CVeyraRectTracker::HitMiddle, QRect(104, 200, 50, 50), QRect(100, 200, 50, 50)},   // 4 away: snaps
      {CVeyraRectTracker::HitMiddle, QRect(105, 200, 50, 50), QRect(105, 200, 50, 50)},   // 5 away: stays
      {CVeyraRectTracker::HitRight, QRect(200, 200, 297, 50), QRect(200, 200, 301, 50)},  // right edge to 500
      {CVeyraRectTracker::HitBottomRight, QRect(200, 200, 50, 50), QRect(200, 200, 50, 50)},
  };
  for (const Case& c : cases) {
    QRect r = c.in;
    t.AdjustRect(c.handle, &r);
    EXPECT_EQ(r, c.out) << c.handle << " " << c.in.x();
  }
  // The ratio is width over height. Dragging this corner to 10 x 50 gives 100 x 50, the width
  // following the height; dragging the right handle to 100 x 10 gives the same size, the height
  // following the width. The results end at 299 and 249, out of reach of the snap rectangle set
  // above.
  t.SetKeepAspect(true, 2.0);
  QRect r(200, 200, 10, 50);
  t.AdjustRect(CVeyraRectTracker::HitBottomRight, &r);
  EXPECT_EQ(r.size(), QSize(100, 50));
  r = QRect(200, 200, 100, 10);
  t.AdjustRect(CVeyraRectTracker::HitRight, &r);
  EXPECT_EQ(r.size(), QSize(100, 50));
}

TEST(RectTracker, AHandleWinsOverTheMiddleAndEscapeEndsWithoutAChange) {
  CVeyraRectTracker t;
  t.m_rect = QRect(100, 100, 50, 50);
  // The rectangle ends at 149, so this point is 2 pixels outside it and still takes the corner
  // handle.
  EXPECT_EQ(t.HitTest(QPoint(151, 151)), CVeyraRectTracker::HitBottomRight);
  EXPECT_EQ(t.HitTest(QPoint(120, 120)), CVeyraRectTracker::HitMiddle);
  EXPECT_EQ(t.HitTest(QPoint(10, 10)), CVeyraRectTracker::HitNothing);
  // A drag is Begin, then Move, then End or Cancel. Move works from the point given to Begin:
  // (120, 120) to (160, 130) shifts the rectangle by 40 and 10. Cancel puts back the rectangle
  // held at Begin, while End keeps the new one and returns true for the change.
  t.Begin(CVeyraRectTracker::HitMiddle, QPoint(120, 120));
  t.Move(QPoint(160, 130));
  t.Cancel();
  EXPECT_EQ(t.m_rect, QRect(100, 100, 50, 50));
  t.Begin(CVeyraRectTracker::HitMiddle, QPoint(120, 120));
  t.Move(QPoint(160, 130));
  EXPECT_TRUE(t.End());
  EXPECT_EQ(t.m_rect, QRect(140, 110, 50, 50));
}

// The overall figure combines the finished objects with the percentage of the current one, so it
// needs a count before a step means anything. A step without a count returns false and leaves the
// figure at 0.
TEST(RenderProgress, TheOverallShareAndHidingResetTheIndex) {
  CRenderProgress p;
  EXPECT_FALSE(p.Step(50));  // no count yet: nothing
  EXPECT_EQ(p.Overall(), 0);
  p.SetCount(3);
  p.SetIndex(1);
  p.Step(50);
  // The result is 49 and not 50 because the shares are cut to whole numbers: 33 for the finished
  // object of three, and 16 for half of the second.
  EXPECT_EQ(p.Overall(), 49);
  p.SetCount(4);
  p.SetIndex(2);
  // Hiding sets the current percentage to 0 and the index to 0, yet the overall figure stays at
  // the 2 of 4 objects reached, 50. It is not worked out again from the reset index, which would
  // give 0.
  p.Show(false);
  EXPECT_EQ(p.Current(), 0);
  EXPECT_EQ(p.Overall(), 50);
  EXPECT_EQ(p.Index(), 0);
  CRenderingDialog d;
  d.SetText(QStringLiteral("Design 1"));
  EXPECT_EQ(d.Line(), QString());  // the name shows with the next percentage
  d.SetObjectProgress(40);
  EXPECT_EQ(d.Line(), QStringLiteral("Design 1 - 40 %"));
}

// Records what the page window tells its owner as strings, in order of arrival, so a test can
// compare both the messages and their sequence. The button updates are left out of the record,
// which keeps the exact comparisons free of them.
class Owner : public PreviewOwner {
 public:
  void CurrentObjectChanged(int i) override { told << QStringLiteral("1806 %1").arg(i); }
  void ObjectDeleted(int i) override { told << QStringLiteral("1807 %1").arg(i); }
  void SelectionCleared() override { told << QStringLiteral("1808"); }
  void ObjectPlaced(int kind) override { told << QStringLiteral("placed %1").arg(kind); }
  void BlocksSwitchedOff() override { told << QStringLiteral("1831"); }
  bool IsPrinting() const override { return false; }
  void EnableArrangeButtons(bool) override {}
  QStringList told;
};

// The page window works on the fixture's own list and current index through pointers, so tests can
// add objects behind its back and read the results directly. Messages to the owner are checked
// after the event queue has run.
class Preview : public QualmontTest {
 protected:
  void SetUp() override {
    QualmontTest::SetUp();
    preview.SetOwner(&owner);
    preview.SetObjectList(&objects);
    preview.SetCurrentIndexPtr(&current);
    preview.resize(800, 600);
    preview.SetPrinter(printer.Get());
    preview.DeselectAll();
    // Messages caused by the setup itself are delivered here and then dropped, so a test starts
    // with an empty record.
    QApplication::processEvents();
    owner.told.clear();
  }
  // A text object at dots (left, top) of size w x h.
  CPrintObject* addText(int left, int top, int w, int h) {
    // The object's number is its place in the list at the time it is added.
    auto t = std::make_unique<CPrintTextObj>(int(objects.size()));
    CPageRect& r = t->GetPageRect();
    // The resolution has to come first: the dot setters below convert to millimetres with it.
    r.SetResX(300), r.SetResY(300);
    r.SetLeftPx(left), r.SetTopPx(top), r.SetRightPx(left + w - 1), r.SetBottomPx(top + h - 1);
    objects.push_back(std::move(t));
    // The list owns the object. The pointer stays good when the list grows, because the list holds
    // pointers, but not after the object is deleted.
    return objects.back().get();
  }
  // Press and release at one point with no move between, so it picks an object and drags nothing.
  void click(const QPoint& p, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::mousePress(&preview, Qt::LeftButton, m, p);
    QTest::mouseRelease(&preview, Qt::LeftButton, m, p);
  }

  // Members are destroyed in reverse order, so the window goes first, while the list, the index
  // and the owner it points to still exist. Keep it last.
  PrintObjectList objects;
  int current = -1;
  Owner owner;
  CPreview preview;
};

TEST_F(Preview, AZoomResetsScrollingScrollsAreClampedAndZeroOrNaNIsIgnored) {
  preview.SetZoom(100);
  preview.RenderNow();
  preview.ScrollBy(Qt::Horizontal, QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(preview.Geometry().scrollX, 10);
  // Far more page steps than the sheet is wide, to run into the end of the range.
  for (int i = 0; i < 1000; ++i) preview.ScrollBy(Qt::Horizontal, QAbstractSlider::SliderPageStepAdd);
  preview.RenderNow();
  // The scrollable width is the sheet, 10 pixels of border on both sides and the scroll bar, less
  // the visible width. The window is 800 wide and its frame takes 2 pixels on each side, so 796
  // are visible.
  const int max = preview.Geometry().Sheet().width() + 20 + preview.style()->pixelMetric(QStyle::PM_ScrollBarExtent) -
                  (preview.width() - 4);
  EXPECT_EQ(preview.Geometry().scrollX, max);
  preview.SetZoom(50);
  EXPECT_EQ(preview.Geometry().scrollX, 0);
  EXPECT_DOUBLE_EQ(preview.Geometry().zoom, 0.5);
  // SetZoom takes a percentage, while the geometry holds a factor. Zero, NaN and negative values
  // leave the last good factor of 0.5 in place.
  preview.SetZoom(0);
  preview.SetZoom(std::nan(""));
  preview.SetZoom(-5);
  EXPECT_DOUBLE_EQ(preview.Geometry().zoom, 0.5);
}

TEST_F(Preview, PicksOutsideTheListDoNothingAndTheTopObjectIsHitFirst) {
  addText(0, 0, 600, 600);
  addText(300, 300, 600, 600);
  // With two objects the valid indexes are 0 and 1, so these are the nearest misses on either
  // side.
  preview.SelectPrintObject(-1, true);
  preview.SelectPrintObject(2, true);
  QApplication::processEvents();
  EXPECT_TRUE(owner.told.isEmpty());
  EXPECT_EQ(preview.CurrentIndex(), -1);
  // Both lie under (400, 400) dots; index 1 was drawn last.
  click(preview.Geometry().PageToScreen(QRect(400, 400, 1, 1)).topLeft());
  QApplication::processEvents();
  EXPECT_EQ(preview.CurrentIndex(), 1);
  // Empty space: no current object, the control hears 1808.
  owner.told.clear();
  // The objects end at dot 899, about 225 pixels from the printable corner, so this point is well
  // clear of both.
  click(QPoint(700, 550));
  QApplication::processEvents();
  EXPECT_EQ(preview.CurrentIndex(), -1);
  EXPECT_EQ(owner.told, QStringList({"1808"}));
}

// Without the texture-mapping module the page's entries for texture maps are greyed, and each
// says why in its tip and status text: "Texture map..." on the empty page, "Change the
// texture map's design..." on a texture map read from a layout file (it has no design).
TEST_F(Preview, EveryGreyedEntryOfItsMenusNamesItsReason) {
  const QString reason = QStringLiteral("Not available: the texture-mapping module 4135 is not part of this system.");
  // A null design stands in for a texture map that came from a layout file.
  auto texMap = std::make_unique<CPrintTexMapObj>(0, nullptr);
  CPageRect& r = texMap->GetPageRect();
  r.SetResX(300), r.SetResY(300);
  r.SetLeftPx(0), r.SetTopPx(0), r.SetRightPx(599), r.SetBottomPx(599);
  objects.push_back(std::move(texMap));
  preview.SetTexMapAvailable(false);
  const struct {
    const char* place;
    QPoint at;
    QString greyed;
  } cases[] = {
      {"on the empty page", QPoint(700, 550), QStringLiteral("Texture map...")},
      {"on a texture map from a layout file", preview.Geometry().PageToScreen(QRect(300, 300, 1, 1)).topLeft(),
       QStringLiteral("Change the texture map's design...")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.place);
    QStringList greyed;
    // The menu runs its own event loop inside sendEvent, so the check must be queued before the
    // event is sent. The close at its end lets sendEvent return; without it the test would hang.
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_NE(menu, nullptr) << "no menu opened";
      for (const QAction* a : menu->actions()) {
        // Separators are skipped, and any other disabled entry is collected, so an unexpected
        // greyed entry fails the comparison after the menu closes.
        if (a->isSeparator() || a->isEnabled()) continue;
        greyed << a->text();
        EXPECT_EQ(a->toolTip(), reason) << a->text().toStdString();
        EXPECT_EQ(a->statusTip(), reason) << a->text().toStdString();
      }
      EXPECT_TRUE(menu->toolTipsVisible());
      menu->close();
    });
    QContextMenuEvent e(QContextMenuEvent::Mouse, c.at, preview.mapToGlobal(c.at));
    QApplication::sendEvent(&preview, &e);
    EXPECT_EQ(greyed, QStringList{c.greyed});
  }
}

// Two gestures on one object: a drag of the middle changes the place alone, and a drag of the
// corner changes the size and so needs a new rendering.
TEST_F(Preview, AMoveRendersNothingAndAResizeMarksTheObject) {
  CPrintObject* o = addText(300, 300, 400, 400);
  preview.SelectPrintObject(0, true);
  preview.RenderNow();
  // Cleared after the first render, so that the mark read later can come only from the mouse.
  o->SetReRender(false);
  const QRect r = preview.ClientRect(*o);
  QTest::mousePress(&preview, Qt::LeftButton, {}, r.center());
  QTest::mouseMove(&preview, r.center() + QPoint(40, 20));
  QTest::mouseRelease(&preview, Qt::LeftButton, {}, r.center() + QPoint(40, 20));
  EXPECT_EQ(o->GetPageRect().GetWidthPx(), 400);
  // At a quarter, 40 window pixels are 160 dots. The width stays exactly 400 because a move keeps
  // the extent in millimetres.
  EXPECT_EQ(o->GetPageRect().GetLeftPx(), 300 + 160);
  EXPECT_FALSE(o->GetReRender());
  const QRect moved = preview.ClientRect(*o);
  // Just outside the corner, where the resize handle is hit rather than the middle.
  const QPoint handle = moved.bottomRight() + QPoint(2, 2);
  QTest::mousePress(&preview, Qt::LeftButton, {}, handle);
  QTest::mouseMove(&preview, handle + QPoint(25, 0));
  QTest::mouseRelease(&preview, Qt::LeftButton, {}, handle + QPoint(25, 0));
  // 25 pixels are 100 dots, on top of the 400.
  EXPECT_NEAR(o->GetPageRect().GetWidthPx(), 500, 4);  // one window pixel is 4 dots
  EXPECT_TRUE(o->GetReRender());
}

// From (120, 240) the copy lands at (220, 340). It takes the text along, joins the end of the list
// and becomes the current object.
TEST_F(Preview, ADuplicateLands100DotsRightAndBelowWithTheSameSize) {
  CPrintObject* o = addText(120, 240, 300, 200);
  static_cast<CPrintTextObj*>(o)->SetText(QStringLiteral("copy me"));
  preview.SelectPrintObject(0, true);
  preview.Duplicate();
  ASSERT_EQ(objects.size(), 2u);
  const CPageRect& r = objects[1]->GetPageRect();
  EXPECT_EQ(r.GetLeftPx(), 220);
  EXPECT_EQ(r.GetTopPx(), 340);
  EXPECT_EQ(r.GetWidthPx(), 300);
  EXPECT_EQ(r.GetHeightPx(), 200);
  EXPECT_EQ(static_cast<CPrintTextObj&>(*objects[1]).GetText(), QStringLiteral("copy me"));
  EXPECT_EQ(preview.CurrentIndex(), 1);
}

TEST_F(Preview, ThreeLeftEdgesDistributeEvenlyAndDeletionTells1808Then1807) {
  // The middle position belongs to the last object, so distributing by list order instead of by
  // place would give a different result.
  for (const double left : {0.0, 50.0, 10.0}) {
    CPrintObject* o = addText(0, 0, 10, 10);
    o->GetPageRect().Left = left;
    o->GetPageRect().Right = left + 10;
  }
  // With false as the second argument a pick adds to the selection, so three objects are selected
  // at the end.
  preview.SelectPrintObject(0, false);
  preview.SelectPrintObject(1, false);
  preview.SelectPrintObject(2, false);
  preview.DistributeHorizontally();
  // The outermost edges at 0 and 50 stay, and the one at 10 moves to 25, halfway between them.
  EXPECT_DOUBLE_EQ(objects[0]->GetPageRect().Left, 0);
  EXPECT_DOUBLE_EQ(objects[2]->GetPageRect().Left, 25);
  EXPECT_DOUBLE_EQ(objects[1]->GetPageRect().Left, 50);
  QApplication::processEvents();
  owner.told.clear();
  preview.DeletePrintObject(1);
  QApplication::processEvents();
  // The selection is cleared before the deletion is told, and the second message carries the index
  // the object had in the list.
  EXPECT_EQ(owner.told, QStringList({"1808", "1807 1"}));
  EXPECT_EQ(objects.size(), 2u);
  EXPECT_EQ(preview.CurrentIndex(), -1);
}

TEST_F(Preview, AHiddenObjectIsACrossAndTheSheetShowsWithoutObjects) {
  preview.RenderNow();
  const QImage empty = preview.PageImage();
  // The picture includes the window's 2 pixel frame, and the geometry does not, hence the shift.
  const QRect area = preview.Geometry().PrintArea().translated(2, 2);
  EXPECT_EQ(empty.pixel(area.center()), 0xFFFFFFFFu);  // the sheet
  EXPECT_EQ(empty.pixel(QPoint(4, 4)), 0xFF808080u);   // grey round it
  CPrintObject* o = addText(0, 0, 600, 600);
  o->SetVisible(0);
  preview.RenderNow();
  const QRect r = preview.ClientRect(*o).translated(2, 2);
  // The two strokes of the cross meet in the centre, so that pixel cannot be the white of the
  // sheet.
  EXPECT_NE(preview.PageImage().pixel(r.center()), 0xFFFFFFFFu);  // the cross's middle
}

// The window paints the page from its picture wherever it is asked to, a region of several
// rectangles (the page beside the scroll bars, each painted on its own) as one.
TEST_F(Preview, ThePagePaintedInAnyRegionIsItsPicture) {
  addText(0, 0, 600, 600);
  preview.RenderNow();
  const QImage page = preview.PageImage();
  const QRect all = preview.rect();
  // The last region is two separate rectangles, so the paint event carries a region that its
  // bounding rectangle does not describe.
  const QRegion regions[] = {QRegion(all), preview.PageArea(),
                             QRegion(10, 10, 50, 40) + QRegion(all.width() / 2, all.height() / 3, 70, 90)};
  for (const QRegion& region : regions) {
    QImage painted(all.size(), QImage::Format_RGB32);
    // Black makes any pixel left unpainted differ from the page's picture.
    painted.fill(Qt::black);
    // Rendering puts the region's top left corner at the given offset, so passing that same corner
    // keeps window coordinates in the target. Leaving out DrawChildren keeps the scroll bars from
    // being painted over the page.
    preview.render(&painted, region.boundingRect().topLeft(), region, QWidget::DrawWindowBackground);
    ASSERT_GT(region.rectCount(), 0);
    for (const QRect& r : region)
      EXPECT_EQ(painted.copy(r), page.copy(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
  }
}

// Fetching a text needs no dialog: it switches to insert mode, and the next drag gives the object
// its rectangle. Placing it ends the mode, so one fetch makes one object. The 100 pixel drag is
// 400 dots wide.
TEST_F(Preview, TextsArePlacedByARubberBand) {
  preview.OnFetchText();
  EXPECT_TRUE(preview.InsertMode());
  const QRect area = preview.Geometry().PrintArea();
  const QPoint from = area.topLeft() + QPoint(30, 30), to = from + QPoint(100, 40);
  QTest::mousePress(&preview, Qt::LeftButton, {}, from);
  QTest::mouseMove(&preview, to);
  QTest::mouseRelease(&preview, Qt::LeftButton, {}, to);
  QApplication::processEvents();
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(objects[0]->GetKind(), PrintObjectKind_Text);
  EXPECT_FALSE(preview.InsertMode());
  EXPECT_TRUE(owner.told.contains(QStringLiteral("placed 0")));
  EXPECT_NEAR(objects[0]->GetPageRect().GetWidthPx(), 400, 4);
}

// A print design under a path of its own.
struct Named : PrintDesign {
  QString path = QStringLiteral("/designs/other.ziz");
  // Overriding one GetName hides the base's other overloads, so they are brought back below. The
  // path matters because the from-file dialog lists designs by it.
  HRESULT GetName(QString* out) override {
    *out = path;
    return S_OK;
  }
  using PrintDesign::GetName;
};

// Adds a second design with its own path and drives the whole placing sequence: list the design,
// confirm it in the dialog, then draw the rectangle with the mouse.
class PreviewDesigns : public Preview {
 protected:
  // A colouring placed by the mouse on a design chosen in the from-file dialog.
  void placeColouring(const QPoint& at, PrintDesign* on) {
    CFromFileDialog& chooser = preview.FromFile();
    chooser.AddPattern(on);
    // The designs are listed in the order they came: the other design first where it is used.
    const int wanted = on == static_cast<PrintDesign*>(other.Get()) ? 0 : chooser.Count() - 1;
    // OnFetchVaritint runs the dialog and returns after it closes, so the choice is queued
    // beforehand. Tied to the dialog as its context, the timer cannot fire on one that is gone.
    QTimer::singleShot(0, &chooser, [&chooser, wanted] {
      chooser.Select(wanted);
      chooser.accept();
    });
    preview.OnFetchVaritint();
    QTest::mousePress(&preview, Qt::LeftButton, {}, at);
    QTest::mouseMove(&preview, at + QPoint(60, 40));
    QTest::mouseRelease(&preview, Qt::LeftButton, {}, at + QPoint(60, 40));
  }
  // InformedAction tells designs apart by this observer ID, so tests use it to speak as a given
  // design.
  static unsigned long idOf(PrintDesign* d) {
    unsigned long id = 0;
    static_cast<IObserverSink*>(d)->GetObserverID(&id);
    return id;
  }
  ComPtr<Named> other = makeComObject<Named>();
};

// A texture map is placed as a colouring is, on the design chosen in the texture-map mode of the
// from-file dialog, and takes the design's first scene; without the texture-mapping module the
// fetch does nothing (its entries are greyed).
TEST_F(PreviewDesigns, ATextureMapIsPlacedOnTheChosenDesignWithItsFirstScene) {
  const QPoint at = preview.Geometry().PrintArea().topLeft() + QPoint(10, 10);
  CFromFileDialog& chooser = preview.FromFile();
  chooser.AddPattern(other.Get());
  preview.SetTexMapAvailable(false);
  // No choice is queued for the dialog here: the fetch has to return without opening it.
  preview.OnFetchTexMap();
  EXPECT_FALSE(preview.InsertMode());
  auto list = makeComObject<TestEmbeddedList>();
  auto first = makeComObject<TestScene>(), second = makeComObject<TestScene>();
  // Two scenes, so that taking the first one is a real choice. The test later compares the
  // object's scene with this first pointer.
  list->objects = {first, second};
  other->embedded = list;
  preview.SetTexMapAvailable(true);
  QTimer::singleShot(0, &chooser, [&chooser] {
    chooser.Select(0);
    chooser.accept();
  });
  preview.OnFetchTexMap();
  ASSERT_TRUE(preview.InsertMode());
  EXPECT_EQ(preview.FetchMode(), PrintObjectKind_TexMap);
  QTest::mousePress(&preview, Qt::LeftButton, {}, at);
  QTest::mouseMove(&preview, at + QPoint(60, 40));
  QTest::mouseRelease(&preview, Qt::LeftButton, {}, at + QPoint(60, 40));
  QApplication::processEvents();
  ASSERT_EQ(objects.size(), 1u);
  ASSERT_EQ(objects[0]->GetKind(), PrintObjectKind_TexMap);
  EXPECT_EQ(objects[0]->Pattern(), other.Get());
  EXPECT_EQ(static_cast<CPrintTexMapObj&>(*objects[0]).GetScene(), static_cast<ITexMapScene*>(first.Get()));
  EXPECT_TRUE(owner.told.contains(QStringLiteral("placed 3")));
}

// The list is built as one colouring on the other design, two on the main design and a text
// without a design. Ending the designs one after the other shows which objects go with each, and
// that the text survives both.
TEST_F(PreviewDesigns, AnotherDesignsEndDeletesOnlyItsObjectsAndTheMainOnesAllWithADesign) {
  other->colorways = design->colorways;
  const QPoint corner = preview.Geometry().PrintArea().topLeft();
  preview.SetPattern(other.Get());
  placeColouring(corner + QPoint(10, 10), other.Get());
  preview.SetPattern(design.Get());
  placeColouring(corner + QPoint(10, 100), design.Get());
  placeColouring(corner + QPoint(100, 100), design.Get());
  preview.OnFetchText();
  QTest::mousePress(&preview, Qt::LeftButton, {}, corner + QPoint(10, 200));
  QTest::mouseMove(&preview, corner + QPoint(80, 240));
  QTest::mouseRelease(&preview, Qt::LeftButton, {}, corner + QPoint(80, 240));
  ASSERT_EQ(objects.size(), 4u);
  ASSERT_EQ(objects[0]->Pattern(), other.Get());
  // An event this window does not handle changes nothing.
  EXPECT_EQ(preview.InformedAction(idOf(design.Get()), ObserverEvent_LastUsedPrinterChanged, nullptr, 0), S_OK);
  EXPECT_EQ(objects.size(), 4u);
  // The end of a design that is not the main one returns E_FAIL although its object is removed;
  // the end of the main design returns S_OK.
  EXPECT_EQ(preview.InformedAction(idOf(other.Get()), ObserverEvent_Destroy, nullptr, 0), E_FAIL);
  ASSERT_EQ(objects.size(), 3u);
  // The list has closed up, so index 0 is now the first colouring on the main design.
  EXPECT_EQ(objects[0]->Pattern(), design.Get());
  EXPECT_EQ(preview.InformedAction(idOf(design.Get()), ObserverEvent_Destroy, nullptr, 0), S_OK);
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(objects[0]->GetKind(), PrintObjectKind_Text);
  EXPECT_EQ(preview.MainPattern(), nullptr);
}

TEST_F(PreviewDesigns, ASimulationDisplayTurnsEveryColouringToActualSize) {
  preview.SetPattern(design.Get());
  preview.SetPattern(design.Get());  // the same design again changes nothing
  placeColouring(preview.Geometry().PrintArea().topLeft() + QPoint(10, 10), design.Get());
  ASSERT_EQ(objects.size(), 1u);
  auto& o = static_cast<CPrintVaritintObj&>(*objects[0]);
  o.SetReRender(false);
  // The event carries no mode, so the design must hold the new one before it is told.
  design->displayMode = DisplayMode_NormalSimulation;
  EXPECT_EQ(preview.InformedAction(0, ObserverEvent_DisplayModeChanged, nullptr, 0), S_OK);
  EXPECT_TRUE(o.IsSimulationDisplay());
  EXPECT_EQ(o.GetSettings().imageMode, VaritintImage_ActualSize);
  EXPECT_TRUE(o.GetReRender());
  // Fit is set while the simulation is still on, and the mark is cleared again, so what follows
  // shows the effect of leaving the simulation alone: the flag drops, Fit stays and no rendering
  // is asked for.
  VaritintSettings s = o.GetSettings();
  s.imageMode = VaritintImage_Fit;
  o.SetSettings(s);
  o.SetReRender(false);
  design->displayMode = DisplayMode_Normal;
  preview.InformedAction(0, ObserverEvent_DisplayModeChanged, nullptr, 0);
  EXPECT_FALSE(o.IsSimulationDisplay());
  EXPECT_EQ(o.GetSettings().imageMode, VaritintImage_Fit);
  EXPECT_FALSE(o.GetReRender());
}

// A render of the page binds a colouring's renderer again only after its design told a change.
TEST_F(PreviewDesigns, AChangeOfADesignBindsItsColouringsRendererAgain) {
  preview.SetPattern(design.Get());
  placeColouring(preview.Geometry().PrintArea().topLeft() + QPoint(10, 10), design.Get());
  ASSERT_EQ(objects.size(), 1u);
  // The fixture's renderer counts binds and renders, which tells a repeated rendering apart from a
  // new binding.
  PixelRenderer& r = *renderers.renderer.Get();
  preview.RenderNow();
  const int binds = r.binds, renders = r.renders;
  ASSERT_GE(renders, 1);
  // Invalidating asks for another rendering of the same design, so the render count goes up by one
  // and the bind count stays.
  preview.InvalidateVaritintObjects();
  preview.RenderNow();
  EXPECT_EQ(r.binds, binds);
  EXPECT_EQ(r.renders, renders + 1);
  // For these events the next render binds exactly once more. The count is taken anew in each
  // round, so one event cannot make up for another.
  for (const _EObserverEvent event :
       {ObserverEvent_DocChanged, ObserverEvent_OverlayStructChanged, ObserverEvent_ToggleStatusForBkgStruct}) {
    const int before = r.binds;
    EXPECT_EQ(preview.InformedAction(idOf(design.Get()), event, nullptr, 0), S_OK);
    preview.RenderNow();
    EXPECT_EQ(r.binds, before + 1) << event;
  }
}

TEST_F(PreviewDesigns, DeletingOneOfTwoObjectsOnADesignKeepsWatchingIt) {
  other->colorways = design->colorways;
  const QPoint corner = preview.Geometry().PrintArea().topLeft();
  preview.SetPattern(other.Get());
  placeColouring(corner + QPoint(10, 10), other.Get());
  placeColouring(corner + QPoint(100, 10), other.Get());
  // The main design is switched away first, so the other design is watched for its objects and not
  // for being the main one.
  preview.SetPattern(design.Get());
  ASSERT_EQ(objects.size(), 2u);
  preview.DeletePrintObject(0);
  // The design is still watched: its end still reaches the remaining object.
  preview.InformedAction(idOf(other.Get()), ObserverEvent_Destroy, nullptr, 0);
  EXPECT_TRUE(objects.empty());
}

class FromFile : public QualmontTest {};

TEST_F(FromFile, EachPathIsListedOnceCaseCountsAndTheLastIsSelected) {
  CFromFileDialog chooser;
  std::vector<ComPtr<Named>> designs;
  // The third path repeats the first and adds no entry, while the second differs in case and does,
  // which leaves two entries with the second design at index 1.
  for (const char* path : {"/d/a.ziz", "/d/A.ziz", "/d/a.ziz"}) {
    designs.push_back(makeComObject<Named>());
    designs.back()->path = QString::fromLatin1(path);
    chooser.AddPattern(designs.back().Get());
  }
  EXPECT_EQ(chooser.Count(), 2);
  chooser.show();
  EXPECT_EQ(chooser.Selected(), 1);
  EXPECT_EQ(chooser.GetPattern(), static_cast<IPattern*>(designs[1].Get()));
  EXPECT_TRUE(chooser.OkEnabled());
  // In texture-map mode only a design with a scene can be confirmed.
  chooser.hide();
  // The mode is changed while the dialog is hidden, and the scene below is added before another
  // hide and show, so the state of OK is read after a fresh show.
  chooser.SetMode(true);
  chooser.show();
  EXPECT_FALSE(chooser.OkEnabled());
  auto list = makeComObject<TestEmbeddedList>();
  list->objects = {makeComObject<TestScene>()};
  designs[1]->embedded = list;
  chooser.hide();
  chooser.show();
  EXPECT_TRUE(chooser.OkEnabled());
}

TEST_F(FromFile, AnOverviewOf4096PixelsShows64By64) {
  class Overview4096 : public ComObject<Overview4096, OverviewStub> {
   public:
    // The pixels are allocated with CoTaskMemAlloc because, by COM's rule for out parameters, the
    // caller frees them with CoTaskMemFree.
    HRESULT GetOverviewTRC(unsigned int* n, unsigned int** pixels) override {
      *n = 4096;
      *pixels = static_cast<unsigned int*>(CoTaskMemAlloc(4096 * sizeof(unsigned int)));
      for (unsigned int i = 0; i < 4096; ++i) (*pixels)[i] = 0x336699;
      return S_OK;
    }
  };
  struct Overviewed : PrintDesign {
    // The out pointer carries its own reference, which the caller releases; the member keeps the
    // overview alive for later calls.
    HRESULT GetOverview(IOverview** out) override {
      *out = overview.Get();
      (*out)->AddRef();
      return S_OK;
    }
    ComPtr<Overview4096> overview = makeComObject<Overview4096>();
  };
  COverviewWnd window;
  window.resize(200, 100);
  auto d = makeComObject<Overviewed>();
  window.SetPattern(d.Get());
  // The overview gives a pixel count and no sides, so the side is the square root: 64 * 64 = 4096.
  // The picture keeps that size in a window of 200 x 100.
  EXPECT_EQ(window.Side(), 64);
  EXPECT_EQ(window.Picture().size(), QSize(64, 64));
  // Taking the design away resets the side to 0, so the old overview does not linger.
  window.SetPattern(nullptr);
  EXPECT_EQ(window.Side(), 0);
}

}  // namespace
}  // namespace veyra::test
