// The items gallery: two real lists of colour and text rows and the trash, hosted as a dialog
// would, every message of the rows and lists printed on a line of its own for the end-to-end
// test on a virtual display. A colour row dropped on a row of the other list is inserted there
// (and taken out of its own list when it was moved); a text row dragged onto the trash is
// removed by the gallery, which registers itself with the trash when a row's drag starts, as
// the screen combo's drop-down does. It prints "shown" when its window is up and the places
// the test points at ("place NAME x y", window coordinates). Argument: how long to stay open,
// in milliseconds.
#include <QApplication>
#include <QCursor>
#include <QTimer>
#include <cstdio>

#include "framework/drag_formats.h"
#include "framework/interfaces/harrowgate_ctrl.h"
#include "framework/interfaces/rollshelf_items.h"
#include "framework/interfaces/trash.h"
#include "framework/interfaces/trash_cb.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/fake_font_manager.h"
#include "ui/controls/frame/control_message.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/item_lists/list_ctrl.h"
#include "ui/items/rows/color_item.h"
#include "ui/items/rows/item_factories.h"
#include "ui/items/rows/text_item.h"
#include "ui/widgets/veyra_trash.h"

namespace {

using veyra::controls::ControlMessageEvent;
using veyra::controls::createControl;
using veyra::controls::harrowgate::CHarrowgateCtrl;
using namespace veyra::items;

void say(const QString& line) {
  std::printf("%s\n", qPrintable(line));
  std::fflush(stdout);
}

QString actionName(Qt::DropAction a) {
  return a == Qt::CopyAction   ? QStringLiteral("copy")
         : a == Qt::MoveAction ? QStringLiteral("move")
         : a == Qt::LinkAction ? QStringLiteral("exchange")
                               : QStringLiteral("none");
}

// Three shades of a colour: light, middle, full.
std::vector<unsigned int> shadesOf(unsigned int r, unsigned int g, unsigned int b) {
  auto mix = [](unsigned int c, int part) { return 255 - (255 - c) * unsigned(part) / 3; };
  std::vector<unsigned int> v;
  for (int part = 1; part <= 3; ++part) v.push_back(mix(r, part) | mix(g, part) << 8 | mix(b, part) << 16);
  return v;
}

class Gallery : public QWidget, public ITrashCB {
 public:
  Gallery() {
    setWindowTitle(QStringLiteral("Items gallery"));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(11);
    f.setStyleStrategy(QFont::NoAntialias);
    setFont(f);
    resize(520, 300);
    trash_ = new veyra::widgets::CVeyraTrash(this);
    trash_->setGeometry(440, 10, 60, 60);
    trash_->setFrameShape(QFrame::Box);
    trash_->setText(QStringLiteral("Trash"));
    trash_->setAlignment(Qt::AlignCenter);
    DllSetTrash(trash_);
  }
  ~Gallery() override { DllReleaseTrash(); }

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = riid == iid_of<IUnknown>() || riid == iid_of<ITrashCB>() ? static_cast<ITrashCB*>(this) : nullptr;
    return *ppv ? S_OK : E_NOINTERFACE;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 2; }
  // The dragged row goes from its list.
  HRESULT OnRemoveItem() override {
    say(QStringLiteral("%1 trash removes item %2").arg(names_.value(dragList_)).arg(dragItem_));
    if (dragList_) dragList_->DeleteItem(dragItem_ - 1);
    return S_OK;
  }
  HRESULT OnQueryRemoveItem(int* allowed) override {
    if (allowed) *allowed = 1;
    return S_OK;
  }

  CHarrowgateCtrl* list(const char* name, QRect where) {
    ICustomHarrowgateCtrl* l = nullptr;
    if (FAILED(
            createControl(CLSID_HarrowgateCtrl, this, iid_of<ICustomHarrowgateCtrl>(), reinterpret_cast<void**>(&l))))
      return nullptr;
    auto* c = static_cast<CHarrowgateCtrl*>(l);
    c->setGeometry(where);
    const QString n = QString::fromLatin1(name);
    c->itemClicked().connect([n](unsigned i) { say(QStringLiteral("%1 clicked %2").arg(n).arg(i)); });
    c->contextMenu().connect([n](unsigned i) { say(QStringLiteral("%1 menu %2").arg(n).arg(i)); });
    names_[c] = n;
    return c;
  }

  void addColour(CHarrowgateCtrl* list, short screen, const std::vector<unsigned int>& shades, unsigned at) {
    IScrollContainerItem* row = CreateColorItem(25, this, screen, -1, 0, nullptr, 0, 0, 0, {}, {});
    auto* colour = static_cast<CColorItem*>(row);
    colour->SetShadeColors(static_cast<unsigned short>(shades.size()), shades.data());
    list->AddItemAt(row, at, 1);
  }
  void addText(CHarrowgateCtrl* list, const QString& text, int value) {
    IScrollContainerItem* row = CreateTextItem(25, this, value, 0, nullptr, 0);
    auto* t = static_cast<CTextItem*>(row);
    t->SetText(text);
    t->SetDragText(text);
    t->SetFrame(1);
    list->AddItem(row, 1);
  }

 protected:
  bool event(QEvent* e) override {
    auto* m = ControlMessageEvent::numberOf(e) >= 0 ? dynamic_cast<ControlMessageEvent*>(e) : nullptr;
    if (!m) return QWidget::event(e);
    message(*m);
    return true;
  }

 private:
  CHarrowgateCtrl* listOf(std::uint64_t id) const {
    for (auto it = names_.begin(); it != names_.end(); ++it)
      if (veyra::drag::isObject(static_cast<ICustomHarrowgateCtrl*>(it.key()), id)) return it.key();
    return nullptr;
  }

  void message(ControlMessageEvent& m) {
    const auto* n = reinterpret_cast<const _ListDropNotify*>(m.lParam);
    switch (m.number) {
      case item_msg::DragStart:
        // The dragged row is the one under the pointer, in the list under it.
        dragItem_ = unsigned(m.wParam);
        dragList_ = nullptr;
        for (auto it = names_.begin(); it != names_.end(); ++it)
          if (it.key()->rect().contains(it.key()->mapFromGlobal(QCursor::pos()))) dragList_ = it.key();
        if (ComPtr<ITrash> trash = published()) trash->RegisterSrcInterface(static_cast<ITrashCB*>(this));
        return say(QStringLiteral("drag start item %1 kind %2").arg(m.wParam).arg(m.lParam));
      case item_msg::DragEnd:
        if (ComPtr<ITrash> trash = published()) trash->UnRegisterSrcInterface(static_cast<ITrashCB*>(this));
        return say(QStringLiteral("drag end item %1 kind %2").arg(m.wParam).arg(m.lParam));
      case item_msg::DragEnter:
        return say(QStringLiteral("%1 drag enter kind %2 item %3 keys %4")
                       .arg(names_.value(static_cast<CHarrowgateCtrl*>(n->list)))
                       .arg(n->kind)
                       .arg(n->itemId)
                       .arg(n->keyState));
      case item_msg::ItemDropped: return dropped(*n, reinterpret_cast<const void*>(m.wParam));
      default:
        if (m.number == 0x200) return say(QStringLiteral("hover ends"));
        return say(QStringLiteral("message %1 %2 %3").arg(m.number).arg(m.wParam).arg(m.lParam));
    }
  }

  // A colour record dropped on a colour row: a copy of the dragged row goes above or below it.
  void dropped(const _ListDropNotify& n, const void* record) {
    auto* target = static_cast<CHarrowgateCtrl*>(n.list);
    const Qt::DropAction action = n.action ? *n.action : Qt::IgnoreAction;
    std::int32_t kind = 0;
    std::memcpy(&kind, record, sizeof kind);
    say(QStringLiteral("%1 drop on kind %2 item %3 upper %4 %5 record kind %6")
            .arg(names_.value(target))
            .arg(n.kind)
            .arg(n.itemId)
            .arg(n.upperHalf)
            .arg(actionName(action))
            .arg(kind));
    if (n.kind == kListDropKind || kind != veyra::drag::ItemKind_Color || !target) return;
    veyra::drag::ScreenColorRecord r;
    std::memcpy(&r, record, sizeof r);
    CHarrowgateCtrl* from = listOf(r.list);
    if (!from || from == target) return;
    IScrollContainerItem* source = nullptr;
    from->GetItem(r.itemId - 1, &source);
    auto* colour = dynamic_cast<CColorItem*>(static_cast<CItem*>(source));
    if (!colour) return;
    const std::vector<unsigned int> shades = colour->shades();
    const unsigned at = n.upperHalf ? n.itemId - 1 : n.itemId;
    addColour(target, r.screenNumber, shades, at);
    say(QStringLiteral("%1 inserted screen %2 at %3").arg(names_.value(target)).arg(r.screenNumber).arg(at));
    if (action == Qt::MoveAction) {
      from->DeleteItem(r.itemId - 1);
      say(QStringLiteral("%1 removed item %2").arg(names_.value(from)).arg(r.itemId));
    }
  }

  static ComPtr<ITrash> published() {
    ComPtr<ITrash> trash;
    DllGetTrash(trash.ReleaseAndGetAddressOf());
    return trash;
  }

  QHash<CHarrowgateCtrl*, QString> names_;
  veyra::widgets::CVeyraTrash* trash_ = nullptr;
  CHarrowgateCtrl* dragList_ = nullptr;
  unsigned dragItem_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  veyra::test::PublishedFonts fonts;
  Gallery gallery;
  CHarrowgateCtrl* a = gallery.list("A", QRect(10, 10, 200, 200));
  CHarrowgateCtrl* b = gallery.list("B", QRect(220, 10, 200, 200));
  if (!a || !b) {
    say(QStringLiteral("missing a list"));
    return 1;
  }
  const unsigned int colours[][3] = {{200, 30, 30}, {30, 140, 40}, {40, 60, 190}, {230, 180, 20}, {120, 40, 150}};
  for (unsigned i = 0; i < 5; ++i)
    gallery.addColour(a, short(i + 1), shadesOf(colours[i][0], colours[i][1], colours[i][2]), i);
  gallery.addText(a, QStringLiteral("Picture of A"), 7);
  for (unsigned i = 0; i < 3; ++i) gallery.addColour(b, short(i + 11), {0x808080u + i * 0x202020u}, i);
  gallery.addText(b, QStringLiteral("Picture of B"), 8);
  gallery.show();
  QTimer::singleShot(300, &gallery, [&] {
    auto place = [](const QString& what, QPoint p) {
      say(QStringLiteral("place %1 %2 %3").arg(what).arg(p.x()).arg(p.y()));
    };
    // Rows are 25 pixels high below the list's one-pixel frame.
    auto row = [](CHarrowgateCtrl* l, int n, int y) { return l->pos() + QPoint(100, 1 + (n - 1) * 25 + y); };
    place("A.row1", row(a, 1, 12));
    place("A.row2", row(a, 2, 12));
    place("A.row3", row(a, 3, 12));
    place("A.text", row(a, 6, 12));
    place("B.row2.upper", row(b, 2, 6));
    place("B.row2.lower", row(b, 2, 19));
    place("B.row3.lower", row(b, 3, 19));
    place("trash", QPoint(470, 40));
    say(QStringLiteral("shown"));
  });
  QTimer::singleShot(argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 60000, &app, &QApplication::quit);
  return app.exec();
}
