// A paint stroke as users meet it: the test command "Paint stroke" run by the real module
// and command managers on a saved design paints First, Middle ... Last through the design's
// repeater; Undo gives the design back, Redo the stroke, and a save after Undo reopens equal.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engines/repeater/tests/stroke/paint_stroke_command.h"
#include "framework/interfaces/area.h"
#include "framework/interfaces/cursor_creator.h"
#include "framework/interfaces/raw_data.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_command_host.h"
#include "testsupport/test_design.h"

namespace paint_stroke_host_test {

namespace {

constexpr CLSID kPaintStroke = GUID::parse(TILEMERE_PAINT_STROKE_CLSID);
using Snapshot = veyra::test::DesignSnapshot;

class PaintStrokeOnHost : public veyra::test::TestCommandOnHost<IPaintStrokeCommand> {
 protected:
  static void SetUpTestSuite() { qputenv("VEYRA_PLUGIN_DIR", QByteArray(TILEMERE_STROKE_PLUGIN_DIR)); }
  PaintStrokeOnHost() : TestCommandOnHost(kPaintStroke, kPaintStrokeNr) {}

  void SetUp() override {
    startWithDesign(QStringLiteral("paint_stroke"), QStringLiteral("S.ziz"), {.width = 24, .height = 16}, [&] {
      // The plug-in base folds its undo blocks into the repeat as a side drop of 0 does.
      ComPtr<IRawData> raw;
      ASSERT_EQ(design->GetRawData(raw.ReleaseAndGetAddressOf()), S_OK);
      ASSERT_EQ(raw->SetDropKind(DropKind_Side), S_OK);
    });
    if (HasFatalFailure()) return;
    model = strokeModelOf(design.Get(), 0);
    ASSERT_GE(model, 0) << "the design has no 8-bit screen";
  }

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
  int model = -1;
};

TEST_F(PaintStrokeOnHost, UndoGivesTheDesignBackRedoTheStrokeAndASaveAfterUndoReopensEqual) {
  open();
  const Snapshot before = pixels();
  unsigned int job = run();
  const Snapshot after = pixels();
  const QStringList changed = veyra::test::snapshotDifferences(before, after);
  ASSERT_EQ(changed.size(), 1) << "the stroke paints its model alone: " << changed.join(", ").toStdString();
  EXPECT_TRUE(changed[0].startsWith(QStringLiteral("package 0 model %1 ").arg(model))) << changed[0].toStdString();

  expectPixelsUndoneAndRedone(job, before, after);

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
    end->setMode(mode);
    const Snapshot before = pixels();
    unsigned int job = run();
    const Snapshot after = pixels();
    ASSERT_NE(after, before) << "the stroke painted nothing";
    expectPixelsUndoneAndRedone(job, before, after);
    ASSERT_EQ(cmdMgr->EndCmdOfPattern(design.Get()), S_OK);
    drain();
    ASSERT_TRUE(command.resetNoThrow());
    end = nullptr;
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
  expectPixelsUndoneAndRedone(job, before, after);
}

}  // namespace

}  // namespace paint_stroke_host_test
