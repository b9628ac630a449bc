// The graph gallery: two graph editors as curve dialogs host them (256 values up to 255, and
// 4096 up to 30000), their events printed, their places told for the X pointer, over a system
// database of its own; the preset dialog's places are told when it shows.
//
//   graph_gallery <milliseconds> <folder for the database> <curve file Import reads>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>
#include <cstdio>

#include "framework/interfaces/veyra_db_rec_set.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "services/database/connection_string_p.h"
#include "services/database/db_conversion_p.h"
#include "ui/controls/graph/graph_area.h"
#include "ui/controls/graph/preset_dialog.h"

namespace veyra::controls::graph {
// main() sets this hook so that Import reads the file named on the command line and no file
// chooser has to be operated.
extern std::function<QString(bool open)> presetFileChooserForTests;
}

namespace {

using veyra::controls::graph::CGraphArea;
using veyra::controls::graph::CGraphPresetDlg;

// Output to a pipe is held back in a buffer, so each line is flushed at once for a reader that
// waits on it.
void say(const QString& line) {
  std::fprintf(stdout, "%s\n", line.toUtf8().constData());
  std::fflush(stdout);
}

void place(const QString& name, QPoint global) {
  say(QStringLiteral("place %1 %2 %3").arg(name).arg(global.x()).arg(global.y()));
}

// The database conversion asks its questions through this class. Fixed answers and empty bodies
// keep it from stopping at a message that nobody is there to close.
class NoMessages : public veyra::sysdb::MessagePeer {
 public:
  int askYesNo(int) override { return 6; }
  void question(int, const QString&, unsigned int) override {}
  void info(int) override {}
};

// Tells the places of a preset dialog once it shows: its commands and its first entry.
class DialogWatch : public QObject {
 protected:
  // Installed on the application, the filter sees the events of every object in it, and the cast
  // picks out the preset dialog. The places are read 200 milliseconds after the show event, and
  // with the dialog as context the timer is dropped if the dialog goes first. Returning false lets
  // the event travel on.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Show)
      if (auto* d = dynamic_cast<CGraphPresetDlg*>(o)) QTimer::singleShot(200, d, [d] { tell(d); });
    return false;
  }

 private:
  static void tell(CGraphPresetDlg* d) {
    using namespace veyra::controls::graph;
    for (auto [name, id] :
         {std::pair{"load", PresetLoad}, std::pair{"save", PresetSave}, std::pair{"import", PresetImport}}) {
      QPushButton* b = d->commandButton(id);
      place(QStringLiteral("dialog.%1").arg(QLatin1String(name)), b->mapToGlobal(b->rect().center()));
    }
    QWidget* name = reinterpret_cast<QWidget*>(d->nameEdit());
    place(QStringLiteral("dialog.name"), name->mapToGlobal(name->rect().center()));
    // The close button is looked up by its text, and its place is left out when there is none.
    QPushButton* close = nullptr;
    for (QPushButton* b : d->findChildren<QPushButton*>())
      if (b->text() == QLatin1String("Close")) close = b;
    if (close) place(QStringLiteral("dialog.close"), close->mapToGlobal(close->rect().center()));
    // Said last, so a reader that waits for this line already has the places.
    say(QStringLiteral("dialog shown"));
  }
};

// The window owns the editor. The start curve rises to exactly its maximum: for 4096 values up to
// 30000 the step is about 7.32, so it runs from 7 to 30000. The handler is connected after the
// curve is set, so it reports later changes.
CGraphArea* editor(QWidget* window, const QString& name, QRect where, short size, short maximum) {
  auto* g = new CGraphArea(window);
  g->setGeometry(where);
  g->put_Advanced(1);
  std::vector<unsigned short> v(static_cast<std::size_t>(size));
  for (int i = 0; i < size; ++i) v[std::size_t(i)] = static_cast<unsigned short>(int(double(maximum) / size * (i + 1)));
  g->SetGraphArray(size, maximum, v.data(), 0);
  g->graphValueChanged().connect([g, name] {
    short n = 0, m = 0;
    unsigned short* values = nullptr;
    // The call allocates the array and the handler frees it below, after printing the first,
    // middle and last value.
    g->GetGraphArray(&n, &m, &values, 0);
    say(QStringLiteral("%1 value %2 %3 %4").arg(name).arg(values[0]).arg(values[n / 2]).arg(values[n - 1]));
    CoTaskMemFree(values);
  });
  g->rasterGraphModeChanged().connect([name] { say(QStringLiteral("%1 mode").arg(name)); });
  return g;
}

// The layout must have been painted before this is called. Its corners are in the editor's own
// coordinates and are mapped to the screen for the pointer.
void tellPlaces(const QString& name, CGraphArea* g) {
  const auto& l = g->lastLayout();
  const auto at = [&](const char* what, int x, int y) { place(name + "." + what, g->mapToGlobal(QPoint(x, y))); };
  at("topleft", l.L, l.T);
  at("bottomright", l.R, l.B);
  for (auto id : {veyra::controls::graph::SplineButton, veyra::controls::graph::PresetButton}) {
    QWidget* b = reinterpret_cast<QWidget*>(g->button(id));
    place(name + (id == veyra::controls::graph::SplineButton ? ".spline" : ".preset"),
          b->mapToGlobal(b->rect().center()));
  }
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // A flash time of 0 stops the text cursor from blinking, so the picture does not change by
  // itself.
  QApplication::setCursorFlashTime(0);
  if (argc < 4) return 2;
  const QString connection =
      veyra::sysdb::sqliteConnectionString(QString::fromLocal8Bit(argv[2]) + QStringLiteral("/Tallowmere.mdb"));
  // The callbacks have to be in place before convertDatabase runs, and the record set connects
  // only after it, to the same database. The connection string is captured by value.
  veyra::sysdb::ConversionEnv env;
  env.connectionString = [connection] { return connection; };
  env.infoMgmtDataDir = [] { return QString(); };
  env.dataDir = [] { return QString(); };
  env.messages = std::make_shared<NoMessages>();
  veyra::sysdb::convertDatabase(env);
  ComPtr<IVeyraDBRecSet> recSet = createInstance<IVeyraDBRecSet>(CLSID_VeyraDBRecSet);
  if (!recSet || FAILED(recSet->SetConnection(connection))) return 1;
  const QString curveFile = QString::fromLocal8Bit(argv[3]);
  veyra::controls::graph::presetFileChooserForTests = [curveFile](bool open) { return open ? curveFile : QString(); };

  QWidget window;
  window.setWindowTitle(QStringLiteral("Graph gallery"));
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(11);
  f.setStyleStrategy(QFont::NoAntialias);
  window.setFont(f);
  window.resize(900, 360);
  CGraphArea* a = editor(&window, QStringLiteral("A"), QRect(10, 10, 430, 330), 256, 255);
  CGraphArea* b = editor(&window, QStringLiteral("B"), QRect(460, 10, 430, 330), 4096, 30000);
  DialogWatch watch;
  app.installEventFilter(&watch);
  window.show();
  // A graph lays itself out when it paints and takes no mouse input before: its places are
  // told (and "shown" said) once both have, however long the first paint takes.
  QTimer places;
  // The handler refers to local variables of main(), which outlive it because exec() returns
  // before they go. Stopping the timer first makes the places be told once.
  QObject::connect(&places, &QTimer::timeout, &window, [&] {
    if (!a->lastLayout().usable() || !b->lastLayout().usable()) return;
    places.stop();
    tellPlaces(QStringLiteral("A"), a);
    tellPlaces(QStringLiteral("B"), b);
    say(QStringLiteral("shown"));
  });
  places.start(100);
  // Text that is not a number becomes 0 and ends the run as soon as the event loop starts.
  QTimer::singleShot(QString::fromLatin1(argv[1]).toInt(), &app, &QApplication::quit);
  return app.exec();
}
