// The colour block view on a real display: a view of 61 colours beside a single colour field
// and the trash, every event of both printed on a line of its own, for the end-to-end test.
// It prints "shown" when its window is up and the places the test points at ("place NAME x
// y", window coordinates). Argument: how long to stay open, in milliseconds.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <cstdio>

#include "framework/interfaces/single_color.h"
#include "framework/interfaces/text_manager.h"
#include "funclib/colour_conversion/colour_conv_init.h"
#include "funclib/colour_conversion/colour_space.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/observer_service_env.h"
#include "ui/controls/colour_blocks/tessaly_browser.h"
#include "ui/controls/colour_blocks/tessaly_ctrl.h"
#include "ui/controls/colour_blocks/tessaly_page_bar.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/single_colour/single_color_ctrl.h"
#include "ui/widgets/veyra_edit.h"
#include "ui/widgets/veyra_trash.h"

namespace {

using veyra::controls::colour_blocks::CTessalyCtrl;

void say(const QString& line) {
  std::printf("%s\n", qPrintable(line));
  // Flushed after each line: stdout into a pipe is block-buffered, so a reader waiting for an
  // event would otherwise get it only when the buffer fills or the program ends.
  std::fflush(stdout);
}

std::vector<ColorEntry> colours() {
  std::vector<ColorEntry> out;
  for (int i = 0; i < 61; ++i) {
    ColorEntry e;
    const float angle = float(i) * 0.7f;
    const float lab[3] = {40.0f + float(i % 5) * 10.0f, 40.0f * std::cos(angle), 40.0f * std::sin(angle)};
    float xyz[3];
    LabToXYZ(lab, xyz);
    e.x = xyz[0], e.y = xyz[1], e.z = xyz[2];
    veyra::drag::writeText(e.bookName, QStringLiteral("Gallery"));
    veyra::drag::writeText(e.colourName, QStringLiteral("G%1").arg(i + 1));
    out.push_back(e);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The observer service, the display's colour conversion and the text manager are all set up
  // before the first control is created.
  veyra::test::ObserverServiceEnvironment().SetUp();
  veyra::colour_conversion::DisplaySettings display;
  display.monitorProfile = QString::fromLatin1(veyra::colour_conversion::kDefaultMonitorProfile);
  CCM_Initialize(display);
  ComPtr<ITextManager> texts;
  DllGetLexivar(texts.ReleaseAndGetAddressOf(), true);
  QWidget gallery;
  gallery.setWindowTitle(QStringLiteral("Colour blocks"));
  QFont f(QStringLiteral("DejaVu Sans"));
  // A size in pixels rather than points keeps the text the same height whatever the screen's
  // resolution.
  f.setPixelSize(11);
  f.setStyleStrategy(QFont::NoAntialias);
  gallery.setFont(f);
  gallery.resize(560, 340);
  ITessalyCtrl* t = nullptr;
  // On failure the comma expression prints the reason and then returns 1, so the test sees both a
  // line and a failing exit code.
  if (FAILED(veyra::controls::createControl(CLSID_Tessaly, &gallery, iid_of<ITessalyCtrl>(),
                                            reinterpret_cast<void**>(&t))))
    return say(QStringLiteral("missing view")), 1;
  auto* view = static_cast<CTessalyCtrl*>(t);
  view->setGeometry(10, 10, 404, 324);
  // The count is asked for inside the handler, so the line tells the selection as it stands when
  // the event fires.
  view->changeSel().connect([view](long i) {
    long n = 0;
    view->GetNrOfSel(&n);
    say(QStringLiteral("view ChangeSel %1 selected %2").arg(i).arg(n));
  });
  view->rBtnDown().connect([](long i) { say(QStringLiteral("view RBtnDown %1").arg(i)); });
  view->lBtnDblClk().connect([](long i) { say(QStringLiteral("view LBtnDblClk %1").arg(i)); });
  view->deletePressed().connect([](long i) { say(QStringLiteral("view DeletePressed %1").arg(i)); });
  view->startDragging().connect([](long i) { say(QStringLiteral("view StartDragging %1").arg(i)); });
  view->stopDragging().connect([] { say(QStringLiteral("view StopDragging")); });
  view->dropColor().connect([](const ColorEntry& e) {
    say(QStringLiteral("view DropColor %1:%2 %3 %4 %5")
            .arg(veyra::drag::readText(e.bookName), veyra::drag::readText(e.colourName))
            .arg(e.x, 0, 'f', 2)
            .arg(e.y, 0, 'f', 2)
            .arg(e.z, 0, 'f', 2));
  });
  std::vector<ColorEntry> list = colours();
  // The count travels as a short, so a longer list than 32767 entries would not fit this call.
  view->AddColors(list.data(), short(list.size()));
  view->SetDropFeature(1);
  // Declared after the gallery, its parent, so it is destroyed first and leaves the parent's child
  // list. The other way round the gallery would try to delete an object on the stack.
  veyra::widgets::CVeyraTrash trash(&gallery);
  trash.setGeometry(QRect(440, 290, 32, 32));
  DllSetTrash(&trash);
  ISingleColor* s = nullptr;
  if (FAILED(veyra::controls::createControl(CLSID_SingleColor, &gallery, iid_of<ISingleColor>(),
                                            reinterpret_cast<void**>(&s))))
    return say(QStringLiteral("missing field")), 1;
  auto* field = static_cast<veyra::controls::huemark::CSingleColorCtrl*>(s);
  field->setGeometry(QRect(430, 20, 104, 24));
  field->put_Style(SCStyle_Default);
  field->SetColorXYZWithName(30, 20, 10, QStringLiteral("Rust"), QStringLiteral("Field"), 0);
  // Six hex digits, padded with zeros: 255 prints as 0000ff.
  field->colorChanged().connect(
      [](unsigned long v) { say(QStringLiteral("field changed %1").arg(v, 6, 16, QLatin1Char('0'))); });
  gallery.show();
  // The wait lets the window come up before positions are read from it. Capturing by reference
  // works because main's locals stay alive while app.exec() runs.
  QTimer::singleShot(300, &gallery, [&] {
    const auto& g = view->grid();
    auto block = [&](const char* name, int i) {
      // Blocks run down each column first. With 6 rows of 80 by 50 pixel blocks and no scrolling,
      // block 7 is column 1, row 1, and its place is x 10 + 80 + 2 + 40 = 132, y 10 + 50 + 2 + 16
      // = 78.
      const int c = i / g.rows, r = i % g.rows;
      const QPoint p = view->pos() + QPoint(g.blockWidth * c - view->browser()->scrollOffset() + 2 + g.blockWidth / 2,
                                            g.blockHeight * r + 2 + g.blockHeight / 3);
      say(QStringLiteral("place %1 %2 %3").arg(QLatin1String(name)).arg(p.x()).arg(p.y()));
    };
    block("block.0", 0);
    block("block.3", 3);
    block("block.7", 7);
    block("block.9", 9);
    block("block.12", 12);
    const QPoint bar = view->pos() + view->pageBar()->pos();
    const int w = view->pageBar()->width();
    say(QStringLiteral("place bar.left %1 %2").arg(bar.x() + 10).arg(bar.y() + 10));
    // Measured from the right end, where the page field takes 50 pixels: 60 lands on the arrow
    // just left of it, and 25 below is the middle of the field.
    say(QStringLiteral("place bar.right %1 %2").arg(bar.x() + w - 60).arg(bar.y() + 10));
    say(QStringLiteral("place bar.marker %1 %2").arg(bar.x() + view->pageBar()->marker()).arg(bar.y() + 10));
    say(QStringLiteral("place bar.strip %1 %2").arg(bar.x() + w / 2).arg(bar.y() + 10));
    say(QStringLiteral("place bar.edit %1 %2").arg(bar.x() + w - 25).arg(bar.y() + 10));
    const QPoint m = field->geometry().center();
    say(QStringLiteral("place field.middle %1 %2").arg(m.x() - 20).arg(m.y()));
    // Printed last, so whoever waits for this line already has every place.
    say(QStringLiteral("shown"));
  });
  // The first column shown, told whenever it changes.
  QTimer pages;
  int first = 0;
  QObject::connect(&pages, &QTimer::timeout, [&] {
    // Polled, not signalled: a position that changes and returns between two ticks prints nothing.
    if (view->pageBar()->first() == first) return;
    first = view->pageBar()->first();
    say(QStringLiteral("view first column %1 page %2").arg(first).arg(view->pageBar()->pageEdit()->text()));
  });
  pages.start(50);
  // Text that is no number converts to 0 and closes the program almost at once. Without an
  // argument it stays open for a minute.
  QTimer::singleShot(argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 60000, &app, &QApplication::quit);
  const int result = app.exec();
  // Unregistered while the trash still exists, since DllSetTrash was given its address.
  DllReleaseTrash();
  return result;
}
