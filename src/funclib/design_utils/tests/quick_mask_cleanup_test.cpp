// Removing the quick mask of a real design: without asking when it is empty, after the
// user's answer when it is painted.
#include <gtest/gtest.h>

#include "framework/interfaces/color_info.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "funclib/design_utils/quick_mask_cleanup.h"
#include "real_texts.h"
#include "testsupport/quick_mask_mgr_fake.h"
#include "testsupport/recording_text_manager.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"

namespace {

using veyra::test::FakeQuickMaskMgr;
using Message = veyra::test::RecordingTextManager::Message;

class QuickMaskCleanup : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before the design is built, so the fake is in place by the time a quick mask manager
    // is wanted.
    ASSERT_TRUE(FakeQuickMaskMgr::registerClass());
    veyra::test::prepareDesignProcess();
    design =
        veyra::test::buildDesign(veyra::test::freshDir(QStringLiteral("quickmask")) + QStringLiteral("/D.ziz"), {});
    ASSERT_EQ(design->GetColorInfo(info.ReleaseAndGetAddressOf()), S_OK);
  }
  void TearDown() override {
    // The mode is static in the fake and would otherwise carry over into the next test.
    FakeQuickMaskMgr::reportedMode = UpdateMode_None;
    info.Reset();  // held past the design's end, it would be an outstanding reference
    design->Destroy();
  }

  void addQuickMask() { ASSERT_EQ(info->AddMask(ModelType_QuickMask, 0, -1, 0), S_OK); }
  // Position of the quick mask in package 0, or -1 without one: the call succeeds in that case
  // too, so the position is what tells the difference.
  short quickMask() {
    ComPtr<IImageModelContainer> c;
    EXPECT_EQ(design->GetImageModelContainer(0, c.ReleaseAndGetAddressOf()), S_OK);
    ComPtr<IImageModel> m;
    short position = -1;
    EXPECT_EQ(c->GetQuickMask(m.ReleaseAndGetAddressOf(), &position), S_OK);
    return position;
  }
  // The quick mask is counted as well, which is why its removal lowers the number by one.
  unsigned short masks() {
    unsigned short n = 0;
    EXPECT_EQ(info->GetNumberOfMasks(&n), S_OK);
    return n;
  }

  ComPtr<IPattern> design;
  ComPtr<IColorInfo> info;
};

}  // namespace

TEST_F(QuickMaskCleanup, AnEmptyQuickMaskGoesWithoutAQuestionAndAPaintedOneAsTheUserSays) {
  // The field area is what the fake manager reports as painted; UpdateMode_None means that the
  // mask is empty.
  struct Case {
    const char* what;
    _EUpdateMode area;
    int answer;
    bool kept;
    std::vector<Message> asked;
  };
  const Message question{QStringLiteral("question"), 30, MB_YESNO};
  // Yes keeps the mask and no removes it. The empty mask goes although the prepared answer is yes,
  // which shows that the answer is not consulted.
  const std::vector<Case> cases{
      {"empty", UpdateMode_None, IDYES, false, {}},
      {"painted, the user says no", UpdateMode_Rect, IDNO, false, {question}},
      {"painted, the user says yes", UpdateMode_All, IDYES, true, {question}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The first two cases remove the mask, so it is added again for the case that follows.
    if (quickMask() < 0) addQuickMask();
    const unsigned short before = masks();
    ASSERT_GE(quickMask(), 0);
    FakeQuickMaskMgr::reportedMode = c.area;
    veyra::test::PublishedRecorder recorder;
    recorder.texts->answer = c.answer;
    CheckAndDeleteQuickMask(design.Get());
    EXPECT_EQ(recorder.texts->messages, c.asked);
    EXPECT_EQ(quickMask() >= 0, c.kept);
    EXPECT_EQ(masks(), c.kept ? before : before - 1);
  }
}

TEST_F(QuickMaskCleanup, TheQuestionHasItsTextAndAYesKeepsThePaintedQuickMask) {
  // Through the system's own text manager, which answers yes when nobody is there to ask.
  addQuickMask();
  FakeQuickMaskMgr::reportedMode = UpdateMode_Rect;
  motivo_test::RealTexts texts;
  CheckAndDeleteQuickMask(design.Get());
  const auto shown = texts.shown();
  // Fatal on purpose, since the lines below read the first element.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].kind, QStringLiteral("Question"));
  EXPECT_EQ(shown[0].number, 30);
  EXPECT_TRUE(shown[0].text.contains(QStringLiteral("quick mask"))) << shown[0].text.toStdString();
  EXPECT_GE(quickMask(), 0);
}

TEST_F(QuickMaskCleanup, WithoutAQuickMaskNothingIsAskedOrRemoved) {
  const unsigned short before = masks();
  // The fake claims a painted area although there is no quick mask, so the question must depend on
  // the mask being there and not on the mode alone.
  FakeQuickMaskMgr::reportedMode = UpdateMode_All;
  veyra::test::PublishedRecorder recorder;
  CheckAndDeleteQuickMask(design.Get());
  EXPECT_TRUE(recorder.texts->messages.empty());
  EXPECT_EQ(masks(), before);
}

TEST_F(QuickMaskCleanup, APaintedQuickMaskIsKeptWhenNobodyCanBeAsked) {
  addQuickMask();
  FakeQuickMaskMgr::reportedMode = UpdateMode_Rect;
  ComPtr<ITextManager> texts;
  // The reference kept in texts lets the text manager outlive its withdrawal, so it can be
  // published again after the check. If none was published, there is nothing to put back.
  DllGetLexivar(texts.ReleaseAndGetAddressOf(), false);
  DllReleaseLexivar();
  CheckAndDeleteQuickMask(design.Get());
  if (texts) DllSetLexivar(texts.Get());
  EXPECT_GE(quickMask(), 0);
}
