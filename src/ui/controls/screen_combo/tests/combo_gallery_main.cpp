// The screen combo gallery: a combo of a real test design (screens 0 to 6, a picture), a list
// of colour rows of the same design to drag screens from, and the trash, hosted as a dialog
// would, each event of the combo printed on a line of its own for the end-to-end test on a
// virtual display. It prints "shown" when its window is up, the places the test points at
// ("place NAME x y", window coordinates; the drop-down's rows once it opens) and where the
// drop-down opened ("drop-down below" or "drop-down above"). Argument: how long to stay open,
// in milliseconds.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "framework/interfaces/base_color.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/harrowgate_ctrl.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/thistlow_ctrl.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/fake_font_manager.h"
#include "testsupport/test_design.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/screen_combo/drop_down.h"
#include "ui/controls/screen_combo/thistlow_ctrl.h"
#include "ui/items/rows/item_factories.h"
#include "ui/widgets/veyra_trash.h"

namespace {

using veyra::controls::thistlow::CThistlowCtrl;

void say(const QString& line) {
  std::printf("%s\n", qPrintable(line));
  std::fflush(stdout);
}

void place(const QString& what, QPoint p) { say(QStringLiteral("place %1 %2 %3").arg(what).arg(p.x()).arg(p.y())); }

// The test design with screens up to 6 in its first package, named "Screen n".
ComPtr<IPattern> design(const QString& path) {
  ComPtr<IPattern> d = veyra::test::buildDesign(path, {});
  ComPtr<IColorInfo> info;
  d->GetColorInfo(info.ReleaseAndGetAddressOf());
  ComPtr<IImageModelContainer> first;
  d->GetImageModelContainer(0, first.ReleaseAndGetAddressOf());
  unsigned short n = 0;
  first->GetNrOfScreens(&n, 0);
  const unsigned int colours[] = {0x202020, 0xC0C0C0, 0x2080C0, 0x40A040, 0x8040C0, 0xE0C040, 0x602010};
  for (; n < 7; ++n) {
    ComPtr<IBaseColor> base;
    createInstance<IBaseColor>(CLSID_BaseColor, base.ReleaseAndGetAddressOf());
    base->SetRGBColor(colours[n]);
    info->AddScreenAndForceCompressMode(HalftoneMode_256, base.Get(), 0, 0, 1, 0, -1, 1, 0, CompressMode_Compressed,
                                        CMYKProperty_None, 0);
  }
  ComPtr<IScreenInfo> screens;
  d->GetScreenInfo(screens.ReleaseAndGetAddressOf());
  for (unsigned short s = 1; s < 7; ++s) screens->SetName(s, QStringLiteral("Screen %1").arg(s));
  return d;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  veyra::test::prepareDesignProcess();
  veyra::test::PublishedFonts fonts;
  // In the run's private home, which the script removes: the gallery ends by a signal, so no
  // destructor of its own runs.
  QTemporaryDir dir(QDir::homePath() + QStringLiteral("/gallery-XXXXXX"));
  ComPtr<IPattern> d = design(dir.filePath(QStringLiteral("gallery.vey")));

  QWidget window;
  window.setWindowTitle(QStringLiteral("Screen combo gallery"));
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(11);
  f.setStyleStrategy(QFont::NoAntialias);
  window.setFont(f);
  window.resize(420, 240);
  auto* trash = new veyra::widgets::CVeyraTrash(&window);
  trash->setGeometry(330, 20, 70, 60);
  trash->setFrameShape(QFrame::Box);
  trash->setText(QStringLiteral("Trash"));
  trash->setAlignment(Qt::AlignCenter);
  DllSetTrash(trash);

  IThistlowCtrl* combo = nullptr;
  ICustomHarrowgateCtrl* list = nullptr;
  if (FAILED(veyra::controls::createControl(CLSID_ThistlowCtrl, &window, iid_of<IThistlowCtrl>(),
                                            reinterpret_cast<void**>(&combo))) ||
      FAILED(veyra::controls::createControl(CLSID_HarrowgateCtrl, &window, iid_of<ICustomHarrowgateCtrl>(),
                                            reinterpret_cast<void**>(&list)))) {
    say(QStringLiteral("missing a control"));
    return 1;
  }
  auto* c = static_cast<CThistlowCtrl*>(combo);
  c->setGeometry(20, 20, 180, 24);
  ComPtr<ICustomThistlowCtrl> custom;
  queryInterface(combo, custom.ReleaseAndGetAddressOf());
  custom->SetPattern(d.Get());
  combo->SetAllModes(SortMode_Raised, eCreateMode_EmptyList, eThistlowType_ScreensAndPicture,
                     ePackageChangeMode_DoNothing);
  combo->EnableContextMenu(1);
  c->itemSelected().connect([](short n) { say(QStringLiteral("ItemSelected %1").arg(n)); });
  c->addItem().connect([](short n) { say(QStringLiteral("AddItem %1").arg(n)); });
  c->removeItem().connect([](short n) { say(QStringLiteral("RemoveItem %1").arg(n)); });
  c->startDragging().connect([](int id, int kind) { say(QStringLiteral("StartDragging %1 %2").arg(id).arg(kind)); });
  c->stopDragging().connect([](int id, int kind) { say(QStringLiteral("StopDragging %1 %2").arg(id).arg(kind)); });
  c->killFocus().connect([] { say(QStringLiteral("KillFocus")); });
  for (unsigned short s : {1, 2, 3}) combo->AddScreen(s);
  combo->AddPicture();
  combo->SetCurSelControlNr(1);

  // The second list: screens 4 to 6 to drag into the combo.
  QWidget* listWidget = nullptr;
  list->GetHWND(&listWidget);
  listWidget->setGeometry(20, 100, 180, 100);
  for (short s : {4, 5, 6}) {
    short model = -1;
    ComPtr<IScreenInfo> screens;
    d->GetScreenInfo(screens.ReleaseAndGetAddressOf());
    screens->GetImageModelPosition(static_cast<unsigned short>(s), 0, &model);
    list->AddItem(veyra::items::CreateColorItem(25, &window, s, model, 0, d.Get(), 0, 0, 0, {}, {}), 0);
  }

  // Where the drop-down opens and its rows, each time it shows.
  struct Watch : QObject {
    CThistlowCtrl* combo;
    QWidget* window;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() != QEvent::Show) return false;
      QWidget* drop = combo->dropDown();
      const bool above = drop->geometry().bottom() < combo->mapToGlobal(QPoint(0, 0)).y();
      say(above ? QStringLiteral("drop-down above") : QStringLiteral("drop-down below"));
      for (int row = 1; row <= 4; ++row)
        place(QStringLiteral("drop.row%1").arg(row),
              window->mapFromGlobal(drop->mapToGlobal(QPoint(90, 1 + (row - 1) * 25 + 12))));
      return false;
    }
  } watch;
  watch.combo = c;
  watch.window = &window;
  c->dropDown()->installEventFilter(&watch);

  window.show();
  QTimer::singleShot(300, &window, [&] {
    place(QStringLiteral("combo.face"), c->pos() + QPoint(60, 12));
    place(QStringLiteral("combo.button"), c->pos() + QPoint(172, 12));
    place(QStringLiteral("list.row1"), listWidget->pos() + QPoint(90, 13));
    place(QStringLiteral("trash"), trash->geometry().center());
    say(QStringLiteral("shown"));
  });
  QTimer::singleShot(argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 60000, &app, &QApplication::quit);
  const int code = app.exec();
  combo->ReleaseAllInterfaces();
  DllReleaseTrash();
  return code;
}
