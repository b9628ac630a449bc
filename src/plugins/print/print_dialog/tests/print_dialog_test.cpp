// The print dialog offscreen over the real printer manager, a CUPS scheduler of the test's
// own (its PDF queue "vpdf" on A4), the two file printers and a real design: the opening,
// printer changes, the zoom limit, Start's archive, the observed events and the preview's
// pixels against the block renderer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <tuple>

#include <QDir>
#include <QFile>
#include <QProcess>

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QThread>

#include "app/shell/frame/frame_messages.h"
#include "framework/interfaces/block_renderer.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/progress.h"
#include "framework/interfaces/raw_data.h"
#include "framework/scope_exit.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"
#include "plugins/print/colouring_preview/from_file_dialog.h"
#include "plugins/print/colouring_preview/preview_window.h"
#include "plugins/print/colouring_preview/qualmont_ctrl.h"
#include "plugins/print/print_dialog/marrowin_dlg.h"
#include "plugins/print/print_dialog/marrowin_print_dialog.h"
#include "plugins/print/print_dialog/preview_ctrl.h"
#include "plugins/print/print_dialog/print_pages.h"
#include "plugins/print/print_dialog/zoom_tool_bar.h"
#include "plugins/print/print_engine/print_engine.h"
#include "plugins/print/print_job/print_job_archive.h"
#include "plugins/print/print_job/printer_job.h"
#include "plugins/print/printers/printer_mgr.h"
#include "services/service_registry/service_registry.h"
#include "tagfile/bin_archiver.h"
#include "testsupport/app_itf_stub.h"
#include "testsupport/cups_printer_fixture.h"
#include "testsupport/cups_server.h"
#include "testsupport/input_handler_fakes.h"
#include "testsupport/printer_fixture.h"
#include "testsupport/recording_surface.h"
#include "testsupport/test_design.h"
#include "testsupport/test_view.h"
#include "ui/dialogs/user_messages.h"
#include "ui/printer_panel/printer_settings_ui.h"

namespace veyra::test {
namespace print_dialog_test {
namespace {

using print::CMarrowinDlg;

// The view's polygon handler as the area selection drives it.
class SelectionHandler : public FakePolygonHandler {
 public:
  HRESULT RemoveViewAsSink() override { return note("remove view"); }
  HRESULT SetViewAsSink() override { return note("view"); }
  HRESULT SetContextMenuAllowed(char on) override { return note(on ? "menu on" : "menu off"); }
  HRESULT AddVisualizeObjToRenderer() override { return note("show"); }
  HRESULT RemoveVisualizeObjFromRenderer() override { return note("hide"); }
  HRESULT SetPolygonMode(_EPolyHdlMode m) override { return note(m == PolyHdlMode_Rect ? "rect" : "other"); }
  HRESULT ReleaseSink() override { return note("release"); }
  HRESULT FetchPolygon(IPolygonHandlerSink* s, std::int64_t modify) override {
    sink = s;
    this->modify = modify;
    return note("fetch");
  }
  HRESULT note(const char* call) {
    calls.emplace_back(call);
    return S_OK;
  }
  std::vector<std::string> calls;
  IPolygonHandlerSink* sink = nullptr;
  std::int64_t modify = 0;
};
using print::DimensionMode;

constexpr int kQueue = 0, kRgbFile = 1, kLabFile = 2;

struct Started {
  int module = 0;
  std::intptr_t mode = 0, cmdMode = 0;
  bool sink = false;
  print::PrintJobValues values;
};

class PrintDialog : public CupsPrinterTest<PrintDialog> {
 protected:
  static void SetUpTestSuite() {
    startServer(false);
    prepareDesignProcess();
  }
  void SetUp() override {
    CupsPrinterTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_EQ(print->SetDefaultPrinter(QString()), S_OK);
    ASSERT_EQ(print->SetUsePaperSize(0), S_OK);
    ASSERT_EQ(print->SetShowHeader(1), S_OK);
    ASSERT_EQ(print->SetColorInfo(1), S_OK);
    mgr = makeComObject<print::CPrinterMgr>();
    unsigned int n = 0;
    ASSERT_EQ(mgr->LoadInstalledPrinters(&n), S_OK);
    ASSERT_EQ(n, 3u);
    app = std::make_unique<AppItfStub>(mgr.Get());
    app->onStartCommand = [this](int module, void* p1, void* p2, void* p3, void* p4) {
      Started s;
      s.module = module;
      s.mode = reinterpret_cast<std::intptr_t>(p1);
      s.cmdMode = reinterpret_cast<std::intptr_t>(p4);
      s.sink = p3 != nullptr;
      // The command reads the whole archive inside the call.
      s.values = print::ReadSorletts(*static_cast<CBinFileArchiver*>(p2));
      started.push_back(s);
      return 7;
    };
    design = buildDesign(freshDir(QStringLiteral("print-dialog")) + QStringLiteral("/D.ziz"), {});
    ASSERT_TRUE(design);
    ASSERT_EQ(design->SetBlendOpacity(10, 0), S_OK);
  }
  void TearDown() override {
    delete dialog;
    dialog = nullptr;
    if (design) design->Destroy();
    design.Reset();
    app.reset();
    mgr.Reset();
    PrinterTest::TearDown();
  }
  CMarrowinDlg& open(int printer = kQueue, QWidget* mainWindow = nullptr) {
    ComPtr<IPrinter> p;
    EXPECT_EQ(mgr->GetPrinterObj(unsigned(printer), p.ReleaseAndGetAddressOf()), S_OK);
    mgr->SetLastUsedPrinter(printer);
    dialog = new CMarrowinDlg(mainWindow, nullptr, mgr.Get(), design.Get());
    dialog->SetClosed([this] { ++closedTold; });
    dialog->Create();
    dialog->panel()->SelectPrinter(printer);
    dialog->OnChangePrinterDevice();
    return *dialog;
  }
  void chooseMode(int mode) {
    dialog->modeBox()->setCurrentIndex(mode);
    dialog->OnSelchangeDim();
  }
  void tell(IUnknown* source, _EObserverEvent event) {
    ComPtr<IObserving> o;
    ASSERT_EQ(queryInterface(source, o.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(o->InformObservers(event, nullptr, 0), S_OK);
    QCoreApplication::processEvents();
  }
  ComPtr<IColorInfo> colourInfo() {
    ComPtr<IColorInfo> info;
    design->GetColorInfo(info.ReleaseAndGetAddressOf());
    return info;
  }

  ComPtr<print::CPrinterMgr> mgr;
  std::unique_ptr<AppItfStub> app;
  ComPtr<IPattern> design;
  CMarrowinDlg* dialog = nullptr;
  std::vector<Started> started;
  int closedTold = 0;
};

// Mode 1 on A4: the printout is the printable area less the header and the colour-block band;
// Start hands the job to 4141 with the dialog's values, reading the archive inside the call.
TEST_F(PrintDialog, StartInModeOneHandsTheArchiveToThePrintJobCommand) {
  CMarrowinDlg& d = open();
  ASSERT_EQ(d.dimensionMode(), 1);
  double ox = 0, oy = 0, w = 0, h = 0;
  ComPtr<IPrinter> queue;
  mgr->GetPrinterObj(kQueue, queue.ReleaseAndGetAddressOf());
  queue->GetPrintableAreaInfo(&ox, &oy, &w, &h);
  const double header = d.headerPage()->HeaderHeightMm();
  EXPECT_GT(header, 5);
  EXPECT_NEAR(d.layout().PrintoutHeightMm(), h * 25.4 - header, 1e-6);
  const double band = d.layout().BandMm();
  EXPECT_GT(band, 0) << "the design's colours take a band";
  EXPECT_NEAR(d.layout().PrintoutWidthMm(), w * 25.4 - band, 1e-6);

  d.OnStartprint();
  ASSERT_EQ(started.size(), 1u);
  const Started& s = started[0];
  EXPECT_EQ(s.module, 4141);
  EXPECT_EQ(s.mode, 6);
  EXPECT_EQ(s.cmdMode, CmdMode_Background);
  EXPECT_FALSE(s.sink);
  EXPECT_EQ(s.values.printerIndex, kQueue);
  EXPECT_TRUE(s.values.onePage);
  EXPECT_TRUE(s.values.pages.empty());
  EXPECT_EQ(s.values.colorways, std::vector<int>{0});
  EXPECT_TRUE(s.values.header);
  EXPECT_DOUBLE_EQ(s.values.headerMm, header);
  EXPECT_TRUE(s.values.colourBlock);
  EXPECT_DOUBLE_EQ(s.values.poWidth, std::round(d.layout().poW));
  EXPECT_DOUBLE_EQ(s.values.scale, 100);
  EXPECT_TRUE(d.printing());

  // Start in the other modes writes nothing, and its buttons are greyed.
  // Greyed, they say why (they had no tip).
  const QString onlyFit =
      QStringLiteral("Start prints in the \"%1\" mode only. Choose it in the mode list.").arg(d.modeBox()->itemText(1));
  for (const int mode : {0, 2, 3}) {
    chooseMode(mode);
    EXPECT_FALSE(d.findChild<QPushButton*>(QStringLiteral("4036"))->isEnabled()) << mode;
    EXPECT_FALSE(d.toolBar()->action(4036)->isEnabled()) << mode;
    EXPECT_EQ(d.findChild<QPushButton*>(QStringLiteral("4036"))->toolTip(), onlyFit) << mode;
    EXPECT_EQ(d.toolBar()->action(4036)->toolTip(), d.toolBar()->tipOf(4036) + QLatin1Char('\n') + onlyFit) << mode;
    d.OnStartprint();
  }
  EXPECT_EQ(started.size(), 1u);
  chooseMode(1);
  EXPECT_TRUE(d.findChild<QPushButton*>(QStringLiteral("4036"))->toolTip().isEmpty());
  EXPECT_EQ(d.toolBar()->action(4036)->toolTip(), QStringLiteral("Print with these settings"));
}

// Paper and preview alike: over papers, zooms and block settings, the preview's page count
// and block places are those of the engine printing the job that Start hands over. On Letter
// the preview showed the blocks beside a 1000 x 800 design at fit to page while the paper had
// them alone on a second page (the job's print-out is in whole pixels).
TEST_F(PrintDialog, ThePreviewsPagesAndBlocksAreThePapers) {
  ComPtr<IPattern> wide =
      buildDesign(freshDir(QStringLiteral("print-dialog-wide")) + QStringLiteral("/W.ziz"), {1000, 800});
  ASSERT_TRUE(wide);
  ComPtr<IPrinter> queue;
  ASSERT_EQ(mgr->GetPrinterObj(kQueue, queue.ReleaseAndGetAddressOf()), S_OK);
  unsigned int papers = 0;
  ASSERT_EQ(queue->GetNrOfSupportedPapers(&papers), S_OK);
  struct Paper {
    const char* name;
    short code;
  };
  std::swap(design, wide);
  int beside = 0, ownPages = 0;
  for (const Paper paper : {Paper{"Letter", 1}, Paper{"A4", 9}, Paper{"A5", 11}, Paper{"Legal", 5}})
    for (const int blocks : {0, 1, 2}) {  // off, on, on with large text
      SCOPED_TRACE(QStringLiteral("%1, blocks %2").arg(QLatin1String(paper.name)).arg(blocks).toStdString());
      VeyraDevMode* mode = nullptr;
      ASSERT_EQ(queue->GetDevMode(&mode), S_OK);
      for (unsigned int i = 0; i < papers; ++i) {
        QString name;
        QPoint size;
        ASSERT_EQ(queue->GetPaperName(i, &name), S_OK);
        ASSERT_EQ(queue->GetPaperSize(i, &size), S_OK);
        if (name != QLatin1String(paper.name)) continue;
        mode->paperCode = paper.code;
        mode->paperWidth = short(size.x());
        mode->paperLength = short(size.y());
      }
      ASSERT_EQ(print->SetColorInfo(blocks > 0 ? 1 : 0), S_OK);
      ASSERT_EQ(print->SetFontSize(blocks == 2 ? 1 : 0), S_OK);
      delete dialog;
      dialog = nullptr;
      started.clear();
      CMarrowinDlg& d = open();
      ASSERT_EQ(d.dimensionMode(), 1);
      d.OnStartprint();
      ASSERT_EQ(started.size(), 1u);
      // The engine prints the job that Start handed over onto a recording surface.
      RecordingSurfaceClass surfaces;
      {
        ComPtr<IPrinter> printer;
        ASSERT_EQ(mgr->GetPrinterObj(unsigned(started[0].values.printerIndex), printer.ReleaseAndGetAddressOf()), S_OK);
        print::CPrinterJob job(started[0].values, printer.Get(), design.Get(), nullptr, 0);
        auto engine = makeComObject<print::CUlvaran>();
        ASSERT_EQ(engine->VeyraSetJob(&job), S_OK);
        ASSERT_EQ(engine->VeyraStartJob(), S_OK);
      }
      const QStringList calls = surfaces.surface->callsOf(
          {QStringLiteral("StartPage"), QStringLiteral("DibDraw"), QStringLiteral("DrawColorBlock")});
      // Each block of the paper: on a page with the print-out or on one of its own, and its
      // place in printer pixels of the printable area.
      std::vector<std::tuple<bool, int, int>> paperBlocks;
      bool designOnPage = false;
      for (const QString& c : calls) {
        if (c.startsWith(QLatin1String("StartPage"))) designOnPage = false;
        if (c.startsWith(QLatin1String("DibDraw"))) designOnPage = true;
        if (!c.startsWith(QLatin1String("DrawColorBlock"))) continue;
        const QStringList at = c.section(QLatin1Char(' '), 1, 1).split(QLatin1Char(','));
        paperBlocks.emplace_back(designOnPage, at[0].toInt(), at[1].toInt());
        (designOnPage ? beside : ownPages) += 1;
      }
      std::sort(paperBlocks.begin(), paperBlocks.end());
      const print::CPreviewLayout& preview = d.preview()->layout();
      for (const double zoom : {25.0, 100.0}) {
        SCOPED_TRACE(zoom);
        d.preview()->SetZoom(zoom);
        EXPECT_EQ(preview.TotalPages(), int(calls.filter(QStringLiteral("StartPage")).size()));
        // The preview's blocks in printer pixels of their page.
        std::vector<std::tuple<bool, int, int>> shown;
        for (const print::PreviewBlock& b : preview.Blocks()) {
          int column = 0, row = 0;
          while (column < preview.columns + preview.blockPages && preview.Cell(column + 1, 0).x() <= b.at.x()) ++column;
          while (row < preview.rows && preview.Cell(0, row + 1).y() <= b.at.y()) ++row;
          const QPoint cell = preview.Cell(column, row);
          shown.emplace_back(column < preview.columns,
                             int(std::lround((b.at.x() - cell.x() - preview.cellsX) * 100 / zoom)),
                             int(std::lround((b.at.y() - cell.y() - preview.cellsY) * 100 / zoom)));
        }
        std::sort(shown.begin(), shown.end());
        ASSERT_EQ(shown.size(), paperBlocks.size());
        const int near = int(std::ceil(100 / zoom)) + 1;  // the zoom's rounding
        for (std::size_t i = 0; i < paperBlocks.size(); ++i) {
          EXPECT_EQ(std::get<0>(shown[i]), std::get<0>(paperBlocks[i])) << "block " << i << " beside the print-out";
          EXPECT_NEAR(std::get<1>(shown[i]), std::get<1>(paperBlocks[i]), near) << "block " << i;
          EXPECT_NEAR(std::get<2>(shown[i]), std::get<2>(paperBlocks[i]), near) << "block " << i;
        }
      }
    }
  EXPECT_GT(beside, 0) << "the table has blocks beside the print-out";
  std::swap(design, wide);
  wide->Destroy();
}

// The job's status text changes as the job goes on; the Abort button beside it stays put.
TEST_F(PrintDialog, TheAbortButtonStaysWhereItIsAsTheStatusTextChanges) {
  CMarrowinDlg& d = open();
  d.resize(1000, 700);
  d.show();
  auto* text = d.findChild<QLabel*>(QStringLiteral("10047"));
  auto* abort = d.findChild<QPushButton*>(QStringLiteral("10048"));
  ASSERT_TRUE(text && abort);
  for (QWidget* w :
       {static_cast<QWidget*>(text), static_cast<QWidget*>(abort), d.findChild<QWidget*>(QStringLiteral("10049"))})
    w->show();
  std::vector<int> places;
  for (const char* status : {"Time remaining:", "Time remaining: 00:12:34", "Time remaining: Finishing ...", ""}) {
    text->setText(QString::fromLatin1(status));
    QCoreApplication::processEvents();
    d.QWidget::layout()->activate();
    places.push_back(abort->geometry().left());
  }
  EXPECT_EQ(places, std::vector<int>(places.size(), places[0]));
}

// Abort pressed while the job prints: the job's progress is aborted at its next update, the
// bar does not jump to 100 % at the end, and the status says that the job was aborted (the
// row vanished with nothing said).
TEST_F(PrintDialog, AnAbortedJobSaysItWasAborted) {
  ComPtr<IProgress> progress;
  ASSERT_EQ(createInstance<IProgress>(CLSID_ProgressBarMgr, progress.ReleaseAndGetAddressOf()), S_OK);
  DllSetFenwarp(progress.Get());
  const ScopeExit unpublish([] { DllReleaseFenwarp(); });
  auto view = makeComObject<TestView>();
  mgr->SetLastUsedPrinter(kQueue);
  dialog = new CMarrowinDlg(nullptr, view.Get(), mgr.Get(), design.Get());
  dialog->Create();
  CMarrowinDlg& d = *dialog;
  d.show();
  d.OnStartprint();
  ASSERT_TRUE(d.printing());
  constexpr unsigned int kJob = 7;
  ASSERT_EQ(progress->InitProgressForView(kJob, 1, QStringLiteral("Print"), 1, 0, static_cast<IVeyraView*>(view.Get())),
            S_OK);
  QCoreApplication::processEvents();
  auto* bar = d.findChild<QProgressBar*>(QStringLiteral("10049"));
  auto* text = d.findChild<QLabel*>(QStringLiteral("10047"));
  ASSERT_TRUE(bar && text && bar->isVisible());
  char abort = 0;
  ASSERT_EQ(progress->UpdateProgress(kJob, 0, 30, QString(), &abort), S_OK);
  QCoreApplication::processEvents();
  EXPECT_EQ(bar->value(), 30);
  d.findChild<QPushButton*>(QStringLiteral("10048"))->click();
  ASSERT_EQ(progress->UpdateProgress(kJob, 0, 35, QString(), &abort), S_OK);
  QCoreApplication::processEvents();
  ASSERT_EQ(progress->UpdateProgress(kJob, 0, 97, QString(), &abort), S_OK);
  QCoreApplication::processEvents();
  ASSERT_EQ(progress->IsUpdaterAborting(kJob, &abort), S_OK);
  EXPECT_EQ(abort, 1) << "the job is told to stop";
  EXPECT_LT(bar->value(), 97) << "an aborted job's bar does not run on";
  // The job's end begins a progress of its own after the abort (as the program's does): the
  // abort stays, and neither end runs the bar on or takes the word back.
  constexpr unsigned int kEnding = 70;
  ASSERT_EQ(
      progress->InitProgressForView(kEnding, 1, QStringLiteral("Print"), 1, 0, static_cast<IVeyraView*>(view.Get())),
      S_OK);
  ASSERT_EQ(progress->UpdateProgress(kEnding, 0, 100, QString(), &abort), S_OK);
  ASSERT_EQ(progress->EndProgress(kEnding, 0), S_OK);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_LT(bar->value(), 97);
  ASSERT_EQ(progress->EndProgress(kJob, 0), S_OK);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_FALSE(d.printing());
  EXPECT_FALSE(bar->isVisible());
  EXPECT_TRUE(text->isVisible());
  EXPECT_EQ(text->text(), QStringLiteral("Printing aborted"));
  // The next job starts with an empty status.
  d.OnStartprint();
  ASSERT_EQ(
      progress->InitProgressForView(kJob + 1, 1, QStringLiteral("Print"), 1, 0, static_cast<IVeyraView*>(view.Get())),
      S_OK);
  QCoreApplication::processEvents();
  EXPECT_TRUE(text->text().isEmpty());
  ASSERT_EQ(progress->EndProgress(kJob + 1, 0), S_OK);
  QCoreApplication::processEvents();
  EXPECT_FALSE(text->isVisible());
  delete dialog;
  dialog = nullptr;
}

// The settings column follows the printer's contents: after the Lab file printer the PDF
// queue's rows cut the panel's "Properties..." button to "Proper".
TEST_F(PrintDialog, TheSettingsColumnShowsThePanelWholeAfterAPrinterChange) {
  CMarrowinDlg& d = open(kLabFile);
  d.show();
  QCoreApplication::processEvents();
  for (const int printer : {kQueue, kRgbFile, kLabFile, kQueue}) {
    SCOPED_TRACE(printer);
    d.panel()->SelectPrinter(printer);
    d.OnChangePrinterDevice();
    QCoreApplication::processEvents();
    auto* properties = d.panel()->findChild<QPushButton*>(QStringLiteral("5001"));
    ASSERT_TRUE(properties);
    EXPECT_GE(properties->width(), properties->sizeHint().width());
    auto* column = d.findChild<QScrollArea*>(QStringLiteral("4097"));
    EXPECT_GE(column->viewport()->width(), column->widget()->minimumSizeHint().width());
  }
}

TEST_F(PrintDialog, AnInvalidPageListStopsStartWith6124) {
  CMarrowinDlg& d = open();
  chooseMode(0);
  d.OnPages();
  for (const char* text : {"", "5-2", "1;", "99999999999", "1-2000000000"}) {
    d.pageText()->setText(QString::fromLatin1(text));
    try {
      d.OnStartprint();
      ADD_FAILURE() << "accepted " << text;
    } catch (const CVeyraException& e) {
      EXPECT_EQ(e.errNumber(), 6124) << text;
    }
  }
  d.pageText()->setText(QStringLiteral("1-2"));
  chooseMode(1);
  d.OnStartprint();
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].values.pages, (std::vector<int>{1, 2}));
}

// The queue made again without the paper the dialog laid out for: Start prints nothing, tells
// the lost paper, takes the queue's default and lays out for it; the next Start prints that.
// Choosing the queue again tells it alike.
TEST_F(PrintDialog, AQueueThatLostThePaperIsToldAndLaidOutAgainBeforeAnyPrint) {
  CMarrowinDlg& d = open();
  VeyraDevMode* mode = nullptr;
  ComPtr<IPrinter> queue;
  ASSERT_EQ(mgr->GetPrinterObj(kQueue, queue.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(queue->GetDevMode(&mode), S_OK);
  *mode = VeyraDevMode{1, 1, 2159, 2794};  // Letter
  d.OnChangePrinterDevice();
  const double letterHeight = d.layout().PrintoutHeightMm();
  ASSERT_TRUE(server().recreateWithout(QStringLiteral("vpdf"), QStringLiteral("Letter")));
  const ScopeExit restore([this] {
    server().lpadmin({QStringLiteral("-p"), QStringLiteral("vpdf"), QStringLiteral("-P"), server().ppd()});
  });
  EXPECT_FALSE(d.OnStartprint());
  EXPECT_TRUE(started.empty());
  ASSERT_EQ(recorder.texts->messages.size(), 1u);
  EXPECT_EQ(recorder.texts->messages[0].text,
            QStringLiteral("The printer \"vpdf\" has no paper \"Letter\" any more. Its paper \"A4\" is taken: see the "
                           "layout again."));
  EXPECT_EQ(d.panel()->findChild<QLabel*>(QStringLiteral("5004"))->text(), QStringLiteral("A4"));
  EXPECT_EQ(d.panel()->findChild<QLabel*>(QStringLiteral("5005"))->text(), QStringLiteral("210 mm x 297 mm"));
  EXPECT_GT(d.layout().PrintoutHeightMm(), letterHeight + 10) << "laid out for A4";
  EXPECT_TRUE(d.OnStartprint());
  ASSERT_EQ(started.size(), 1u);
  *mode = VeyraDevMode{1, 1, 2159, 2794};
  d.panel()->SelectPrinter(kQueue);
  ASSERT_EQ(recorder.texts->messages.size(), 2u) << "told when the queue is chosen";
  EXPECT_EQ(mode->paperCode, 9);
}

// A stopped queue is shown so with its reason, and Start asks before a print waits in it.
TEST_F(PrintDialog, AStoppedQueueIsShownAndStartAsksFirst) {
  ASSERT_TRUE(server().stopQueue(QStringLiteral("vpdf"), QStringLiteral("Paper jam")));
  const ScopeExit resume([this] { server().startQueue(QStringLiteral("vpdf")); });
  CMarrowinDlg& d = open();
  EXPECT_EQ(d.panel()->findChild<QLabel*>(QStringLiteral("5006"))->text(), QStringLiteral("Stopped - Paper jam"));
  recorder.texts->answers = {IDNO, IDYES};
  EXPECT_TRUE(d.OnStartprint());
  EXPECT_TRUE(started.empty()) << "kept back";
  ASSERT_EQ(recorder.texts->messages.size(), 1u);
  EXPECT_EQ(
      recorder.texts->messages[0].text,
      QStringLiteral("The printer \"vpdf\" is stopped (Stopped - Paper jam): the print waits in its queue until the "
                     "printer is started again.\nPrint anyway?"));
  EXPECT_TRUE(d.OnStartprint());
  EXPECT_EQ(started.size(), 1u);
}

// Start's refusal: its number and words; none when it did not refuse.
std::pair<int, QString> refusal(CMarrowinDlg& d) {
  try {
    d.OnStartprint();
  } catch (const CVeyraException& e) {
    return {e.errNumber(), e.text()};
  }
  return {0, QString()};
}

// A folder no file can be made in, also for root (who writes past the permission bits): made
// immutable where chattr works, else read-only. False when neither holds.
bool makeUnwritable(const QString& folder, bool on) {
  if (::geteuid() == 0)
    return QProcess::execute(QStringLiteral("chattr"), {on ? QStringLiteral("+i") : QStringLiteral("-i"), folder}) == 0;
  return QFile::setPermissions(
      folder, on ? QFile::ReadOwner | QFile::ExeOwner : QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A file printer's folder that takes no file is refused at Start in words, before the job and
// before the gigabyte question (the converter found it after a 9 GB page): a folder the user
// may not write, a file in a folder's place, a folder under a file. A missing folder is made.
TEST_F(PrintDialog, AFolderThatTakesNoFileIsRefusedAtStart) {
  double w = 0, h = 0;
  QString dir;
  ASSERT_EQ(print->GetPaperWidth(&w), S_OK);
  ASSERT_EQ(print->GetPaperHeight(&h), S_OK);
  ASSERT_EQ(print->GetDir(&dir), S_OK);
  const QString root = freshDir(QStringLiteral("print-dialog-folders"));
  const QString locked = root + QStringLiteral("/locked"), file = root + QStringLiteral("/plain.txt");
  ASSERT_TRUE(QDir().mkpath(locked));
  QFile plain(file);
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  const bool lockable = makeUnwritable(locked, true);
  const ScopeExit restore([&] {
    makeUnwritable(locked, false);
    print->SetPaperWidth(w);
    print->SetPaperHeight(h);
    print->SetDir(dir);
    print->SetUsePaperSize(0);
  });
  ASSERT_EQ(print->SetUsePaperSize(1), S_OK);
  ASSERT_EQ(print->SetPaperWidth(4100), S_OK);  // a page of gigabytes: asked, unless refused first
  ASSERT_EQ(print->SetPaperHeight(1000), S_OK);
  struct Case {
    QString folder;
    const char* why;  // the cause told, beside the folder; the system's own words for a lock
    bool runs;
  } cases[] = {
      {locked + u'/', "", lockable},
      {file, "it is a file, not a folder", true},
      {file + QStringLiteral("/prints/"), "it does not exist and cannot be made", true},
  };
  for (const Case& c : cases) {
    if (!c.runs) continue;
    SCOPED_TRACE(c.folder.toStdString());
    ASSERT_EQ(print->SetDir(c.folder), S_OK);
    unsigned int n = 0;
    ASSERT_EQ(mgr->LoadInstalledPrinters(&n), S_OK);  // the file printer made again with it
    CMarrowinDlg& d = open(kRgbFile);
    ASSERT_EQ(d.dimensionMode(), 1);
    const auto [number, text] = refusal(d);
    EXPECT_EQ(number, 6540);
    EXPECT_TRUE(text.startsWith(QStringLiteral("The folder \"%1\" cannot be written (").arg(c.folder)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromLatin1(c.why))) << text.toStdString();
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(recorder.texts->messages.empty()) << "refused before the gigabyte question";
    delete dialog;
    dialog = nullptr;
  }
  const QString missing = root + QStringLiteral("/new/prints/");
  ASSERT_EQ(print->SetDir(missing), S_OK);
  unsigned int n = 0;
  ASSERT_EQ(mgr->LoadInstalledPrinters(&n), S_OK);
  recorder.texts->answers = {IDYES};
  CMarrowinDlg& d = open(kRgbFile);
  EXPECT_EQ(refusal(d).first, 0);
  EXPECT_TRUE(QDir(missing).exists());
  EXPECT_EQ(QDir(missing).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).size(), 0)
      << "the trial leaves nothing behind";
  EXPECT_EQ(started.size(), 1u);
}

// A queue deleted while the dialog is open is told gone on the status line, and Start refuses
// it in the queue's refusal (it looked ready, and the job failed with an index out of range);
// a queue added while the program runs is offered by a new dialog and when the list drops
// down, and the list keeps the chosen printer.
TEST_F(PrintDialog, TheListFollowsTheQueuesAsCupsHasThem) {
  const QString added = QStringLiteral("added");
  const auto addQueue = [this](const QString& name) {
    return server().lpadmin({QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                             QStringLiteral("file://") + server().outDir() + QStringLiteral("/page.pdf"),
                             QStringLiteral("-P"), server().ppd()});
  };
  const ScopeExit restore([&] {
    server().lpadmin({QStringLiteral("-x"), added});
    addQueue(QStringLiteral("vpdf"));
  });
  CMarrowinDlg& d = open();
  auto* list = d.panel()->findChild<QComboBox*>(QStringLiteral("5000"));
  ASSERT_TRUE(list);
  ASSERT_EQ(list->count(), 3);
  ASSERT_TRUE(addQueue(added));
  list->showPopup();
  list->hidePopup();
  ASSERT_EQ(list->count(), 4) << "offered when the list drops down";
  EXPECT_NE(list->findText(added), -1);
  EXPECT_EQ(list->currentText(), QStringLiteral("vpdf")) << "the chosen printer stays";
  ComPtr<IPrinter> chosen;
  ASSERT_EQ(mgr->GetPrinterObj(unsigned(d.panel()->SelectedPrinterNumber()), chosen.ReleaseAndGetAddressOf()), S_OK);
  QString name;
  ASSERT_EQ(chosen->GetName(&name), S_OK);
  EXPECT_EQ(name, QStringLiteral("vpdf"));

  ASSERT_TRUE(server().lpadmin({QStringLiteral("-x"), QStringLiteral("vpdf")}));
  const auto [number, text] = refusal(d);
  EXPECT_EQ(number, 5051);
  EXPECT_EQ(text, QStringLiteral("The printer \"vpdf\" is not installed any more. Choose another printer."));
  EXPECT_TRUE(started.empty());
  EXPECT_EQ(d.panel()->findChild<QLabel*>(QStringLiteral("5006"))->text(),
            QStringLiteral("Gone - CUPS no longer has this printer"));
  d.panel()->SelectPrinter(list->currentIndex());
  EXPECT_EQ(d.panel()->findChild<QLabel*>(QStringLiteral("5006"))->text(),
            QStringLiteral("Gone - CUPS no longer has this printer"))
      << "chosen again, it is still gone";
  delete dialog;
  dialog = nullptr;
  CMarrowinDlg& next = open(kRgbFile);
  auto* nextList = next.panel()->findChild<QComboBox*>(QStringLiteral("5000"));
  EXPECT_EQ(nextList->count(), 3) << "a new dialog lists the queues as CUPS has them";
  EXPECT_EQ(nextList->findText(QStringLiteral("vpdf")), -1);
  EXPECT_NE(nextList->findText(added), -1);
}

// A queue stopped while the job runs holds the job: the row says so where the job ended,
// with the reason (it held it silently).
TEST_F(PrintDialog, AQueueStoppedDuringTheJobIsToldInTheRow) {
  CMarrowinDlg& d = open();
  d.show();
  auto* text = d.findChild<QLabel*>(QStringLiteral("10047"));
  ASSERT_TRUE(text);
  ASSERT_TRUE(d.OnStartprint());
  d.InformedAction(0, ObserverEvent_ProgressInitialized, nullptr, 0);
  ASSERT_TRUE(server().stopQueue(QStringLiteral("vpdf"), QStringLiteral("Paper jam")));
  const ScopeExit resume([this] { server().startQueue(QStringLiteral("vpdf")); });
  // The panel's status follows the queue by its timer.
  for (int i = 0; i < 100 && !d.panel()->QueueStopped(); ++i) {
    QCoreApplication::processEvents();
    QThread::msleep(50);
  }
  d.InformedAction(0, ObserverEvent_ProgressTerminated, nullptr, 0);
  QCoreApplication::processEvents();
  EXPECT_TRUE(text->isVisible());
  EXPECT_EQ(text->text(), QStringLiteral("The printer \"vpdf\" stopped (Stopped - Paper jam): the print waits in its "
                                         "queue until it is started again"));
}

// File > Print on a dialog just made: the printer's change (queued) is taken first, so a file
// printer without a paper size, which lays out in the design mode only, prints nothing and the
// dialog is to be shown; on a queue it prints what Start would.
TEST_F(PrintDialog, FilePrintStartsOnlyWhatTheDialogWouldStart) {
  for (const int printer : {kRgbFile, kQueue}) {
    SCOPED_TRACE(printer);
    started.clear();
    mgr->SetLastUsedPrinter(printer);
    dialog = new CMarrowinDlg(nullptr, nullptr, mgr.Get(), design.Get());
    dialog->Create();
    const bool printed = dialog->OnStart();
    EXPECT_EQ(printed, printer == kQueue);
    EXPECT_EQ(started.size(), printer == kQueue ? 1u : 0u);
    EXPECT_EQ(dialog->dimensionMode(), printer == kQueue ? 1 : 0);
    if (printer == kQueue) {
      // The dialog's own Start after it gives the same job.
      ASSERT_TRUE(dialog->OnStartprint());
      ASSERT_EQ(started.size(), 2u);
      const print::PrintJobValues &quick = started[0].values, &start = started[1].values;
      EXPECT_EQ(quick.poWidth, start.poWidth);
      EXPECT_EQ(quick.poHeight, start.poHeight);
      EXPECT_EQ(quick.scale, start.scale);
      EXPECT_EQ(quick.printerIndex, start.printerIndex);
      EXPECT_EQ(quick.pages, start.pages);
      EXPECT_EQ(quick.colourBlock, start.colourBlock);
    }
    delete dialog;
    dialog = nullptr;
  }
}

// A file printer without a paper size offers no fit to page: mode 1 becomes mode 0.
TEST_F(PrintDialog, AFilePrinterWithoutPaperSizeLeavesModeOne) {
  CMarrowinDlg& d = open();
  ASSERT_EQ(d.dimensionMode(), 1);
  d.panel()->SelectPrinter(kRgbFile);
  d.OnChangePrinterDevice();
  EXPECT_EQ(d.dimensionMode(), 0);
  auto* model = qobject_cast<QStandardItemModel*>(d.modeBox()->model());
  ASSERT_TRUE(model);
  EXPECT_FALSE(model->item(1)->isEnabled());
  EXPECT_EQ(d.modeBox()->itemData(1).toInt(), 0);
  EXPECT_FALSE(d.toolBar()->action(4036)->isEnabled());
  // Greyed, the entry and Start say what is missing and where it is set (the entry said
  // nothing, and Start pointed to a mode that could not be chosen).
  const QString fit = d.modeBox()->itemText(1);
  const QString needs =
      QStringLiteral("\"%1\" needs a paper size: check \"Use paper size\" in the printer's \"Properties...\".")
          .arg(fit);
  EXPECT_EQ(model->item(1)->toolTip(), needs);
  const QString start = QStringLiteral("Start prints in the \"%1\" mode only. ").arg(fit) + needs;
  EXPECT_EQ(d.findChild<QPushButton*>(QStringLiteral("4036"))->toolTip(), start);
  EXPECT_EQ(d.toolBar()->action(4036)->toolTip(), d.toolBar()->tipOf(4036) + QLatin1Char('\n') + start);
  d.panel()->SelectPrinter(kQueue);
  d.OnChangePrinterDevice();
  EXPECT_TRUE(model->item(1)->isEnabled());
  EXPECT_TRUE(model->item(1)->toolTip().isEmpty());
}

// The special preview opens colouring mode: the colouring control in place of the settings
// and the preview, on the selected printer and at the bar's zoom, with its fetch commands and
// the maximised preview's help; the standard preview goes back to the standard mode.
TEST_F(PrintDialog, ColouringModeHostsTheColouringControl) {
  mgr->SetLastUsedPrinter(kQueue);
  dialog = new CMarrowinDlg(nullptr, nullptr, mgr.Get(), design.Get());
  dialog->SetHelpMode(true);
  dialog->SetColoringMode(true);
  dialog->Create();
  CMarrowinDlg& d = *dialog;
  ASSERT_NE(d.coloringControl(), nullptr);
  EXPECT_TRUE(d.coloringMode());
  EXPECT_TRUE(d.coloringWidget()->isVisibleTo(&d));
  EXPECT_FALSE(d.preview()->isVisibleTo(&d));
  EXPECT_EQ(d.windowTitle(), dialogs::textOf(273));
  EXPECT_EQ(d.helpTopic(), 1125);
  EXPECT_TRUE(d.toolBar()->action(32779)->isEnabled());
  EXPECT_TRUE(d.toolBar()->action(32780)->isEnabled());
  EXPECT_FALSE(d.toolBar()->action(32782)->isEnabled());  // no texture mapping here, and it says so
  const QString reason = QStringLiteral("Not available: the texture-mapping module 4135 is not part of this system.");
  EXPECT_EQ(d.toolBar()->action(32782)->toolTip(), QStringLiteral("Fetch the texture map\n") + reason);
  EXPECT_EQ(d.toolBar()->action(32782)->statusTip(), reason);
  EXPECT_FALSE(d.toolBar()->action(32775)->isEnabled());
  EXPECT_TRUE(d.startEnabled());
  auto* control = static_cast<print::colouring_preview::CQualmontCtrl*>(d.coloringControl());
  unsigned int dpiX = 0, dpiY = 0;
  ComPtr<IPrinter> printer;
  d.panel()->GetSelectedPrinter(printer.ReleaseAndGetAddressOf());
  ASSERT_TRUE(printer);
  printer->GetResolutionDPI(&dpiX, &dpiY);
  EXPECT_EQ(control->Preview()->Geometry().resX, double(dpiX));
  EXPECT_EQ(control->Preview()->MainPattern(), design.Get());
  d.OnChangeZoom(40);
  double zoom = 0;
  control->get_Zoom(&zoom);
  EXPECT_EQ(zoom, 40.0);
  d.OnPreviewStd();
  EXPECT_FALSE(d.coloringMode());
  EXPECT_FALSE(d.coloringWidget()->isVisibleTo(&d));
  EXPECT_TRUE(d.preview()->isVisibleTo(&d));
  EXPECT_EQ(d.windowTitle(), dialogs::textOf(274));
  EXPECT_FALSE(d.toolBar()->action(32779)->isEnabled());
}

// Every command of the bar greyed in a state of the dialog says why, below its own tip and in
// its status text; the texture map's reason is the module's in either mode.
TEST_F(PrintDialog, EveryGreyedCommandOfTheBarSaysWhy) {
  const QString texMapping =
      QStringLiteral("Not available: the texture-mapping module 4135 is not part of this system.");
  struct Case {
    const char* state;
    int printer;
    bool maximised, colouring;
    std::vector<int> greyed;
  };
  const std::vector<Case> cases = {
      {"restored on a queue", kQueue, false, false, {32775, 32776, 32774, 32772, 32779, 32780, 32782}},
      {"restored on a file printer without paper",
       kRgbFile,
       false,
       false,
       {32775, 32776, 32774, 32772, 4036, 32779, 32780, 32782}},
      {"maximised", kQueue, true, false, {32775, 32779, 32780, 32782}},
      {"colouring", kQueue, true, true, {32775, 32776, 32782}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    delete dialog;
    dialog = nullptr;
    CMarrowinDlg& d = open(c.printer);
    if (c.colouring) d.OnColoringPreview();
    if (c.maximised && !c.colouring) d.OnPreviewStd();
    ASSERT_EQ(d.coloringMode(), c.colouring);
    std::vector<int> greyed;
    for (QAction* a : d.toolBar()->actions()) {
      const int id = a->data().toInt();
      if (a->isSeparator() || id == 0 || a->isEnabled()) continue;
      greyed.push_back(id);
      SCOPED_TRACE(id);
      EXPECT_FALSE(a->statusTip().isEmpty()) << "greyed without a reason";
      EXPECT_EQ(a->toolTip(), d.toolBar()->tipOf(id) + QLatin1Char('\n') + a->statusTip());
    }
    EXPECT_EQ(greyed, c.greyed);
    EXPECT_EQ(d.toolBar()->action(32782)->statusTip(), texMapping);
    const QComboBox* zoom = d.toolBar()->combo();
    EXPECT_EQ(zoom->isEnabled(), c.maximised);
    if (!zoom->isEnabled()) {
      EXPECT_FALSE(zoom->toolTip().isEmpty());
    }
    // Greyed while the dialog was restored, a command of the maximised one shows its own tip alone.
    if (c.maximised) {
      EXPECT_EQ(d.toolBar()->action(32772)->toolTip(), d.toolBar()->tipOf(32772));
    }
  }
}

// The row of Start, Colour information and Close shows whole at every size a small screen
// gives the restored dialog (at 1000 x 700 the settings column scrolled it off its bottom).
TEST_F(PrintDialog, TheButtonRowShowsWholeAtEachSize) {
  const QSize sizes[] = {{1000, 700}, {1024, 640}, {800, 600}, {1000, 900}};
  for (const QSize size : sizes) {
    SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
    delete dialog;
    dialog = nullptr;
    CMarrowinDlg& d = open();
    d.show();
    d.resize(size);
    QApplication::processEvents();
    ASSERT_EQ(d.size(), size);
    for (const char* name : {"4036", "4037", "2"}) {
      const auto* button = d.findChild<QPushButton*>(QLatin1String(name));
      ASSERT_NE(button, nullptr) << name;
      EXPECT_TRUE(button->isVisible()) << name;
      EXPECT_EQ(button->visibleRegion().boundingRect(), button->rect()) << name << " is cut";
      EXPECT_TRUE(d.rect().contains(QRect(button->mapTo(&d, QPoint(0, 0)), button->size()))) << name;
    }
  }
}

// A design the shell reports as opened while the dialog is up reaches the colouring control's
// chooser of designs, once however often it is told.
TEST_F(PrintDialog, ADesignOpenedSinceReachesTheColouringControlsChooser) {
  mgr->SetLastUsedPrinter(kQueue);
  shell::PrintDialog::Setup setup;
  setup.printers = mgr.Get();
  setup.pattern = design.Get();
  setup.specialPreview = true;
  std::unique_ptr<shell::PrintDialog> shellDialog = print::MakeMarrowinDialog(setup);
  shellDialog->create();
  CMarrowinDlg* made = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = dynamic_cast<CMarrowinDlg*>(w)) made = d;
  ASSERT_NE(made, nullptr);
  auto* control = static_cast<print::colouring_preview::CQualmontCtrl*>(made->coloringControl());
  ASSERT_NE(control, nullptr);
  ComPtr<IPattern> second = buildDesign(freshDir(QStringLiteral("opened-since")) + QStringLiteral("/E.ziz"), {});
  ASSERT_TRUE(second);
  print::colouring_preview::CFromFileDialog& chooser = control->Preview()->FromFile();
  const int before = chooser.Count();
  shellDialog->newPatternOpened(second.Get());
  shellDialog->newPatternOpened(second.Get());
  ASSERT_EQ(chooser.Count(), before + 1);
  chooser.show();
  chooser.Select(chooser.Count() - 1);
  EXPECT_EQ(chooser.GetPattern(), second.Get());
  chooser.hide();
  shellDialog.reset();
  second->Destroy();
}

TEST_F(PrintDialog, ZoomTimesScaleStaysWithin320000) {
  CMarrowinDlg& d = open();
  chooseMode(0);
  d.scaleField()->setValue(1000);
  d.OnChangePOZoom();
  d.OnChangeZoom(500);
  EXPECT_DOUBLE_EQ(d.toolBar()->GetZoom(), 320);
  EXPECT_DOUBLE_EQ(d.preview()->GetZoom(), 3.2);
}

// The observed events: the current colorway becomes the list, blend opacity 0 and a blocks'
// band change switch the blocks, the design's end closes the dialog.
TEST_F(PrintDialog, TheObservedEventsOfTheDesign) {
  CMarrowinDlg& d = open();
  ComPtr<IColorInfo> info = colourInfo();
  ASSERT_EQ(info->SetCurrentColorway(1, 0), S_OK);
  tell(design.Get(), ObserverEvent_ColorwayChanged);
  EXPECT_EQ(d.colorways(), std::vector<int>{1});

  EXPECT_TRUE(d.blockPage()->blocksOn());
  ASSERT_EQ(design->SetBlendOpacity(0, 0), S_OK);
  tell(design.Get(), ObserverEvent_BlendOpacityChanged);
  EXPECT_FALSE(d.blockPage()->blocksOn());
  EXPECT_EQ(d.layout().BandMm(), 0);

  // A simulation display mode without its printer: confirmation 14 and the normal mode back.
  recorder.texts->messages.clear();
  ASSERT_EQ(design->SetDisplayMode(DisplayMode_NormalSimulation, 0), S_OK);
  tell(design.Get(), ObserverEvent_DisplayModeChanged);
  EXPECT_EQ(recorder.texts->numbers(QStringLiteral("confirmation")), std::vector<int>{14});
  _EDisplayMode mode = DisplayMode_NormalSimulation;
  design->GetDisplayMode(&mode);
  EXPECT_EQ(mode, DisplayMode_Normal);

  tell(design.Get(), ObserverEvent_Destroy);
  EXPECT_EQ(closedTold, 1);
}

// At a zoom of one preview pixel per design pixel the first page shows the design's top-left
// upright, as the block renderer gives it.
TEST_F(PrintDialog, ThePreviewShowsWhatTheBlockRendererGives) {
  CMarrowinDlg& d = open();
  chooseMode(0);
  ComPtr<IRawData> raw;
  design->GetRawData(raw.ReleaseAndGetAddressOf());
  double dx = 0;
  unsigned int W = 0, H = 0;
  raw->GetResX(&dx);
  raw->GetWidthPixel(&W);
  raw->GetHeightPixel(&H);
  unsigned int rx = 0, ry = 0;
  ComPtr<IPrinter> queue;
  mgr->GetPrinterObj(kQueue, queue.ReleaseAndGetAddressOf());
  queue->GetResolutionDPI(&rx, &ry);
  print::CPreviewCtrl* p = d.preview();
  p->resize(600, 500);
  p->SetZoom(dx * 25.4 / rx * 100 * (1 + 1e-9));
  const QImage& picture = p->Picture();
  ASSERT_DOUBLE_EQ(p->layout().ex, 1.0);
  const QRect content = p->layout().Content(0, 0);
  ASSERT_EQ(content.size(), QSize(int(W), int(H)));

  ComPtr<IBlockRenderer> r = createInstance<IBlockRenderer>(CLSID_BlockRenderer);
  ASSERT_TRUE(r);
  ASSERT_EQ(r->SetPattern(design.Get(), 0, 0, nullptr), S_OK);
  std::vector<unsigned int> pixels(std::size_t(W) * H);
  ASSERT_EQ(r->RenderBlockToBuffer(0, 0, pixels.data(), RenderBufferType_RGB, W, H, W, H, 1.0, 1.0, RenderUse_Printing),
            S_OK);
  const QImage expected =
      QImage(reinterpret_cast<const uchar*>(pixels.data()), int(W), int(H), int(W) * 4, QImage::Format_RGB32)
          .mirrored(false, true);
  const QRect visible = content.intersected(QRect(QPoint(0, 0), picture.size()));
  int differing = 0;
  for (int y = 0; y < visible.height(); ++y)
    for (int x = 0; x < visible.width(); ++x)
      if ((picture.pixel(visible.x() + x, visible.y() + y) & 0xFFFFFF) != (expected.pixel(x, y) & 0xFFFFFF))
        ++differing;
  EXPECT_EQ(differing, 0) << "of " << visible.width() * visible.height();
}

// A file printer's page of gigabytes (4 m square at 300 dpi: 47,245 pixels a side) is asked
// for first with its size and the room it takes; No keeps it back.
TEST_F(PrintDialog, AFilePrintersPageOfGigabytesIsAskedForFirst) {
  double w = 0, h = 0, res = 0;
  ASSERT_EQ(print->GetPaperWidth(&w), S_OK);
  ASSERT_EQ(print->GetPaperHeight(&h), S_OK);
  ASSERT_EQ(print->GetRes(&res), S_OK);
  const ScopeExit restore([&] {
    print->SetPaperWidth(w);
    print->SetPaperHeight(h);
    print->SetRes(res);
    print->SetUsePaperSize(0);
  });
  ASSERT_EQ(print->SetUsePaperSize(1), S_OK);
  ASSERT_EQ(print->SetPaperWidth(4000), S_OK);
  ASSERT_EQ(print->SetPaperHeight(4000), S_OK);
  ASSERT_EQ(print->SetRes(300), S_OK);
  CMarrowinDlg& d = open(kRgbFile);
  ASSERT_EQ(d.dimensionMode(), 1);
  recorder.texts->answers = {IDNO, IDYES};
  EXPECT_TRUE(d.OnStartprint());
  EXPECT_TRUE(started.empty()) << "kept back";
  ASSERT_EQ(recorder.texts->messages.size(), 1u);
  const QString asked = recorder.texts->messages[0].text;
  EXPECT_TRUE(asked.startsWith(QStringLiteral("The page is 47245 x 47245 pixels: its page file takes 9.0 GB in ")))
      << asked.toStdString();
  EXPECT_TRUE(asked.contains(QStringLiteral(", and its TIFF up to 6.7 GB in "))) << asked.toStdString();
  EXPECT_TRUE(asked.endsWith(QStringLiteral(".\nPrint it?"))) << asked.toStdString();
  EXPECT_TRUE(d.OnStartprint());
  EXPECT_EQ(started.size(), 1u);
}

// A file printer with a paper size prints from the tool bar as from the button, and the
// restored (not maximised) dialog shows the job's progress row until the job ends.
TEST_F(PrintDialog, AFilePrinterStartsFromTheToolBarAndTheRestoredDialogShowsProgress) {
  ASSERT_EQ(print->SetUsePaperSize(1), S_OK);
  CMarrowinDlg& d = open(kRgbFile);
  ASSERT_EQ(d.dimensionMode(), 1);
  EXPECT_TRUE(d.toolBar()->action(4036)->isEnabled());
  d.show();
  ASSERT_FALSE(d.isMaximized());
  // The settings column shows its whole width: nothing is cut off to the right.
  auto* column = d.findChild<QScrollArea*>(QStringLiteral("4097"));
  ASSERT_TRUE(column);
  QCoreApplication::processEvents();
  EXPECT_GE(column->viewport()->width(), column->widget()->minimumSizeHint().width());
  d.toolBar()->action(4036)->trigger();
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].values.printerIndex, kRgbFile);
  auto* bar = d.findChild<QProgressBar*>(QStringLiteral("10049"));
  ASSERT_TRUE(bar);
  EXPECT_FALSE(bar->isVisibleTo(&d));
  d.InformedAction(0, ObserverEvent_ProgressInitialized, nullptr, 0);
  QCoreApplication::processEvents();
  EXPECT_TRUE(bar->isVisibleTo(&d));
  EXPECT_TRUE(d.findChild<QPushButton*>(QStringLiteral("10048"))->isVisibleTo(&d));
  d.InformedAction(0, ObserverEvent_ProgressTerminated, nullptr, 0);
  QCoreApplication::processEvents();
  EXPECT_FALSE(bar->isVisibleTo(&d));
  EXPECT_FALSE(d.printing());
}

// A page that took another name (its own existed) says where it went in the row where the job
// ended, until the next job; one that kept its name says nothing.
TEST_F(PrintDialog, APageWrittenUnderAnotherNameIsToldWhereTheJobEnds) {
  ASSERT_EQ(print->SetUsePaperSize(1), S_OK);
  const ScopeExit back([this] { print->SetUsePaperSize(0); });
  CMarrowinDlg& d = open(kRgbFile);
  d.show();
  auto* text = d.findChild<QLabel*>(QStringLiteral("10047"));
  ComPtr<IPrinter> printer;
  ASSERT_EQ(mgr->GetPrinterObj(kRgbFile, printer.ReleaseAndGetAddressOf()), S_OK);
  for (const QString& elsewhere : {QStringLiteral("/prints/Proof (2).tif"), QString()}) {
    EXPECT_TRUE(d.OnStartprint());
    d.InformedAction(0, ObserverEvent_ProgressInitialized, nullptr, 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(printer->SetWrittenElsewhere(elsewhere), S_OK);  // as the job's surface does
    d.InformedAction(0, ObserverEvent_ProgressTerminated, nullptr, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(text->isVisible(), !elsewhere.isEmpty());
    if (!elsewhere.isEmpty()) {
      EXPECT_EQ(text->text(), QStringLiteral("Printed to /prints/Proof (2).tif (the file's own name was taken)"));
    }
  }
}

// A file printer without a paper size has the print-out as its paper: the page still shows
// its edge, a frame round it on the grey.
TEST_F(PrintDialog, AFilePrintersPageHasAFrame) {
  CMarrowinDlg& d = open(kRgbFile);
  d.preview()->resize(600, 500);
  const QImage& picture = d.preview()->Picture();
  ASSERT_FALSE(picture.isNull());
  const QPoint cell = d.preview()->layout().Cell(0, 0);
  ASSERT_GT(d.preview()->layout().Cw, 10);
  const int y = cell.y() + 2;
  EXPECT_EQ(picture.pixel(cell.x() - 1, y), qRgb(0, 0, 0));
  EXPECT_EQ(picture.pixel(cell.x() - 3, y), qRgb(0x80, 0x80, 0x80));
}

// With a logo at the left the left column starts after it, but the middle column stays centred
// on the printable width, where the paper has it.
TEST_F(PrintDialog, TheHeadersMiddleColumnIgnoresTheLogo) {
  CMarrowinDlg& d = open();
  QImage red(2000, 1000, QImage::Format_RGB32);
  red.fill(Qt::red);
  const QString logo = freshDir(QStringLiteral("print-logo")) + QStringLiteral("/logo.png");
  ASSERT_TRUE(red.save(logo));
  print::PreviewHeader header;
  header.cells[3] = eDate;  // the top row's middle
  for (FontRecord& f : header.fonts) {
    f.height = -13;
    SetFontRecordFace(f, QStringLiteral("DejaVu Sans"));
  }
  header.logo = true;
  header.logoPath = logo;
  header.heightMm = 15;
  print::CPreviewCtrl* p = d.preview();
  p->resize(1200, 400);
  p->SetZoom(10);
  p->SetHeader(header);
  p->ShowHeader(true);
  const QImage& picture = p->Picture();
  const print::CPreviewLayout& l = p->layout();
  const QPoint cell = l.Cell(0, 0);
  const int left = cell.x() + l.cellsX, top = cell.y() + l.cellsY;
  ASSERT_GT(l.hdr, 20);
  int from = picture.width(), to = -1;
  for (int y = top; y < top + l.hdr; ++y)
    for (int x = left; x < std::min(picture.width(), left + l.pwz); ++x) {
      const QColor c = picture.pixelColor(x, y);
      if (c.red() < 100 && c.green() < 100 && c.blue() < 100) {
        from = std::min(from, x);
        to = std::max(to, x);
      }
    }
  ASSERT_GE(to, from) << "the date is drawn";
  EXPECT_NEAR((from + to) / 2.0, left + l.pwz / 2.0, 3);
  EXPECT_EQ(picture.pixelColor(left + 2, top + 2), QColor(Qt::red)) << "the logo stands at the left";
}

// The block marks' printer gamut: the Lab file printer without a profile has none (its
// transform fails), and the preview paints on without it.
TEST_F(PrintDialog, APrinterWithoutProfileHasNoPrinterGamut) {
  CMarrowinDlg& d = open();
  d.panel()->SelectPrinter(kLabFile);
  d.OnChangePrinterDevice();
  EXPECT_FALSE(d.preview()->hasPrinterGamut());
  d.preview()->resize(400, 300);
  EXPECT_FALSE(d.preview()->Picture().isNull());
  EXPECT_GT(d.preview()->blockList().entries.size(), 0u);
}

// The main window hears 0x694 from the colour-information button and 0x698 from the close,
// which also tells the entries to let the dialog go.
class FrameMessages : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* e) override {
    if (auto* m = dynamic_cast<shell::FrameMessageEvent*>(e)) heard.push_back(m->message);
    return false;
  }
  std::vector<int> heard;
};

TEST_F(PrintDialog, ColourInformationAndCloseTellTheMainWindow) {
  QWidget mainWindow;
  FrameMessages messages;
  mainWindow.installEventFilter(&messages);
  CMarrowinDlg& d = open(kQueue, &mainWindow);
  d.findChild<QPushButton*>(QStringLiteral("4037"))->click();
  d.close();
  QCoreApplication::processEvents();
  EXPECT_EQ(messages.heard, (std::vector<int>{0x694, 0x698}));
  EXPECT_EQ(closedTold, 1);
  delete dialog;
  dialog = nullptr;
}

// Mode 2's rectangle drawn in the view: the fields follow while it changes, the printout takes
// the scale when it is finished, and the view gets its handler back.
TEST_F(PrintDialog, TheAreaDrawnInTheViewSetsTheArea) {
  CMarrowinDlg& d = open();
  auto handler = makeComObject<SelectionHandler>();
  d.SetPolygonHandler(handler.Get());
  chooseMode(2);
  d.scaleField()->setValue(50);
  d.OnChangePOZoom();
  d.OnSelector();
  EXPECT_EQ(handler->calls, (std::vector<std::string>{"remove view", "menu off", "show", "rect", "fetch"}));
  ASSERT_EQ(handler->sink, static_cast<IPolygonHandlerSink*>(&d));
  EXPECT_EQ(handler->modify, 0x1110);

  ComPtr<ICoordPolygon> drawn;
  ComPtr<ICoordPair> corner;
  ASSERT_EQ(createInstance<ICoordPolygon>(CLSID_CoordPolygon, drawn.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(createInstance<ICoordPair>(CLSID_CoordPair, corner.ReleaseAndGetAddressOf()), S_OK);
  corner->SetRoundMode(RoundMode_FP);
  for (const auto& [x, y] : {std::pair{40, 29}, {10, 29}, {10, 20}, {40, 20}}) {
    corner->SetXFP(x);
    corner->SetYFP(y);
    drawn->AddPoint(corner.Get());
  }
  ASSERT_EQ(handler->sink->OnPolygonModified(drawn.Get()), S_OK);
  EXPECT_DOUBLE_EQ(d.layout().areaX, 10) << "the smaller corner";
  EXPECT_DOUBLE_EQ(d.layout().areaY, 20);
  EXPECT_DOUBLE_EQ(d.layout().areaW, 31);
  EXPECT_DOUBLE_EQ(d.layout().areaH, 10);
  EXPECT_DOUBLE_EQ(d.layout().poW, 31) << "while drawing the printout is the rectangle";

  handler->calls.clear();
  ASSERT_EQ(handler->sink->OnPolygonReady(drawn.Get()), S_OK);
  QCoreApplication::processEvents();
  EXPECT_DOUBLE_EQ(d.layout().poW, 15.5);
  EXPECT_DOUBLE_EQ(d.layout().poH, 5);
  EXPECT_EQ(handler->calls, (std::vector<std::string>{"hide", "release", "menu on", "view"}));
}

}  // namespace
}  // namespace print_dialog_test
}  // namespace veyra::test
