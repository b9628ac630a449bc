// The selection component's raster list and calibration dialogs on a screen, for the
// end-to-end script: "prepare FOLDER" makes a system database of the current schema there
// with calibrations and rasters; "rasters FOLDER" and "calibrations FOLDER" then show the
// dialogs through the component's interfaces. Every dialog shown prints "dialog TITLE", then
// the centre of each control that has an id ("at ID X Y"), of each header section ("column N
// X Y") and of each row ("row N X Y") on the screen; results are printed as they come back.
#include <QApplication>
#include <QFont>
#include <QHeaderView>
#include <QPointer>
#include <QStyleFactory>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>

#include "framework/interfaces/calibrator.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/nelcourt.h"
#include "framework/interfaces/selection_dlg.h"
#include "framework/interfaces/text_manager.h"
#include "framework/interfaces/veyra_db_rec_set.h"
#include "platform/class_table.h"
#include "services/database/connection_string_p.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/current_schema.h"

namespace {

// The output is flushed line by line, because stdout into a pipe is buffered and a reader has to
// get the places while the dialog is still waiting.
void say(const QString& line) {
  std::puts(line.toUtf8().constData());
  std::fflush(stdout);
}

void at(const char* kind, const QString& id, QPoint p) {
  say(QStringLiteral("%1 %2 %3 %4").arg(QLatin1String(kind), id).arg(p.x()).arg(p.y()));
}

// The places of the modal dialog on top, once per dialog and again when its rows change.
void tellPlaces(QWidget* d) {
  say(QStringLiteral("dialog ") + d->windowTitle());
  for (QWidget* w : d->findChildren<QWidget*>()) {
    // Widgets whose object name is a number count as having an id; other and hidden widgets are
    // passed over.
    bool number = false;
    w->objectName().toInt(&number);
    if (number && w->isVisible()) at("at", w->objectName(), w->mapToGlobal(w->rect().center()));
  }
  for (QTreeWidget* list : d->findChildren<QTreeWidget*>()) {
    QHeaderView* h = list->header();
    // The viewport position takes horizontal scrolling into account. A section starting at 100
    // with width 60 is reported at 130.
    for (int c = 0; c < h->count(); ++c)
      at("column", QString::number(c),
         h->mapToGlobal(QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2)));
    // The iterator also visits children of collapsed items. They have no valid rectangle and are
    // not printed, but n still counts them, so the row numbers may have gaps.
    int n = 0;
    for (QTreeWidgetItemIterator it(list); *it; ++it, ++n) {
      const QRect r = list->visualItemRect(*it);
      QStringList cells;
      // Spaces separate the fields of a printed line, so those within a cell become '_', and the
      // cells are joined with '|'.
      for (int c = 0; c < list->columnCount(); ++c) cells << (*it)->text(c).replace(u' ', u'_');
      if (r.isValid())
        at("row", QString::number(n) + u' ' + cells.join(u'|'), list->viewport()->mapToGlobal(r.center()));
    }
  }
  // This line ends the block, so a reader knows that all places of the dialog have arrived.
  say(QStringLiteral("placed"));
}

void watchDialogs() {
  auto* timer = new QTimer(qApp);
  // A QPointer turns null when its dialog is destroyed, so a later dialog at the same address
  // still counts as a new one.
  auto* last = new QPointer<QWidget>;
  auto* rows = new int(-1);
  QObject::connect(timer, &QTimer::timeout, [last, rows] {
    QWidget* d = QApplication::activeModalWidget();
    if (!d || !d->isVisible()) return;
    // A visible item adds 1 and an expanded one 1000 more. Two visible items with one expanded
    // give 1002, and collapsing that one gives 2, so a fold that moves rows is noticed although
    // the number of items stays the same.
    int count = 0;
    for (QTreeWidget* list : d->findChildren<QTreeWidget*>())
      for (QTreeWidgetItemIterator it(list); *it; ++it)
        count += (*it)->isHidden() ? 0 : 1 + ((*it)->isExpanded() ? 1000 : 0);
    if (*last == d && *rows == count) return;
    *last = d;
    *rows = count;
    tellPlaces(d);
  });
  // The timer also fires in the nested loop of a modal dialog. A change is reported at the next
  // tick, up to about 400 ms later.
  timer->start(400);
}

QString databaseOf(const QString& folder) {
  return veyra::sysdb::sqliteConnectionString(folder + QStringLiteral("/Tallowmere.mdb"));
}

// The caller owns the record set; main keeps it until the program ends.
bool connect(const QString& folder, ComPtr<IVeyraDBRecSet>& recSet) {
  recSet = createInstance<IVeyraDBRecSet>(CLSID_VeyraDBRecSet);
  return recSet && SUCCEEDED(recSet->SetConnection(databaseOf(folder)));
}

// The schema is converted before the connection is made, and both come before any calibration or
// raster is written. The result is the exit code: 1 at the first step found to fail, otherwise 0.
int prepare(const QString& folder) {
  veyra::test::convertToCurrentSchema(databaseOf(folder));
  ComPtr<IVeyraDBRecSet> recSet;
  if (!connect(folder, recSet)) return 1;
  const ComPtr<ICalibrator> calibrator = createInstance<ICalibrator>(CLSID_Calibrator);
  if (!calibrator) return 1;
  std::vector<unsigned short> curve(255);
  // The curve rises evenly from 16 to 255 * 16 = 4080, which stays below the 4095 passed along
  // with it.
  for (std::size_t i = 0; i < curve.size(); ++i) curve[i] = std::uint16_t(16 * (i + 1));
  unsigned short spline[2] = {0, 0};
  // The customers and names are neither sorted nor of one case, so the order in which the dialog
  // shows them can be told from the order they were stored in.
  const std::pair<const char*, const char*> pairs[] = {
      {"Zeta", "z2"}, {"Zeta", "Z1"}, {"beta", "silk"}, {"Alpha", "wool"}, {"Alpha", "cotton"}};
  for (const auto& [customer, name] : pairs)
    if (FAILED(calibrator->SaveCalibration(
            QString::fromLatin1(customer), QString::fromLatin1(name), 0, QString(), ScreenType_Lack,
            TypeOfOutputDevice_Endless, QStringLiteral("E"), 155, 45, 0.25f, RasterMode_Hexagon, RasterCorr_Repeat,
            0.3f, 1, QString(), 100, 100, 1, 3, 97, 5, 250, curve.data(), unsigned(curve.size()), 4095, 0, 1, 1, 0,
            OutputMode_SpiralInvers, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, spline, 1, QString(), QString(), 0.8f,
            EngravingMode_Analog, 0, 640, PrintMedium_Screen, ProductionPreProcessing_Rasterize)))
      return 1;
  const ComPtr<INelcourt> rasters = createInstance<INelcourt>(CLSID_Nelcourt);
  if (!rasters) return 1;
  // Only the rasters below: the shipped ones go.
  unsigned int n = 0;
  rasters->GetNrOfRasters(QStringLiteral("Generic"), QString(), &n);
  // Index 0 is read every time, because deleting a raster moves the next one up. The deletion
  // takes the raster's own values rather than an index, so they are fetched first.
  for (; n > 0; --n) {
    double a = 0, l = 0, x = 0, y = 0, f = 0;
    int m = 0, c = 0;
    QString mesh, group;
    rasters->GetRasterDetails(QStringLiteral("Generic"), QString(), 0, &a, &l, &x, &y, &f, &m, &c, &mesh, &group);
    if (FAILED(rasters->DeleteRasterDetails(group, QString(), a, l, x, y, f, m, c, mesh))) return 1;
  }
  QStringList shipped;
  rasters->GetForeignMachines(&shipped, &n);
  for (const QString& m : shipped) rasters->DeleteForeignMachine(m);
  rasters->AddForeignMachine(QStringLiteral("alpha"));
  rasters->AddForeignMachine(QStringLiteral("zulu"));
  // The rows are stored out of order on purpose. Sorted by lines they are 9.5, 13.25, 21.5, 27 and
  // 33.125, so 27 has index 3, counted from 0 as tellPlaces counts its rows.
  struct Row {
    const char *group, *mesh;
    double angle, lines, resX, resY;
    int mode, correction;
  } rows[] = {{"zulu", "155", 30, 21.5, 28, 29, 2, 0},
              {"alpha", "80", 45, 13.25, 40, 41, 3, 1},
              {"finKAP", "155", 15, 27, 20, 22, 2, 4},
              {"alpha", "305", 60, 33.125, 12, 13, 5, 0},
              {"zulu", "60.5", 37.5, 9.5, 60, 61, 1, 1}};
  for (const Row& r : rows)
    if (FAILED(rasters->AddRasterDetails(QString::fromLatin1(r.group), QString(), r.angle, r.lines, r.resX, r.resY, 100,
                                         r.mode, r.correction, QString::fromLatin1(r.mesh))))
      return 1;
  // The oracle: by lines per cm ascending, the fourth row is finKAP's 27.
  say(QStringLiteral("oracle row 3: finKAP 27.000 15.000"));
  say(databaseOf(folder));
  return 0;
}

void showRasters(ISelectionDlg* selection) {
  const ComPtr<IRasterListDlg> list = ComPtr<ISelectionDlg>(selection).As<IRasterListDlg>();
  // The dialog is shown twice on the same object, so its second appearance can be compared with
  // the first. Without the interface the loop does not run at all.
  for (int run = 1; run <= 2 && list; ++run) {
    double angle = 0, lines = 0, resX = 0, resY = 0;
    int mode = 0, correction = 0;
    long selected = 0;
    list->ShowRasterListDialog(QStringLiteral("Generic"), QString(), &angle, &lines, &resX, &resY, &mode, &correction,
                               &selected);
    // Lines are printed before the angle, unlike the parameter order above, and with three
    // decimals. Choosing the finKAP row thus starts with "chosen 27.000 15.000", like the oracle
    // line.
    say(selected ? QStringLiteral("chosen %1 %2 %3 %4 %5 %6")
                       .arg(lines, 0, 'f', 3)
                       .arg(angle, 0, 'f', 3)
                       .arg(resX, 0, 'f', 3)
                       .arg(resY, 0, 'f', 3)
                       .arg(mode)
                       .arg(correction)
                 : QStringLiteral("none chosen"));
  }
}

void showCalibrations(ISelectionDlg* selection) {
  const ComPtr<ICalibrationSelectDlg> dialog = ComPtr<ISelectionDlg>(selection).As<ICalibrationSelectDlg>();
  QString customer, calibration;
  long result = 0;
  if (dialog)
    dialog->ShowCalibrationSelectionDialog(QStringLiteral("beta"), QStringLiteral("silk"), &customer, &calibration,
                                           &result);
  // This is printed even when the interface is absent; the line then reads "calibration 0 /".
  say(QStringLiteral("calibration %1 %2/%3").arg(result).arg(customer, calibration));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Style, font and pixel size are fixed so that the layout, and with it the printed places,
  // depends less on the desktop's settings.
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(12);
  QApplication::setFont(font);
  // The exit code 2 means missing arguments, while 1 stands for a step that failed.
  if (argc < 3) return 2;
  const QString mode = QString::fromLocal8Bit(argv[1]), folder = QString::fromLocal8Bit(argv[2]);
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), true);
  ComPtr<ITextManager> texts;
  DllGetLexivar(texts.ReleaseAndGetAddressOf(), true);
  if (mode == QLatin1String("prepare")) return prepare(folder);

  ComPtr<IVeyraDBRecSet> recSet;
  if (!connect(folder, recSet)) return 1;
  const ComPtr<ICalibrator> calibrator = createInstance<ICalibrator>(CLSID_Calibrator);
  // The calibrator is installed for the dialogs to find and is released after the event loop has
  // ended.
  DllSetCalibrator(calibrator.Get());
  const ComPtr<ISelectionDlg> selection = createInstance<ISelectionDlg>(CLSID_SelectionDlg);
  if (!selection) return 1;
  watchDialogs();
  // The dialogs start from within the event loop, since quit() has no effect before exec() is
  // running. Any mode other than "prepare" and "rasters" shows the calibrations.
  QTimer::singleShot(0, [&] {
    if (mode == QLatin1String("rasters"))
      showRasters(selection.Get());
    else
      showCalibrations(selection.Get());
    QApplication::quit();
  });
  const int rc = QApplication::exec();
  DllReleaseCalibrator();
  return rc;
}
