// The drop command run by the real module and command managers on a saved design of the
// view's design maker: each kind and amount applied through its dialog, the repeat it gives,
// and undo and redo against the design's records; and the preview's scaling of the drop.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QTimer>
#include <cmath>

#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/storage.h"
#include "plugins/drop/drop_module.h"
#include "testsupport/image_view_design.h"
#include "testsupport/plain_command_host.h"
#include "testsupport/temp_env.h"

namespace veyra::drop {
namespace drop_host_test {
namespace {

constexpr CLSID kDropModule = GUID::parse("{853FE2AF-6EEF-435F-AE35-5DF4F758C5E6}");
constexpr unsigned int kWidth = 60, kHeight = 40;  // at 2 pixels per millimetre

struct Drop {
  _EDropKind kind;
  double mm;
  int pixel;
  bool operator==(const Drop&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Drop& d) {
  return o << "kind " << d.kind << ", " << d.mm << " mm, " << d.pixel << " px";
}

class DropOnHost : public ::testing::Test, protected veyra::test::PlainCommandHost {
 protected:
  static void SetUpTestSuite() { qputenv("VEYRA_PLUGIN_DIR", QByteArray(DROPTEST_PLUGIN_DIR)); }
  void SetUp() override {
    veyra::test::prepareDesignProcess();
    startHost();
    if (HasFatalFailure()) return;
    path = veyra::test::freshDir(QStringLiteral("drop")) + QStringLiteral("/D.ziz");
    QString error;
    ComPtr<IPattern> made = veyra::test::makeViewDesign(path, {kWidth, kHeight, 0.0, DropKind_Side}, &error);
    ASSERT_TRUE(made) << error.toStdString();
    const ComPtr<IPattern> opened = reopened(made, path);
    ASSERT_TRUE(opened);
    ASSERT_EQ(opened->GetRawData(raw.ReleaseAndGetAddressOf()), S_OK);
    openCommand(kDropModule, kDropModuleNr, opened.Get());
  }
  void TearDown() override {
    raw = nullptr;
    closeCommand();
  }

  // Chooses the kind and types the drop in the dialog, as a user does.
  void choose(_EDropKind kind, double mm) {
    auto radios = dialog->findChildren<QRadioButton*>();
    ASSERT_EQ(radios.size(), 3);
    radios[kind]->click();
    auto* drop = dialog->findChild<QDoubleSpinBox*>();
    ASSERT_NE(drop, nullptr);
    drop->setValue(mm);
  }
  // Every record of the design as a save would write it, and every pixel. (A real save
  // would end the undo steps: they end with the save that makes them permanent.)
  veyra::test::DesignSnapshot records() {
    return veyra::test::snapshotDesign(design.Get(), path + QStringLiteral(".part"));
  }
  Drop drop() {
    Drop d{};
    raw->GetDropKind(&d.kind);
    raw->GetDropmm(&d.mm);
    raw->GetDropPixel(1, &d.pixel);
    return d;
  }

  QString path;
  ComPtr<IRawData> raw;
};

TEST_F(DropOnHost, EachKindAndAmountAppliedUndoneAndRedoneRecordForRecord) {
  const veyra::test::DesignSnapshot original = records();
  const Drop before = drop();
  for (const _EDropKind kind : {DropKind_None, DropKind_Side, DropKind_Head}) {
    // The edge the drop is measured along, in pixels.
    const unsigned int edge = kind == DropKind_Head ? kWidth : kHeight;
    for (const double px : {0.0, edge / 3.0, edge - 1.0, 10.5}) {
      const double typed = std::round(px / 2.0 * 1000) / 1000;  // the field shows 3 decimals
      SCOPED_TRACE(testing::Message() << "kind " << kind << ", " << typed << " mm");
      choose(kind, typed);
      const unsigned int job = apply();
      ASSERT_NE(job, kNoCmdID);
      // The oracle: no drop has no amount; otherwise the millimetres as typed, and the pixels
      // of one repeat rounded and within the edge.
      const double mm = kind == DropKind_None ? 0.0 : typed;
      const int pixel = kind == DropKind_None ? 0 : int(std::fmod(std::round(mm * 2.0), double(edge)));
      const Drop applied{kind, mm, pixel};
      EXPECT_EQ(drop(), applied);
      const veyra::test::DesignSnapshot after = records();
      EXPECT_EQ(veyra::test::snapshotDifferences(original, after),
                QStringList{QStringLiteral("raw data differs")}.mid(kind == DropKind_Side && px == 0 ? 1 : 0));

      undo(job);
      EXPECT_EQ(drop(), before);
      EXPECT_EQ(veyra::test::snapshotDifferences(original, records()), QStringList());
      redo(job);
      EXPECT_EQ(drop(), applied);
      EXPECT_EQ(veyra::test::snapshotDifferences(after, records()), QStringList());
      undo(job);
    }
  }
}

// The kit asks an undo again only while another command holds the design: it goes through
// once that command lets go, and any other refusal fails at once rather than after the wait.
TEST_F(DropOnHost, AnUndoIsAskedAgainOnlyWhileTheDesignIsLocked) {
  choose(DropKind_Head, 7.5);
  unsigned int job = apply();
  ASSERT_NE(job, kNoCmdID);
  constexpr unsigned int kOther = 0x7FFF0001;
  ASSERT_EQ(cmds->LockByCmd(kOther), S_OK);
  QTimer unlock;
  unlock.setSingleShot(true);
  QObject::connect(&unlock, &QTimer::timeout, [this] { cmds->TerminateLocking(kOther); });
  unlock.start(300);
  QElapsedTimer t;
  t.start();
  EXPECT_EQ(whenFree([&] { return cmdMgr->UndoCmds(1, &job, view.Get(), design.Get(), 0); }), S_OK)
      << veyra::test::errorText(cmdMgr.Get()).toStdString();
  EXPECT_GE(t.elapsed(), 250);
  drain();
  unsigned int unknown = job + 1000;
  t.restart();
  EXPECT_TRUE(FAILED(whenFree([&] { return cmdMgr->UndoCmds(1, &unknown, view.Get(), design.Get(), 0); })));
  EXPECT_NE(veyra::test::errorNumber(cmdMgr.Get()), pattern::err::LockedByOtherCmd);
  EXPECT_LT(t.elapsed(), 2000);
}

// Each job's worker is a fresh object that reads the record from the storage (the command
// is not thread-safe): the preview's scaling needs the design's width and height in their
// places, which a do job alone does not show. (The refill the run queued comes only after the
// command has ended, in TearDown: it must not ask the host for the design then.)
TEST_F(DropOnHost, TheRecordReadsBackInOrderThroughTheStorage) {
  choose(DropKind_Head, 7.5);
  const unsigned int job = apply();
  ASSERT_NE(job, kNoCmdID);
  ComPtr<CDropModule> fresh = makeComObject<CDropModule>();
  int connection = -1;
  ASSERT_EQ(modules->ConnectPlugIn(fresh.Get(), &connection), S_OK);
  _CmdHandle h{job, 0};
  EXPECT_EQ(fresh->InitCommand(&h, JobKind_DoCmd), S_OK);
  // The do job's worker has read the record to its end.
  ComPtr<IUndoRedoStorage> undoStorage;
  ComPtr<IParameterStorage> storage;
  ASSERT_EQ(modules->GetUndoRedoStorage(undoStorage.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(undoStorage.As(&storage), S_OK);
  ASSERT_EQ(storage->Rewind(&h), S_OK);
  EXPECT_EQ(fresh->LoadParameter(), S_OK)
      << veyra::test::errorText(static_cast<IVeyraCommand*>(fresh.Get())).toStdString();
  const CDropParameter& record = fresh->parameter();
  EXPECT_EQ(record.kind, DropKind_Head);
  EXPECT_DOUBLE_EQ(record.drop, 7.5);
  EXPECT_DOUBLE_EQ(record.width, kWidth / 2.0);
  EXPECT_DOUBLE_EQ(record.height, kHeight / 2.0);
  fresh->PreDisconnect();
  EXPECT_EQ(modules->DisconnectPlugIn(connection), S_OK);
  ComPtr<IFinalDestroy> end;
  ASSERT_EQ(fresh->GetFinalDestroy(end.ReleaseAndGetAddressOf()), S_OK);
  fresh = nullptr;
  EXPECT_EQ(end->FinalDestroy(), S_OK);
}

TEST(DropRun, APreviewScalesTheDropToThePreviewsSizeADoJobWritesItAsRecorded) {
  struct Case {
    _EDropKind kind;
    double recordedW, recordedH, nowW, nowH;
    _EJobKind job;
    double expected;
  };
  const Case cases[] = {
      {DropKind_Side, 30, 20, 30, 10, JobKind_Preview, 5},   // half the height
      {DropKind_Head, 30, 20, 15, 20, JobKind_Preview, 5},   // half the width
      {DropKind_Side, 30, 20, 15, 20, JobKind_Preview, 10},  // the width does not count
      {DropKind_Side, 30, 20, 30, 10, JobKind_DoCmd, 10},
      {DropKind_Side, 30, 0, 30, 10, JobKind_Preview, 10},  // no recorded size: no scaling
      {DropKind_Head, 0, 20, 15, 20, JobKind_Preview, 10},
  };
  for (const Case& c : cases) {
    ComPtr<CDropModule> command = makeComObject<CDropModule>();
    CDropParameter p{*command};
    p.kind = c.kind, p.drop = 10, p.width = c.recordedW, p.height = c.recordedH;
    EXPECT_DOUBLE_EQ(CDropModule::dropFor(p, c.job, c.nowW, c.nowH), c.expected);
    ComPtr<IFinalDestroy> end;
    command->GetFinalDestroy(end.ReleaseAndGetAddressOf());
    command = nullptr;
    end->FinalDestroy();
  }
}

}  // namespace
}  // namespace drop_host_test
}  // namespace veyra::drop
