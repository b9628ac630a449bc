// The invert filter on the filter base, run by the real module and command managers with the
// real parameter and undo storage on a saved design: lines against pnminvert and pamcomp, undo
// and redo, background and foreground jobs, cancel through the progress manager, parameters
// of the dialog in the job's instance and a new design written directly into its file.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include "framework/final_destroy_ptr.h"
#include "framework/interfaces/admin_cmd_mgr.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/line_data.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/pattern_cmds.h"
#include "framework/interfaces/progress.h"
#include "host/host_classes_p.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/host_managers.h"
#include "testsupport/plugins/invert_filter.h"
#include "testsupport/quick_mask_mgr_fake.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"
#include "testsupport/test_view.h"

namespace veyra::filtertest {
namespace filter_host_test {
namespace {

constexpr CLSID kInvertFilter = GUID::parse(HOSTTEST_INVERT_FILTER_CLSID);
constexpr unsigned int kWidth = 64, kHeight = 32;
using Snapshot = veyra::test::DesignSnapshot;
using Plane = std::vector<unsigned char>;  // row y, column x at y * kWidth + x

// Gives each test its own started host, a fresh directory and a small saved design with one chosen
// screen model. A test calls open once to start the command, then run or invertUndoRedo as often
// as it likes; the results are compared as snapshots of all models or as the plane of the chosen
// one.
class InvertFilterOnHost : public ::testing::Test, protected veyra::test::HostManagers {
 protected:
  // Has to be in the environment before startHost, because SetUp looks for the loaded filter right
  // after it.
  static void SetUpTestSuite() { qputenv("VEYRA_PLUGIN_DIR", QByteArray(FILTERTEST_PLUGIN_DIR)); }

  void SetUp() override {
    startHost();
    // A fatal assertion inside startHost leaves only that function, so SetUp must stop here
    // itself.
    if (HasFatalFailure()) return;
    ASSERT_EQ(modules->GetModuleIndex(kHostTestInvertFilterNr, &moduleIndex), S_OK);
    ASSERT_GE(moduleIndex, 0) << "the invert filter was not loaded";
    dir = veyra::test::freshDir(QStringLiteral("filterhost"));
    design =
        veyra::test::buildDesign(dir + QStringLiteral("/D.ziz"), {.width = kWidth, .height = kHeight, .minimal = true});
    ASSERT_EQ(design->SaveFile(QString()), S_OK) << veyra::test::errorText(design.Get()).toStdString();
    ASSERT_EQ(design.As(&cmds), S_OK);
    ASSERT_EQ(design->GetImageModelContainer(0, container.ReleaseAndGetAddressOf()), S_OK);
    unsigned short count = 0;
    container->GetNrOfModels(&count);
    // Takes the first screen model with one byte per pixel. The planes and the PGM files hold one
    // byte per sample, so a wider model could not be compared.
    for (unsigned short i = 0; i < count && model < 0; ++i) {
      ComPtr<IImageModel> m;
      _EModelType kind = ModelType_Mask;
      int bytes = 0;
      if (SUCCEEDED(container->GetImageModel(m.ReleaseAndGetAddressOf(), i)) && m &&
          SUCCEEDED(m->GetModelType(&kind)) && kind == ModelType_Screen && SUCCEEDED(m->GetBytesPerPixel(&bytes)) &&
          bytes == 1)
        model = i;
    }
    ASSERT_GE(model, 0);
    base.model = model;
  }

  void TearDown() override {
    // The manager is missing when startHost failed early, and TearDown runs even then.
    if (cmdMgr) {
      EXPECT_EQ(cmdMgr->EndCmdOfPattern(design.Get()), S_OK);
    }
    // Events still queued are handled while the command and the design exist. After that the
    // command goes first, then the design it worked on, and the host last.
    drain();
    EXPECT_TRUE(command.resetNoThrow());
    testItf = nullptr;
    cmdMgr = nullptr;
    container = nullptr;
    // The container has been let go above. Destroy is called explicitly while the last pointer is
    // still held, and design is null if SetUp stopped before building it.
    if (design) design->Destroy();
    design = nullptr;
    cmds = nullptr;
    stopHost();
  }

  // Creates the filter, connects it to the module manager and starts it on the design, with the
  // test view or with none. The connection number from ConnectPlugIn is needed by both ways of
  // starting, so the order is fixed.
  void open(bool withView) {
    ComPtr<IVeyraCommand> created;
    ASSERT_EQ(createInstance<IVeyraCommand>(kInvertFilter, created.ReleaseAndGetAddressOf()), S_OK);
    command.reset(created);
    ASSERT_EQ(created.As(&testItf), S_OK);
    int connection = -1;
    ASSERT_EQ(modules->ConnectPlugIn(created.Get(), &connection), S_OK);
    if (withView) {
      int started = 0;
      ASSERT_EQ(cmdMgr->StartCommand(created.Get(), moduleIndex, connection, kHostTestInvertFilterNr, design.Get(),
                                     view.Get(), 0, nullptr, nullptr, CmdMode_Background, &started),
                S_OK);
    } else {
      ASSERT_EQ(cmdMgr->StartCommandForPattern(created.Get(), moduleIndex, connection, kHostTestInvertFilterNr,
                                               design.Get(), 0, CmdMode_Background),
                S_OK)
          << veyra::test::errorText(cmdMgr.Get()).toStdString();
    }
  }

  // Fires the job and runs the user-interface thread until the dialog has heard of its end.
  unsigned int run(const InvertSettings& s, _ECmdMode mode = CmdMode_Background, int error = 0) {
    // The settings must be in the dialog before OK is pressed, as the job gets its parameters from
    // there.
    testItf->setSettings(s);
    unsigned int job = kNoCmdID;
    EXPECT_EQ(testItf->pressOk(mode, &job), S_OK) << veyra::test::errorText(testItf.Get()).toStdString();
    waitForEnd(job);
    EXPECT_EQ(testItf->lastTerminatedError(), error) << jobError(job);
    return job;
  }
  bool waitForEnd(unsigned int job) {
    QElapsedTimer t;
    t.start();
    // Compares job numbers rather than a flag, so the end of an earlier job cannot be taken for
    // this one. Handling events here lets the notice arrive; after 30 seconds the loop gives up
    // and the result is false.
    while (testItf->lastTerminatedId() != job && t.elapsed() < 30000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return testItf->lastTerminatedId() == job;
  }
  std::string jobError(unsigned int job) {
    _QVComError e{};
    cmdMgr->GetJobError(job, &e);
    return std::to_string(e.inErrNumber) + " " + e.bstrLangIndependant.toStdString() + " " + e.szSourceFileName;
  }
  Snapshot pixels() { return veyra::test::snapshotPixels(design.Get()); }
  QString key() const { return QStringLiteral("package 0 model %1").arg(model); }

  // Reads any design, not just the fixture's, so a reopened file goes through the same path. A
  // line of the model is a column of the picture, while the plane is stored row by row as PGM
  // wants it: x = 3, y = 2 lands at 2 * 64 + 3 = 131.
  static Plane planeOf(IPattern* d, int index) {
    ComPtr<IImageModelContainer> c;
    EXPECT_EQ(d->GetImageModelContainer(0, c.ReleaseAndGetAddressOf()), S_OK);
    ComPtr<IImageModel> m;
    EXPECT_EQ(c->GetImageModel(m.ReleaseAndGetAddressOf(), static_cast<unsigned short>(index)), S_OK);
    Plane plane(kWidth * kHeight);
    for (unsigned int x = 0; x < kWidth; ++x) {
      ILineData* line = nullptr;
      EXPECT_EQ(m->ReadLines(int(x), 1, &line), S_OK);
      for (unsigned int y = 0; y < kHeight; ++y) {
        unsigned int v = 0;
        line->GetPixel(y, &v);
        plane[y * kWidth + x] = static_cast<unsigned char>(v);
      }
      // Two things go back: the reference to the line object and, with DiscardLines, the lent line
      // itself. A line kept here would still count as lent for later jobs.
      line->Release();
      m->DiscardLines(int(x), 1);
    }
    return plane;
  }
  Plane screen() { return planeOf(design.Get(), model); }

  QString writePgm(const QString& name, const Plane& plane) {
    const QString path = dir + QLatin1Char('/') + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // The header of a binary PGM with maxval 255; the plane follows as it is, since it is already
    // in row order. The file is closed when f goes out of scope, before a tool opens it.
    f.write(QStringLiteral("P5\n%1 %2\n255\n").arg(kWidth).arg(kHeight).toLatin1());
    f.write(reinterpret_cast<const char*>(plane.data()), qint64(plane.size()));
    return path;
  }
  // The plain pixels of a tool's PGM or PAM output, through pamtopnm.
  static Plane runTool(const QString& program, const QStringList& args) {
    QProcess tool, convert;
    // The pipe must be set up before either process starts. pamtopnm reads the tool's output, so
    // only one header format has to be parsed below.
    tool.setStandardOutputProcess(&convert);
    tool.start(program, args);
    convert.start(QStringLiteral("pamtopnm"), {});
    EXPECT_TRUE(tool.waitForFinished(10000));
    EXPECT_TRUE(convert.waitForFinished(10000));
    const QByteArray out = convert.readAllStandardOutput();
    // P5, width, height, maxval, one whitespace, then the samples.
    int fields = 0, at = 0;
    while (fields < 4 && at < out.size()) {
      while (at < out.size() && QChar(out[at]).isSpace()) ++at;
      while (at < out.size() && !QChar(out[at]).isSpace()) ++at;
      ++fields;
    }
    // Skips exactly one byte, because a first sample may itself have the value of a whitespace
    // character. For "P5 64 32 255" the samples begin at offset 13.
    ++at;
    EXPECT_EQ(out.size() - at, qsizetype(kWidth * kHeight)) << program.toStdString();
    return Plane(out.begin() + at, out.end());
  }
  static Plane pnminvert(const QString& pgm) { return runTool(QStringLiteral("pnminvert"), {pgm}); }

  // The cycle of the issue: the run against pnminvert, every other model byte for byte, undo
  // and redo of every line.
  void invertUndoRedo(const InvertSettings& s, IVeyraView* v, _ECmdMode mode = CmdMode_Background) {
    const Snapshot before = pixels();
    // Computed before the run, which changes the design in place.
    const Plane expected = pnminvert(writePgm(QStringLiteral("before.pgm"), screen()));
    const unsigned int job = run(s, mode);
    EXPECT_EQ(screen(), expected);
    const Snapshot after = pixels();
    const QStringList changed = veyra::test::snapshotDifferences(before, after);
    ASSERT_EQ(changed.size(), 1);
    // The space after the key keeps model 1 from matching model 10.
    EXPECT_TRUE(changed[0].startsWith(key() + QLatin1Char(' '))) << changed[0].toStdString();
    // The call takes a list of job numbers through a non-const pointer; here it is a list of one.
    ASSERT_EQ(cmdMgr->UndoCmds(1, const_cast<unsigned int*>(&job), v, design.Get(), 0), S_OK)
        << veyra::test::errorText(cmdMgr.Get()).toStdString();
    EXPECT_EQ(pixels(), before) << veyra::test::snapshotDifferences(before, pixels()).join(", ").toStdString();
    ASSERT_EQ(cmdMgr->RedoCmds(1, const_cast<unsigned int*>(&job), v, design.Get()), S_OK)
        << veyra::test::errorText(cmdMgr.Get()).toStdString();
    // The redo leaves the design inverted, so a second call starts from that state. It works
    // because each call takes its own snapshot and its own expected picture.
    EXPECT_EQ(pixels(), after);
  }

  int moduleIndex = -1;
  QString dir;
  ComPtr<IPattern> design;
  ComPtr<IPatternCmds> cmds;
  ComPtr<IImageModelContainer> container;
  // -1 means not found yet, which is also what keeps the search in SetUp going.
  int model = -1;
  InvertSettings base;
  ComPtr<veyra::test::TestView> view = makeComObject<veyra::test::TestView>();
  CFinalDestroyPtr<IVeyraCommand> command;
  ComPtr<ITestInvertFilter> testItf;
};

TEST_F(InvertFilterOnHost, OneTwoFourAndEightSubThreadsInvertAsPnminvertAndUndoAndRedoEveryLine) {
  open(true);
  for (const int n : {1, 2, 4, 8}) {
    SCOPED_TRACE(n);
    InvertSettings s = base;
    s.subThreads = n;
    invertUndoRedo(s, view.Get());
    const InvertReport report = testItf->lastJob();
    // A line is a column, so 64 lines mean the whole width was processed.
    EXPECT_EQ(report.lines, int(kWidth));
    // Checks only the upper bound: a quick sub-thread may take so many lines that another gets
    // none.
    for (const unsigned int sub : report.subThreadsSeen) EXPECT_LT(sub, unsigned(n));
  }
}

TEST_F(InvertFilterOnHost, TheSameAsABackgroundJobWithoutAWindowAndInTheForegroundOnOneSubThread) {
  open(false);
  InvertSettings s = base;
  s.subThreads = 4;
  invertUndoRedo(s, nullptr);
  invertUndoRedo(s, nullptr, CmdMode_Foreground);
  // Four sub-threads were asked for, but the foreground job ran on number 0 alone.
  EXPECT_EQ(testItf->lastJob().subThreadsSeen, (std::set<unsigned int>{0}));
}

TEST_F(InvertFilterOnHost, ATemporaryCopyGivesTheSameResult) {
  open(true);
  InvertSettings s = base;
  s.subThreads = 4;
  s.temporary = true;
  invertUndoRedo(s, view.Get());
}

// The quick mask's corners come right to left; the result is pamcomp's blend of the inverted
// screen over the original through the mask.
TEST_F(InvertFilterOnHost, WithAQuickMaskTheResultIsPamcompsBlendWithinOneLevel) {
  using veyra::test::FakeQuickMaskMgr;
  // Must come before open, so that the filter finds the fake manager when it asks for the quick
  // mask.
  ASSERT_TRUE(FakeQuickMaskMgr::registerClass());
  unsigned short maskIndex = 0;
  ASSERT_EQ(container->AddModel(PixmapType_L08Expanded, ModelType_Mask, 0, &maskIndex, 0), S_OK);
  ComPtr<IImageModel> mask;
  ASSERT_EQ(container->GetImageModel(mask.ReleaseAndGetAddressOf(), maskIndex), S_OK);
  Plane alpha(kWidth * kHeight);
  for (unsigned int x = 0; x < kWidth; ++x) {
    ILineData* line = nullptr;
    ASSERT_EQ(mask->ReadLines(int(x), 1, &line), S_OK);
    line->Uncompress();
    for (unsigned int y = 0; y < kHeight; ++y) {
      // Spreads the mask over many levels instead of only on and off: x = 10, y = 5 gives 425 %
      // 256 = 169.
      const auto a = static_cast<unsigned char>((x * 37 + y * 11) % 256);
      alpha[y * kWidth + x] = a;
      line->SetPixel(y, a);
    }
    line->Release();
    // WriteLines returns the line and keeps the change, where DiscardLines would drop it.
    ASSERT_EQ(mask->WriteLines(int(x), 1), S_OK);
  }
  // Taken after the mask model is filled. The snapshot covers every model, so an earlier one would
  // differ from the state after the undo.
  const Snapshot before = pixels();
  const QString original = writePgm(QStringLiteral("original.pgm"), screen());
  const QString inverted = dir + QStringLiteral("/inverted.pgm");
  {
    QFile f(inverted);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const Plane p = pnminvert(original);
    f.write(QStringLiteral("P5\n%1 %2\n255\n").arg(kWidth).arg(kHeight).toLatin1());
    f.write(reinterpret_cast<const char*>(p.data()), qint64(p.size()));
  }
  // The inverted picture lies over the original, and the mask says how much of it shows. With
  // -linear the samples are mixed as plain numbers, without a gamma conversion.
  const Plane expected =
      runTool(QStringLiteral("pamcomp"),
              {QStringLiteral("-linear"), QStringLiteral("-alpha=") + writePgm("mask.pgm", alpha), inverted, original});
  // These are static members and outlive the test, so they are put back at its end, before the
  // design with the mask model is destroyed.
  FakeQuickMaskMgr::reportedStatus = QuickMaskStatus_On;
  FakeQuickMaskMgr::reportedModel = mask.Get();
  FakeQuickMaskMgr::reportedMode = UpdateMode_Rect;
  // The corners (63, 0) and (0, 31) span the whole picture, so all 64 lines still pass through the
  // filter.
  FakeQuickMaskMgr::reportedCorner1X = int(kWidth) - 1;
  FakeQuickMaskMgr::reportedCorner1Y = 0;
  FakeQuickMaskMgr::reportedCorner2X = 0;
  FakeQuickMaskMgr::reportedCorner2Y = int(kHeight) - 1;
  open(true);
  InvertSettings s = base;
  s.subThreads = 4;
  s.quickMask = true;
  const unsigned int job = run(s);
  const Plane result = screen();
  ASSERT_EQ(result.size(), expected.size());
  int worst = 0;
  for (std::size_t i = 0; i < result.size(); ++i) worst = std::max(worst, std::abs(int(result[i]) - int(expected[i])));
  // One level of difference is allowed because the two blends may round differently.
  EXPECT_LE(worst, 1);
  EXPECT_EQ(testItf->lastJob().lines, int(kWidth));
  ASSERT_EQ(cmdMgr->UndoCmds(1, const_cast<unsigned int*>(&job), view.Get(), design.Get(), 0), S_OK);
  EXPECT_EQ(pixels(), before);
  FakeQuickMaskMgr::reportedModel = nullptr;
  FakeQuickMaskMgr::reportedStatus = QuickMaskStatus_None;
  FakeQuickMaskMgr::reportedMode = UpdateMode_None;
}

TEST_F(InvertFilterOnHost, ACancelMidModelIsError2AndTheRollBackRestoresEveryByte) {
  open(true);
  const Snapshot before = pixels();
  InvertSettings s = base;
  s.subThreads = 4;
  // Slows the line work so that the job is still running when the cancel comes.
  s.slowMs = 20;
  testItf->setSettings(s);
  unsigned int job = kNoCmdID;
  ASSERT_EQ(testItf->pressOk(CmdMode_Background, &job), S_OK);
  QElapsedTimer t;
  t.start();
  // Waits until the report belongs to this job and at least 8 of the 64 lines are done, so that
  // there is something to roll back. Events are handled meanwhile, and the time limit turns a
  // stuck job into a failure.
  while (testItf->lastJob().jobId != job || testItf->lastJob().lines < 8) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_LT(t.elapsed(), 20000);
  }
  ASSERT_EQ(progress->StopRunning(job), S_OK);
  ASSERT_TRUE(waitForEnd(job));
  // Two numbers describe the same end: the dialog is told 1, while the job's stored error is 2.
  EXPECT_EQ(testItf->lastTerminatedError(), 1);
  _QVComError error{};
  ASSERT_EQ(cmdMgr->GetJobError(job, &error), S_OK);
  EXPECT_EQ(error.inErrNumber, 2);
  // Fewer than 64 lines shows that the cancel took effect before the job was through.
  EXPECT_LT(testItf->lastJob().lines, int(kWidth));
  // Every line is read again here: none stayed lent.
  EXPECT_EQ(pixels(), before);
  // Preset to locked, so the 0 expected below must come from the call.
  char locked = 1;
  EXPECT_EQ(cmds->IsLockedByCmd(&locked), S_OK);
  EXPECT_EQ(locked, 0);
}

TEST_F(InvertFilterOnHost, TheJobsInstanceReadsTheDialogsParametersBack) {
  open(true);
  // With the function name appended, the default path would not equal that of the source design.
  settings->SetAppendFunctionName(0);
  InvertSettings s = base;
  s.subThreads = 3;
  run(s);
  InvertReport report = testItf->lastJob();
  EXPECT_EQ(report.settings.subThreads, 3);
  EXPECT_EQ(report.settings.model, model);
  // No explicit path and no function name appended: the source design's path.
  EXPECT_EQ(report.dstPath, dir + QStringLiteral("/D.ziz"));
  // An explicit path is used as it stands. Changing the number of sub-threads too shows that the
  // second job reads its own parameters and not those of the first.
  s.dstPath = dir + QStringLiteral("/Elsewhere.ziz");
  s.subThreads = 2;
  run(s);
  report = testItf->lastJob();
  EXPECT_EQ(report.settings.subThreads, 2);
  EXPECT_EQ(report.dstPath, s.dstPath);
}

// A new design of the run: the source stays, the destination reopens with the result.
TEST_F(InvertFilterOnHost, ANewDesignReopensWithTheResultAndTheSourceStays) {
  open(true);
  const Snapshot source = pixels();
  // Calculated from the source before the run.
  const Plane expected = pnminvert(writePgm(QStringLiteral("source.pgm"), screen()));
  InvertSettings s = base;
  s.subThreads = 4;
  s.newDesign = true;
  s.dstPath = dir + QStringLiteral("/Memory.ziz");
  run(s);
  EXPECT_EQ(pixels(), source);
  ComPtr<IPattern> reopened;
  // A new pattern object reads the file from disk, so the check covers what was saved and not what
  // the run held in memory.
  ASSERT_EQ(createInstance<IPattern>(CLSID_Pattern, reopened.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(reopened->SetName(s.dstPath), S_OK);
  ASSERT_EQ(reopened->OpenFile(PatternAccess_Read), S_OK) << veyra::test::errorText(reopened.Get()).toStdString();
  EXPECT_EQ(planeOf(reopened.Get(), model), expected);
  reopened->Destroy();
}

// The same, written into the destination's file as the run goes.
TEST_F(InvertFilterOnHost, ANewDesignWrittenDirectlyReopensEqualToTheRunInMemory) {
  open(true);
  const Snapshot source = pixels();
  InvertSettings s = base;
  s.subThreads = 4;
  s.newDesign = true;
  s.writeDirectly = true;
  s.dstPath = dir + QStringLiteral("/Direct.ziz");
  run(s);
  // The source must be unchanged here for a second reason: the expected picture below is computed
  // from it after the run.
  EXPECT_EQ(pixels(), source);
  ComPtr<IPattern> reopened;
  ASSERT_EQ(createInstance<IPattern>(CLSID_Pattern, reopened.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(reopened->SetName(s.dstPath), S_OK);
  ASSERT_EQ(reopened->OpenFile(PatternAccess_Read), S_OK) << veyra::test::errorText(reopened.Get()).toStdString();
  // The reference is pnminvert, as in the test without direct writing, so both ways of writing
  // must give the same picture.
  EXPECT_EQ(planeOf(reopened.Get(), model),
            pnminvert(writePgm(QStringLiteral("source.pgm"), planeOf(design.Get(), model))));
  reopened->Destroy();
}

}  // namespace
}  // namespace filter_host_test
}  // namespace veyra::filtertest
