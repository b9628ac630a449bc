// The design rows gallery: the rows of two real test designs in real lists, hosted as the
// colour-information dialogs host them: A's and B's colorways, A's masks, A's screen colours
// and A's screens (six screens, the blotch on). Rows show each state: selected, disabled and
// locked beside enabled ones. Every message a row sends is printed as "LIST message N W L",
// with what a pointer parameter points at in place of the address; drops print the record's
// kind. It prints "shown" when its window is up and the places the test points at ("place
// NAME x y", window coordinates). Escape ends it. Argument: how long to stay open, in
// milliseconds.
#include <QApplication>
#include <QDir>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstring>

#include "framework/drag_formats.h"
#include "framework/interfaces/base_color.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/embedded_profile.h"
#include "framework/interfaces/harrowgate_ctrl.h"
#include "framework/interfaces/rollshelf_items.h"
#include "platform/class_table.h"
#include "testsupport/fake_font_manager.h"
#include "testsupport/test_design.h"
#include "ui/controls/frame/control_message.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/item_lists/list_ctrl.h"
#include "ui/items/rows/item.h"
#include "ui/items/rows/item_factories.h"
#include "ui/items/rows/screen_rows.h"

namespace {

using veyra::controls::ControlMessageEvent;
using veyra::controls::harrowgate::CHarrowgateCtrl;
using namespace veyra::items;

void say(const QString& line) {
  std::printf("%s\n", qPrintable(line));
  std::fflush(stdout);
}

// The notify window of one list's rows: prints what they send.
class Notify : public QWidget {
 public:
  Notify(const QString& name, QWidget* parent) : QWidget(parent), name_(name) { hide(); }

 protected:
  bool event(QEvent* e) override {
    auto* m = ControlMessageEvent::numberOf(e) >= 0 ? dynamic_cast<ControlMessageEvent*>(e) : nullptr;
    if (!m) return QWidget::event(e);
    say(name_ + QLatin1Char(' ') + describe(*m));
    return true;
  }

 private:
  static QString describe(const ControlMessageEvent& m) {
    const auto w = m.wParam;
    const auto l = m.lParam;
    switch (m.number) {
      case item_msg::DragEnter: {
        const auto* n = reinterpret_cast<const _ListDropNotify*>(l);
        return QStringLiteral("drag enter kind %1 item %2").arg(n->kind).arg(n->itemId);
      }
      case item_msg::ItemDropped: {
        const auto* n = reinterpret_cast<const _ListDropNotify*>(l);
        std::int32_t kind = 0;
        std::memcpy(&kind, reinterpret_cast<const void*>(w), sizeof kind);
        return QStringLiteral("message 1658 record kind %1 on kind %2 item %3").arg(kind).arg(n->kind).arg(n->itemId);
      }
      case 1475: {
        const auto* r = reinterpret_cast<const DeleteRequest*>(l);
        return QStringLiteral("message 1475 %1 kind %2 item %3").arg(w).arg(r->kind).arg(r->itemId);
      }
      case 1489: return QStringLiteral("message 1489 colour %1").arg(l);
      case 1494: return QStringLiteral("message 1494 %1 rect").arg(w);
      case 1538: {
        const auto* r = reinterpret_cast<const std::int32_t*>(w);
        return QStringLiteral("message 1538 screen %1 shade %2 key %3").arg(r[0]).arg(r[1]).arg(r[2]);
      }
      case 1540: return QStringLiteral("message 1540 %1").arg(l);
      case 0x200: return QStringLiteral("hover ends");
      default: return QStringLiteral("message %1 %2 %3").arg(m.number).arg(w).arg(l);
    }
  }
  QString name_;
};

class Gallery : public QWidget {
 public:
  Gallery() {
    setWindowTitle(QStringLiteral("Design rows gallery"));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(11);
    f.setStyleStrategy(QFont::NoAntialias);
    setFont(f);
    resize(990, 540);
    // Escape ends the gallery, which then removes its designs' folder.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::ApplicationShortcut);
    QObject::connect(escape, &QShortcut::activated, qApp, &QApplication::quit);
  }

  CHarrowgateCtrl* list(const QString& name, QRect where) {
    ICustomHarrowgateCtrl* l = nullptr;
    if (FAILED(veyra::controls::createControl(CLSID_HarrowgateCtrl, this, iid_of<ICustomHarrowgateCtrl>(),
                                              reinterpret_cast<void**>(&l))))
      return nullptr;
    auto* c = static_cast<CHarrowgateCtrl*>(l);
    c->setGeometry(where);
    c->itemClicked().connect([name](unsigned i) { say(QStringLiteral("%1 clicked %2").arg(name).arg(i)); });
    notifies_[c] = new Notify(name, this);
    return c;
  }
  QWidget* notify(CHarrowgateCtrl* l) { return notifies_.value(l); }

 private:
  QHash<CHarrowgateCtrl*, Notify*> notifies_;
};

ComPtr<IPattern> designA(const QString& path) {
  ComPtr<IPattern> d = veyra::test::buildDesign(path, {});
  ComPtr<IZizEmbeddedProfile> profile;
  d->GetProfile(profile.ReleaseAndGetAddressOf());
  profile->SetCMYKProfile(QStringLiteral("/usr/share/color/icc/ghostscript/default_cmyk.icc"));
  ComPtr<IColorInfo> info;
  d->GetColorInfo(info.ReleaseAndGetAddressOf());
  for (auto [property, rgb] : {std::pair{CMYKProperty_Cyan, 0xFFFF00u}, std::pair{CMYKProperty_Magenta, 0xFF00FFu}}) {
    ComPtr<IBaseColor> base = createInstance<IBaseColor>(CLSID_BaseColor);
    base->SetRGBColor(rgb);
    info->AddScreenAndForceCompressMode(HalftoneMode_256, base.Get(), 0, 0, 1, 0, -1, 1, 0, CompressMode_Compressed,
                                        property, 0);
  }
  ComPtr<IColorwayHeader> header;
  info->GetColorwayHeader(0, header.ReleaseAndGetAddressOf());
  header->SetBlotch(1, 0);
  return d;
}

unsigned short colorwaysOf(IPattern* d) {
  ComPtr<IColorInfo> info;
  d->GetColorInfo(info.ReleaseAndGetAddressOf());
  unsigned short n = 0;
  info->GetNumberOfColorways(&n);
  return n;
}

unsigned short screensOf(IPattern* d) {
  ComPtr<IColorInfo> info;
  d->GetColorInfo(info.ReleaseAndGetAddressOf());
  ComPtr<IColorwayHeader> header;
  info->GetColorwayHeader(0, header.ReleaseAndGetAddressOf());
  unsigned short n = 0;
  char blotch = 0;
  header->GetNrOfScreens(&n, &blotch);
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  veyra::test::PublishedFonts fonts;
  veyra::test::prepareDesignProcess();
  // In the run's private home, which the script removes: a gallery ended by a signal (a
  // failed step) runs no destructor of its own.
  QTemporaryDir dir(QDir::homePath() + QStringLiteral("/design-rows-XXXXXX"));
  ComPtr<IPattern> a = designA(dir.filePath("a.vey"));
  ComPtr<IPattern> b = veyra::test::buildDesign(dir.filePath("b.vey"), {});
  Gallery gallery;
  CHarrowgateCtrl* ca = gallery.list(QStringLiteral("CA"), QRect(10, 10, 230, 200));
  CHarrowgateCtrl* cb = gallery.list(QStringLiteral("CB"), QRect(250, 10, 230, 200));
  CHarrowgateCtrl* m = gallery.list(QStringLiteral("M"), QRect(10, 220, 470, 80));
  CHarrowgateCtrl* s = gallery.list(QStringLiteral("S"), QRect(490, 10, 330, 250));
  CHarrowgateCtrl* d = gallery.list(QStringLiteral("D"), QRect(10, 310, 470, 250 - 20));
  if (!ca || !cb || !m || !s || !d) {
    say(QStringLiteral("missing a list"));
    return 1;
  }
  std::vector<IScrollContainerItem*> made;
  auto add = [&](CHarrowgateCtrl* l, IScrollContainerItem* row) {
    made.push_back(row);
    l->AddItem(row, 1);
    return row;
  };
  for (unsigned short c = 0; c < colorwaysOf(a.Get()); ++c)
    add(ca, CreateColorwayItem(64, gallery.notify(ca), a.Get(), c, 0));
  for (unsigned short c = 0; c < colorwaysOf(b.Get()); ++c)
    add(cb, CreateColorwayItem(64, gallery.notify(cb), b.Get(), c, 0));
  add(m, CreateMaskItem(70, gallery.notify(m), 0, 0, a.Get(), 0, 0));
  const unsigned short screens = screensOf(a.Get());
  for (unsigned short n = 0; n < screens; ++n)
    add(s, CreateScreenColorItem(35, gallery.notify(s), 0, 0, a.Get(), short(n), n == 0, n + 1 == screens, 1, 1, 1));
  // The second package's screen (3) is virtual in the main package: no row of screens for it.
  for (unsigned short n = 0; n < screens; ++n)
    if (n != 3) add(d, CreateScreenItem(35, gallery.notify(d), 0, 0, a.Get(), short(n), n == 0, n + 1 == screens, 1));
  // The states: S's row 2 selected, row 3 taking copies only, row 4 disabled; D's row 3
  // disabled and row 4 locked; CA's colorway 1 selected, CB's colorway 2 locked.
  auto row = [](CHarrowgateCtrl* l, unsigned i) {
    IScrollContainerItem* r = nullptr;
    l->GetItem(i - 1, &r);
    return r;
  };
  ComPtr<IScreenColorItem> selected;
  queryInterface(row(s, 2), selected.ReleaseAndGetAddressOf());
  selected->SetSelected(1);
  row(s, 3)->SetDropable(1, 1);
  row(s, 4)->SetEnableItem(0);
  row(d, 3)->SetEnableItem(0);
  row(d, 4)->LockItem(1);
  ComPtr<IColorwayItem> colorway;
  queryInterface(row(ca, 2), colorway.ReleaseAndGetAddressOf());
  colorway->SetSelected(1);
  row(cb, 3)->LockItem(1);
  gallery.show();
  QTimer::singleShot(400, &gallery, [&] {
    auto place = [&](const QString& what, QPoint p) {
      say(QStringLiteral("place %1 %2 %3").arg(what).arg(p.x()).arg(p.y()));
    };
    auto at = [&](CHarrowgateCtrl* l, unsigned i, QPoint inRow) {
      QWidget* w = nullptr;
      row(l, i)->GetHWND(&w);
      return w->mapTo(&gallery, inRow);
    };
    place("CA.row3.thumbnail", at(ca, 3, {35, 32}));
    place("CA.row2.name", at(ca, 2, {150, 32}));
    place("CA.row3.name", at(ca, 3, {150, 32}));
    place("CB.row2", at(cb, 2, {150, 40}));
    place("S.row5.main", at(s, 5, {34, 17}));
    place("S.row5.text", at(s, 5, {120, 17}));
    place("S.row3.text", at(s, 3, {120, 17}));
    place("D.row4.bar", at(d, 5, {200, 17}));
    place("away", QPoint(900, 500));
    say(QStringLiteral("shown"));
  });
  QTimer::singleShot(argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 60000, &app, &QApplication::quit);
  const int code = app.exec();
  for (IScrollContainerItem* r : made) r->ReleaseAllComPointer();
  gallery.hide();
  say(QStringLiteral("ended"));
  return code;
}
