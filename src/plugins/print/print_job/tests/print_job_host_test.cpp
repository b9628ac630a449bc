// Command 4141 on the real module and command managers: the print dialog's archive started on a
// two-colorway design prints one TIFF page per colorway through the engine, the surface and the
// converter on the RGB file printer; a printer number past the manager's fails the start, and
// nothing is printed.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QImage>

#include <tiffio.h>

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
  // The TIFFs once `count` are there or the job had 20 seconds.
  QStringList tiffsWhen(int count) {
    QElapsedTimer t;
    t.start();
    while (tiffs().size() < count && t.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    drain();
    return tiffs();
  }
  QStringList tiffs() const { return QDir(outDir).entryList({QStringLiteral("*.tif")}, QDir::Files, QDir::Name); }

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

}  // namespace
}  // namespace veyra::test
