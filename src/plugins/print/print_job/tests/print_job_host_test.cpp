// Command 4141 on the real module and command managers: the print dialog's archive started on a
// two-colorway design prints one TIFF page per colorway through the engine, the surface and the
// converter on the RGB file printer; a printer number past the manager's fails the start, and
// nothing is printed. The job's progress moves band by band as the dialog reads it, and an
// abort at the first update stops it: no TIFF, no page or part file left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QTimer>

#include <tiffio.h>
#include <unistd.h>

#include "framework/interfaces/memory_settings.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/print_header_settings.h"
#include "framework/interfaces/printer_mgr.h"
#include "plugins/print/print_job/print_job_archive.h"
#include "plugins/print/print_job/sorlett_module.h"
#include "tagfile/bin_archiver.h"
#include "testsupport/app_itf_stub.h"
#include "testsupport/error_record.h"
#include "testsupport/host_managers.h"
#include "testsupport/print_fixture.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"
#include "testsupport/test_view.h"

namespace veyra::test {
namespace print_job_host_test {
namespace {

constexpr CLSID kSorlett = GUID::parse("{3F043FBC-0CF3-4306-8849-7824CDB01449}");

// A manager of one printer, the RGB file printer.
class OnePrinterMgr : public ComObject<OnePrinterMgr, IPrinterMgr> {
 public:
  explicit OnePrinterMgr(IPrinter* p) : printer(p) {}
  HRESULT LoadInstalledPrinters(unsigned int* n) override { return GetNrOfPrinters(n); }
  HRESULT GetNrOfPrinters(unsigned int* n) override {
    *n = 1;
    return S_OK;
  }
  HRESULT GetPrinterObj(unsigned int nr, IPrinter** out) override {
    if (nr != 0) return E_INVALIDARG;
    *out = printer.Get();
    printer->AddRef();
    return S_OK;
  }
  HRESULT SetLastUsedPrinter(int) override { return S_OK; }
  HRESULT GetLastUsedPrinter(int* nr) override {
    *nr = 0;
    return S_OK;
  }
  HRESULT FindDefaultPrinter(IPrinter** p, unsigned int* nr) override {
    *nr = 0;
    return GetPrinterObj(0, p);
  }
  ComPtr<IPrinter> printer;
};

// The progress manager's updates as the print dialog hears them: the first value of the view's
// progress at each update; with abortAtFirst the first update aborts that progress, as the
// dialog's abort button does.
class ProgressWatch : public ComObject<ProgressWatch, IObserverSink> {
 public:
  ProgressWatch(IProgress* p, IUnknown* v) : progress(p), view(v) {}
  HRESULT InformedAction(unsigned long, _EObserverEvent event, unsigned char*, int) override {
    if (event != ObserverEvent_ProgressUpdated) return S_OK;
    ComPtr<IQueryProgress> query;
    if (FAILED(queryInterface(progress, query.ReleaseAndGetAddressOf())) || !query) return S_OK;
    int index = -1;
    query->GetProgressIndex(view, &index);
    if (index < 0) return S_OK;
    unsigned int threads = 0;
    unsigned int* values = nullptr;
    QString remaining, name;
    char running = 0, slowest = 0;
    query->GetProgressStatus(unsigned(index), &threads, &values, &remaining, &name, &running, &slowest);
    if (values && threads > 0) {
      std::lock_guard g(lock);
      seen.push_back(int(values[0]));
    }
    CoTaskMemFree(values);
    if (abortAtFirst.exchange(false)) query->AbortProgress(unsigned(index));
    return S_OK;
  }
  HRESULT GetObserverID(unsigned long* id) override {
    *id = reinterpret_cast<unsigned long>(this);
    return S_OK;
  }
  std::vector<int> values() {
    std::lock_guard g(lock);
    return seen;
  }
  IProgress* progress;
  IUnknown* view;
  std::atomic<bool> abortAtFirst{false};
  std::mutex lock;
  std::vector<int> seen;
};

class PrintJobOnHost : public PrintTest, protected HostManagers {
 protected:
  static void SetUpTestSuite() { qputenv("VEYRA_PLUGIN_DIR", QByteArray(SORLETTTEST_PLUGIN_DIR)); }
  void SetUp() override {
    prepareDesignProcess();
    PrintTest::SetUp();  // the data folder's profiles
    if (HasFatalFailure()) return;
    startHost();
    if (HasFatalFailure()) return;
    outDir = freshDir(QStringLiteral("print-job-out"));
    ASSERT_EQ(queryInterface(PrintTest::settings.Get(), print.ReleaseAndGetAddressOf()), S_OK);
    print->SetDir(outDir + QStringLiteral("/"));
    print->SetFileName(QStringLiteral("Proof.tif"));
    print->SetRes(300);
    print->SetUsePaperSize(0);
    ComPtr<IPrinter> filePrinter = createInstance<IPrinter>(CLSID_FilePrinter);
    ASSERT_TRUE(filePrinter);
    ASSERT_EQ(filePrinter->SetPrinterInfo2(0), S_OK);
    printers = makeComObject<OnePrinterMgr>(filePrinter.Get());
    app = std::make_unique<AppItfStub>(printers.Get());
    design = buildDesign(freshDir(QStringLiteral("print-job")) + QStringLiteral("/D.ziz"), {});
    archive.Open(QStringLiteral("Sorletts"), FileService_Memory, CFile::modeCreate);
  }
  void TearDown() override {
    drain();
    if (design) design->Destroy();
    design = nullptr;
    app.reset();
    cmdMgr = nullptr;
    stopHost();
  }
  // Starts command 4141 with the archive as the print dialog does; the run's id, or -1 when
  // the start failed.
  int start(const print::PrintJobValues& job) {
    archive.SetLength(0);
    archive.Seek(0, 0);
    print::WriteSorletts(archive, job);
    int index = -1;
    EXPECT_EQ(modules->GetModuleIndex(print::kPrintJobModuleNr, &index), S_OK);
    ComPtr<IVeyraCommand> command;
    EXPECT_EQ(createInstance<IVeyraCommand>(kSorlett, command.ReleaseAndGetAddressOf()), S_OK);
    if (!command) return -1;
    int connection = -1;
    EXPECT_EQ(modules->ConnectPlugIn(command.Get(), &connection), S_OK);
    int id = -1;
    const HRESULT hr = cmdMgr->StartCommand(command.Get(), index, connection, print::kPrintJobModuleNr, design.Get(),
                                            view.Get(), 6, &archive, nullptr, CmdMode_Background, &id);
    if (FAILED(hr)) {
      modules->DisconnectPlugIn(connection);
      return -1;
    }
    // A start the command refused answers E_FAIL as its id.
    if (id == int(E_FAIL)) return -1;
    return id;
  }
  // The events of `ms` milliseconds handled as they come: a wait that leaves the processors to
  // the job (a loop of processEvents() alone spins, and on two loaded cores starved the job).
  static void idle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
  }
  // The TIFFs once `count` are there, or after two minutes (a limit, ample for a loaded machine).
  QStringList tiffsWhen(int count) {
    QElapsedTimer t;
    t.start();
    while (tiffs().size() < count && t.elapsed() < 120000) idle(20);
    drain();
    return tiffs();
  }
  // Bands of a few lines: many updates in a page.
  void smallBands() {
    ComPtr<IMemorySettings> memory;
    ASSERT_EQ(queryInterface(PrintTest::settings.Get(), memory.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(memory->SetViewTileSize(256, 16), S_OK);
  }
  // Waits until no progress runs (a failed job's stays, ended, until it is dismissed).
  void awaitJobEnd() {
    ComPtr<IQueryProgress> query;
    ASSERT_EQ(queryInterface(progress.Get(), query.ReleaseAndGetAddressOf()), S_OK);
    QElapsedTimer t;
    t.start();
    bool running = true;
    while (running && t.elapsed() < 120000) {
      idle(20);
      unsigned int n = 0;
      running = false;
      if (FAILED(query->GetNrOfProgresses(&n))) break;
      for (unsigned int i = 0; i < n; ++i) {
        unsigned int threads = 0;
        unsigned int* values = nullptr;
        QString remaining, name;
        char on = 0, slowest = 0;
        if (SUCCEEDED(query->GetProgressStatus(i, &threads, &values, &remaining, &name, &on, &slowest)) && on)
          running = true;
        CoTaskMemFree(values);
      }
    }
    drain();
    EXPECT_FALSE(running) << "the job did not end";
  }
  QStringList tiffs() const { return QDir(outDir).entryList({QStringLiteral("*.tif")}, QDir::Files, QDir::Name); }

  IPrinter* filePrinter() const { return printers->printer.Get(); }
  ComPtr<IPrintHeaderSettings> print;
  ComPtr<OnePrinterMgr> printers;
  std::unique_ptr<AppItfStub> app;
  ComPtr<IPattern> design;
  ComPtr<TestView> view = makeComObject<TestView>();
  CBinFileArchiver archive;
  QString outDir;
};

print::PrintJobValues wholeDesign() {
  print::PrintJobValues job;
  job.poWidth = 48;  // the test design's pixels, at 100 %
  job.poHeight = 32;
  job.colorways = {1, 2};
  return job;
}

TEST_F(PrintJobOnHost, PrintsOneTiffPagePerColorway) {
  ASSERT_GE(start(wholeDesign()), 0) << errorText(cmdMgr.Get()).toStdString();
  const QStringList files = tiffsWhen(2);
  ASSERT_EQ(files.size(), 2) << files.join(' ').toStdString();
  for (const QString& f : files) {
    TIFF* tif = TIFFOpen(QFile::encodeName(outDir + QLatin1Char('/') + f).constData(), "r");
    ASSERT_TRUE(tif) << f.toStdString();
    uint32_t w = 0, h = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    TIFFClose(tif);
    // 24 x 16 mm at 300 dpi.
    EXPECT_EQ(w, 283u) << f.toStdString();
    EXPECT_EQ(h, 188u) << f.toStdString();
  }
  EXPECT_TRUE(files.contains(QStringLiteral("ProofDawn.tif"))) << files.join(' ').toStdString();
}

TEST_F(PrintJobOnHost, APrinterPastTheManagersFailsTheStartAndPrintsNothing) {
  print::PrintJobValues job = wholeDesign();
  job.printerIndex = 2;
  EXPECT_EQ(start(job), -1);
  drain();
  EXPECT_TRUE(tiffs().isEmpty());
}

TEST_F(PrintJobOnHost, ProgressMovesBandByBandAndAnAbortStopsTheJobLeavingNoFile) {
  smallBands();
  const auto watch = makeComObject<ProgressWatch>(progress.Get(), static_cast<IVeyraView*>(view.Get()));
  ComPtr<IObserving> observed;
  ASSERT_EQ(queryInterface(progress.Get(), observed.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(observed->AddObserver(watch.Get()), S_OK);
  // One colorway printed whole: the bar climbs through the page to 100.
  print::PrintJobValues job = wholeDesign();
  job.colorways = {1};
  ASSERT_GE(start(job), 0) << errorText(cmdMgr.Get()).toStdString();
  ASSERT_EQ(tiffsWhen(1).size(), 1);
  awaitJobEnd();
  std::vector<int> values = watch->values();
  ASSERT_GE(values.size(), 10u) << "the page's bands gave too few updates";
  EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
  EXPECT_GT(std::count_if(values.begin(), values.end(), [](int v) { return v > 0 && v < 100; }), 5);
  EXPECT_EQ(values.back(), 100);

  // Aborted at the first update of two colorways' job: nothing printed, nothing left over.
  QDir(outDir).removeRecursively();
  QDir().mkpath(outDir);
  watch->abortAtFirst = true;
  ASSERT_GE(start(wholeDesign()), 0) << errorText(cmdMgr.Get()).toStdString();
  awaitJobEnd();
  EXPECT_FALSE(watch->abortAtFirst);
  EXPECT_TRUE(QDir(outDir).entryList(QDir::Files).isEmpty())
      << QDir(outDir).entryList(QDir::Files).join(' ').toStdString();
  EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();
  observed->RemoveObserver(watch.Get());
}

// The process's resident megabytes.
long residentMB() {
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) return -1;
  const QList<QByteArray> fields = statm.readAll().split(' ');
  return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) / 1024 : -1;
}

// A large print gives back what it held: the process is not left hundreds of megabytes larger.
TEST_F(PrintJobOnHost, ALargePrintGivesBackWhatItHeld) {
  if (design) design->Destroy();
  DesignSpec spec;
  spec.width = spec.height = 2400;
  spec.minimal = true;
  design = buildDesign(freshDir(QStringLiteral("print-job-large")) + QStringLiteral("/L.ziz"), spec);
  print::PrintJobValues job;
  job.poWidth = job.poHeight = 2400;
  job.colorways = {0};
  print->SetRes(50.8);
  filePrinter()->SetFileSize(1200, 1200);
  const long before = residentMB();
  ASSERT_GE(start(job), 0) << errorText(cmdMgr.Get()).toStdString();
  ASSERT_EQ(tiffsWhen(1).size(), 1);
  awaitJobEnd();
  const long after = residentMB();
  // Its 2400 x 2400 page alone is 22 MB; the allocator kept three times that.
  EXPECT_LT(after - before, 25) << before << " MB before, " << after << " after";
}

}  // namespace
}  // namespace print_job_host_test
}  // namespace veyra::test
