// The import command run by the real module and command managers and the real parameter
// storage, with a test reader plug-in on the import filter library's selector.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QSet>

#include "framework/final_destroy_ptr.h"
#include "framework/interfaces/admin_cmd_mgr.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/import_filter.h"
#include "framework/interfaces/line_data.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/progress.h"
#include "framework/interfaces/screen_info.h"
#include "framework/observer_impl.h"
#include "host/host_classes_p.h"
#include "line_test_reader.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"
#include "tagfile/bin_archiver.h"
#include "termination_sink.h"
#include "testsupport/host_managers.h"
#include "testsupport/recording_text_manager.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"
#include "testsupport/time_registration_fake.h"

namespace veyra::import::test {
namespace import_command_test {
namespace {

constexpr int kImportNr = 4102;
// A line runs along y: the width is the number of lines in a model and the height the number of
// pixels in each.
constexpr unsigned int kWidth = 12, kHeight = 8;

// What the test reader finds in its input file. Lines count from 0, so a failLine of -1 matches
// none.
struct TestInput {
  unsigned int width = kWidth, height = kHeight;
  unsigned short fileScreens = 3;  // the background and two screens
  int failLine = -1;
  unsigned int defectEvery = 0;
};

class ImportCommandOnHost : public ::testing::Test, protected veyra::test::HostManagers {
 protected:
  // Set before the first SetUp starts the host, so that the variable is in place when the host
  // comes up.
  static void SetUpTestSuite() { qputenv("VEYRA_PLUGIN_DIR", QByteArray(IMPORTTEST_PLUGIN_DIR)); }

  void SetUp() override {
    texts = makeComObject<veyra::test::RecordingTextManager>();
    DllSetLexivar(texts.Get());
    startHost();
    // A failed ASSERT inside startHost returns only from that function, so SetUp has to stop here
    // itself.
    if (HasFatalFailure()) return;
    ASSERT_EQ(modules->GetModuleIndex(kImportNr, &moduleIndex), S_OK);
    dir = veyra::test::freshDir(QStringLiteral("Import Host"));
    // The suffix is in capitals on purpose: the command must lower it to ".tst" to find the
    // reader.
    input = dir + QStringLiteral("/Lines.TST");
    design =
        veyra::test::buildDesign(dir + QStringLiteral("/D.ziz"), {.width = kWidth, .height = kHeight, .minimal = true});
    ASSERT_EQ(design->SaveFile(QString()), S_OK) << veyra::test::errorText(design.Get()).toStdString();
    ASSERT_EQ(design->SetImportName(input), S_OK);
  }

  // Takes things down in the reverse of their dependence: the design's command ends and pending
  // work drains before the command is released, then the design goes, then the host, and the text
  // manager last. The checks for null cover a SetUp that stopped early.
  void TearDown() override {
    if (cmdMgr) {
      EXPECT_EQ(cmdMgr->EndCmdOfPattern(design.Get()), S_OK);
    }
    drain();
    EXPECT_TRUE(command.resetNoThrow());
    cmdMgr = nullptr;
    if (design) design->Destroy();
    design = nullptr;
    stopHost();
    DllSetLexivar(nullptr);
  }

  // The order and types of these values are the file's format, which the test reader has to match.
  void writeInput(const TestInput& in) {
    CBinFileArchiver a;
    a.Open(input, FileService_File64, CFile::modeCreate | CFile::modeReadWrite);
    a.SaveValue(in.width);
    a.SaveValue(in.height);
    a.SaveValue(in.fileScreens);
    a.SaveValue(in.failLine);
    a.SaveValue(in.defectEvery);
    a.Close();
    // The log of an earlier input goes, so that log() shows only runs made after this call.
    QFile::remove(input + QStringLiteral(".log"));
  }
  // A missing log gives an empty list, the same as a log without entries.
  QStringList log() {
    QFile f(input + QStringLiteral(".log"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
  }

  // Connects the command first, because the start for the design needs the connection number. Call
  // it after writeInput and before run.
  void open() {
    ComPtr<IVeyraCommand> created;
    ASSERT_EQ(createInstance<IVeyraCommand>(host::CLSID_ImportCommand, created.ReleaseAndGetAddressOf()), S_OK);
    command.reset(created);
    int connection = -1;
    ASSERT_EQ(modules->ConnectPlugIn(created.Get(), &connection), S_OK);
    ASSERT_EQ(cmdMgr->StartCommandForPattern(created.Get(), moduleIndex, connection, kImportNr, design.Get(), 0,
                                             CmdMode_Background),
              S_OK)
        << veyra::test::errorText(cmdMgr.Get()).toStdString();
  }
  // Starts the job with the record and runs the user-interface thread until it has ended.
  _ThreadTerminatedRecord run(_structImportParameters* record) {
    const ComPtr<TerminationSink> sink = makeComObject<TerminationSink>();
    const int job = command->StartCmd(sink.Get(), CmdMode_Background, record);
    EXPECT_GE(job, 0) << veyra::test::errorText(command.Get()).toStdString();
    QElapsedTimer t;
    // The loop handles events while it waits, so the end of the job can be delivered to this
    // thread. After 30 seconds it gives up, and the test fails instead of hanging.
    t.start();
    while (!sink->ended && t.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(sink->ended);
    // Kept for jobError, which therefore speaks of the latest run only.
    lastJob = static_cast<unsigned int>(job);
    return sink->record;
  }
  _QVComError jobError() {
    _QVComError e{};
    cmdMgr->GetJobError(lastJob, &e);
    return e;
  }
  unsigned short screens() {
    ComPtr<IColorInfo> ci;
    design->GetColorInfo(ci.ReleaseAndGetAddressOf());
    unsigned short n = 0;
    ci->GetNumberOfScreens(0, &n);
    return n;
  }
  // Whether every line of the screen's model holds the reader's pixels.
  bool holdsTestPixels(unsigned short screen) {
    // The model is found through the screen's position, as a screen number is not an index into
    // the container. A position still at -1 or a missing model gives false.
    ComPtr<IScreenInfo> si;
    design->GetScreenInfo(si.ReleaseAndGetAddressOf());
    short model = -1;
    si->GetImageModelPosition(screen, 0, &model);
    ComPtr<IImageModelContainer> c;
    design->GetImageModelContainer(0, c.ReleaseAndGetAddressOf());
    ComPtr<IImageModel> m;
    if (model < 0 || FAILED(c->GetImageModel(m.ReleaseAndGetAddressOf(), static_cast<unsigned short>(model))))
      return false;
    // Gathers the result instead of returning at the first wrong pixel, so that each line read is
    // also released and discarded.
    bool all = true;
    for (unsigned int x = 0; x < kWidth; ++x) {
      ILineData* line = nullptr;
      EXPECT_EQ(m->ReadLines(int(x), 1, &line), S_OK);
      for (unsigned int y = 0; y < kHeight; ++y) {
        unsigned int v = 0;
        line->GetPixel(y, &v);
        // Only the lowest byte of the pixel is compared.
        all = all && (v & 0xFF) == lineTestPixel(screen, x, y);
      }
      line->Release();
      m->DiscardLines(int(x), 1);
    }
    return all;
  }
  // The creation mode is where the finish step's SetValidImported shows in the design.
  bool validImported() {
    _ECreationMode mode{};
    design->GetCreationMode(&mode);
    return mode == CreationMode_Import;
  }
  int warnings(int number) {
    return static_cast<int>(std::ranges::count_if(
        texts->messages, [&](const auto& m) { return m.kind == QStringLiteral("warning") && m.number == number; }));
  }

  ComPtr<veyra::test::RecordingTextManager> texts;
  CFinalDestroyPtr<IVeyraCommand> command;
  int moduleIndex = -1;
  QString dir, input;
  ComPtr<IPattern> design;
  unsigned int lastJob = kNoCmdID;
};

TEST_F(ImportCommandOnHost, EveryModelIsFilledInAscendingLinesOnOneThread) {
  // Several lines may report a defect, yet the run must end with exactly one warning 64.
  writeInput({.defectEvery = 5});
  open();
  _structImportParameters record;
  // This name, the screen count of 9 and the preview flag are decoys: the design's own import name
  // has to win.
  record.bstrFileName = QStringLiteral("ignored");
  record.uiNrOfExistingScreens = 9;
  // Combine and invert are set and rotate is not, which the reader logs as 101.
  record.boCombine = 1;
  record.boInvert = 1;
  record.boPreview = 1;
  record.bstrCustomerName = QStringLiteral("Weberei");
  record.bstrCalibrationName = QStringLiteral("Satin 40");
  const _ThreadTerminatedRecord end = run(&record);
  EXPECT_EQ(end.boError, 0) << jobError().bstrLangIndependant.toStdString();
  ASSERT_EQ(screens(), 3);  // the background, the design's screen and the one the reader added
  EXPECT_TRUE(holdsTestPixels(1));
  EXPECT_TRUE(holdsTestPixels(2));
  EXPECT_TRUE(validImported());
  EXPECT_EQ(warnings(64), 1);

  const QStringList calls = log();
  QSet<QString> threads;
  QMap<int, int> lastLine;
  // A line entry holds the screen, the line number and the thread, separated by blanks.
  for (const QString& c : calls) {
    if (!c.startsWith(QStringLiteral("line "))) continue;
    const QStringList f = c.split(u' ');
    const int screen = f[1].toInt(), line = f[2].toInt();
    // The first line of a screen must be 0 and each later one exactly one higher, so a gap, a
    // repeat or a step back fails.
    EXPECT_EQ(line, lastLine.value(screen, -1) + 1) << c.toStdString();
    lastLine[screen] = line;
    threads.insert(f[3]);
  }
  EXPECT_EQ(threads.size(), 1);
  EXPECT_EQ(lastLine.value(1), int(kWidth) - 1);
  EXPECT_EQ(lastLine.value(2), int(kWidth) - 1);
  // The job's instance read the record's values back from the parameter storage; the record's
  // file name, screen count and preview flag never reach the filter.
  EXPECT_TRUE(calls.contains(QStringLiteral("pre 101 0 Weberei|Satin 40"))) << calls.join(u',').toStdString();
  // The filter and its file lived until the job's instance went.
  EXPECT_EQ(calls.mid(calls.size() - 3),
            (QStringList{QStringLiteral("post"), QStringLiteral("cleanup"), QStringLiteral("destroyed")}));
  // The input is no longer held: it can be written again.
  QFile again(input);
  EXPECT_TRUE(again.open(QIODevice::ReadWrite));
}

TEST_F(ImportCommandOnHost, AReaderFailingHalfwayLeavesTheDesignNotImported) {
  writeInput({.failLine = 5});
  open();
  const _ThreadTerminatedRecord end = run(nullptr);
  EXPECT_NE(end.boError, 0);
  // The reader's own error number must reach the job unchanged.
  EXPECT_EQ(jobError().inErrNumber, kLineTestFailure);
  EXPECT_FALSE(validImported());
  EXPECT_EQ(warnings(64), 0);
  const QStringList calls = log();
  // The finish step must not run after a failed line, but the filter still gets its CleanUp and is
  // destroyed.
  EXPECT_FALSE(calls.contains(QStringLiteral("post")));
  EXPECT_EQ(calls.mid(calls.size() - 2), (QStringList{QStringLiteral("cleanup"), QStringLiteral("destroyed")}));
}

TEST_F(ImportCommandOnHost, AFileNoFilterListsFailsTheRun) {
  writeInput({});
  // The last four characters are "tiff", a key for which no filter is listed here. The prepare
  // step fails before any line is read.
  ASSERT_EQ(design->SetImportName(dir + QStringLiteral("/lines.tiff")), S_OK);
  open();
  const _ThreadTerminatedRecord end = run(nullptr);
  EXPECT_NE(end.boError, 0);
  EXPECT_FALSE(validImported());
}

TEST_F(ImportCommandOnHost, ASecondRunWithoutARecordKeepsTheNamesAndClearsTheFlags) {
  writeInput({});
  open();
  _structImportParameters record;
  record.boRotate = 1;
  record.bstrCustomerName = QStringLiteral("Weberei");
  record.bstrCalibrationName = QStringLiteral("Satin 40");
  EXPECT_EQ(run(&record).boError, 0);
  // A start without a record clears the rotate flag but keeps both names, so the log changes from
  // 010 to 000 with the same text behind it.
  EXPECT_EQ(run(nullptr).boError, 0) << jobError().bstrLangIndependant.toStdString();
  const QStringList calls = log();
  EXPECT_EQ(calls.count(QStringLiteral("pre 010 0 Weberei|Satin 40")), 1) << calls.join(u',').toStdString();
  EXPECT_EQ(calls.count(QStringLiteral("pre 000 0 Weberei|Satin 40")), 1);
  // The command that was started is still alive here, and a new run on the same instance would
  // drop the old filter without CleanUp. Two cleanups therefore show that each run had an instance
  // of its own.
  EXPECT_EQ(calls.count(QStringLiteral("cleanup")), 2);
  EXPECT_EQ(calls.count(QStringLiteral("destroyed")), 2);
}

// The command names its work to the time registration when one can be created; a refusal fails
// its creation, a missing one is no failure.
TEST_F(ImportCommandOnHost, TheCommandNamesItsWorkToTheTimeRegistrationOnceAndARefusalFailsItsCreation) {
  // Static, because the factory and the scope guard below capture nothing and still have to reach
  // it.
  static ComPtr<veyra::test::CFakeTimeReg> recorder;
  recorder = makeComObject<veyra::test::CFakeTimeReg>();
  // The factory hands out the one recorder each time, so its list gathers the calls of all
  // creations in this test.
  ClassTable::instance().registerClass({CLSID_TimeRegistration,
                                        QStringLiteral("TimeRegistration"),
                                        {},
                                        {},
                                        [](REFIID riid, void** ppv) { return recorder->QueryInterface(riid, ppv); },
                                        {}});
  // Runs also when an ASSERT leaves the test early, so later tests do not find the fake
  // registration.
  const auto unregister = qScopeGuard([] {
    ClassTable::instance().unregisterClass(CLSID_TimeRegistration);
    recorder = nullptr;
  });
  CFinalDestroyPtr<IVeyraCommand> created(createInstance<IVeyraCommand>(host::CLSID_ImportCommand));
  ASSERT_TRUE(created);
  EXPECT_EQ(recorder->moduleWork, std::vector<QString>{QStringLiteral("name Import 4102")});

  // From here on the recorder still notes the call but answers with a refusal, which
  // finalConstruct must pass on as the result of the creation.
  recorder->moduleAnswer = E_ACCESSDENIED;
  ComPtr<IVeyraCommand> refused;
  EXPECT_EQ(createInstance<IVeyraCommand>(host::CLSID_ImportCommand, refused.ReleaseAndGetAddressOf()), E_ACCESSDENIED);
  EXPECT_FALSE(refused);

  ClassTable::instance().unregisterClass(CLSID_TimeRegistration);
  ComPtr<IVeyraCommand> without;
  EXPECT_EQ(createInstance<IVeyraCommand>(host::CLSID_ImportCommand, without.ReleaseAndGetAddressOf()), S_OK);
  // Takes over the command so that it is ended properly when the test leaves.
  CFinalDestroyPtr<IVeyraCommand> ended(without);
  // One entry from the accepted creation and one from the refused; the third found no registration
  // and added none.
  EXPECT_EQ(recorder->moduleWork.size(), 2u);
}

}  // namespace
}  // namespace import_command_test
}  // namespace veyra::import::test
