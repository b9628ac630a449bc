// The filter base's run on a real design: every selected line changed once on any number of
// sub-threads, the hooks in one order, the first real failure reported, temporary models,
// the quick mask, progress and cancel.
#include <gtest/gtest.h>

#include "filter_fixture.h"
#include "framework/interfaces/comments.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/line_data.h"
#include "framework/interfaces/vector_obj.h"
#include "framework/interfaces/vector_obj_list.h"
#include "platform/memory.h"
#include "plugins/base/filter/error_numbers.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/quick_mask_mgr_fake.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"

namespace veyra::filtertest {
namespace filter_run_test {
namespace {

using Lines = std::vector<std::vector<unsigned char>>;

// Gives each test a new design, a filter connected to a host that serves this design, and the
// first model with one byte per pixel as the selection.
class FilterRun : public ::testing::Test {
 protected:
  // Decides which design SetUp builds. The override takes effect because gtest calls SetUp after
  // the object is fully constructed.
  virtual bool minimal() const { return true; }
  void SetUp() override {
    design = veyra::test::buildDesign(veyra::test::freshDir(QStringLiteral("filter")) + QStringLiteral("/D.ziz"),
                                      {.width = kWidth, .height = kHeight, .minimal = minimal()});
    ASSERT_EQ(design->GetImageModelContainer(0, container.ReleaseAndGetAddressOf()), S_OK);
    unsigned short count = 0;
    container->GetNrOfModels(&count);
    for (unsigned short i = 0; i < count; ++i) {
      ComPtr<IImageModel> m;
      int bytes = 0;
      // Only models with one byte per pixel are kept, because linesOf narrows each pixel to an
      // unsigned char and would lose the upper bits of wider ones.
      if (SUCCEEDED(container->GetImageModel(m.ReleaseAndGetAddressOf(), i)) && m &&
          SUCCEEDED(m->GetBytesPerPixel(&bytes)) && bytes == 1)
        models.push_back(i);
    }
    ASSERT_GE(models.size(), 1u);
    host->design = design;
    filter = makeComObject<TestFilter>();
    DWORD cookie = 0;
    filter->connectionPoint<IHostAccess>().Advise(static_cast<IHostAccess*>(host.Get()), &cookie);
    filter->connectionPoint<ICommandMgr>().Advise(static_cast<ICommandMgr*>(host.Get()), &cookie);
    ASSERT_EQ(filter->GetFinalDestroy(end.ReleaseAndGetAddressOf()), S_OK);
    // Since models[0] is the selected one, entry 0 of all() is the model a run changes and the
    // later entries must stay as they are.
    filter->selected = {{0, models[0]}};
    // The derived fixture compares objects and not pixels, so for the full design the snapshot
    // stays empty.
    if (minimal()) before = all();
  }
  void TearDown() override {
    filter = nullptr;
    // gtest also calls TearDown when an assertion in SetUp failed, so end and design may still be
    // null here. end is a reference of its own and can be used after the filter's has been
    // dropped.
    if (end) {
      EXPECT_EQ(end->FinalDestroy(), S_OK);
    }
    DllReleaseFenwarp();
    // The fixture's reference to the container goes before the design it came from is destroyed.
    container = nullptr;
    if (design) design->Destroy();
  }

  // Runs the filter as the command manager's worker does; the run's HRESULT.
  HRESULT run(bool foreground = false) {
    _CmdHandle h{7, 0};
    EXPECT_EQ(filter->InitCommand(&h, JobKind_DoCmd), S_OK);
    // Done before each DoCmd, so the counts a test reads belong to the latest run alone.
    filter->resetCounts(kWidth);
    QString name;
    return filter->DoCmd(foreground ? 1 : 0, &name);
  }
  int error() { return veyra::test::errorNumber(static_cast<IVeyraCommand*>(filter.Get())); }

  Lines linesOf(unsigned short model) {
    ComPtr<IImageModel> m;
    EXPECT_EQ(container->GetImageModel(m.ReleaseAndGetAddressOf(), model), S_OK);
    Lines out;
    // A line is a column of the design: 24 lines of 16 pixels each.
    for (int x = 0; x < int(kWidth); ++x) {
      ILineData* line = nullptr;
      EXPECT_EQ(m->ReadLines(x, 1, &line), S_OK);
      std::vector<unsigned char> column;
      for (unsigned int y = 0; y < kHeight; ++y) {
        unsigned int v = 0;
        line->GetPixel(y, &v);
        column.push_back(static_cast<unsigned char>(v));
      }
      // The line is released and then discarded without writing, so reading leaves neither a
      // change nor a lent line that could get in the way of the next run.
      line->Release();
      m->DiscardLines(x, 1);
      out.push_back(column);
    }
    return out;
  }
  std::vector<Lines> all() {
    std::vector<Lines> out;
    for (const unsigned short m : models) out.push_back(linesOf(m));
    return out;
  }
  // Takes the counts from handed directly: any value but 0 inverts the line once. which needs at
  // least as many entries as there are lines.
  static Lines inverted(Lines lines, const std::vector<int>& which) {
    for (std::size_t x = 0; x < lines.size(); ++x)
      if (which[x])
        for (auto& v : lines[x]) v = static_cast<unsigned char>(v ^ 0xFF);
    return lines;
  }
  // Temporary models the container still holds.
  int liveCopies() {
    unsigned short count = 0;
    _ModelProperties* props = nullptr;
    EXPECT_EQ(container->GetModelsProperties(&count, &props), S_OK);
    int live = 0;
    // The list can hold entries for deleted models too, so an entry counts only when it is both
    // temporary and not deleted.
    for (unsigned short i = 0; i < count; ++i) live += props[i].boTemporary && props[i].boNonDeleted ? 1 : 0;
    // GetModelsProperties allocates the array and the caller frees it.
    CoTaskMemFree(props);
    return live;
  }
  std::vector<int> handed() {
    std::lock_guard g(filter->countLock);
    return filter->handed;
  }

  static constexpr unsigned int kWidth = 24, kHeight = 16;
  ComPtr<IPattern> design;
  ComPtr<IImageModelContainer> container;
  std::vector<unsigned short> models;
  ComPtr<FilterHost> host = makeComObject<FilterHost>();
  ComPtr<TestFilter> filter;
  ComPtr<IFinalDestroy> end;
  std::vector<Lines> before;
};

TEST_F(FilterRun, EverySelectedLineIsChangedOnceOnOneToEightSubThreadsAndTheOtherModelsStayByteForByte) {
  // The runs build on each other without restoring the design: the model is inverted after 1
  // sub-thread, back to its original after 2, inverted after 4 and original again after 8.
  std::vector<Lines> expected = before;
  for (const unsigned int n : {1u, 2u, 4u, 8u}) {
    filter->subThreads = n;
    ASSERT_EQ(run(), S_OK) << n << ": "
                           << veyra::test::errorText(static_cast<IVeyraCommand*>(filter.Get())).toStdString();
    EXPECT_EQ(handed(), std::vector<int>(kWidth, 1)) << n;
    // Checks just the range of the sub-thread numbers. How many of them get a line depends on
    // scheduling, so that isn't asserted.
    for (const unsigned int s : filter->subThreadsSeen) EXPECT_LT(s, n);
    expected[0] = inverted(expected[0], std::vector<int>(kWidth, 1));
    EXPECT_EQ(all(), expected) << n;
  }
}

TEST_F(FilterRun, OneSubThreadCallsTheHooksInTheOrderOfSeveral) {
  // Two turns show the nesting: the model hooks come in pairs for each turn, while the package and
  // pattern hooks surround both turns once.
  filter->turns = 2;
  ASSERT_EQ(run(), S_OK);
  const std::vector<std::string> one = filter->hooks;
  const std::string m = std::to_string(models[0]);
  EXPECT_EQ(one, (std::vector<std::string>{"pattern", "package 0", "model 0 " + m + " 0", "end model 0 " + m + " 0",
                                           "model 0 " + m + " 1", "end model 0 " + m + " 1", "end package 0",
                                           "end pattern"}));
  filter->subThreads = 4;
  ASSERT_EQ(run(), S_OK);
  // The sequence can be compared exactly because the hooks run on sub-thread 0 while the others
  // wait.
  EXPECT_EQ(filter->hooks, one);
}

TEST_F(FilterRun, FourSubThreadsShareTenEventsEachWithItsOwnFinishedEvent) {
  struct Wiring {
    Event* finished;
    std::vector<Event*> ready, start;
  };
  std::vector<Wiring> blocks;
  filter->onFill = [&](CFilterNoOverlapThreadPara& b) {
    blocks.push_back({b.m_pFinished,
                      {b.m_ReadyEvents.begin(), b.m_ReadyEvents.end()},
                      {b.m_StartEvents.begin(), b.m_StartEvents.end()}});
  };
  filter->subThreads = 4;
  ASSERT_EQ(run(), S_OK);
  ASSERT_EQ(blocks.size(), 4u);
  std::set<Event*> all;
  for (const Wiring& w : blocks) {
    // Pointers are compared, so this proves that the blocks share the very same events in the same
    // order, not just equally many.
    EXPECT_EQ(w.ready, blocks[0].ready);
    EXPECT_EQ(w.start, blocks[0].start);
    all.insert(w.finished);
  }
  ASSERT_EQ(blocks[0].ready.size(), 3u);
  ASSERT_EQ(blocks[0].start.size(), 3u);
  all.insert(blocks[0].ready.begin(), blocks[0].ready.end());
  all.insert(blocks[0].start.begin(), blocks[0].start.end());
  // 4 finished events, 3 ready and 3 start events make 10. A finished event shared by two blocks
  // would make the set smaller.
  EXPECT_EQ(all.size(), 10u);
  // A null pointer would have counted as one of the ten; the size staying at 10 after the erase
  // shows that there was none.
  all.erase(nullptr);
  EXPECT_EQ(all.size(), 10u);
}

TEST_F(FilterRun, WithoutASelectedModelThereIsNoTurnAndNoFrameButTheStepsAroundStillRun) {
  const ComPtr<RecordingProgress> progress = makeComObject<RecordingProgress>();
  DllSetFenwarp(progress.Get());
  filter->selected.clear();
  filter->subThreads = 3;
  ASSERT_EQ(run(), S_OK);
  EXPECT_EQ(filter->hooks, (std::vector<std::string>{"pattern", "package 0", "end package 0", "end pattern"}));
  // Values may still be reported without a model; only a frame would mean that a turn took place.
  for (const auto& c : progress->calls) EXPECT_FALSE(c.frame);
  EXPECT_EQ(all(), before);
}

TEST_F(FilterRun, TheLogLineGoesIntoTheRemarksOnItsOwnLineButNotFromAPreview) {
  ComPtr<IComments> comments;
  ASSERT_EQ(design->GetComments(comments.ReleaseAndGetAddressOf()), S_OK);
  // Hides the fixture's member of the same name: here it is the remarks text, not the pixel
  // snapshot.
  QString before;
  comments->GetRemarks(&before);
  // The line break is only put to the test when there is text in front of it.
  ASSERT_FALSE(before.isEmpty());
  filter->appendLog = true;
  filter->SetLogText(QStringLiteral("Inverted"));
  // The preview goes first and its effect is checked at the end: had it appended anything, the
  // text would appear twice in the remarks.
  for (const _EJobKind kind : {JobKind_Preview, JobKind_DoCmd}) {
    _CmdHandle h{7, 0};
    ASSERT_EQ(filter->InitCommand(&h, kind), S_OK);
    filter->AppendLogToRemarks();
  }
  QString after;
  comments->GetRemarks(&after);
  EXPECT_EQ(after, before + QStringLiteral("\r\nInverted"));
}

// A run in the caller cannot start the followers its leader would wait for.
TEST_F(FilterRun, AForegroundRunAskedForSeveralSubThreadsRunsOnOne) {
  const ComPtr<RecordingProgress> progress = makeComObject<RecordingProgress>();
  DllSetFenwarp(progress.Get());
  filter->subThreads = 4;
  ASSERT_EQ(run(true), S_OK);
  EXPECT_EQ(handed(), std::vector<int>(kWidth, 1));
  EXPECT_EQ(filter->subThreadsSeen, (std::set<unsigned int>{0}));
  // The progress manager has to hear the reduced number too, not the 4 the filter asked for.
  EXPECT_EQ(progress->subThreads, 1u);
}

TEST_F(FilterRun, TheFirstRealFailureIsTheRunsErrorAndTheRunResourcesGoTwiceWithoutHarm) {
  filter->subThreads = 4;
  filter->failAt = 5;
  EXPECT_EQ(run(), E_FAIL);
  EXPECT_EQ(error(), 5000);
  // Once by the run, once by DoCmd.
  EXPECT_EQ(filter->released, 2);
  filter->failAt = -1;
  // A failed line went back unwritten; the next run gets every line again.
  const std::vector<int> first = handed();
  EXPECT_EQ(first[5], 0);
  EXPECT_EQ(run(), S_OK);
  EXPECT_EQ(handed(), std::vector<int>(kWidth, 1));
}

TEST_F(FilterRun, ASubThreadThatCannotBeStartedStopsTheStartedOnesAndTheRunFails) {
  filter->subThreads = 4;
  // Calls 0 and 1 have started their threads when the third one throws, so there are running
  // sub-threads to stop.
  filter->failStartAt = 2;
  EXPECT_EQ(run(), E_FAIL);
  // The std::system_error from the failed start reaches the caller as this error number.
  EXPECT_EQ(error(), CVeyraException::OutOfMemory);
  // How far the started sub-threads came isn't fixed, so a line may have been handed out once or
  // not at all, but never twice.
  for (const int n : handed()) EXPECT_LE(n, 1);
  // Nothing stays lent: every line can be read again.
  filter->failStartAt = -1;
  EXPECT_EQ(run(), S_OK);
}

TEST_F(FilterRun, ATemporaryModelReplacesTheModelOnlyAtTheEndAndAFailedRunLeavesNoCopy) {
  filter->temporary = true;
  filter->subThreads = 4;
  filter->turns = 2;
  std::vector<Lines> seenAtEnd;
  // Reads the permanent model at the end of each turn, when the copy already holds inverted lines;
  // both readings must still show the original.
  filter->onPostModel = [&] { seenAtEnd.push_back(linesOf(models[0])); };
  ASSERT_EQ(run(), S_OK) << veyra::test::errorText(static_cast<IVeyraCommand*>(filter.Get())).toStdString();
  ASSERT_EQ(seenAtEnd.size(), 2u);
  EXPECT_EQ(seenAtEnd[0], before[0]);
  EXPECT_EQ(seenAtEnd[1], before[0]);
  // Each turn inverts the permanent model's lines into the copy.
  EXPECT_EQ(linesOf(models[0]), inverted(before[0], std::vector<int>(kWidth, 1)));
  EXPECT_EQ(liveCopies(), 0);

  // From here on the name means this snapshot and hides the fixture's function, so the function
  // can't be called by its plain name further down.
  const Lines inverted = linesOf(models[0]);
  filter->failAt = 7;
  filter->onPostModel = nullptr;
  EXPECT_EQ(run(), E_FAIL);
  EXPECT_EQ(error(), 5000);
  EXPECT_EQ(liveCopies(), 0);
  // The copy of the failed run is dropped, so the model keeps what the successful run before it
  // left there.
  EXPECT_EQ(linesOf(models[0]), inverted);
}

TEST_F(FilterRun, ProgressGoesFrameByFrameEachModelTurnAndEndsAtAHundred) {
  const ComPtr<RecordingProgress> progress = makeComObject<RecordingProgress>();
  DllSetFenwarp(progress.Get());
  filter->subThreads = 2;
  filter->turns = 2;
  for (const _EUpdateProgressMode mode : {UpdateProgressMode_Line, UpdateProgressMode_Model}) {
    filter->progressMode = mode;
    progress->calls.clear();
    ASSERT_EQ(run(), S_OK);
    for (unsigned int sub = 0; sub < 2; ++sub) {
      std::vector<std::pair<unsigned int, unsigned int>> frames;
      unsigned int last = 0, lastOverall = 0;
      for (const auto& c : progress->calls) {
        if (c.subThread != sub) continue;
        if (c.frame) {
          frames.emplace_back(c.a, c.b);
          // Values start again at 0 within each frame, so the check for rising values has to start
          // again as well.
          last = 0;
          continue;
        }
        EXPECT_GE(c.a, last) << mode;
        EXPECT_LE(c.a, 100u);
        last = c.a;
        // Maps a value into its frame: 40 in the frame from 50 to 100 gives 50 + 50 * 40 / 100 =
        // 70. The overall value must not fall even where the value itself drops back at a new
        // frame.
        const unsigned int overall =
            frames.empty() ? c.a : frames.back().first + (frames.back().second - frames.back().first) * c.a / 100;
        EXPECT_GE(overall, lastOverall);
        lastOverall = overall;
      }
      // One selected model with two turns makes two equal frames, and each sub-thread reports both
      // for itself.
      EXPECT_EQ(frames, (std::vector<std::pair<unsigned int, unsigned int>>{{0, 50}, {50, 100}})) << mode << " " << sub;
      EXPECT_EQ(lastOverall, 100u) << mode << " " << sub;
    }
  }
}

TEST_F(FilterRun, ACancelEndsEverySubThreadWithError2AndOnlyFinishedLinesAreWritten) {
  const ComPtr<RecordingProgress> progress = makeComObject<RecordingProgress>();
  DllSetFenwarp(progress.Get());
  // The second update of the whole run cancels it, whichever sub-thread sends it, so most of the
  // 24 lines are still waiting.
  progress->abortAt = 2;
  filter->subThreads = 4;
  // Delays of up to 3 milliseconds vary how far the sub-threads have come when the cancel arrives.
  filter->sleepUpTo = 3;
  EXPECT_EQ(run(), E_FAIL);
  EXPECT_EQ(error(), 2);
  const std::vector<int> lines = handed();
  EXPECT_LT(std::count(lines.begin(), lines.end(), 1), int(kWidth));
  // Which lines finish differs from run to run, so the expected pixels are built from the counts:
  // a counted line must be written and an uncounted one unchanged.
  EXPECT_EQ(linesOf(models[0]), inverted(before[0], lines));
}

// The quick mask's corners come in either order; only what the mask covers changes.
TEST_F(FilterRun, TheQuickMaskLimitsTheLinesToItsCornersAndBlendsThroughItsLines) {
  using veyra::test::FakeQuickMaskMgr;
  ASSERT_TRUE(FakeQuickMaskMgr::registerClass());
  unsigned short maskIndex = 0;
  ASSERT_EQ(container->AddModel(PixmapType_L08Expanded, ModelType_Mask, 0, &maskIndex, 0), S_OK);
  ComPtr<IImageModel> mask;
  ASSERT_EQ(container->GetImageModel(mask.ReleaseAndGetAddressOf(), maskIndex), S_OK);
  for (int x = 0; x < int(kWidth); ++x) {
    ILineData* line = nullptr;
    ASSERT_EQ(mask->ReadLines(x, 1, &line), S_OK);
    line->Uncompress();
    // The upper 8 pixels of each mask line let the change through completely and the lower 8 not
    // at all.
    for (unsigned int y = 0; y < kHeight; ++y) line->SetPixel(y, y < kHeight / 2 ? 255 : 0);
    line->Release();
    ASSERT_EQ(mask->WriteLines(x, 1), S_OK);
  }
  FakeQuickMaskMgr::reportedStatus = QuickMaskStatus_On;
  FakeQuickMaskMgr::reportedModel = mask.Get();
  FakeQuickMaskMgr::reportedMode = UpdateMode_Rect;
  FakeQuickMaskMgr::reportedCorner1X = 9;
  FakeQuickMaskMgr::reportedCorner2X = 3;
  filter->quickMask = true;
  filter->subThreads = 4;
  const HRESULT hr = run();
  // These settings are static and outlive the test. They are put back before the assertion, which
  // would return on a failure and leave the mask's pointer behind for the next test.
  FakeQuickMaskMgr::reportedModel = nullptr;
  FakeQuickMaskMgr::reportedStatus = QuickMaskStatus_None;
  FakeQuickMaskMgr::reportedMode = UpdateMode_None;
  ASSERT_EQ(hr, S_OK) << veyra::test::errorText(static_cast<IVeyraCommand*>(filter.Get())).toStdString();
  std::vector<int> expectedLines(kWidth, 0);
  for (int x = 3; x <= 9; ++x) expectedLines[std::size_t(x)] = 1;
  EXPECT_EQ(handed(), expectedLines);
  Lines expected = before[0];
  for (int x = 3; x <= 9; ++x)
    for (unsigned int y = 0; y < kHeight / 2; ++y) expected[std::size_t(x)][y] ^= 0xFF;
  EXPECT_EQ(linesOf(models[0]), expected);
}

TEST_F(FilterRun, GetPatternAsksTheHostUntilTheSourceIsHeld) {
  ComPtr<IPattern> p;
  // No command has been initialised yet, so the answers come from the host: number 0 gives its
  // design, and -1 gives null while the call still succeeds.
  ASSERT_EQ(filter->GetPattern(short(0), p.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(p.Get(), design.Get());
  EXPECT_EQ(filter->GetPattern(short(-1), p.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(p.Get(), nullptr);
}

// The full design, with its two vector objects in package 0.
class FilterRunWithObjects : public FilterRun {
 protected:
  bool minimal() const override { return false; }
  void setModels(unsigned int object, std::vector<unsigned short> strokes, std::vector<unsigned short> fills) {
    ComPtr<IVectorObjList> list;
    ASSERT_EQ(design->GetVectorObjList(list.ReleaseAndGetAddressOf()), S_OK);
    ComPtr<IVectorObj> o;
    ASSERT_EQ(list->GetObject(object, o.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(o->SetSelectedModels(static_cast<unsigned short>(strokes.size()), strokes.data()), S_OK);
    ASSERT_EQ(o->SetSelectedFillModels(static_cast<unsigned short>(fills.size()), fills.data()), S_OK);
  }
  // Sorted because the sub-threads may deliver the objects in any order.
  std::vector<std::pair<unsigned int, _EModelsSelected>> objects() {
    std::lock_guard g(filter->countLock);
    auto out = filter->objects;
    std::sort(out.begin(), out.end());
    return out;
  }
};

// Model numbers outside the package count as not selected; an object without models counts
// as having all of them selected.
TEST_F(FilterRunWithObjects, EachObjectGoesToTheFilterWithHowManyOfItsModelsTheRunChanges) {
  filter->handlesObjects = true;
  filter->subThreads = 2;
  using Seen = std::vector<std::pair<unsigned int, _EModelsSelected>>;
  struct Case {
    std::set<std::pair<unsigned short, unsigned short>> selected;
    std::vector<unsigned short> strokes0, fills0, strokes1, fills1;
    Seen expected;
  };
  // In the first case object 0 uses only model 1, which is selected, so it counts as All; object 1
  // also uses 2 and 999, so it is Partly. In the second, object 0 has no selected model and isn't
  // handed over. In the third, the empty object 0 is All while object 1, with 999 alone, is left
  // out. The last shows strokes and fills judged together.
  const Case cases[] = {
      {{{0, 1}}, {1}, {}, {1, 999}, {2}, {{0, EModelsSelected_All}, {1, EModelsSelected_Partly}}},
      {{{0, 2}}, {1}, {}, {1, 999}, {2}, {{1, EModelsSelected_Partly}}},
      {{{0, 1}}, {}, {}, {999}, {}, {{0, EModelsSelected_All}}},
      {{{0, 1}, {0, 2}}, {1, 2}, {2}, {2}, {1}, {{0, EModelsSelected_All}, {1, EModelsSelected_All}}},
  };
  for (const Case& c : cases) {
    // The model lists stay in the design between cases, so both objects are set anew each time.
    setModels(0, c.strokes0, c.fills0);
    setModels(1, c.strokes1, c.fills1);
    filter->selected = c.selected;
    ASSERT_EQ(run(), S_OK) << veyra::test::errorText(static_cast<IVeyraCommand*>(filter.Get())).toStdString();
    EXPECT_EQ(objects(), c.expected);
  }
}

}  // namespace
}  // namespace filter_run_test
}  // namespace veyra::filtertest
