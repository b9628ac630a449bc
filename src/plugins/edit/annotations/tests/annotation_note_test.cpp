// The note annotation: its popup (offscreen, driven by mouse events), its picture in the tiles of a
// view, and the tool's states with a fake polygon handler and command manager.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QStyle>
#include <memory>

#include "framework/interfaces/vector_obj_list.h"
#include "funclib/pixel_maths/pixel_blend.h"
#include "platform/class_table.h"
#include "plugins/base/plugin_services.h"
#include "plugins/edit/annotations/ann_note.h"
#include "plugins/edit/annotations/tests/tool_fixture.h"
#include "testsupport/annotation_fakes.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"

namespace veyra::annotations {
namespace {

using test::Owned;
using Area = CAnnotationEdit::Area;

// A left-button press or release at a client point of the window.
void mouse(QWidget* w, QEvent::Type type, QPoint at) {
  // Both positions are filled in because a press and a later move are related through global
  // coordinates. A release carries no buttons, since Qt gives the state after the event.
  QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, {});
  // Delivered at once without an event loop, so the checks can follow directly.
  QApplication::sendEvent(w, &e);
}
void mousePress(QWidget* w, QPoint at) { mouse(w, QEvent::MouseButtonPress, at); }
void mouseRelease(QWidget* w, QPoint at) { mouse(w, QEvent::MouseButtonRelease, at); }

// Stands in for the popup's owner. Inside each call it notes whether the window still exists and
// what text and check can be read, which is how the tests prove that the callback comes before the
// window goes.
struct Owner : CAnnotationEditCallback {
  CAnnotationEdit* edit = nullptr;
  std::vector<std::string> calls;
  QString textSeen;
  bool windowSeen = false, checkSeen = false;
  bool endEdit = false;  // the owner ends the popup's object inside the call
  void record(const char* name) {
    calls.emplace_back(name);
    windowSeen = edit->window() != nullptr;
    textSeen = edit->GetText();
    checkSeen = edit->IsTransparent();
    // Must come last, as the lines above still read the popup. Clearing the pointer tells the
    // fixture that nothing is left to delete.
    if (endEdit) delete edit, edit = nullptr;
  }
  void OnPopupOk() override { record("ok"); }
  void OnPopupClose() override { record("close"); }
  void OnPopupDelete() override { record("delete"); }
};

// The popup is deleted through the owner's pointer, not through the fixture's own. An owner that
// has ended it inside a call leaves null there, so the tear-down doesn't delete it twice.
class NotePopup : public ::testing::Test {
 protected:
  void SetUp() override { owner.edit = edit; }
  void TearDown() override { delete owner.edit; }
  // The minimum is set before Create, which enlarges a smaller rectangle to it. A second call
  // makes a window anew, so tests must go on with the returned pointer and not with an earlier
  // one.
  QWidget* open(bool withDelete, QRect r = QRect(100, 100, 60, 40)) {
    edit->SetMinSize(120, 80);
    edit->Create(r, nullptr, &owner, withDelete);
    edit->Show();
    return edit->window();
  }
  int s() const { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent); }
  void click(QWidget* w, QPoint down, QPoint up) {
    mousePress(w, down);
    mouseRelease(w, up);
  }
  // The middle of each button, counted from the right edge. For a width of 120 and a scroll bar of
  // 16, close is at 100, accept at 81 and delete at 65, all in row 15.
  QPoint closeAt(QWidget* w) const { return {w->width() - 12 - s() / 2, 7 + s() / 2}; }
  QPoint acceptAt(QWidget* w) const { return {w->width() - 15 - s() - s() / 2, 7 + s() / 2}; }
  QPoint deleteAt(QWidget* w) const { return {w->width() - 15 - 2 * s() - s() / 2, 7 + s() / 2}; }

  CAnnotationEdit* edit = new CAnnotationEdit;
  Owner owner;
};

TEST(NotePopupAreas, HitAreasFollowTheScrollBarExtentAndTheGripComesFirst) {
  struct Case {
    int x, y, w, h, s;
    Area area;
  };
  // The cases sit on the edges. In a width of 120 with s 16, close starts after 120 - 12 - 16 =
  // 92, so 92 is outside and 93 inside; its lower edge is 7 + 16 = 23. Accept ends before 89, and
  // delete starts after 57. With s 20 close starts after 88, so 89 now hits it. In the window only
  // 20 high, column 106 lies in both the grip and close, and the grip wins.
  const Case cases[] = {
      {110, 70, 120, 80, 16, Area::Grip},  {105, 65, 120, 80, 16, Area::None},  {119, 79, 120, 80, 16, Area::Grip},
      {100, 10, 120, 80, 16, Area::Close}, {92, 10, 120, 80, 16, Area::None},   {93, 22, 120, 80, 16, Area::Close},
      {93, 23, 120, 80, 16, Area::None},   {80, 10, 120, 80, 16, Area::Accept}, {89, 10, 120, 80, 16, Area::None},
      {60, 10, 120, 80, 16, Area::Delete}, {57, 10, 120, 80, 16, Area::None},   {100, 10, 120, 80, 20, Area::Close},
      {89, 10, 120, 80, 20, Area::Close},  {70, 10, 120, 80, 20, Area::Accept}, {50, 10, 120, 80, 20, Area::Delete},
      {45, 10, 120, 80, 20, Area::None},   {106, 10, 120, 20, 16, Area::Grip},  {100, 10, 120, 20, 16, Area::Close},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " in " << c.w << "x" << c.h << " s " << c.s);
    EXPECT_EQ(CAnnotationEdit::hitArea(c.x, c.y, c.w, c.h, c.s), c.area);
  }
}

TEST_F(NotePopup, ASmallRectangleOpensAtTheMinimumWithItsControls) {
  QWidget* w = open(false);
  ASSERT_TRUE(w);
  // The rectangle asked for was 60 x 40; both sides are raised to the minimum and the corner
  // stays.
  EXPECT_EQ(w->geometry(), QRect(100, 100, 120, 80));
  // The controls are found by their object names, "100" for the text and "101" for the check box,
  // so those names must not change.
  auto* field = w->findChild<QPlainTextEdit*>(QStringLiteral("100"));
  auto* check = w->findChild<QCheckBox*>(QStringLiteral("101"));
  ASSERT_TRUE(field && check);
  // Twelve pixels stay free at the left and the right, 120 - 24 = 96. The field ends at row 48,
  // where the check box begins.
  EXPECT_EQ(field->geometry(), QRect(12, 30, 96, 18));
  EXPECT_EQ(check->geometry(), QRect(14, 48, 94, 20));
  EXPECT_TRUE(check->isChecked());
  EXPECT_EQ(check->text(), QStringLiteral("Transparent"));
  // A larger one keeps its size.
  w = open(false, QRect(10, 10, 300, 200));
  EXPECT_EQ(w->size(), QSize(300, 200));
}

TEST_F(NotePopup, AButtonReleasedElsewhereOnlyRedrawsAndDeleteNeedsItsButton) {
  QWidget* w = open(false);
  // A button acts only if press and release both fall on it. Released over the text, or over
  // another button as in the next line, it calls nothing.
  click(w, closeAt(w), QPoint(40, 50));
  click(w, acceptAt(w), closeAt(w));
  // This window was opened without a delete button, so its place is plain face.
  click(w, deleteAt(w), deleteAt(w));
  EXPECT_TRUE(owner.calls.empty());
  EXPECT_EQ(edit->window(), w);
  w = open(true);
  click(w, deleteAt(w), deleteAt(w));
  EXPECT_EQ(owner.calls, std::vector<std::string>{"delete"});
  // The window was still there during the call and is gone once the click has returned.
  EXPECT_TRUE(owner.windowSeen);
  EXPECT_FALSE(edit->window());
}

TEST_F(NotePopup, AcceptReadsTheTextAndCheckBeforeTheWindowGoes) {
  QWidget* w = open(false);
  auto* field = w->findChild<QPlainTextEdit*>(QStringLiteral("100"));
  field->setPlainText(QStringLiteral("two\nlines"));
  w->findChild<QCheckBox*>(QStringLiteral("101"))->setChecked(false);
  click(w, acceptAt(w), acceptAt(w));
  EXPECT_EQ(owner.calls, std::vector<std::string>{"ok"});
  EXPECT_TRUE(owner.windowSeen);
  EXPECT_EQ(owner.textSeen, QStringLiteral("two\nlines"));
  EXPECT_FALSE(owner.checkSeen);
  EXPECT_FALSE(edit->window());
  EXPECT_FALSE(edit->IsTransparent());  // no check box without a window
  // The text outlives the window because the popup object keeps it, while the check is known only
  // through the check box.
  EXPECT_EQ(edit->GetText(), QStringLiteral("two\nlines"));
}

TEST_F(NotePopup, AWindowMadeAgainCarriesTheOwnersTitleTextAndCheck) {
  QWidget* w = open(true);
  click(w, closeAt(w), closeAt(w));
  EXPECT_EQ(owner.calls, std::vector<std::string>{"close"});
  ASSERT_FALSE(edit->window());
  // Set while there is no window; the popup object holds both until the next one is made.
  edit->SetTitle(QStringLiteral("Note"));
  edit->SetText(QStringLiteral("kept"));
  w = open(true);
  // Has to follow the opening, since the check box exists only with a window and a new one starts
  // ticked.
  edit->SetTransparent(false);
  EXPECT_EQ(w->findChild<QPlainTextEdit*>(QStringLiteral("100"))->toPlainText(), QStringLiteral("kept"));
  EXPECT_FALSE(edit->IsTransparent());
}

TEST_F(NotePopup, TheFaceMovesTheWindowAndTheGripResizesItDownToTheMinimum) {
  QWidget* w = open(false, QRect(100, 100, 200, 150));
  mousePress(w, QPoint(50, 60));
  // The press was 50, 60 from the window's corner. With the pointer at 170, 190 on the screen, the
  // corner moves to 120, 130 and the size stays.
  QMouseEvent move(QEvent::MouseMove, QPointF(50, 60), QPointF(170, 190), Qt::NoButton, Qt::LeftButton, {});
  QApplication::sendEvent(w, &move);
  mouseRelease(w, QPoint(50, 60));
  EXPECT_EQ(w->pos(), QPoint(120, 130));
  EXPECT_EQ(w->size(), QSize(200, 150));
  // Five pixels in from the lower right corner, which is within the grip.
  mousePress(w, QPoint(w->width() - 5, w->height() - 5));
  // The new size is the pointer's screen position less the window's corner: 380 - 120 = 260 and
  // 340 - 130 = 210.
  QMouseEvent grow(QEvent::MouseMove, QPointF(0, 0), QPointF(120 + 260, 130 + 210), Qt::NoButton, Qt::LeftButton, {});
  QApplication::sendEvent(w, &grow);
  EXPECT_EQ(w->size(), QSize(260, 210));
  // The pointer is only 5 pixels from the corner each way, so the minimum size takes over.
  QMouseEvent shrink(QEvent::MouseMove, QPointF(0, 0), QPointF(125, 135), Qt::NoButton, Qt::LeftButton, {});
  QApplication::sendEvent(w, &shrink);
  EXPECT_EQ(w->size(), QSize(120, 80));
  mouseRelease(w, QPoint(5, 5));
  EXPECT_EQ(w->pos(), QPoint(120, 130));
  EXPECT_TRUE(owner.calls.empty());
}

TEST_F(NotePopup, AnOwnerEndingThePopupInsideItsCallLeavesNoWindowBehind) {
  QWidget* w = open(true);
  // Becomes null by itself when the window is destroyed, so it can be asked after the popup object
  // has gone.
  const QPointer<QWidget> watched(w);
  owner.endEdit = true;
  click(w, acceptAt(w), acceptAt(w));
  EXPECT_EQ(owner.calls, std::vector<std::string>{"ok"});
  EXPECT_FALSE(owner.edit);
  // No event loop runs here, so a deletion that was put off has to be carried out by hand before
  // the check.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(watched);
}

// The picture: face inside the card, key outside, ruled lines for a title too wide.
TEST(NotePicture, TheCardOrTheRuledSheetOnTheKey) {
  CAnnotationEdit edit;
  edit.SetTitle(QStringLiteral("Note"));
  edit.SetText(QString());
  QImage picture;
  edit.RenderSymbol(200, 100, &picture, qRgb(0, 255, 0));
  ASSERT_EQ(picture.size(), QSize(200, 100));
  // The corners keep the key colour because the card is rounded; what has this colour is not part
  // of the note.
  EXPECT_EQ(picture.pixel(0, 0), qRgb(0, 255, 0));
  EXPECT_EQ(picture.pixel(199, 99), qRgb(0, 255, 0));
  EXPECT_EQ(picture.pixel(100, 50), qRgb(255, 255, 200));
  EXPECT_EQ(picture.pixel(100, 5), qRgb(255, 255, 200));
  // Eighty wide letters can't fit into 200 pixels, which switches the picture from the card to the
  // ruled sheet.
  edit.SetTitle(QString(80, u'W'));
  edit.RenderSymbol(200, 100, &picture, qRgb(0, 255, 0));
  EXPECT_EQ(picture.pixel(0, 0), qRgb(0, 255, 0));
  // A black line in every fifth row from 5 to 90. Row 95 stays face, as the last check shows.
  for (int y = 5; y < 95; y += 5) EXPECT_EQ(picture.pixel(100, y), qRgb(0, 0, 0)) << y;
  EXPECT_EQ(picture.pixel(100, 7), qRgb(255, 255, 200));
  EXPECT_EQ(picture.pixel(100, 95), qRgb(255, 255, 200));
}

TEST(NotePicture, AWidePictureIsCappedAndCentred) {
  struct Case {
    int from, to, capFrom, capTo;
  };
  // Both ends are included, and 500 pixels are the most. Half the excess, rounded down, comes off
  // the front: 10..1009 has 1000 pixels, 500 too many, so it starts at 10 + 250 = 260 and ends at
  // 759. For 0..500 the excess of 1 halves to 0, so only the end moves. The negative cases show
  // that the rounding does not depend on the sign of the positions.
  const Case cases[] = {{0, 499, 0, 499},       {0, 500, 0, 499},       {0, 501, 1, 500},      {10, 1009, 260, 759},
                        {-300, 300, -250, 249}, {-301, 300, -250, 249}, {-302, 300, -251, 248}};
  for (const Case& c : cases) {
    int from = c.from, to = c.to;
    CVeyraAnnNote::capSide(&from, &to);
    EXPECT_EQ(from, c.capFrom) << c.from << ".." << c.to;
    EXPECT_EQ(to, c.capTo) << c.from << ".." << c.to;
  }
}

// Counts how often the note makes its picture, to tell a reused one from a new one. It overrides
// the virtual method that Render goes through and then draws as usual.
struct CountingNote : CVeyraAnnNote {
  int pictures = 0;
  void RenderPicture(int width, int height, QImage* image) override {
    ++pictures;
    CVeyraAnnNote::RenderPicture(width, height, image);
  }
};

class NoteRender : public ::testing::Test {
 protected:
  static constexpr int kW = 120, kH = 90;
  static void SetUpTestSuite() { veyra::test::prepareDesignProcess(); }
  void SetUp() override {
    ASSERT_EQ(note->SetCallBackInterfaces(nullptr, design.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          nullptr),
              S_OK);
    note->popup().SetTitle(QStringLiteral("Note"));
  }
  // Undoes the Lab setting of the reuse test, which would otherwise reach later tests.
  void TearDown() override { plugin::settingsStore()->SetRenderingColorSpace(RenderingColorSpace_RGB); }
  std::vector<std::uint32_t> render(double zoom, int tw = kW, int th = kH) {
    std::vector<std::uint32_t> view(kW * kH);
    // The ground runs through 64 neighbouring blues, so a shifted pixel is noticed. The largest
    // low byte is 0x30 + 63 = 0x6F, so nothing carries into the other channels or the alpha.
    for (std::size_t i = 0; i < view.size(); ++i) view[i] = 0xFF102030u + static_cast<std::uint32_t>(i % 64);
    for (int y = 0; y < kH; y += th)
      for (int x = 0; x < kW; x += tw) {
        const int w = std::min(tw, kW - x), h = std::min(th, kH - y);
        std::vector<std::uint32_t> tile(tw * th);
        // The tile is filled with the view before the drawing because the note is blended onto
        // what lies there.
        for (int r = 0; r < h; ++r) std::copy_n(&view[(y + r) * kW + x], w, &tile[r * tw]);
        EXPECT_EQ(note->Render(nullptr, 0, tile.data(), x, y, w, h, tw, th, 0, 0, kW, kH, 0, 0, 400, 200, 0,
                               DropKind_None, zoom, zoom, 0, nullptr),
                  S_OK);
        for (int r = 0; r < h; ++r) std::copy_n(&tile[r * tw], w, &view[(y + r) * kW + x]);
      }
    return view;
  }
  ComPtr<test::Design> design = makeComObject<test::Design>();
  Owned<CountingNote> note;
};

TEST_F(NoteRender, OutsidePixelsStayAndInsideOnesAreTheFaceBlended) {
  for (const bool transparent : {false, true}) {
    SCOPED_TRACE(transparent ? "transparent" : "opaque");
    note->setNote(10, 20, 60, 40, QString(), transparent);  // view columns 10..69, rows 20..59
    const std::vector<std::uint32_t> view = render(1.0);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const std::uint32_t ground = 0xFF102030u + static_cast<std::uint32_t>((y * kW + x) % 64);
        const std::uint32_t got = view[y * kW + x];
        if (x < 10 || x > 69 || y < 20 || y > 59) {
          ASSERT_EQ(got, ground) << x << "," << y;
        } else if (x > 20 && x < 60 && y > 25 && y < 50) {
          // The face of 255, 255, 200 as a packed pixel. Only the inner part is compared, clear of
          // the card's edge and corners.
          TRC face = 0xFFFFFFC8u, want = ground;
          // The expected value comes from the shared blend routine, with the ground as its target.
          // A transparent note has an opacity of 191 out of 255, about three quarters; an opaque
          // one covers the ground fully.
          pixel_maths::AlphaBlendTRCToTRC(&face, 1, 1, 0, 0, &want, 1, 1, 0, 0, transparent ? 191 : 255, 1, 1, true);
          ASSERT_EQ(got, want) << x << "," << y;
        }
      }
    // The card's rounded corner leaves the design visible.
    EXPECT_EQ(view[20 * kW + 10], 0xFF102030u + static_cast<std::uint32_t>((20 * kW + 10) % 64));
    // Neither 25 nor 16 divides the view, so cut tiles at both edges must give the same picture.
    EXPECT_EQ(render(1.0, 25, 16), view);
  }
}

TEST_F(NoteRender, AnUnchangedViewReusesThePictureAndZoomOrColourSpaceMakeANewOne) {
  note->setNote(10, 20, 60, 40, QStringLiteral("text"), true);
  render(1.0);
  // Twelve tiles instead of one, but the note's size in the view is the same, so the first picture
  // serves them all.
  render(1.0, 30, 30);
  EXPECT_EQ(note->pictures, 1);
  render(2.0);
  EXPECT_EQ(note->pictures, 2);
  // The finished picture depends on the rendering colour space, so it can't be kept when only that
  // changes.
  plugin::settingsStore()->SetRenderingColorSpace(RenderingColorSpace_LAB);
  render(2.0);
  EXPECT_EQ(note->pictures, 3);
}

TEST_F(NoteRender, ANoteWithoutAreaDrawsNothingNotEvenAnOlderPicture) {
  note->setNote(10, 20, 60, 40, QString(), false);
  render(1.0);
  // The first drawing left a picture behind. A note of no width and height must not fall back on
  // it.
  note->setNote(10, 20, 0, 0, QString(), false);
  const std::vector<std::uint32_t> view = render(1.0);
  for (std::size_t i = 0; i < view.size(); ++i) ASSERT_EQ(view[i], 0xFF102030u + i % 64) << i;
}

class NoteTool : public test::ToolTest<CVeyraAnnNote> {
 protected:
  void SetUp() override {
    Owned<CVeyraAnnNote> stored;
    // Stored as not transparent, unlike the ticked check box of a new popup, so the reopening test
    // can tell whether the stored value was carried over.
    stored->setNote(4, 6, 30, 20, QStringLiteral("stored"), false);
    bind("notetool", stored.obj);
  }
  void press(QPoint at) {
    QWidget* w = tool->popup().window();
    ASSERT_TRUE(w);
    mousePress(w, at);
    mouseRelease(w, at);
  }
  // Steps of s + 3 to the left from the close button. For a width of 120 and s 16 they are 100, 81
  // and 62, each inside its button's hit area.
  QPoint button(int nr) const {  // 0 close, 1 accept, 2 delete
    const int s = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return {tool->popup().window()->width() - 12 - s / 2 - nr * (s + 3), 7 + s / 2};
  }
};

TEST_F(NoteTool, ADrawnRectangleOpensThePopupAndAcceptAddsTheNote) {
  EXPECT_EQ(handler->fetches, 1);
  EXPECT_EQ(handler->lastMask, 0);
  ASSERT_TRUE(handler->sink);
  const ComPtr<ICoordPolygon> drawn = createInstance<ICoordPolygon>(CLSID_CoordPolygon);
  int xs[] = {10, 70, 70, 10}, ys[] = {10, 10, 50, 50};
  ASSERT_EQ(drawn->SetPointBuffersFP(xs, ys, 4, RoundMode_FP, 4.0, 4.0), S_OK);
  EXPECT_EQ(handler->sink->OnPolygonReady(drawn.Get()), S_OK);
  QWidget* w = tool->popup().window();
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->isVisible());
  // The rectangle is smaller than the popup's minimum, so the window is larger than the note being
  // made.
  EXPECT_GE(w->width(), 120);
  EXPECT_GE(w->height(), 80);
  w->findChild<QPlainTextEdit*>(QStringLiteral("100"))->setPlainText(QStringLiteral("a note"));
  press(button(1));
  ASSERT_EQ(commands->reports.size(), 1u);
  const test::Report& r = commands->reports[0];
  EXPECT_EQ(r.kind, test::Report::Add);
  EXPECT_EQ(r.cmdId, 77u);
  EXPECT_EQ(r.plugInIndex, 0xFFFFFFFFu);
  EXPECT_EQ(r.moduleNr, 4800);
  EXPECT_EQ(tool->note().text, QStringLiteral("a note"));
  // The popup was accepted with the check box as a new window has it, ticked.
  EXPECT_TRUE(tool->note().transparent);
  // Both end pixels count: 70 - 10 + 1 = 61 across and 50 - 10 + 1 = 41 up.
  EXPECT_EQ(tool->note().width, 61u);
  EXPECT_EQ(tool->note().height, 41u);
  EXPECT_EQ(handler->removed, 1);
  EXPECT_FALSE(tool->popup().window());
}

TEST_F(NoteTool, AReopenedNoteIsModifiedDeletedOrShownAgain) {
  struct Case {
    const char* name;
    int button;
    int kind;  // -1: no report
  };
  const Case cases[] = {{"accept", 1, test::Report::Modify}, {"delete", 2, test::Report::Remove}, {"close", 0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    commands->reports.clear();
    ASSERT_EQ(tool->ModifyObject(0), S_OK);
    // The stored note is hidden while its popup is open.
    EXPECT_EQ(storedShown(), 0);
    ASSERT_TRUE(tool->popup().window());
    EXPECT_EQ(tool->popup().window()->findChild<QPlainTextEdit*>(QStringLiteral("100"))->toPlainText(),
              QStringLiteral("stored"));
    EXPECT_FALSE(tool->popup().IsTransparent());
    press(button(c.button));
    EXPECT_FALSE(tool->popup().window());
    // Closing gives up the edit: nothing is reported and the stored note is shown again as it was.
    // The other two buttons report against its index in the list.
    if (c.kind < 0) {
      EXPECT_TRUE(commands->reports.empty());
      EXPECT_EQ(storedShown(), 1);
    } else {
      ASSERT_EQ(commands->reports.size(), 1u);
      EXPECT_EQ(commands->reports[0].kind, c.kind);
      EXPECT_EQ(commands->reports[0].index, 0u);
    }
    if (c.button == 2) {
      EXPECT_EQ(tool->editMode(), 2);
    }
    // Binds the tool anew, so that each button starts from the same stored note.
    rebind();
  }
}

TEST_F(NoteTool, TheHostsClosingEventAndHidingCloseThePopup) {
  ASSERT_EQ(tool->ModifyObject(0), S_OK);
  _EventMSG closing;
  closing.uiMessage = CVeyraAnnNote::kClosePopupEvent;
  EXPECT_EQ(tool->OnEvent(&closing), S_OK);
  EXPECT_FALSE(tool->popup().window());
  EXPECT_EQ(storedShown(), 1);
  EXPECT_TRUE(commands->reports.empty());
  // The closing event ended only the popup, so the same tool can open the note again without being
  // bound anew.
  ASSERT_EQ(tool->ModifyObject(0), S_OK);
  EXPECT_EQ(tool->DoUI(UIJob_Hide), S_OK);
  EXPECT_EQ(storedShown(), 1);
  // Hiding keeps the window and only takes it off the screen, whereas the closing event above
  // removes it. In both cases the stored note is visible again.
  EXPECT_FALSE(tool->popup().window()->isVisible());
}

}  // namespace
}  // namespace veyra::annotations
