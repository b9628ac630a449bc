// A paint stroke as users meet it: the test command "Paint stroke" run by the real module
// and command managers on a saved design paints First, Middle ... Last through the design's
// repeater; Undo gives the design back, Redo the stroke, and a save after Undo reopens equal.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <vector>

#include "engines/repeater/tests/stroke/paint_stroke_command.h"
#include "framework/final_destroy_ptr.h"
#include "framework/interfaces/area.h"
#include "framework/interfaces/cursor_creator.h"
#include "framework/interfaces/raw_data.h"
#include "testsupport/host_managers.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"
#include "testsupport/test_view.h"

namespace {

constexpr CLSID kPaintStroke = GUID::parse(TILEMERE_PAINT_STROKE_CLSID);
using Snapshot = veyra::test::DesignSnapshot;

class PaintStrokeOnHost : public ::testing::Test, protected veyra::test::HostManagers {
 protected:
  static void SetUpTestSuite() { qputenv("VEYRA_PLUGIN_DIR", QByteArray(TILEMERE_STROKE_PLUGIN_DIR)); }

  void SetUp() override {
    startHost();
    if (HasFatalFailure()) return;
    ASSERT_EQ(modules->GetModuleIndex(kPaintStrokeNr, &moduleIndex), S_OK);
    ASSERT_GE(moduleIndex, 0) << "the paint stroke command was not loaded";
    path = veyra::test::freshDir(QStringLiteral("paint_stroke")) + QStringLiteral("/S.ziz");
    design = veyra::test::buildDesign(path, {.width = 24, .height = 16});
    // The plug-in base folds its undo blocks into the repeat as a side drop of 0 does.
    ComPtr<IRawData> raw;
    ASSERT_EQ(design->GetRawData(raw.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(raw->SetDropKind(DropKind_Side), S_OK);
    ASSERT_EQ(design->SaveFile(QString()), S_OK) << veyra::test::errorText(design.Get()).toStdString();
    model = strokeModelOf(design.Get(), 0);
    ASSERT_GE(model, 0) << "the design has no 8-bit screen";
  }

  void TearDown() override {
    if (cmdMgr && design) {
      EXPECT_EQ(cmdMgr->EndCmdOfPattern(design.Get()), S_OK);
    }
    drain();
    EXPECT_TRUE(command.resetNoThrow());
    testItf = nullptr;
    cmdMgr = nullptr;
    if (design) design->Destroy();
    design = nullptr;
    stopHost();
  }

  void open() {
    ComPtr<IVeyraCommand> created;
    ASSERT_EQ(createInstance<IVeyraCommand>(kPaintStroke, created.ReleaseAndGetAddressOf()), S_OK);
    command.reset(created);
    ASSERT_EQ(created.As(&testItf), S_OK);
    int connection = -1;
    ASSERT_EQ(modules->ConnectPlugIn(created.Get(), &connection), S_OK);
    int started = 0;
    ASSERT_EQ(cmdMgr->StartCommand(created.Get(), moduleIndex, connection, kPaintStrokeNr, design.Get(), view.Get(), 0,
                                   nullptr, nullptr, CmdMode_Background, &started),
              S_OK)
        << veyra::test::errorText(cmdMgr.Get()).toStdString();
  }

  // Runs the user-interface thread until the stroke the start began has ended.
  unsigned int run() {
    const unsigned int before = kNoCmdID;
    QElapsedTimer t;
    t.start();
    while (testItf->lastTerminatedId() == before && t.elapsed() < 20000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_NE(testItf->lastTerminatedId(), before);
    EXPECT_EQ(testItf->lastTerminatedError(), 0);
    return testItf->lastTerminatedId();
  }
  Snapshot pixels() { return veyra::test::snapshotPixels(design.Get()); }
  // The stroke model's repeat, column after column.
  std::vector<unsigned char> tilePixels() {
    ComPtr<IRepeater> repeater;
    EXPECT_EQ(design->GetRepeater(repeater.ReleaseAndGetAddressOf()), S_OK);
    std::vector<unsigned char> t(24 * 16);
    EXPECT_EQ(repeater->CopyBlockToBuffer(0, static_cast<unsigned>(model), 0, 0, t.data(), 24, 16, 0, 0, 24, 16, 1.0,
                                          1.0, BufferMode_VertLines_OrgLB),
              S_OK);
    return t;
  }
  static QString differences(const Snapshot& a, const Snapshot& b) {
    return veyra::test::snapshotDifferences(a, b).join(QStringLiteral(", "));
  }

  int moduleIndex = -1, model = -1;
  QString path;
  ComPtr<IPattern> design;
  ComPtr<veyra::test::TestView> view = makeComObject<veyra::test::TestView>();
  veyra::CFinalDestroyPtr<IVeyraCommand> command;
  ComPtr<IPaintStrokeCommand> testItf;
};

TEST_F(PaintStrokeOnHost, UndoGivesTheDesignBackRedoTheStrokeAndASaveAfterUndoReopensEqual) {
  open();
  const Snapshot before = pixels();
  unsigned int job = run();
  const Snapshot after = pixels();
  const QStringList changed = veyra::test::snapshotDifferences(before, after);
  ASSERT_EQ(changed.size(), 1) << "the stroke paints its model alone: " << changed.join(", ").toStdString();
  EXPECT_TRUE(changed[0].startsWith(QStringLiteral("package 0 model %1 ").arg(model))) << changed[0].toStdString();

  ASSERT_EQ(cmdMgr->UndoCmds(1, &job, view.Get(), design.Get(), 0), S_OK)
      << veyra::test::errorText(cmdMgr.Get()).toStdString();
  EXPECT_EQ(pixels(), before) << differences(before, pixels()).toStdString();
  ASSERT_EQ(cmdMgr->RedoCmds(1, &job, view.Get(), design.Get()), S_OK)
      << veyra::test::errorText(cmdMgr.Get()).toStdString();
  EXPECT_EQ(pixels(), after) << differences(after, pixels()).toStdString();

  ASSERT_EQ(cmdMgr->UndoCmds(1, &job, view.Get(), design.Get(), 0), S_OK);
  ASSERT_EQ(design->SaveFile(QString()), S_OK) << veyra::test::errorText(design.Get()).toStdString();
  // The file is the design's while it is open: it ends before the file opens again.
  EXPECT_EQ(cmdMgr->EndCmdOfPattern(design.Get()), S_OK);
  EXPECT_EQ(design->CloseFile(0), S_OK);
  design->Destroy();
  design = nullptr;
  ComPtr<IPattern> reopened;
  ASSERT_EQ(createInstance<IPattern>(CLSID_Pattern, reopened.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(reopened->SetName(path), S_OK);
  ASSERT_EQ(reopened->OpenFile(PatternAccess_Read), S_OK) << veyra::test::errorText(reopened.Get()).toStdString();
  const Snapshot saved = veyra::test::snapshotPixels(reopened.Get());
  EXPECT_EQ(saved, before) << differences(before, saved).toStdString();
  reopened->CloseFile(0);
  reopened->Destroy();
}

// The retouching modes read the block each dab's PreUndo saved: Undo gives back every byte
// of the design, Redo the stroke.
TEST_F(PaintStrokeOnHost, SharpenAndCloneStrokesAreUndoneToEveryByteAndRedone) {
  for (const _EBufferApplyMode mode : {BufferApplyMode_Sharpen, BufferApplyMode_Clone}) {
    SCOPED_TRACE(mode);
    open();
    testItf->setMode(mode);
    const Snapshot before = pixels();
    unsigned int job = run();
    const Snapshot after = pixels();
    ASSERT_NE(after, before) << "the stroke painted nothing";
    ASSERT_EQ(cmdMgr->UndoCmds(1, &job, view.Get(), design.Get(), 0), S_OK)
        << veyra::test::errorText(cmdMgr.Get()).toStdString();
    EXPECT_EQ(pixels(), before) << differences(before, pixels()).toStdString();
    ASSERT_EQ(cmdMgr->RedoCmds(1, &job, view.Get(), design.Get()), S_OK)
        << veyra::test::errorText(cmdMgr.Get()).toStdString();
    EXPECT_EQ(pixels(), after) << differences(after, pixels()).toStdString();
    ASSERT_EQ(cmdMgr->EndCmdOfPattern(design.Get()), S_OK);
    drain();
    ASSERT_TRUE(command.resetNoThrow());
    testItf = nullptr;
  }
}

// A soft stroke traced through a zone of the model: Undo gives back every byte, Redo the
// stroke.
TEST_F(PaintStrokeOnHost, SoftStrokeThroughAZoneIsUndoneToEveryByteAndRedone) {
  // The command takes its mode when it is made, and the run may be another instance's.
  qputenv("TILEMERE_PAINT_STROKE_MODE", "soft");
  open();
  const Snapshot before = pixels();
  std::vector<unsigned char> tile = tilePixels();
  unsigned int job = run();
  qunsetenv("TILEMERE_PAINT_STROKE_MODE");
  const Snapshot after = pixels();
  ASSERT_NE(after, before) << "the stroke painted nothing";
  // The oracle: the tracer's steps from (20, 12) to (27, 16), each a max-stamp of the brush,
  // folded into the 24 × 16 repeat (a side drop of 0).
  ComPtr<IArea> brush;
  ASSERT_EQ(createInstance<ICursorCreator>(CLSID_CursorCreator)
                ->CreateCursorArea(kSoftDab, kSoftDab, 1, 255, 0, SoftType_Cosinus, BodyType_Ellipse, 1,
                                   brush.ReleaseAndGetAddressOf()),
            S_OK);
  void* raw = nullptr;
  ASSERT_EQ(brush->GetRawBufferPointer(&raw), S_OK);
  const auto* b = static_cast<const unsigned char*>(raw);
  const int ys[] = {12, 13, 13, 14, 14, 15, 15, 16};
  for (int k = 0; k < 8; ++k)
    for (int i = 0; i < kSoftDab; ++i)
      for (int j = 0; j < kSoftDab; ++j) {
        const int x = (kSoftX1 + k - 2 + i) % 24, y = (ys[k] - 2 + j) % 16;
        unsigned char& d = tile[std::size_t(x * 16 + y)];
        d = std::max(d, b[i * kSoftDab + j]);
      }
  brush->ReleaseRawBuffer();
  EXPECT_EQ(tilePixels(), tile);
  ASSERT_EQ(cmdMgr->UndoCmds(1, &job, view.Get(), design.Get(), 0), S_OK)
      << veyra::test::errorText(cmdMgr.Get()).toStdString();
  EXPECT_EQ(pixels(), before) << differences(before, pixels()).toStdString();
  ASSERT_EQ(cmdMgr->RedoCmds(1, &job, view.Get(), design.Get()), S_OK)
      << veyra::test::errorText(cmdMgr.Get()).toStdString();
  EXPECT_EQ(pixels(), after) << differences(after, pixels()).toStdString();
}

}  // namespace
