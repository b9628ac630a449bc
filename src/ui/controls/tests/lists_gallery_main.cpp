// The lists gallery: two list controls of 40 recording rows and a grid of 10,000 cells with
// both header bars, hosted as a dialog would, every event and host message printed on a line
// of its own for the end-to-end test on a virtual display. A drop of a row inserts a copy of
// it where it was dropped (and takes it out of its list when it was moved). It prints "shown"
// when its window is up and the places the test points at ("place NAME x y", window
// coordinates). Argument: how long to stay open, in milliseconds.
#include <QApplication>
#include <QScrollBar>
#include <QTimer>
#include <cstdio>
#include <cstring>

#include "framework/interfaces/bitmap_ctl.h"
#include "framework/interfaces/flipmore_ctrl.h"
#include "framework/interfaces/harrowgate_ctrl.h"
#include "framework/interfaces/mask_ctl.h"
#include "framework/interfaces/pennonry_ctrl.h"
#include "framework/interfaces/pulldown_btn_ctrl.h"
#include "framework/interfaces/veyra_2d_list_ctrl.h"
#include "testsupport/fake_font_manager.h"
#include "testsupport/scroll_item_fakes.h"
#include "ui/controls/bitmap_tile/bitmap_tile.h"
#include "ui/controls/frame/control_message.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/item_lists/grid_ctrl.h"
#include "ui/controls/item_lists/grid_parts.h"
#include "ui/controls/item_lists/list_ctrl.h"
#include "ui/controls/mask_tile/mask_tile.h"
#include "ui/controls/mask_tile/sub_mask_popup.h"
#include "ui/controls/picture_banner/banner_ctrl.h"
#include "ui/controls/pulldown_button/pulldown_ctrl.h"
#include "ui/controls/toggle_button/toggle_ctrl.h"

namespace {

using veyra::controls::ControlMessageEvent;
using veyra::controls::createControl;
using veyra::controls::harrowgate::CHarrowgateCtrl;
using veyra::controls::harrowgate::CVeyra2DListCtrl;
using veyra::test::FakeCell;
using veyra::test::FakeHeaderItem;
using veyra::test::FakeRow;

// Output to a pipe is block buffered, so without the flush a script reading it would get the lines
// late and in lumps.
void say(const QString& line) {
  std::printf("%s\n", qPrintable(line));
  std::fflush(stdout);
}

QString actionName(Qt::DropAction a) {
  return a == Qt::CopyAction   ? QStringLiteral("copy")
         : a == Qt::MoveAction ? QStringLiteral("move")
                               : QStringLiteral("none");
}

// Plays the host: the controls are its children and reach it through ControlMessageEvent. list()
// makes and names a list, event() picks out the drops, and dropped() answers each with a new row.
class Gallery : public QWidget {
 public:
  Gallery() {
    setWindowTitle(QStringLiteral("Lists gallery"));
    // Font and size are fixed because main() prints literal coordinates in this window. The lowest
    // elements end at 325 + 80 = 405 and the grid at 430 + 460 = 890, both inside 900 by 410.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(11);
    f.setStyleStrategy(QFont::NoAntialias);
    setFont(f);
    resize(900, 410);
  }
  CHarrowgateCtrl* list(const char* name, QRect where) {
    ICustomHarrowgateCtrl* l = nullptr;
    // The iid must match the type of l, because the pointer comes back through a void** and the
    // static_cast to the concrete class is unchecked. A failure gives nullptr, which main() turns
    // into exit code 1.
    if (FAILED(
            createControl(CLSID_HarrowgateCtrl, this, iid_of<ICustomHarrowgateCtrl>(), reinterpret_cast<void**>(&l))))
      return nullptr;
    auto* c = static_cast<CHarrowgateCtrl*>(l);
    c->setGeometry(where);
    const QString n = QString::fromLatin1(name);
    c->itemClicked().connect([n](unsigned i) { say(QStringLiteral("%1 clicked %2").arg(n).arg(i)); });
    c->contextMenu().connect([n](unsigned i) { say(QStringLiteral("%1 menu %2").arg(n).arg(i)); });
    c->itemRemove().connect([n](unsigned i) { say(QStringLiteral("%1 remove %2").arg(n).arg(i)); });
    for (int i = 1; i <= 40; ++i) c->AddItem(new FakeRow(i, nullptr), 1);
    names_[c] = n;
    return c;
  }

 protected:
  bool event(QEvent* e) override {
    auto* m = ControlMessageEvent::numberOf(e) >= 0 ? dynamic_cast<ControlMessageEvent*>(e) : nullptr;
    if (!m) return QWidget::event(e);
    auto* n = reinterpret_cast<_ListDropNotify*>(m->lParam);
    auto* target = static_cast<CHarrowgateCtrl*>(n->list);
    if (m->number == veyra::harrowgate_msg::ItemDrop && target)
      dropped(target, *n, reinterpret_cast<const char*>(m->wParam));
    return true;
  }

 private:
  // A row dropped on a row goes above or below it; one dropped on the list's ground, last.
  void dropped(CHarrowgateCtrl* target, const _ListDropNotify& n, const char* payload) {
    // The label is the four bytes from offset 24, so the payload must hold at least 28 bytes.
    // memcpy reads them without needing the alignment that a cast to an integer pointer would.
    std::int32_t label = 0;
    std::memcpy(&label, payload + 24, sizeof label);
    const Qt::DropAction action = n.action ? *n.action : Qt::IgnoreAction;
    say(QStringLiteral("%1 drop kind %2 item %3 upper %4 %5")
            .arg(names_.value(target))
            .arg(n.kind)
            .arg(n.itemId)
            .arg(n.upperHalf)
            .arg(actionName(action)));
    // On the list's ground, itemId is the insert position as it stands. On a row the half decides:
    // item 5 gives 4 for its upper half, so the copy goes before it, and 5 for its lower half, so
    // it goes after. The result is unsigned, so an upper-half drop needs an itemId of at least 1.
    const unsigned at = n.kind == kListDropKind ? n.itemId : n.upperHalf ? n.itemId - 1 : n.itemId;
    // The copy is made from the label alone. A move is handled just like a copy: its action is
    // printed, and this method removes no row.
    target->AddItemAt(new FakeRow(label, nullptr), at, 1);
    say(QStringLiteral("%1 inserted row %2 at %3").arg(names_.value(target)).arg(label).arg(at));
  }

  QHash<CHarrowgateCtrl*, QString> names_;
};

CVeyra2DListCtrl* grid(Gallery& g) {
  IVeyra2DListCtrl* l = nullptr;
  if (FAILED(createControl(CLSID_Veyra2DListCtrl, &g, iid_of<IVeyra2DListCtrl>(), reinterpret_cast<void**>(&l))))
    return nullptr;
  auto* c = static_cast<CVeyra2DListCtrl*>(l);
  c->setGeometry(QRect(430, 10, 460, 300));
  // 10,000 cells in 100 columns make 100 rows, which is why 100 headers of each kind are attached
  // below. At 60 by 30 a cell the content is 6000 by 3000 pixels, far more than the control can
  // show at once.
  c->put_Columns(100);
  c->SetItemDimension(60, 30);
  c->SetColumnHeaderHeight(20);
  c->SetRowHeaderWidth(36);
  for (int i = 0; i < 100; ++i) {
    c->AttachColumnItem(new FakeHeaderItem(QStringLiteral("c"), nullptr));
    c->AttachRowItem(new FakeHeaderItem(QStringLiteral("r"), nullptr));
  }
  c->ShowColumnHeader(1);
  c->ShowRowHeader(1);
  std::vector<I2DItem*> items;
  for (int i = 0; i < 10000; ++i) {
    auto* cell = new FakeCell(i, nullptr);
    cell->setQuietDrawing(true);
    items.push_back(cell);
  }
  c->AddItems(items.data(), int(items.size()));
  // Builds the handler for one event name. It keeps the bare pointer, so pass string literals,
  // which outlive the connection. The cast to int prints an id of 4294967295 as -1.
  auto note = [](const char* what) {
    return [what](unsigned i) { say(QStringLiteral("grid %1 %2").arg(what).arg(int(i))); };
  };
  c->itemLButton().connect(note("lbutton"));
  c->itemRButton().connect(note("rbutton"));
  c->itemRemoved().connect(note("removed"));
  return c;
}

// The list elements below the lists: a toggle with a cyan corner, a bitmap tile and a summary
// mask tile, each event printed.
void elements(Gallery& g) {
  using veyra::controls::flipmore::CFlipmoreCtrl;
  using veyra::controls::pixtonne::CBitmapCtl;
  using veyra::controls::veilstone::CMaskCtl;
  IFlipmoreCtrl* f = nullptr;
  IBitmapCtl* b = nullptr;
  IMaskCtl* m = nullptr;
  createControl(CLSID_FlipmoreCtrl, &g, iid_of<IFlipmoreCtrl>(), reinterpret_cast<void**>(&f));
  createControl(CLSID_BitmapCtl, &g, iid_of<IBitmapCtl>(), reinterpret_cast<void**>(&b));
  createControl(CLSID_MaskCtl, &g, iid_of<IMaskCtl>(), reinterpret_cast<void**>(&m));
  // The three results are not tested call by call; the pointers start null and are checked here
  // together. Returning skips the two buttons further down as well, while main() still goes on to
  // the lists.
  if (!f || !b || !m) return say(QStringLiteral("missing an element"));
  auto* toggle = static_cast<CFlipmoreCtrl*>(f);
  toggle->setObjectName(QStringLiteral("toggle"));
  toggle->setGeometry(10, 325, 40, 30);
  QPixmap on(8, 8), off(8, 8);
  on.fill(QColor(0x40, 0xA0, 0x40));
  off.fill(QColor(0xA0, 0xA0, 0xA0));
  toggle->SetStateBitmaps(on, off);
  toggle->SetCMYKStatus(FlipmoreCMYK_Cyan);
  toggle->stateChanged().connect([](long s) { say(QStringLiteral("toggle state %1").arg(s)); });
  toggle->mouseButtonDown().connect([](short k) { say(QStringLiteral("toggle down %1").arg(k)); });
  auto* tile = static_cast<CBitmapCtl*>(b);
  tile->setObjectName(QStringLiteral("tile"));
  tile->setGeometry(60, 325, 120, 80);
  tile->put_BitmapName(QStringLiteral("Tile"));
  tile->put_BitmapNr(3);
  std::vector<unsigned char> bits(16 * 16 * 4);
  // Four bytes a pixel, zeroed by the vector, so bytes 1 and 3 stay 0. Pixel 37 is column 5 of row
  // 2: byte 0 becomes 5 * 16 = 80 and byte 2 becomes 2 * 16 = 32. The highest value is 15 * 16 =
  // 240, which still fits a byte.
  for (int i = 0; i < 16 * 16; ++i) {
    bits[std::size_t(i) * 4] = std::uint8_t(i % 16 * 16);      // blue rising to the right
    bits[std::size_t(i) * 4 + 2] = std::uint8_t(i / 16 * 16);  // red rising to the top
  }
  tile->SetBitmapOverview(bits.data(), 16);
  tile->focusChanged().connect([](long on, long nr) { say(QStringLiteral("tile focus %1 %2").arg(on).arg(nr)); });
  auto* mask = static_cast<CMaskCtl*>(m);
  mask->setObjectName(QStringLiteral("mask"));
  mask->setGeometry(190, 325, 200, 66);
  mask->put_MaskName(QStringLiteral("Summary mask"));
  mask->put_MaskNr(2);
  mask->put_Summary(1);
  std::vector<unsigned char> overview(kMaskOverviewBytes);
  // A disc of radius 20 around (29, 29), with its edge left out: on row 29, x = 48 gives 361 and
  // is set, x = 49 gives 400 and is not.
  for (int y = 0; y < kMaskOverviewSide; ++y)
    for (int x = 0; x < kMaskOverviewSide; ++x)
      overview[std::size_t(y * kMaskOverviewSide + x)] = (x - 29) * (x - 29) + (y - 29) * (y - 29) < 400 ? 255 : 0;
  mask->SetMaskOverview(overview.data());
  mask->lButtonClicked().connect([](long nr) { say(QStringLiteral("mask clicked %1").arg(nr)); });
  mask->focusChanged().connect([](long on, long nr) { say(QStringLiteral("mask focus %1 %2").arg(on).arg(nr)); });
  mask->lButtonUp().connect([](long nr) { say(QStringLiteral("mask up %1").arg(nr)); });
  IPulldownBtnCtrl* pd = nullptr;
  IPennonryCtrl* pb = nullptr;
  createControl(CLSID_PulldownBtnCtrl, &g, iid_of<IPulldownBtnCtrl>(), reinterpret_cast<void**>(&pd));
  createControl(CLSID_PennonryCtrl, &g, iid_of<IPennonryCtrl>(), reinterpret_cast<void**>(&pb));
  if (!pd || !pb) return say(QStringLiteral("missing a button"));
  auto* pulldown = static_cast<veyra::controls::knapwell::CPulldownBtnCtrl*>(pd);
  pulldown->setGeometry(400, 325, 90, 50);
  pulldown->put_Caption(QStringLiteral("Open"));
  QPixmap picture(16, 16);
  picture.fill(QColor(0x40, 0x80, 0xC0));  // grey while cold, blue while hot
  pulldown->InsertBitmap(picture);
  // The first entry spells out std::pair so that the list's type can be deduced; the plain braces
  // after it convert to that type, which needs all four signals to be of one type.
  for (auto [event, text] : {std::pair{&pulldown->pressed(), "pressed"},
                             {&pulldown->clicked(), "clicked"},
                             {&pulldown->pulldown(), "pulldown"},
                             {&pulldown->unpressed(), "unpressed"}}) {
    const QString t = QString::fromLatin1(text);
    event->connect([t] { say(QStringLiteral("pulldown %1").arg(t)); });
  }
  auto* banner = static_cast<veyra::controls::pennonry::CPennonryCtrl*>(pb);
  banner->setGeometry(500, 325, 152, 80);
  banner->horizontalMarginsChanged().connect(
      [](long l, long r) { say(QStringLiteral("banner horizontal %1 %2").arg(l).arg(r)); });
  banner->verticalMarginsChanged().connect(
      [](long u, long d) { say(QStringLiteral("banner vertical %1 %2").arg(u).arg(d)); });
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  veyra::test::PublishedFonts fonts;
  Gallery gallery;
  elements(gallery);
  CHarrowgateCtrl* a = gallery.list("A", QRect(10, 10, 200, 300));
  CHarrowgateCtrl* b = gallery.list("B", QRect(220, 10, 200, 300));
  CVeyra2DListCtrl* g = grid(gallery);
  if (!a || !b || !g) {
    say(QStringLiteral("missing a list"));
    return 1;
  }
  b->put_EnableAutoScroll(1);
  gallery.show();
  // The wait gives the event loop time to show and lay out the window before geometry is read.
  // Capturing by reference works because main() is still inside app.exec() when this runs. "shown"
  // is printed last, so a script that waits for it already has every place.
  QTimer::singleShot(300, &gallery, [&] {
    // Both lists with row 31 showing 7 pixels at the top.
    a->scroll(veyra::controls::harrowgate::SB_THUMBTRACK, 1078);
    b->scroll(veyra::controls::harrowgate::SB_THUMBTRACK, 1078);
    auto place = [](const QString& what, QPoint p) {
      say(QStringLiteral("place %1 %2 %3").arg(what).arg(p.x()).arg(p.y()));
    };
    // The scroll offset fits rows of 35 pixels: 31 of them end at 1085, and 1085 - 1078 = 7, so a
    // point 5 pixels down still hits row 31. pos() is relative to the gallery, which makes the sum
    // a window coordinate.
    place("A.halfrow", a->pos() + QPoint(100, 5));
    place("B.halfrow", b->pos() + QPoint(100, 5));
    place("A.middle", a->pos() + QPoint(100, 150));
    const QRect bar = a->scrollBar()->geometry();
    place("A.bardown", a->pos() + QPoint(bar.center().x(), bar.bottom() - 4));
    place("B.top", b->pos() + QPoint(100, 5));
    const QRect barB = b->scrollBar()->geometry();
    place("B.barpageup", b->pos() + QPoint(barB.center().x(), barB.top() + 30));
    place("B.middle", b->pos() + QPoint(100, 150));
    const QRect body = g->body()->geometry();
    place("grid.cell0", g->pos() + body.topLeft() + QPoint(30, 15));
    // With 100 cells a row, cell 102 is column 2 of row 1, counted from 0. Its centre is 2 * 60 +
    // 30 = 150 across and 30 + 15 = 45 down, as long as the grid is not scrolled.
    place("grid.cell102", g->pos() + body.topLeft() + QPoint(2 * 60 + 30, 30 + 15));
    // From here on the numbers repeat the geometry set in elements(): the toggle's centre is 10 +
    // 40 / 2 = 30 and 325 + 30 / 2 = 340. Move a control there and its point must move too.
    place("toggle", QPoint(30, 340));
    place("tile", QPoint(100, 350));
    place("mask.button", QPoint(190 + 179, 325 + 33));
    place("mask.name", QPoint(190 + 100, 325 + 30));
    place("pulldown.main", QPoint(400 + 30, 325 + 25));
    place("pulldown.arrow", QPoint(400 + 80, 325 + 25));
    place("banner.centre", QPoint(500 + 76, 325 + 40));
    place("banner.topleft", QPoint(500 + 10, 325 + 8));
    say(QStringLiteral("shown"));
  });
  // Without an argument the window stays for 60000 ms. toInt() gives 0 for text that is not a
  // number, and a stay shorter than the 300 ms above ends the loop before any place or "shown" is
  // printed.
  QTimer::singleShot(argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 60000, &app, &QApplication::quit);
  return app.exec();
}
