// The check before output on real designs: which screen output parameters agree, the
// messages each mode shows and the geometry reported.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "framework/interfaces/screen_info.h"
#include "framework/veyra_exception.h"
#include "funclib/design_utils/output_check.h"
#include "platform/com_object.h"
#include "real_texts.h"
#include "testsupport/model_layout_design.h"
#include "testsupport/pattern_stub.h"
#include "testsupport/recording_text_manager.h"
#include "testsupport/screen_info_header_stub.h"
#include "testsupport/screen_info_stub.h"
#include "testsupport/screen_output.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"

namespace {

using veyra::test::RecordingTextManager;

// What one screen is set to; lengths as the screen information keeps them.
using veyra::test::ScreenOutput;

// In the initialisers below the fields run: is output, kind of device, start, start Y, width,
// length. So {true, E, 5, 0, 1200, 640} is an endless screen reported as {5, 0, 1200, 640}.
constexpr auto E = TypeOfOutputDevice_Endless;
constexpr auto F = TypeOfOutputDevice_NoneEndless;
const ScreenOutput kNotOutput{false};

// Each test gets a freshly built design, as the tests write output parameters into its screens.
class OutputCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    veyra::test::prepareDesignProcess();
    design = veyra::test::buildDesign(veyra::test::freshDir(QStringLiteral("output")) + QStringLiteral("/D.ziz"), {});
    ASSERT_EQ(design->GetScreenInfo(info.ReleaseAndGetAddressOf()), S_OK);
    ComPtr<IScreenInfoHeader> header;
    ASSERT_EQ(design->GetScreenInfoHeader(header.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(header->GetNrOfScreens(0, &screens), S_OK);
    ASSERT_GE(screens, 3) << "package 0 needs two screens besides the background";
  }
  void TearDown() override {
    // TearDown also runs after a failed SetUp, when there may be no design to destroy.
    if (design) design->Destroy();
  }

  // Screens 1, 2 ... of package 0 get the given outputs; the rest are not output.
  void setOutputs(const std::vector<ScreenOutput>& outputs) {
    // Screen 0 is the background and is left alone, so outputs[0] belongs to screen 1. Screens
    // past the list are switched off explicitly; otherwise the outputs of the previous case would
    // still take part in the check.
    for (unsigned short s = 1; s < screens; ++s) {
      veyra::test::setScreenOutput(info.Get(), s, s - 1u < outputs.size() ? outputs[s - 1u] : kNotOutput);
      // A fatal failure inside the helper ends only the helper, so the loop has to look for it
      // before going on.
      if (HasFatalFailure()) return;
    }
  }

  ComPtr<IPattern> design;
  ComPtr<IScreenInfo> info;
  // Number of screens in package 0, background included.
  unsigned short screens = 0;
};

// One call of the check and what it must leave behind. Messages are compared in the order they
// were shown, and an empty reported stands for four zeros, the values given back when there is no
// common geometry.
struct OutputCase {
  const char* what;
  std::vector<ScreenOutput> outputs;
  int mode;
  bool agrees;
  std::vector<int> messages;
  std::array<double, 4> reported;  // start, start Y, width, length
};

}  // namespace

// The mode decides what the user is told: 3 gives one message for each difference, 1 gives the
// single message 22 whatever the reason, and 2 gives none. It changes the answer only when no
// screen is output: mode 1 then refuses with a message, while mode 3 agrees silently.
TEST_F(OutputCheck, RefusesEveryDifferenceAndReportsTheSharedGeometry) {
  const ScreenOutput roller{true, E, 5, 0, 1200, 640};
  const ScreenOutput plate{true, F, 10, 20, 800, 600};
  // Each variant starts as a copy, so it differs from its model only in the fields set below and
  // the expected messages follow from those: 23 for the start in X or Y, 11 for the height, 12 for
  // the width. Endless against finite gives 21 alone, although the sizes differ too.
  ScreenOutput plateY = plate, plateOther = plate, rollerOther = roller;
  plateY.startY = 21;
  plateOther.start = 11, plateOther.width = 801, plateOther.length = 601;
  rollerOther.width = 1201;
  const std::vector<OutputCase> cases{
      {"nothing to output, asking once", {kNotOutput, kNotOutput}, 1, false, {22}, {}},
      {"nothing to output, explained", {kNotOutput, kNotOutput}, 3, true, {}, {}},
      {"two endless screens alike", {roller, roller}, 3, true, {}, {5, 0, 1200, 640}},
      {"two endless screens alike, asking once", {roller, roller}, 1, true, {}, {5, 0, 1200, 640}},
      {"one finite screen, the other not output", {kNotOutput, plate}, 1, true, {}, {10, 20, 800, 600}},
      {"finite screens whose start Y differs", {plate, plateY}, 3, false, {23}, {}},
      {"finite screens whose start Y differs, asking once", {plate, plateY}, 1, false, {22}, {}},
      {"start, height and width differ, in that order", {plate, plateOther}, 3, false, {23, 11, 12}, {}},
      {"endless screens whose width differs", {roller, rollerOther}, 3, false, {12}, {}},
      {"an endless and a finite screen", {roller, plate}, 3, false, {21}, {}},
      {"a finite and an endless screen", {plate, roller}, 3, false, {21}, {}},
      {"another mode shows nothing", {roller, plate}, 2, false, {}, {}},
  };
  for (const OutputCase& c : cases) {
    SCOPED_TRACE(c.what);
    setOutputs(c.outputs);
    // Made anew for each case and before the check, so the recorded messages belong to this call
    // only.
    veyra::test::PublishedRecorder recorder;
    // Starting from -1 shows that the check itself writes the zeros when it refuses.
    std::array<double, 4> got{-1, -1, -1, -1};
    EXPECT_EQ(CheckOutputData(design.Get(), c.mode, &got[0], &got[1], &got[2], &got[3]), c.agrees);
    EXPECT_EQ(got, c.reported);
    std::vector<int> shown;
    for (const auto& m : recorder.texts->messages) {
      EXPECT_EQ(m.kind, QStringLiteral("confirmation"));
      shown.push_back(m.number);
    }
    EXPECT_EQ(shown, c.messages);
  }
  // Every out value may be left out.
  setOutputs({roller, roller});
  // Agreeing screens are used here because this is the path with geometry to report, where a
  // missing pointer matters most.
  EXPECT_TRUE(CheckOutputData(design.Get(), 3, nullptr, nullptr, nullptr, nullptr));
}

TEST_F(OutputCheck, EveryMessageOfTheCheckHasItsTextAboutTheOutputData) {
  // Through the system's own text manager: a number its tables lack would show as "[n]".
  const ScreenOutput roller{true, E, 5, 0, 1200, 640};
  const ScreenOutput plate{true, F, 10, 20, 800, 600};
  ScreenOutput plateOther = plate;
  plateOther.start = 11, plateOther.width = 801, plateOther.length = 601;
  // Together these cases bring up 11, 12, 21, 22 and 23, the message numbers expected from the
  // check in the test before.
  const struct {
    std::vector<ScreenOutput> outputs;
    int mode;
    std::vector<int> numbers;
  } cases[] = {
      {{plate, plateOther}, 3, {23, 11, 12}},
      {{roller, plate}, 3, {21}},
      {{plate, plateOther}, 1, {22}},
      {{kNotOutput, kNotOutput}, 1, {22}},
  };
  for (const auto& c : cases) {
    setOutputs(c.outputs);
    // Built for each case, so that the log it reads from starts empty; its destructor puts the
    // previous text manager back.
    motivo_test::RealTexts texts;
    CheckOutputData(design.Get(), c.mode, nullptr, nullptr, nullptr, nullptr);
    std::vector<int> numbers;
    for (const auto& m : texts.shown()) {
      SCOPED_TRACE(m.number);
      numbers.push_back(m.number);
      // The capital letter is right: this kind is the first word of the log line, whereas the
      // recorder above uses its own lower-case word.
      EXPECT_EQ(m.kind, QStringLiteral("Confirmation"));
      EXPECT_FALSE(m.text.startsWith(u'[')) << m.text.toStdString();
      EXPECT_TRUE(m.text.contains(QStringLiteral("output"))) << m.text.toStdString();
    }
    EXPECT_EQ(numbers, c.numbers);
  }
}

namespace {

// Screens whose output parameters are plain fields, for kinds a stored design does not keep.
class OutputDesign : public ComObject<OutputDesign, veyra::test::PatternStub, veyra::test::ScreenInfoHeaderStub,
                                      veyra::test::ScreenInfoStub> {
 public:
  std::vector<ScreenOutput> screens;  // screen 1 first
  // The design is also its own screen header and screen information, so both getters hand out this
  // same object under the interface asked for.
  HRESULT GetScreenInfoHeader(IScreenInfoHeader** out) override { return self(out); }
  HRESULT GetScreenInfo(IScreenInfo** out) override { return self(out); }
  HRESULT GetNrOfScreens(unsigned short, unsigned short* n) override {
    // One more than the list holds, for the background; the package number is ignored.
    return *n = static_cast<unsigned short>(screens.size() + 1), S_OK;
  }
  HRESULT GetOutputable(unsigned short s, unsigned short* v) override { return *v = at(s).outputable, S_OK; }
  HRESULT GetTypeOfDevice(unsigned short s, _ETypeOfOutputDevice* v) override { return *v = at(s).kind, S_OK; }
  // Circumference and height both come from length, as start and start position X both come from
  // start, so a screen answers alike whichever of the two its kind of device calls for.
  HRESULT GetOutputCircumference(unsigned short s, double* v) override { return *v = at(s).length, S_OK; }
  HRESULT GetOutputHeight(unsigned short s, double* v) override { return *v = at(s).length, S_OK; }
  HRESULT GetOutputWidth(unsigned short s, double* v) override { return *v = at(s).width, S_OK; }
  HRESULT GetOutputStart(unsigned short s, double* v) override { return *v = at(s).start, S_OK; }
  HRESULT GetOutputStartPositionX(unsigned short s, double* v) override { return *v = at(s).start, S_OK; }
  HRESULT GetOutputStartPositionY(unsigned short s, double* v) override { return *v = at(s).startY, S_OK; }

 private:
  // The index is unsigned, so screen 0 wraps round to a huge value and at() throws
  // std::out_of_range. A check that asked the background for its output would therefore fail the
  // test.
  const ScreenOutput& at(unsigned short s) const { return screens.at(s - 1u); }
  template <class I>
  HRESULT self(I** out) {
    *out = this;
    // The caller receives a reference of its own and releases it later, so it has to be counted
    // here.
    AddRef();
    return S_OK;
  }
};

}  // namespace

TEST(OutputCheckBothKinds, AScreenForEitherKindOfDeviceHasNoGeometryAndNeverAgrees) {
  const ScreenOutput roller{true, E, 5, 0, 1200, 640};
  ScreenOutput both = roller;
  // Only the kind differs from roller, so the refusals below cannot come from the sizes. Even two
  // identical screens of this kind do not agree, nor does a single one, and the geometry stays at
  // zero.
  both.kind = TypeOfOutputDevice_Both;
  const std::vector<OutputCase> cases{
      {"either kind first, then an endless screen", {both, roller}, 3, false, {21}, {}},
      {"an endless screen, then either kind", {roller, both}, 3, false, {21}, {}},
      {"only screens for either kind", {both, both}, 1, false, {22}, {}},
      {"only screens for either kind, explained", {both}, 3, false, {21}, {}},
  };
  for (const OutputCase& c : cases) {
    SCOPED_TRACE(c.what);
    ComPtr<OutputDesign> d(new OutputDesign);
    d->screens = c.outputs;
    veyra::test::PublishedRecorder recorder;
    std::array<double, 4> got{-1, -1, -1, -1};
    EXPECT_EQ(CheckOutputData(d.Get(), c.mode, &got[0], &got[1], &got[2], &got[3]), c.agrees);
    EXPECT_EQ(got, c.reported);
    std::vector<int> shown;
    for (const auto& m : recorder.texts->messages) shown.push_back(m.number);
    EXPECT_EQ(shown, c.messages);
  }
}

TEST(OutputCheckFailure, AFailedCallOfTheDesignLeavesAsAnExceptionWithoutAMessage) {
  ComPtr<veyra::test::LayoutDesign> d(new veyra::test::LayoutDesign);
  d->screenCount = 3;  // its screen information answers nothing about output
  veyra::test::PublishedRecorder recorder;
  double start = -1;
  EXPECT_THROW(CheckOutputData(d.Get(), 1, &start, nullptr, nullptr, nullptr), CVeyraException);
  // The 0 in place of -1 shows that the out value is cleared before the design call that fails, so
  // a caller who catches the exception does not read an old number.
  EXPECT_EQ(start, 0);
  EXPECT_TRUE(recorder.texts->messages.empty());
  // No design at all ends the same way as a failing one.
  EXPECT_THROW(CheckOutputData(nullptr, 1, nullptr, nullptr, nullptr, nullptr), CVeyraException);
}
