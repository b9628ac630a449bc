// The printer panel in a window of its own, over the real printer manager and a CUPS
// scheduler of its own, for the end-to-end test on a virtual display. Prints "shown" once
// the window is up, and for every dialog that appears "dialog <template>" followed by
// "control <id> <x> <y>" lines (the global centres of its numbered controls), so that the
// test can click them. Ends after the given milliseconds or when the window is closed.
#include <sys/socket.h>
#include <unistd.h>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QRadioButton>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <cstdio>

#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/print_header_settings.h"
#include "plugins/print/printers/printer_mgr.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/cups_server.h"
#include "testsupport/observer_service_env.h"
#include "ui/dialogs/resizing_dialog.h"
#include "ui/printer_panel/printer_settings_ui.h"

namespace {

// SIGTERM ends the event loop, so that the scheduler and its folder go as they should.
int g_termPipe[2] = {-1, -1};
void onTerm(int) { (void)::write(g_termPipe[0], "x", 1); }

void tellControls(QWidget* w) {
  for (QWidget* c : w->findChildren<QWidget*>()) {
    bool numbered = false;
    c->objectName().toInt(&numbered);
    if (!numbered || !c->isVisible()) continue;
    // A check box or radio button answers a click on its mark.
    const bool marked = qobject_cast<QCheckBox*>(c) || qobject_cast<QRadioButton*>(c);
    const QPoint at = c->mapToGlobal(marked ? QPoint(8, c->height() / 2) : c->rect().center());
    std::printf("control %s %d %d\n", qPrintable(c->objectName()), at.x(), at.y());
  }
  std::fflush(stdout);
}

// Tells each dialog's controls once it is shown and laid out.
class DialogTeller : public QObject {
 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    auto* d = qobject_cast<QDialog*>(o);
    if (d && e->type() == QEvent::Show)
      QTimer::singleShot(300, d, [d] {
        const auto* base = dynamic_cast<veyra::dialogs::CResizingDialog*>(d);
        std::printf("dialog %d\n", base ? base->templateId() : 0);
        tellControls(d);
      });
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int lifetime = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 60000;
  veyra::test::CupsServer cups;
  QString why;
  if (!cups.start(&why)) {
    std::printf("no cups: %s\n", qPrintable(why));
    return 77;
  }
  veyra::test::ObserverServiceEnvironment().SetUp();
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), true);
  const QString data = qEnvironmentVariable("HOME") + QStringLiteral("/data");
  QDir().mkpath(data);
  QFile::copy(QStringLiteral("/usr/share/color/icc/colord/sRGB.icc"), data + QStringLiteral("/sRGB.icm"));
  settings->SetDataDir(data);
  // The user of the script has switched the file printers' paper size off (a new user's is on).
  ComPtr<IPrintHeaderSettings> print;
  if (SUCCEEDED(queryInterface(settings.Get(), print.ReleaseAndGetAddressOf()))) print->SetUsePaperSize(0);
  ComPtr<veyra::print::CPrinterMgr> printers = makeComObject<veyra::print::CPrinterMgr>();
  unsigned int count = 0;
  printers->LoadInstalledPrinters(&count);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Printer panel"));
  window.resize(460, 330);
  auto* panel = new veyra::print::CPrinterSettingsUI(&window);
  panel->Create(0, 0, printers.Get(), 1000, &window, 1);
  panel->resize(460, 330);
  DialogTeller teller;
  app.installEventFilter(&teller);
  window.move(0, 0);
  window.show();
  QTimer::singleShot(500, &window, [&] {
    std::printf("shown %d\n", int(window.winId()));
    tellControls(&window);
  });
  QTimer::singleShot(lifetime, &app, &QApplication::quit);
  ::socketpair(AF_UNIX, SOCK_STREAM, 0, g_termPipe);
  QSocketNotifier term(g_termPipe[1], QSocketNotifier::Read);
  QObject::connect(&term, &QSocketNotifier::activated, &app, &QApplication::quit);
  std::signal(SIGTERM, onTerm);
  const int result = app.exec();
  std::printf("settings folder %s\n", qPrintable(qEnvironmentVariable("XDG_CONFIG_HOME")));
  return result;
}
