// The cells of the two-dimensional list: the vector list cell's geometry against its formulas
// worked out by hand, its clicks one pixel inside and outside their edges, its names and
// messages; the model header's strip on a real design; the combine cell's drops from each
// record, its refusal of another design and its looks; the colour swatch's record; the cursor
// cell's picture, size and refused sizes.
#include <gtest/gtest.h>

#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include "framework/drag_formats.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/screen_info.h"
#include "funclib/design_utils/display_colours.h"
#include "platform/com_object.h"
#include "platform/memory.h"
#include "testsupport/group_tree_fake.h"
#include "testsupport/scroll_item_fakes.h"
#include "testsupport/test_design.h"
#include "ui/items/rows/cell_factories.h"
#include "ui/items/rows/combine_cells.h"
#include "ui/items/rows/cursor_cell.h"
#include "ui/items/rows/header_cells.h"
#include "ui/items/rows/vector_list_cell.h"

namespace veyra::items::test {
namespace cells_test {
namespace {

using controls::Rect;
using veyra::test::MessageRecorder;

// --- vector list cell ------------------------------------------------------------------------

TEST(VectorCellGeometryOracle, TrianglesNameSphereAndHitsForThreeHeights) {
  // The expected values follow from d = h / 2 and u = d - 9. A collapsed triangle starts at x = 2
  // * u * level, spans d - u to d + u and has its tip u further right. An expanded one is centred
  // 3 right of that start, reaches u to both sides and runs from d - 3 down by u. For h 31, level
  // 2: start 24, collapsed y 9 to 21, tip at 30; expanded centre 27, x 21 to 33, y 12 to 18. The
  // name begins 2 past the expanded right edge, here 35.
  struct Case {
    int h, level;
    std::array<QPoint, 3> collapsed, expanded;
    int nameX;
    // The triangle's hit area is a rectangle that serves both states: left, top and right come
    // from the expanded shape, the bottom from the collapsed one. Right and bottom are exclusive,
    // as the click test further down shows.
    Rect triangle, sphere;
  };
  // w = 200. h 20: d 10, u 1; h 24: d 12, u 3; h 31: d 15, u 6.
  const Case cases[] = {
      {20, 1, {{{2, 9}, {2, 11}, {3, 10}}}, {{{4, 7}, {6, 7}, {5, 8}}}, 8, {4, 7, 6, 11}, {180, 5, 191, 16}},
      {20, 4, {{{8, 9}, {8, 11}, {9, 10}}}, {{{10, 7}, {12, 7}, {11, 8}}}, 14, {10, 7, 12, 11}, {180, 5, 191, 16}},
      {24, 1, {{{6, 9}, {6, 15}, {9, 12}}}, {{{6, 9}, {12, 9}, {9, 12}}}, 14, {6, 9, 12, 15}, {180, 7, 191, 18}},
      {24, 3, {{{18, 9}, {18, 15}, {21, 12}}}, {{{18, 9}, {24, 9}, {21, 12}}}, 26, {18, 9, 24, 15}, {180, 7, 191, 18}},
      {31,
       2,
       {{{24, 9}, {24, 21}, {30, 15}}},
       {{{21, 12}, {33, 12}, {27, 18}}},
       35,
       {21, 12, 33, 21},
       {180, 10, 191, 21}},
      {31,
       4,
       {{{48, 9}, {48, 21}, {54, 15}}},
       {{{45, 12}, {57, 12}, {51, 18}}},
       59,
       {45, 12, 57, 21},
       {180, 10, 191, 21}},
  };
  for (const Case& c : cases) {
    const VectorCellGeometry g = vectorCellGeometry(200, c.h, c.level, false);
    EXPECT_EQ(g.collapsed, c.collapsed) << c.h << ' ' << c.level;
    EXPECT_EQ(g.expanded, c.expanded) << c.h << ' ' << c.level;
    EXPECT_EQ(g.nameX, c.nameX) << c.h << ' ' << c.level;
    EXPECT_EQ(g.triangleHit, c.triangle) << c.h << ' ' << c.level;
    EXPECT_EQ(g.sphereHit, c.sphere) << c.h << ' ' << c.level;
  }
  // The sphere: r 5, or 3 for a group not selected as a whole; h 24.
  EXPECT_EQ(vectorCellGeometry(200, 24, 1, false).sphere, QRect(180, 7, 11, 11));
  // The gradient starts 4 pixels left of and above the sphere and ends 1 pixel past it, so its
  // centre lies up and to the left of the sphere's. The small sphere keeps the same offsets.
  EXPECT_EQ(vectorCellGeometry(200, 24, 1, false).gradient, QRect(176, 3, 16, 16));
  // Both spheres share the centre (185, 12): 180 + 5 and 7 + 5 for the large one, 182 + 3 and 9 +
  // 3 for the small one.
  EXPECT_EQ(vectorCellGeometry(200, 24, 1, true).sphere, QRect(182, 9, 7, 7));
  EXPECT_EQ(vectorCellGeometry(200, 24, 1, true).gradient, QRect(178, 5, 12, 12));
}

TEST(VectorCellNames, ObjectNamesLoseTheirParenthesisAndTheBlankBeforeIt) {
  EXPECT_EQ(vectorCellObjectName(QStringLiteral("Box (3)")), QStringLiteral("Box"));
  EXPECT_EQ(vectorCellObjectName(QStringLiteral("Star")), QStringLiteral("Star"));
  // The cut goes by position and does not look at the character before the parenthesis. In "Box
  // (3)" and in "Rect(2)" the parenthesis is at index 4, so three characters stay in both cases.
  EXPECT_EQ(vectorCellObjectName(QStringLiteral("Rect(2)")), QStringLiteral("Rec"));
  EXPECT_EQ(vectorCellObjectName(QStringLiteral("(7) free")), QString()) << "nothing before the parenthesis";
}

// A cell on a fake group tree whose messages a recorder keeps (1610 as "1610 start end cell
// flag").
struct VectorCells {
  MessageRecorder owner;
  // The second top-level group lies above 65535 so that a range squeezed into 16 bits would show.
  // The nested group does not count in the top-level index: index 1 is the group from 70000 to
  // 70002.
  ComPtr<veyra::test::Groups> top = veyra::test::tree(
      {veyra::test::group(0, 5, false, {veyra::test::group(2, 3, false)}), veyra::test::group(70000, 70002, true)});
  std::vector<I2DItem*> cells;

  // The destructor body runs before the members are destroyed, so the cells let go of the group
  // tree and the owner while both still exist.
  ~VectorCells() {
    for (I2DItem* c : cells) {
      c->ReleaseAllInterfaces();
      c->KillItem();
    }
  }
  // The index picks the group in the top list, and number is what the cell reports as its own in
  // its messages. The expanded flag is read from the list at creation, so cell and list start out
  // equal.
  CVectorList2DItem* group(unsigned int index, unsigned int level, unsigned int number) {
    I2DItem* c = CreateVectorList2DItem(nullptr, nullptr, top.Get(), index, &owner, level, number, 0, 1,
                                        top->groups[index].m_boIsExpanded, 0, 0, 0);
    cells.push_back(c);
    return static_cast<CVectorList2DItem*>(c);
  }
  // An object cell has no group list, and its vector index goes into the argument that carries the
  // level for a group cell. Swapping the two forms compiles without complaint, which is why the
  // tests go through these helpers.
  CVectorList2DItem* object(unsigned int index, unsigned int number) {
    I2DItem* c =
        CreateVectorList2DItem(nullptr, nullptr, nullptr, kNoVectorIndex, &owner, index, number, 0, 0, 0, 0, 0, 0);
    cells.push_back(c);
    return static_cast<CVectorList2DItem*>(c);
  }
  // Draws the cell at w × h (its click test measures against the last drawing).
  static void draw(I2DItem* c, int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    c->DrawItem(&p, short(w), short(h));
  }
  // What was posted (1609, 1610) once the events ran.
  QStringList posted() {
    // The cells post 1609 and 1610 instead of sending them, so the recorder has nothing to show
    // until the event loop has run.
    QCoreApplication::processEvents();
    return owner.messages;
  }
};

// The typed fields of the owner's 1610s.
class SelectionCatcher : public QObject {
 public:
  QStringList seen;
  // Reads the event's own fields instead of the recorder's text. Returning false lets the event
  // travel on, so the recorder still gets it.
  bool eventFilter(QObject*, QEvent* e) override {
    if (auto* s = dynamic_cast<VectorCellSelection*>(e))
      seen << QStringLiteral("%1 %2 %3 %4").arg(s->start).arg(s->end).arg(s->cell).arg(int(s->select));
    return false;
  }
};

TEST(VectorCells, ClicksOnePixelInsideAndOutsideTheTriangleAndTheSphere) {
  VectorCells f;
  CVectorList2DItem* g = f.group(0, 2, 4);  // h 31, level 2: triangle (21, 12, 33, 21), sphere (180, 10, 191, 21)
  VectorCells::draw(g, 200, 31);
  struct Click {
    QPoint at;
    bool folds, picks;
  };
  // Hits are half open: x 21 to 32 and y 12 to 20 fold, x 180 to 190 and y 10 to 20 pick. Pairs
  // such as 32 and 33 pin both sides of an edge. (32, 20) lies below the expanded triangle, which
  // ends at y 18, and still folds, because the hit area is the whole rectangle.
  const Click clicks[] = {
      {{21, 12}, true, false},   {{20, 12}, false, false},  {{32, 20}, true, false},   {{33, 20}, false, false},
      {{32, 21}, false, false},  {{21, 11}, false, false},  {{180, 10}, false, true},  {{179, 10}, false, false},
      {{190, 20}, false, true},  {{191, 20}, false, false}, {{190, 21}, false, false}, {{180, 9}, false, false},
      {{200, 10}, false, false},  // outside the cell
  };
  for (const Click& c : clicks) {
    f.owner.messages.clear();
    char expandedBefore = 0;
    // The fold state carries over from one click to the next, so a click is judged by whether it
    // changes the state, not by a fixed value.
    g->GetExpanded(&expandedBefore);
    // A miss is no error: the call answers S_OK even for the point outside the cell.
    ASSERT_EQ(g->SelectFromLButtonDown(c.at), S_OK);
    char expandedAfter = 0;
    g->GetExpanded(&expandedAfter);
    EXPECT_EQ(expandedAfter != expandedBefore, c.folds) << c.at.x() << ',' << c.at.y();
    EXPECT_EQ(f.top->groups[0].m_boIsExpanded, expandedAfter) << "written into the group list";
    const QStringList posted = f.posted();
    // Compared with the flag and not just expected, so a 1609 after a sphere click or a miss fails
    // as well.
    EXPECT_EQ(posted.contains(QStringLiteral("1609 0 0")), c.folds) << c.at.x() << ',' << c.at.y();
    EXPECT_EQ(posted.filter(QStringLiteral("1610 ")).size(), c.picks ? 1 : 0) << c.at.x() << ',' << c.at.y();
  }
}

TEST(VectorCells, ASphereClickPostsTheRangeAsTypedFieldsPastSixteenBits) {
  VectorCells f;
  SelectionCatcher catcher;
  CVectorList2DItem* seven = f.object(7, 3);
  // Both numbers need more than 16 bits: cut down, 70001 would become 4465 and cell 65537 would
  // become 1.
  CVectorList2DItem* far = f.object(70001, 65537);
  CVectorList2DItem* g = f.group(1, 1, 9);
  // A cell must have been drawn before it is clicked. At height 30 the middle is y 15, so the
  // clicks at (185, 15) below hit the centre of the sphere.
  for (CVectorList2DItem* c : {seven, far, g}) VectorCells::draw(c, 200, 30);
  auto click = [&](CVectorList2DItem* c) {
    c->SelectFromLButtonDown(QPoint(185, 15));
    // Delivers only what is posted to the owner, right after the click, so the catcher sees the
    // selections in click order.
    QCoreApplication::sendPostedEvents(&f.owner);
  };
  f.owner.installEventFilter(&catcher);
  click(seven);
  click(far);
  click(g);
  // The second click on the same object flips it back, hence the flag 0 in the last entry. The
  // selections made in between on other cells do not reset it.
  click(seven);
  EXPECT_EQ(catcher.seen, (QStringList{"7 7 3 1", "70001 70001 65537 1", "70000 70002 9 1", "7 7 3 0"}));
}

TEST(VectorCells, SelectionTellsTheOwnerUnlessShiftIsHeld) {
  VectorCells f;
  CVectorList2DItem* c = f.object(7, 3);
  // The repeated Select changes nothing and is not told. The message carries the cell number 3 and
  // not the new state, so selecting and unselecting give the same text.
  c->Select();
  c->Select();
  c->Unselect();
  EXPECT_EQ(f.owner.of(1611), (QStringList{"1611 3 0", "1611 3 0"})) << "once per change";
  QWidget w;
  w.show();
  QTest::keyPress(&w, Qt::Key_Shift, Qt::ShiftModifier);
  // The modifier state belongs to the application, not to the widget. If the platform does not
  // report Shift here, the checks that depend on it are skipped after the one failure.
  const bool shift = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
  EXPECT_TRUE(shift) << "the key press holds Shift";
  if (shift) {
    c->Select();
    EXPECT_EQ(f.owner.of(1611).size(), 2) << "Shift held";
    char selected = 1;
    c->IsSelected(&selected);
    // With Shift held, Select does more than keep quiet: the cell, unselected just before, stays
    // unselected.
    EXPECT_EQ(selected, 0);
  }
  // Stands outside the condition so that Shift is released in either case. Left pressed, it would
  // change how Select behaves in later tests of the same process.
  QTest::keyRelease(&w, Qt::Key_Shift);
}

TEST(VectorCells, WhatTheCellsAnswer) {
  VectorCells f;
  CVectorList2DItem* g = f.group(0, 1, 0);
  CVectorList2DItem* o = f.object(7, 1);
  unsigned int index = 0, start = 0, end = 0;
  g->GetIndex(&index);
  // A group cell answers with the no-index value here and gives its place in the list through
  // GetFocusInfo. An object cell is the reverse for ranges: it has an index but no start and end.
  EXPECT_EQ(index, kNoVectorIndex);
  g->GetStartEndForGroup(&start, &end);
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 5u);
  o->GetStartEndForGroup(&start, &end);
  EXPECT_EQ(start, kNoVectorIndex);
  EXPECT_EQ(end, kNoVectorIndex);
  o->GetIndex(&index);
  EXPECT_EQ(index, 7u);
  IVectorGrpList* list = nullptr;
  g->GetFocusInfo(&list, &index);
  EXPECT_EQ(list, f.top.Get());
  EXPECT_EQ(index, 0u);
  // The list comes with a reference that the caller gives back. For the object cell the pointer is
  // set to null, so the second call leaves nothing to release.
  list->Release();
  o->GetFocusInfo(&list, &index);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(index, 7u);
  char standard = 1;
  o->Select();
  o->IsSelectedAndDrawStdSelection(&standard);
  EXPECT_EQ(standard, 0) << "the cell draws its own frame";
  char answer = 1;
  o->OnAcceptDrop(QString::fromLatin1(drag::kVectorListCell), nullptr, &answer);
  // Being dropped on is off until EnableDrop turns it on, and even then the cell accepts its own
  // format but not a cursor cell's.
  EXPECT_EQ(answer, 0) << "not droppable";
  o->EnableDrop(1);
  o->OnAcceptDrop(QString::fromLatin1(drag::kVectorListCell), nullptr, &answer);
  EXPECT_EQ(answer, 1);
  o->OnAcceptDrop(QString::fromLatin1(drag::kCursorCell), nullptr, &answer);
  EXPECT_EQ(answer, 0);
  QMimeData* data = nullptr;
  ASSERT_EQ(o->InitDragDropData(&data), S_OK);
  EXPECT_EQ(data->data(drag::mimeType(drag::kVectorListCell)), QByteArray(5, '\0'));
  delete data;
  o->ReleaseDragDropData();
  // Releasing also forgets the index. The fixture's destructor releases this cell a second time,
  // so the call has to bear repetition.
  EXPECT_EQ(o->ReleaseAllInterfaces(), S_OK);
  o->GetIndex(&index);
  EXPECT_EQ(index, kNoVectorIndex) << "released";
}

// --- cells on a real design --------------------------------------------------------------

// The drag's source: answers for the designs it offers.
class DesignSource : public QObject, public ComEmbedded<DesignSource, drag::IDragObjects> {
 public:
  // Borrowed pointers: the fixture's ComPtr members keep the designs alive for as long as the
  // source is used.
  std::vector<IPattern*> designs;
  // Turns the object id in a drag record back into an interface. The result is cleared first, so
  // an unknown id leaves the caller with null and E_INVALIDARG; a match goes through
  // QueryInterface, and the caller owns the reference it returns.
  HRESULT GetDragObject(unsigned long id, REFIID riid, void** ppv) override {
    *ppv = nullptr;
    for (IPattern* d : designs)
      if (drag::isObject(d, id)) return d->QueryInterface(riid, ppv);
    return E_INVALIDARG;
  }
};

class DesignCells : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { veyra::test::prepareDesignProcess(); }
  void SetUp() override {
    design = veyra::test::buildDesign(dir.filePath("cells.vey"), {});
    other = veyra::test::buildDesign(dir.filePath("other.vey"), {});
    source.designs = {design.Get(), other.Get()};
  }
  // The order matters: cells and headers hold on to a design, so they are released and killed
  // before the designs are destroyed.
  void TearDown() override {
    for (I2DItem* c : cells) {
      c->ReleaseAllInterfaces();
      c->KillItem();
    }
    for (I2DListHeaderItem* h : headers) {
      h->ReleaseAllInterfaces();
      h->KillItem();
    }
    design->Destroy();
    other->Destroy();
  }
  template <class Cell>
  Cell* keep(I2DItem* c) {
    // Registers the cell for TearDown, so a test neither releases nor kills it, even when an
    // assertion ends the test early.
    cells.push_back(c);
    return static_cast<Cell*>(c);
  }
  C2DListHeaderItem_Model* header(unsigned short model) {
    I2DListHeaderItem* h = Create2DListHeaderItem_Model(model, 0, design.Get(), 0, 0);
    headers.push_back(h);
    return static_cast<C2DListHeaderItem_Model*>(h);
  }
  static QImage drawn(I2DItem* c, int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    // A loud background, so that a pixel the cell leaves unpainted cannot pass for one of the
    // expected colours.
    img.fill(Qt::magenta);
    QPainter p(&img);
    c->DrawItem(&p, short(w), short(h));
    return img;
  }
  // Fetches the reference colours straight from the design, independently of the cell under test.
  // The table is allocated for the caller, so it is copied into the vector and then freed with
  // CoTaskMemFree.
  std::vector<unsigned int> shades(short screen) {
    int n = 0;
    unsigned int* table = nullptr;
    GetRGBArrayFromScreenNr(design.Get(), static_cast<unsigned short>(screen), 0, &n, &table);
    std::vector<unsigned int> out(table, table + n);
    CoTaskMemFree(table);
    return out;
  }
  template <class Record>
  QMimeData* dragOf(const char* format, const Record& r) {
    auto* d = new QMimeData;
    drag::writeDragRecord(d, format, r);
    // The fixture keeps the data until the test ends, because the case tables hold plain pointers
    // to it.
    mimes.emplace_back(d);
    return d;
  }

  // Declared before the designs and therefore destroyed after them, so the folder is removed once
  // the design pointers are gone.
  QTemporaryDir dir;
  ComPtr<IPattern> design, other;
  DesignSource source;
  std::vector<I2DItem*> cells;
  std::vector<I2DListHeaderItem*> headers;
  std::vector<std::unique_ptr<QMimeData>> mimes;
};

// The colour value has red in its low byte: 0x00336699 gives red 0x99, green 0x66 and blue 0x33.
// QRgb has red and blue the other way round, so the two cannot be compared directly.
QRgb rgbOf(unsigned int colourRef) { return qRgb(colourRef & 0xFF, (colourRef >> 8) & 0xFF, (colourRef >> 16) & 0xFF); }

TEST_F(DesignCells, TheModelHeadersStripTakesColumnXFromItsShadesAtEveryWidth) {
  C2DListHeaderItem_Model* h = header(1);
  const std::vector<unsigned int> colours = shades(h->screen());
  ASSERT_GT(colours.size(), 2u);
  const int n = int(colours.size());
  for (int w : {80, 81, 200}) {
    QImage target(w, 20, QImage::Format_RGB32);
    QPainter p(&target);
    ASSERT_EQ(h->DrawItem(0, &p, QRect(0, 0, w, 20)), S_OK);
    const QImage& strip = h->strip();
    ASSERT_EQ(strip.width(), w);
    // Column x shows shade x * (n - 1) / w in whole numbers. With 101 shades and a width of 80, x
    // 40 gives 50 and x 79 gives 98. As x stays below w, the last shade is never reached, so
    // scaling by w - 1 instead would fail here.
    for (int x : {0, 1, w / 2, w - 1})
      EXPECT_EQ(strip.pixel(x, 18), rgbOf(colours[std::size_t(x * (n - 1) / w)])) << w << ' ' << x;
  }
}

TEST_F(DesignCells, TheModelHeaderRendersOnItsFirstDrawOnANewSizeAndAfterUpdateUI) {
  C2DListHeaderItem_Model* h = header(1);
  QImage target(300, 40, QImage::Format_RGB32);
  QPainter p(&target);
  // A comparison of sizes alone could take the initial size for one already rendered and show an
  // empty strip, so the very first draw is counted separately.
  h->DrawItem(0, &p, QRect(0, 0, 80, 20));
  EXPECT_EQ(h->renderings(), 1) << "the first draw at the initial size renders";
  h->DrawItem(0, &p, QRect(0, 0, 80, 20));
  EXPECT_EQ(h->renderings(), 1) << "the same size reuses the strip";
  h->DrawItem(0, &p, QRect(0, 0, 120, 20));
  EXPECT_EQ(h->renderings(), 2);
  // The size stays at 120 by 20 from here on, so the third rendering can only come from UpdateUI.
  ASSERT_EQ(h->UpdateUI(), S_OK);
  h->DrawItem(0, &p, QRect(0, 0, 120, 20));
  EXPECT_EQ(h->renderings(), 3);
  EXPECT_EQ(h->DrawItem(0, &p, QRect(0, 0, 0, 20)), S_OK) << "no area: nothing drawn";
  EXPECT_EQ(h->renderings(), 3);
  unsigned short package = 9, model = 9;
  h->GetModelNr(&package, &model);
  EXPECT_EQ(model, 1);
  EXPECT_EQ(h->GetPattern(nullptr), E_POINTER);
  QMimeData* data = nullptr;
  ASSERT_EQ(h->InitDragDropData(&data), S_OK);
  // The record is read back through the source, which has to find the design by its id, so this
  // covers the way a real drop target would take.
  const auto r = drag::readDragRecord<drag::HeaderModelRecord>(data, &source, drag::kHeaderModelItem);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->format, 0u);
  EXPECT_TRUE(drag::isObject(design.Get(), r->design));
  EXPECT_EQ(r->modelNumber, 1);
  delete data;
  EXPECT_EQ(h->ReleaseAllInterfaces(), S_OK);
  // TearDown releases the header once more, so repeated calls must keep succeeding.
  EXPECT_EQ(h->ReleaseAllInterfaces(), S_OK) << "twice";
}

TEST_F(DesignCells, AHeaderWithoutShadesShowsThePlainFace) {
  // Created directly because the header helper always passes the design. It is still registered,
  // so that TearDown releases and kills it.
  I2DListHeaderItem* h = Create2DListHeaderItem_Model(0, 0, nullptr, 0, 0);
  headers.push_back(h);
  QImage target(80, 20, QImage::Format_RGB32);
  QPainter p(&target);
  ASSERT_EQ(h->DrawItem(0, &p, QRect(0, 0, 80, 20)), S_OK);
  EXPECT_EQ(static_cast<C2DListHeaderItem_Model*>(h)->strip().pixel(40, 15),
            QColor(controls::qcolor(GetSysColor(COLOR_BTNFACE))).rgb());
}

TEST_F(DesignCells, ACombineCellTakesEachRecordOfItsOwnDesignOnly) {
  // With the last two arguments 1 the cell takes drops; the next test creates one with 0 and 0
  // that refuses them. It starts without a pattern, so what it shows later comes from the drops.
  auto* c = keep<CCombine2DItem>(CreateCombine2DItem(design.Get(), 0, 0, nullptr, 0, 0, nullptr, 1, 1));
  char answer = 1;
  for (const char* f : {drag::kHeaderModelItem, drag::kCombineCell, drag::kScreenItem, drag::kScreenColorItem}) {
    // Format and design are judged together: the same four formats are refused as soon as the
    // design offered is not the cell's own.
    c->OnAcceptDrop(QString::fromLatin1(f), design.Get(), &answer);
    EXPECT_EQ(answer, 1) << f;
    c->OnAcceptDrop(QString::fromLatin1(f), other.Get(), &answer);
    EXPECT_EQ(answer, 0) << "another design's " << f;
  }
  c->OnAcceptDrop(QString::fromLatin1(drag::kCursorCell), design.Get(), &answer);
  EXPECT_EQ(answer, 0);

  drag::HeaderModelRecord header;
  header.design = drag::objectId(design.Get());
  header.modelNumber = 1;
  drag::CombineCellRecord combine;
  combine.design = drag::objectId(design.Get());
  combine.modelNumber = 1;
  combine.shadeNumber = 17;
  drag::ScreenItemRecord screen;
  screen.design = drag::objectId(design.Get());
  screen.modelNumber = 1;
  screen.shadeNumber = 40;
  // The shade count decides whether the shade number is used: with a single shade the cell takes
  // 255 and ignores the 40, while with 100 shades it takes the 40.
  screen.shadeCount = 1;
  drag::ScreenItemRecord shaded = screen;
  shaded.shadeCount = 100;
  drag::ScreenColorRecord screenColour;
  screenColour.design = drag::objectId(design.Get());
  screenColour.modelNumber = 0;
  struct Case {
    const char* what;
    QMimeData* data;
    unsigned short model, shade;
  };
  // One cell takes all the drops in turn, and neighbouring cases differ in model or shade, so a
  // drop that changed nothing would be caught by the values left from the one before.
  const Case cases[] = {
      {"a model header", dragOf(drag::kHeaderModelItem, header), 1, 255},
      {"a combine cell", dragOf(drag::kCombineCell, combine), 1, 17},
      {"a screen of one shade", dragOf(drag::kScreenItem, screen), 1, 255},
      {"a screen's shade", dragOf(drag::kScreenItem, shaded), 1, 40},
      {"a screen colour", dragOf(drag::kScreenColorItem, screenColour), 0, 255},
  };
  for (const Case& k : cases) {
    char valid = 0;
    ASSERT_EQ(c->OnDrop(k.data, &source, &valid), S_OK) << k.what;
    EXPECT_EQ(valid, 1) << k.what;
    // A fresh pointer in each pass, because GetPattern hands out a reference that must be released
    // before the next.
    ComPtr<IPattern> shown;
    c->GetPattern(shown.ReleaseAndGetAddressOf());
    EXPECT_EQ(shown.Get(), design.Get()) << k.what;
    unsigned short package = 9, model = 0, shade = 0;
    c->GetModelNr(&package, &model);
    c->GetShadeNr(&shade);
    EXPECT_EQ(model, k.model) << k.what;
    EXPECT_EQ(shade, k.shade) << k.what;
  }
  char valid = 1;
  auto* nothing = new QMimeData;
  mimes.emplace_back(nothing);
  c->OnDrop(nothing, &source, &valid);
  EXPECT_EQ(valid, 0) << "no format of its own";
}

TEST_F(DesignCells, ACombineCellsLooksAndItsDelete) {
  auto* off = keep<CCombine2DItem>(CreateCombine2DItem(design.Get(), 0, 0, nullptr, 0, 0, nullptr, 0, 0));
  const QImage cross = drawn(off, 40, 20);
  // In a 40 by 20 cell the diagonals pass x 10 near y 5 and y 15 and cross at the middle, x 20, y
  // 10. The ranges leave room for rounding of the lines, and y 2 to 7 at x 20 must stay free of
  // black.
  auto blackIn = [&](int x, int y0, int y1) {
    for (int y = y0; y <= y1; ++y)
      if (cross.pixel(x, y) == qRgb(0, 0, 0)) return true;
    return false;
  };
  EXPECT_TRUE(blackIn(10, 3, 6)) << "the line from the top left";
  EXPECT_TRUE(blackIn(10, 13, 16)) << "the line from the bottom left";
  EXPECT_FALSE(blackIn(20, 2, 7)) << "nothing else";
  char answer = 1;
  off->OnAcceptDrop(QString::fromLatin1(drag::kCombineCell), design.Get(), &answer);
  EXPECT_EQ(answer, 0) << "drop disabled";

  auto* c = keep<CCombine2DItem>(CreateCombine2DItem(design.Get(), 0, 0, nullptr, 0, 0, nullptr, 1, 1));
  // An enabled cell without a pattern is plain grey. This draw does not count as a rendering: the
  // count is still 1 after the first draw with a pattern below.
  EXPECT_EQ(drawn(c, 40, 20).pixel(20, 10), qRgb(0xDC, 0xDC, 0xDC)) << "empty";
  c->SetPattern(design.Get());
  c->SetModelNr(0, 1);
  c->SetShadeNr(255);
  unsigned int colour = 0;
  GetRGBColorFromShadeNr(design.Get(), static_cast<unsigned short>(c->screen()), 255, &colour);
  EXPECT_EQ(drawn(c, 80, 20).pixel(5, 15), rgbOf(colour));
  EXPECT_EQ(c->renderings(), 1) << "a cell never drawn renders at the initial size too";
  drawn(c, 80, 20);
  EXPECT_EQ(c->renderings(), 1);
  drawn(c, 120, 30);
  EXPECT_EQ(c->renderings(), 2) << "a resize renders again";
  QMimeData* data = nullptr;
  ASSERT_EQ(c->InitDragDropData(&data), S_OK);
  const auto r = drag::readDragRecord<drag::CombineCellRecord>(data, &source, drag::kCombineCell);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->modelNumber, 1);
  EXPECT_EQ(r->shadeNumber, 255);
  delete data;
  c->ReleaseDragDropData();
  // Delete empties the cell completely: the pattern becomes null, package and model both become
  // 0xFFFF, and the next draw shows the grey face instead of the old picture.
  ASSERT_EQ(c->DeletePressed(), S_OK);
  ComPtr<IPattern> shown;
  c->GetPattern(shown.ReleaseAndGetAddressOf());
  EXPECT_EQ(shown.Get(), nullptr);
  unsigned short package = 0, model = 0;
  c->GetModelNr(&package, &model);
  EXPECT_EQ(package, 0xFFFF);
  EXPECT_EQ(model, 0xFFFF);
  EXPECT_EQ(drawn(c, 40, 20).pixel(20, 10), qRgb(0xDC, 0xDC, 0xDC)) << "empty again";
}

TEST(ColourCell, ASwatchCarriesExactlyItsColourRef) {
  I2DItem* c = CreateColor2DItem(0x00336699, 0, 1);
  QMimeData* data = nullptr;
  ASSERT_EQ(c->InitDragDropData(&data), S_OK);
  const QByteArray bytes = data->data(drag::mimeType(drag::kColorCell));
  // The payload is the bare four-byte colour with nothing around it. The size must hold before the
  // copy, which reads exactly four bytes.
  ASSERT_EQ(bytes.size(), 4);
  std::uint32_t colour = 0;
  std::memcpy(&colour, bytes.constData(), 4);
  EXPECT_EQ(colour, 0x00336699u);
  delete data;
  QImage img(20, 20, QImage::Format_RGB32);
  {
    // The inner block ends the painter before the image is read.
    QPainter p(&img);
    c->DrawItem(&p, 20, 20);
  }
  // The low byte is red, so 0x00336699 must come out as (0x99, 0x66, 0x33); reading it as an
  // ordinary RGB number would swap red and blue.
  EXPECT_EQ(img.pixel(10, 10), qRgb(0x99, 0x66, 0x33));
  EXPECT_EQ(img.pixel(0, 0), qRgb(255, 255, 255)) << "unselected: white light edge";
  c->ReleaseAllInterfaces();
  c->KillItem();
}

TEST(CursorCell, AWidePictureItsSizeAndTheSizesItRefuses) {
  I2DItem* item = CreateCursor2DItem(4, 77, 1, 1);
  auto* c = static_cast<CCursor2DItem*>(item);
  std::vector<int> pixels(30 * 10, 0x000000FF);  // red
  // Rows follow one another without padding: row 9, column 29 is index 9 * 30 + 29 = 299, the last
  // of the 300 values.
  pixels[9 * 30 + 29] = 0x00FF0000;              // the last pixel blue
  ASSERT_EQ(c->SetBitmapFromBuffer(pixels.data(), 30, 10, QStringLiteral("Brush")), S_OK);
  // The cell is 6 wider and 13 higher than its picture: 30 + 6 = 36 and 10 + 13 = 23. The picture
  // of 10 by 30 below gives 16 and 43 in the same way.
  EXPECT_EQ(c->cellWidth(), 36);
  EXPECT_EQ(c->cellHeight(), 23);
  QImage img(36, 23, QImage::Format_RGB32);
  {
    QPainter p(&img);
    c->DrawItem(&p, 36, 23);
  }
  EXPECT_EQ(img.pixel(3, 3), qRgb(255, 0, 0)) << "at (3, 3)";
  // The picture starts at (3, 3), so its last pixel lands at 3 + 29 = 32 and 3 + 9 = 12. Had width
  // and height been mixed up, the blue pixel would appear elsewhere.
  EXPECT_EQ(img.pixel(32, 12), qRgb(0, 0, 255)) << "its own width and height";
  // 65536 * 65536 wraps to 0 in 32 bits, so a check of the product alone could let it through. The
  // next size has a small product and is refused for one long side. The buffer holds only 300
  // values, so both must be refused before any pixel is read.
  EXPECT_EQ(c->SetBitmapFromBuffer(pixels.data(), 65536, 65536, QString()), E_INVALIDARG);
  EXPECT_EQ(c->SetBitmapFromBuffer(pixels.data(), 4097, 1, QString()), E_INVALIDARG);
  EXPECT_EQ(c->SetBitmapFromBuffer(nullptr, 2, 2, QString()), E_POINTER);
  EXPECT_EQ(c->cellWidth(), 36) << "the old picture kept";
  // The same 300 values read as an upright picture, which shows that a valid size is still
  // accepted after the refusals and replaces the old picture.
  ASSERT_EQ(c->SetBitmapFromBuffer(pixels.data(), 10, 30, QString()), S_OK);
  EXPECT_EQ(c->cellWidth(), 16);
  EXPECT_EQ(c->cellHeight(), 43);
  char answer = 0;
  c->OnAcceptDrop(QString::fromLatin1(drag::kCursorCell), nullptr, &answer);
  EXPECT_EQ(answer, 1);
  c->OnAcceptDrop(QString::fromLatin1(drag::kColorCell), nullptr, &answer);
  EXPECT_EQ(answer, 0) << "only cursor drops";
  QMimeData* data = nullptr;
  ASSERT_EQ(c->InitDragDropData(&data), S_OK);
  const QByteArray bytes = data->data(drag::mimeType(drag::kCursorCell));
  // Eight bytes make up the whole record, and the copy below relies on that. The index 4 and
  // category 77 given at creation come back unchanged.
  ASSERT_EQ(bytes.size(), 8);
  drag::CursorCellRecord r;
  std::memcpy(&r, bytes.constData(), 8);
  EXPECT_EQ(r.index, 4);
  EXPECT_EQ(r.category, 77u);
  delete data;
  item->ReleaseAllInterfaces();
  item->KillItem();
}

}  // namespace
}  // namespace cells_test
}  // namespace veyra::items::test
