// The job size command run by the real module and command managers on a saved design: each
// mode chosen in its dialog and applied, undone and redone with the mode announced; and the
// dialog's modes, fields and fall-backs to the variable mode.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <array>
#include <vector>

#include <functional>
#include "framework/interfaces/observer.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/screen_info.h"
#include "plugins/jobsize/carwick_module.h"
#include "plugins/jobsize/jobsize_dlg.h"
#include "testsupport/plain_command_host.h"
#include "testsupport/recording_text_manager.h"
#include "testsupport/screen_output.h"
#include "testsupport/temp_env.h"

namespace veyra::jobsize {
namespace jobsize_host_test {
namespace {

// Must equal the class id in plugin_entry.cpp, by which the module manager creates the command.
constexpr CLSID kCarwick = GUID::parse("{9107ADCC-F7C5-445E-BDF8-A5620EAFED2D}");

// The modes the design announces, from any thread.
class ModeListener final : public ComObject<ModeListener, IObserverSink> {
 public:
  HRESULT InformedAction(unsigned long, _EObserverEvent event, unsigned char* data, int size) override {
    // Takes the mode in the form CCarwickModule::restore sends it, the bytes of an int; other
    // events are ignored.
    if (event == ObserverEvent_JobSizeModeChanged && size == 4) {
      int mode = 0;
      std::memcpy(&mode, data, 4);
      std::lock_guard g(lock_);
      modes_.push_back(mode);
    }
    return S_OK;
  }
  HRESULT GetObserverID(unsigned long* id) override {
    *id = static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(this));
    return S_OK;
  }
  // Empties the list as it answers, so each check sees only what was announced since the last
  // call.
  std::vector<int> take() {
    std::lock_guard g(lock_);
    return std::exchange(modes_, {});
  }

 private:
  std::mutex lock_;
  std::vector<int> modes_;
};

using Output = veyra::test::ScreenOutput;

class JobSizeOnHost : public ::testing::Test, protected veyra::test::PlainCommandHost {
 protected:
  // Runs once, before the SetUp of the first test starts a host.
  static void SetUpTestSuite() { qputenv("VEYRA_PLUGIN_DIR", QByteArray(JOBSIZETEST_PLUGIN_DIR)); }
  void SetUp() override {
    veyra::test::prepareDesignProcess();
    startHost();
    // A failed ASSERT inside startHost leaves only that function, so the failure has to be tested
    // here to stop SetUp as well.
    if (HasFatalFailure()) return;
    path = veyra::test::freshDir(QStringLiteral("jobsize")) + QStringLiteral("/D.ziz");
  }
  void TearDown() override {
    if (design) {
      ComPtr<IObserving> observing;
      if (SUCCEEDED(design.As(&observing))) observing->RemoveObserver(listener.Get());
    }
    // The test gives up its own reference to the raw data before the command is closed.
    raw = nullptr;
    closeCommand();
  }
  // A design whose screens 1 and 2 have these outputs, saved, opened and the command open
  // on it.
  void open(const std::array<Output, 2>& outputs, const std::function<void(IRawData*)>& prepare = {}) {
    // The preparation and the screens' outputs go into the design before it is saved, so the
    // command meets them as stored data.
    ComPtr<IPattern> made = veyra::test::buildDesign(path, {});
    if (prepare) {
      ComPtr<IRawData> r;
      ASSERT_EQ(made->GetRawData(r.ReleaseAndGetAddressOf()), S_OK);
      prepare(r.Get());
    }
    ComPtr<IScreenInfo> info;
    ASSERT_EQ(made->GetScreenInfo(info.ReleaseAndGetAddressOf()), S_OK);
    for (unsigned short s = 1; s <= 2; ++s) {
      // Screens count from 1 and the array from 0: outputs[0] belongs to screen 1.
      veyra::test::setScreenOutput(info.Get(), s, outputs[s - 1]);
      if (HasFatalFailure()) return;
    }
    // Lets go of the built design's screen info before that design is reopened from its path.
    info = nullptr;
    const ComPtr<IPattern> opened = reopened(made, path);
    ASSERT_TRUE(opened);
    ASSERT_EQ(opened->GetRawData(raw.ReleaseAndGetAddressOf()), S_OK);
    ComPtr<IObserving> observing;
    ASSERT_EQ(opened.As(&observing), S_OK);
    // The listener joins before the command opens, so it also hears what the opening announces.
    ASSERT_EQ(observing->AddObserver(listener.Get()), S_OK);
    openCommand(kCarwick, kJobSizeModuleNr, opened.Get());
  }

  QComboBox* modeBox() { return control<QComboBox>(ctl::Mode); }
  // The id names the whole dimension field; the number sits in the spin box inside it. Null when
  // there is no such control.
  QDoubleSpinBox* field(int id) {
    QWidget* f = control<QWidget>(id);
    return f ? f->findChild<QDoubleSpinBox*>() : nullptr;
  }
  // The mode picked in the combo box as a user picks it.
  void pick(int index) {
    modeBox()->setCurrentIndex(index);
    // setCurrentIndex sends no activated signal, so it is sent by hand; without it the dialog's
    // modeChosen would not run.
    emit modeBox()->activated(index);
  }
  // Reads the design's raw data, not the dialog, and so shows what was really applied.
  JobSize stored() {
    JobSize s;
    raw->GetJobSizeMode(&s.mode);
    raw->GetJobSize(&s.x, &s.y, &s.width, &s.height);
    return s;
  }
  bool fieldsEnabled() {
    // Both flags are needed to catch a mixed state: with three fields enabled and one disabled,
    // both end false and the expectation fails.
    bool all = true, none = true;
    for (const int id : {ctl::X, ctl::Y, ctl::Width, ctl::Height}) {
      all = all && field(id)->isEnabled();
      none = none && !field(id)->isEnabled();
    }
    EXPECT_TRUE(all || none) << "the four fields follow the mode together";
    return all;
  }

  QString path;
  ComPtr<IRawData> raw;
  ComPtr<ModeListener> listener = makeComObject<ModeListener>();
};

// With this output on both screens, the output data mode is expected to give the rectangle 5, 0,
// 120, 64.
const Output kRoller{true, TypeOfOutputDevice_Endless, 5, 0, 120, 64};
const Output kPlate{true, TypeOfOutputDevice_NoneEndless, 10, 20, 80, 60};

TEST_F(JobSizeOnHost, EachModeAppliedUndoneAndRedoneWithTheModeAnnounced) {
  open({kRoller, kRoller});
  ASSERT_NE(modeBox(), nullptr);
  double w = 0, h = 0;
  raw->GetWidthmm(&w);
  raw->GetHeightmm(&h);
  struct Case {
    int index;
    JobSize applied;
  };
  // The cases build on each other: each one starts from the state the redo before it left. Undoing
  // the second case, for example, must bring back the variable mode with 1, 2, 10, 8.
  const Case cases[] = {
      {2, {JobSizeMode_Variable, 1, 2, 10, 8}},
      {1, {JobSizeMode_UseOutputData, 5, 0, 120, 64}},
      {0, {JobSizeMode_SingleRepeat, 0, 0, w, h}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    const JobSize before = stored();
    pick(c.index);
    EXPECT_EQ(fieldsEnabled(), c.applied.mode == JobSizeMode_Variable);
    // Values are typed in the variable mode only; in the other two the dialog fills the fields
    // itself and keeps them disabled.
    if (c.applied.mode == JobSizeMode_Variable) {
      field(ctl::X)->setValue(c.applied.x);
      field(ctl::Y)->setValue(c.applied.y);
      field(ctl::Width)->setValue(c.applied.width);
      field(ctl::Height)->setValue(c.applied.height);
    }
    listener->take();
    const unsigned int job = apply();
    ASSERT_NE(job, kNoCmdID);
    EXPECT_EQ(stored(), c.applied);
    // Drops what applying announced, so that the list below holds the announcements of the undo
    // alone.
    listener->take();
    undo(job);
    EXPECT_EQ(stored(), before);
    // Comparing the whole list also proves the count: a missing or a second announcement fails as
    // well.
    EXPECT_EQ(listener->take(), std::vector<int>{before.mode});
    redo(job);
    EXPECT_EQ(stored(), c.applied);
    EXPECT_EQ(listener->take(), std::vector<int>{c.applied.mode});
  }
}

TEST_F(JobSizeOnHost, OutputDataThatDisagreeShowTheirMessageAndLeaveTheVariableMode) {
  Output other = kPlate;
  // The screens differ in this one value, 21 against 20, which must be enough for the check to
  // refuse them.
  other.startY = 21;
  open({kPlate, other});
  ASSERT_NE(modeBox(), nullptr);
  // Made after the command is open, so the single message expected below comes from picking the
  // mode.
  veyra::test::PublishedRecorder recorder;
  pick(1);
  ASSERT_EQ(recorder.texts->messages.size(), 1u);
  EXPECT_EQ(recorder.texts->messages[0].kind, QStringLiteral("confirmation"));
  EXPECT_EQ(recorder.texts->messages[0].number, 22);
  EXPECT_EQ(modeBox()->currentIndex(), 2);
  EXPECT_TRUE(fieldsEnabled());
}

// A stored job size of 0 x 0 shows the design's size; an announced change of the output
// parameters that no longer agree makes the design's mode variable at once.
TEST_F(JobSizeOnHost, TheZeroSizeShowsTheDesignsAndChangedOutputDataMakeTheModeVariable) {
  // The variable mode matters here: in the single repeat mode applyMode would show the design's
  // size anyway, and the replacement of the zeros in Load would go untested. The 3 in X must
  // survive it.
  open({kRoller, kRoller}, [](IRawData* r) {
    ASSERT_EQ(r->SetJobSizeMode(JobSizeMode_Variable), S_OK);
    ASSERT_EQ(r->SetJobSize(3, 4, 0, 0), S_OK);
  });
  double w = 0, h = 0;
  raw->GetWidthmm(&w);
  raw->GetHeightmm(&h);
  ASSERT_NE(field(ctl::Width), nullptr);
  EXPECT_DOUBLE_EQ(field(ctl::Width)->value(), w);
  EXPECT_DOUBLE_EQ(field(ctl::Height)->value(), h);
  EXPECT_DOUBLE_EQ(field(ctl::X)->value(), 3);

  ASSERT_EQ(raw->SetJobSizeMode(JobSizeMode_UseOutputData), S_OK);
  // Lets the calls queued to the dialog so far run before the screens' outputs change.
  drain();
  ComPtr<IScreenInfo> info;
  ASSERT_EQ(design->GetScreenInfo(info.ReleaseAndGetAddressOf()), S_OK);
  // With neither screen outputable, the check is expected to fail and the dialog to leave the
  // output data mode.
  ASSERT_EQ(info->SetOutputable(1, 0), S_OK);
  ASSERT_EQ(info->SetOutputable(2, 0), S_OK);
  veyra::test::PublishedRecorder recorder;
  ComPtr<IObserving> observing;
  ASSERT_EQ(design.As(&observing), S_OK);
  // The event needs no data, as OnInformedAction looks only at its kind and source. The dialog's
  // answer is queued, so the queue is drained before the results are read.
  ASSERT_EQ(observing->InformObservers(ObserverEvent_BrevannicChanged, nullptr, 0), S_OK);
  drain();
  EXPECT_EQ(stored().mode, JobSizeMode_Variable);
  EXPECT_EQ(modeBox()->currentIndex(), 2);
  EXPECT_TRUE(fieldsEnabled());
}

}  // namespace
}  // namespace jobsize_host_test
}  // namespace veyra::jobsize
