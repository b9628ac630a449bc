#pragma once
// The real module and command managers with a colour-information command kept for a design
// opened from its file, as the view's remote start leaves it: the test records job bytes as
// the recorder lays them out and lets the host run them.
#include <functional>
#include <optional>

#include "framework/interfaces/color_info_start.h"
#include "job_bytes.h"
#include "plugins/colorinfo/color_info_modifier.h"
#include "tagfile/bin_archiver.h"
#include "testsupport/plain_command_host.h"
#include "testsupport/recording_text_manager.h"
#include "testsupport/temp_env.h"

namespace veyra::colorinfo::test {

using veyra::test::DesignSnapshot;

inline QByteArray job(int code, const std::function<void(Bytes&)>& fields = {}) {
  Bytes b;
  b.i32(code);
  if (fields) fields(b);
  return b.bytes() + trailerBytes(JobTrailer{});
}

class ColorInfoReplay : public ::testing::Test, protected veyra::test::PlainCommandHost {
 protected:
  static void SetUpTestSuite() { qputenv("VEYRA_PLUGIN_DIR", QByteArray(TINTWISE_TEST_PLUGIN_DIR)); }
  void SetUp() override {
    veyra::test::prepareDesignProcess();
    startHost();
    texts.emplace();
  }
  void TearDown() override {
    if (cmdMgr && design && index >= 0) {
      int none = -1;
      cmdMgr->StartCommand(nullptr, index, 0, kColorInfoModuleNr, design.Get(), view.Get(), 2, nullptr, nullptr,
                           CmdMode_Background, &none);
    }
    drain();
    colorInfo = nullptr;
    EXPECT_TRUE(command.resetNoThrow());
    cmdMgr = nullptr;
    cmds = nullptr;
    if (design) design->Destroy();
    design = nullptr;
    texts.reset();
    stopHost();
  }

  // The design saved to a file and opened from it, with the command started on it from
  // outside (start mode 6) with a record that asks for nothing: the command stays kept for
  // the design and runs the jobs the test records.
  void open(bool minimal, unsigned int width = 48, unsigned int height = 32) {
    path = veyra::test::freshDir(QStringLiteral("colorinfo")) + QStringLiteral("/C.ziz");
    ComPtr<IPattern> made = veyra::test::buildDesign(path, {width, height, minimal, 1});
    design = reopened(made, path);
    ASSERT_TRUE(design);
    ASSERT_EQ(design.As(&cmds), S_OK);
    ASSERT_EQ(modules->GetModuleIndex(kColorInfoModuleNr, &index), S_OK);
    colorInfo = makeComObject<CColorInfoModifier>();
    command.reset(ComPtr<IVeyraCommand>(colorInfo.Get()));
    int connection = -1;
    ASSERT_EQ(modules->ConnectPlugIn(colorInfo.Get(), &connection), S_OK);
    ColorInfoStartRecord nothing;
    nothing.kind = 4;
    int id = 0;
    ASSERT_EQ(cmdMgr->StartCommand(colorInfo.Get(), index, connection, kColorInfoModuleNr, design.Get(), view.Get(), 6,
                                   &nothing, nullptr, CmdMode_Background, &id),
              S_OK)
        << veyra::test::errorText(cmdMgr.Get()).toStdString();
    EXPECT_EQ(id, -1);
  }
  // As the dialogs' start and end do: the command observes its design, or stops.
  void observeDesign(bool on) {
    ComPtr<IObserving> observing;
    ASSERT_EQ(design.As(&observing), S_OK);
    IObserverSink* sink = static_cast<IObserverSink*>(colorInfo.Get());
    EXPECT_EQ(on ? observing->AddObserver(sink) : observing->RemoveObserver(sink), S_OK);
  }
  // Records the bytes as the command's job and lets the host run it; the run's id when it
  // ended in the design's list of done commands, kNoCmdID when it failed.
  unsigned int run(const QByteArray& bytes) {
    CBinFileArchiver& a = colorInfo->recorder().archive();
    a.Seek(0, 0);
    a.SetLength(0);
    a.SaveBuffer(bytes.constData(), static_cast<UINT>(bytes.size()));
    return runRecorded();
  }
  // Lets the host run the job the command's recorder holds.
  unsigned int runRecorded() {
    unsigned int before = 0;
    cmds->GetNrOfDoneEntries(&before);
    const unsigned int id = colorInfo->RunRecordedJob(nullptr, CmdMode_Background);
    EXPECT_NE(id, kNoCmdID) << veyra::test::errorText(static_cast<IVeyraCommand*>(colorInfo.Get())).toStdString();
    waitFor([&] { return std::ranges::count(view->endedJobs(), id) != 0; });
    drain();
    unsigned int done = 0;
    cmds->GetNrOfDoneEntries(&done);
    return done > before ? id : kNoCmdID;
  }
  DesignSnapshot records() { return veyra::test::snapshotDesign(design.Get(), path + QStringLiteral(".part")); }
  // The run's undo and redo over the design's records.
  void expectUndoRedo(unsigned int id, const DesignSnapshot& before, const DesignSnapshot& after,
                      const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    PlainCommandHost::expectUndoRedo(
        id, before, after, [this] { return records(); }, file, line);
  }

  std::vector<int> warnings() const { return texts->texts->numbers(QStringLiteral("warning")); }

  std::optional<veyra::test::PublishedRecorder> texts;  // no message box stops a test
  QString path;
  int index = -1;
  ComPtr<CColorInfoModifier> colorInfo;
};

}  // namespace veyra::colorinfo::test
