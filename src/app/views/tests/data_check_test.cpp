// The design-data check of the image view over a real design: faults put into its lines by
// the test, isolated empty lines against the test's own scan, and the filled lines against
// the neighbours' mean.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <set>

#include "app/views/image_view.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/line_data.h"
#include "framework/interfaces/vector_obj.h"
#include "framework/interfaces/vector_obj_list.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/recording_text_manager.h"
#include "testsupport/test_design.h"

namespace data_check_test {

using namespace veyra;
using namespace veyra::views;
namespace test = veyra::test;

namespace {

// Formats that show the values the check puts into its texts.
class CheckTexts : public test::RecordingTextManager {
 public:
  // The formats hold just enough to read the values back. foundLines() takes the line number as
  // the second word, so a format for a find must start with "line %u". Ids that are not listed go
  // to the base class, whose texts the tests see as the number in brackets, as in "[325]".
  HRESULT GetString(int n, QString* s) override {
    switch (n) {
      case 319:
      case 320: return *s = QStringLiteral("counts %u %u %u %u"), S_OK;
      case 368:
      case 377: return *s = QStringLiteral("line %u"), S_OK;
      case 378: return *s = QStringLiteral("line %u of %s in \"%s\""), S_OK;
      case 375: return *s = QStringLiteral("screen %s"), S_OK;
      default: return RecordingTextManager::GetString(n, s);
    }
  }
  std::function<void(const QString&)> onCustom;
  // The base records the message before the hook runs, so customs() already holds the text when
  // onCustom acts on it. The base's result goes back unchanged, and an unset hook is skipped.
  HRESULT SetCustomDialog(const QString& title, const QString& text, unsigned int type) override {
    const HRESULT hr = RecordingTextManager::SetCustomDialog(title, text, type);
    if (onCustom) onCustom(text);
    return hr;
  }
  std::vector<QString> customs() const {
    std::vector<QString> out;
    for (const Message& m : messages)
      if (m.kind == QStringLiteral("custom")) out.push_back(m.text);
    return out;
  }
  std::vector<unsigned int> foundLines() const {
    std::vector<unsigned int> out;
    for (const QString& t : customs())
      if (t.startsWith(QStringLiteral("line "))) out.push_back(t.section(u' ', 1, 1).toUInt());
    return out;
  }
};

class CheckView : public CImageView {
 public:
  std::optional<DataCheckOptions> options;  // none: the dialog is cancelled
  int asked = 0;
  // Stands in for the modal dialog, so a check can run without a user. Each call is counted, a
  // cancelled one too, and on a cancel *o is left as the caller set it.
  bool askDataCheckOptions(DataCheckOptions* o) override {
    ++asked;
    if (options) *o = *options;
    return options.has_value();
  }
  using CImageView::m_boBusy;
};

class DataCheckTest : public ::testing::Test {
 protected:
  void SetUp() override { DllSetLexivar(texts.Get()); }
  // The view goes first because it works on the design, then the screen model, and only then is
  // the design closed and destroyed. Some tests call this by hand before any design exists, hence
  // the test for null. Clearing screen also matters to makeDesign, whose search for a screen model
  // does not start while one is still set.
  void TearDown() override {
    view.reset();
    screen = nullptr;
    if (design) {
      design->CloseFile(0);
      design->Destroy();
    }
    DllReleaseLexivar();
  }
  // Builds a new design of width lines by kHeight pixels, finds its screen model and shows it in a
  // view of 160 by 120. Tests that need several designs call TearDown and SetUp before the next
  // call.
  void makeDesign(unsigned int width, _EHalftoneMode mode = HalftoneMode_256) {
    ASSERT_EQ(createInstance<IPattern>(CLSID_Pattern, design.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(design->SetName(dir.filePath(QStringLiteral("check.ziz"))), S_OK);
    ASSERT_EQ(design->NewFile(width, kHeight, 0, DropKind_Side, 2, 2, 0x00A0C0E0, mode, CompressMode_Compressed, 0),
              S_OK)
        << test::errorText(design.Get()).toStdString();
    ComPtr<IImageModelContainer> c;
    ASSERT_EQ(design->GetImageModelContainer(0, c.ReleaseAndGetAddressOf()), S_OK);
    unsigned short models = 0;
    ASSERT_EQ(c->GetNrOfModels(&models), S_OK);
    // Takes the first model of the screen kind. Models that cannot be read are passed over, and
    // the assertion after the loop catches a design that has none.
    for (unsigned short i = 0; i < models && !screen; ++i) {
      ComPtr<IImageModel> m;
      _EModelType kind{};
      if (SUCCEEDED(c->GetImageModel(m.ReleaseAndGetAddressOf(), i)) && SUCCEEDED(m->GetModelType(&kind)) &&
          kind == ModelType_Screen)
        screen = m;
    }
    ASSERT_TRUE(screen);
    // The parameter hides the member of the same name. paintExcept later needs the member for its
    // loops and for the wrap at the repeat.
    this->width = width;
    view = std::make_unique<CheckView>();
    view->setPattern(design.Get());
    view->resize(160, 120);
    view->show();
    view->OnInitialUpdate();
    ASSERT_TRUE(view->IsRenderReady());
  }
  // Line x of the screen: pixel y gets value(y); 0 everywhere leaves it empty.
  void writeLine(unsigned int x, const std::function<unsigned int(unsigned int)>& value) {
    // ReadLines hands out a line that the caller has to release. The pixels are set on it first,
    // and WriteLines then ends the access and keeps the change, where pixels() ends it with
    // DiscardLines.
    ILineData* line = nullptr;
    ASSERT_EQ(screen->ReadLines(int(x), 1, &line), S_OK);
    for (unsigned int y = 0; y < kHeight; ++y) line->SetPixel(y, value(y));
    line->Release();
    ASSERT_EQ(screen->WriteLines(int(x), 1), S_OK);
  }
  // Reads a line without changing it, so the access ends with DiscardLines. The tests use it to
  // take the state before a check and to compare it afterwards.
  std::vector<unsigned int> pixels(unsigned int x) {
    ILineData* line = nullptr;
    EXPECT_EQ(screen->ReadLines(int(x), 1, &line), S_OK);
    std::vector<unsigned int> out(kHeight);
    for (unsigned int y = 0; y < kHeight; ++y) {
      std::uint8_t v = 0;
      line->GetPixel(y, &v);
      out[y] = v;
    }
    line->Release();
    screen->DiscardLines(int(x), 1);
    return out;
  }
  // Every line filled except those given; the isolated ones by the test's own scan.
  std::vector<unsigned int> paintExcept(const std::set<unsigned int>& empty) {
    for (unsigned int x = 0; x < width; ++x)
      writeLine(x, [&](unsigned int y) { return empty.count(x) ? 0u : 1 + (x * 7 + y * 3) % 200; });
    std::vector<unsigned int> isolated;
    // A line is isolated if it is empty and both its neighbours are filled, with the first and
    // last line as neighbours. Adding width before taking 1 away keeps the unsigned value from
    // wrapping: for x = 0 and width 40 the left neighbour is 39 % 40 = 39.
    for (unsigned int x = 0; x < width; ++x)
      if (empty.count(x) && !empty.count((x + width - 1) % width) && !empty.count((x + 1) % width))
        isolated.push_back(x);
    return isolated;
  }
  // Breaks the stored form of line x: its run-length coding no longer covers the line.
  void breakRunLength(unsigned int x) {
    ILineData* line = nullptr;
    ASSERT_EQ(screen->ReadLines(int(x), 1, &line), S_OK);
    unsigned int used = 0;
    line->GetUsedSize(&used);
    // At least two units must remain after the cut, so that the line is stored with a coding that
    // is too short and not with none at all.
    ASSERT_GT(used, 2u);
    ASSERT_EQ(line->SetUsedSize(used - 1), S_OK);
    line->Release();
    ASSERT_EQ(screen->DiscardLines(int(x), 1), S_OK);  // the model keeps the broken line
  }
  // The check runs inside this call, so its messages can be tested as soon as it returns. The
  // options set here stay in the view for later checks.
  void run(DataCheckOptions o) {
    view->options = o;
    view->OnCheckDesignData();
  }

  static constexpr unsigned int kHeight = 24;
  // Members are destroyed in reverse order: the view before the models and the design, and the
  // folder with the design's file last. This holds even if a test ends early.
  QTemporaryDir dir;
  ComPtr<CheckTexts> texts{new CheckTexts};
  ComPtr<IPattern> design;
  ComPtr<IImageModel> screen;
  unsigned int width = 0;
  std::unique_ptr<CheckView> view;
};

TEST_F(DataCheckTest, CancelledOptionsDoNothingAndABusyViewRefuses) {
  makeDesign(20);
  paintExcept({5});
  view->OnCheckDesignData();
  EXPECT_EQ(view->asked, 1);
  EXPECT_TRUE(texts->messages.empty());
  view->m_boBusy = true;
  // Options are given this time, yet the count stays at 1: a busy view turns the check away before
  // it asks for them.
  run({});
  EXPECT_EQ(view->asked, 1);
  view->m_boBusy = false;
  shell::CommandState state;
  ASSERT_TRUE(view->updateCommand(35036, state));
  EXPECT_TRUE(state.enabled);
}

TEST_F(DataCheckTest, IsolatedEmptyLinesAreFoundAroundTheRepeatAndEachIsAskedFor) {
  struct Case {
    unsigned int width;
    std::set<unsigned int> empty;
  };
  // 0 and W - 1 touch through the repeat; 10 and 11 lie side by side.
  for (const Case& c :
       {Case{40, {0, 10, 11, 20, 39}}, Case{40, {0, 20, 38}}, Case{3, {2}}, Case{2, {0}}, Case{40, {}}}) {
    // The framework has already run SetUp once, so each pass first undoes the last one. The text
    // manager is the same object throughout, and its messages have to be cleared by hand.
    TearDown();
    SetUp();
    texts->messages.clear();
    makeDesign(c.width);
    const std::vector<unsigned int> expected = paintExcept(c.empty);
    // No leaves the line empty and lets the search go on, so every isolated line is reported in
    // one run.
    texts->answer = IDNO;
    run({.repair = false, .searchEmpty = true, .checkVectors = false});
    EXPECT_EQ(texts->foundLines(), expected) << c.width;
    const std::vector<QString> customs = texts->customs();
    ASSERT_FALSE(customs.empty());
    EXPECT_EQ(customs.front(), QStringLiteral("[325]"));
    // Comparing the two truth values tests both directions: the not-found text comes last when no
    // line was isolated, and must not come last when one was.
    EXPECT_EQ(customs.back() == QStringLiteral("[367]"), expected.empty()) << c.width;
  }
}

TEST_F(DataCheckTest, AFilledLineIsTheMeanOfItsNeighboursOrTheirUnionOnTwoLevels) {
  for (const _EHalftoneMode mode : {HalftoneMode_256, HalftoneMode_2}) {
    TearDown();
    SetUp();
    texts->messages.clear();
    makeDesign(12, mode);
    paintExcept({0, 6});
    writeLine(5, [mode](unsigned int y) { return y % 3 ? 0u : (mode == HalftoneMode_2 ? 255u : 40u + y); });
    // The neighbours are read before the check runs, so the expected lines do not depend on
    // anything it writes.
    const std::vector<unsigned int> left = pixels(5), right = pixels(7), wrapLeft = pixels(11), wrapRight = pixels(1);
    texts->answer = IDYES;
    run({.repair = false, .searchEmpty = true, .checkVectors = false});
    EXPECT_EQ(texts->foundLines(), (std::vector<unsigned int>{0, 6}));
    // Index 0 is the "[325]" that ends the line check. The first find follows it at index 1.
    EXPECT_EQ(texts->customs().at(1), QStringLiteral("line 0 of screen 1 in \"1\""));
    EXPECT_TRUE(texts->numbers(QStringLiteral("error")).empty());
    // The mean is cut to a whole number: 0 and 53 give 26. On two levels a mean would make a value
    // between the two, so a pixel is set to 255 as soon as either neighbour has it set.
    auto expected = [&](const std::vector<unsigned int>& a, const std::vector<unsigned int>& b) {
      std::vector<unsigned int> out(kHeight);
      for (unsigned int y = 0; y < kHeight; ++y)
        out[y] = mode == HalftoneMode_2 ? (a[y] || b[y] ? 255u : 0u) : (a[y] + b[y]) / 2;
      return out;
    };
    EXPECT_EQ(pixels(6), expected(left, right)) << mode;
    EXPECT_EQ(pixels(0), expected(wrapLeft, wrapRight)) << mode;  // line 0's neighbour is the last line
    EXPECT_EQ(pixels(5), left);
  }
}

TEST_F(DataCheckTest, AFindInARepeatShownSmallerThanOneIsShownAtZoomOne) {
  // 640 lines do not fit into a view 160 wide at one pixel each, so showing the repeat gives a
  // zoom below 1, as the assertion below makes sure.
  makeDesign(640);
  paintExcept({500});
  view->SetZoomModeEx(ZoomMode_Repeat, 1);
  ASSERT_LT(view->GetZoomX(), 1.0);
  texts->answer = IDNO;
  run({.repair = false, .searchEmpty = true, .checkVectors = false});
  EXPECT_EQ(texts->foundLines(), std::vector<unsigned int>{500});
  EXPECT_EQ(view->GetZoomMode(), ZoomMode_Zoom);
  EXPECT_EQ(view->GetZoomX(), 1.0);
  int vx = 0, vy = 0;
  // Taking away the view's start turns the point into an offset inside the view. One pixel of
  // rounding is allowed: in a view 160 wide, 79 to 81 pass.
  ASSERT_EQ(view->FPToVP(500, 0, &vx, &vy, 0), S_OK);
  EXPECT_LE(std::abs(vx - view->GetViewStartX() - view->GetViewWidth() / 2), 1);  // the line in the middle
}

// Three runs on one design. The first only counts, the second counts and repairs, and the third
// shows that the repair lasted.
TEST_F(DataCheckTest, FaultsAreCountedSkipTheSearchAndARepairLeavesACleanDesign) {
  makeDesign(30);
  paintExcept({15});
  breakRunLength(3);
  breakRunLength(9);
  run({.repair = false, .searchEmpty = true, .checkVectors = false});
  EXPECT_EQ(texts->customs(), std::vector<QString>{QStringLiteral("counts 0 0 2 0")});
  texts->messages.clear();
  // A repair reports the faults it met, not those left over, so the counts equal those of the run
  // before.
  run({.repair = true, .searchEmpty = true, .checkVectors = false});
  EXPECT_EQ(texts->customs(), std::vector<QString>{QStringLiteral("counts 0 0 2 0")});
  texts->messages.clear();
  texts->answer = IDNO;
  run({.repair = false, .searchEmpty = true, .checkVectors = false});
  EXPECT_EQ(texts->customs().front(), QStringLiteral("[325]"));
  // The broken codings held nothing to keep: the mended lines are empty, and isolated.
  EXPECT_EQ(texts->foundLines(), (std::vector<unsigned int>{3, 9, 15}));
}

TEST_F(DataCheckTest, EscapeAsksToStopAndYesEndsTheCheckWithoutAResult) {
  makeDesign(30);
  paintExcept({15});
  // A posted event belongs to Qt, which deletes it, so it must come from the heap. It waits in the
  // queue until the check itself lets events through; only then can the question appear.
  QKeyEvent* escape = new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::postEvent(view.get(), escape);
  texts->answer = IDYES;
  run({.repair = false, .searchEmpty = true, .checkVectors = false});
  EXPECT_EQ(texts->numbers(QStringLiteral("question")), std::vector<int>{33});
  EXPECT_TRUE(texts->customs().empty());
  // Stopped in the search, before its find: the not-found text still comes.
  texts->messages.clear();
  texts->onCustom = [&](const QString& text) {
    if (text == QStringLiteral("[325]"))
      QCoreApplication::postEvent(view.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  };
  run({.repair = false, .searchEmpty = true, .checkVectors = false});
  EXPECT_EQ(texts->customs(), (std::vector<QString>{QStringLiteral("[325]"), QStringLiteral("[367]")}));
}

}  // namespace

namespace {

TEST(DataCheckVectors, AnObjectOutsideItsPackageIsToldAndTheLineCheckStillRuns) {
  test::prepareDesignProcess();
  const ComPtr<test::RecordingTextManager> texts{new test::RecordingTextManager};
  DllSetLexivar(texts.Get());
  QTemporaryDir dir;
  const ComPtr<IPattern> design = test::buildDesign(dir.filePath(QStringLiteral("vectors.ziz")), {});
  {
    // The inner block ends the view before the design is closed and destroyed below. This test has
    // no fixture to keep that order.
    CheckView view;
    view.setPattern(design.Get());
    view.options = DataCheckOptions{.repair = false, .searchEmpty = false, .checkVectors = true};
    EXPECT_TRUE(view.AreVectorObjectsInTheirPackages());
    ComPtr<IVectorObjList> list;
    ASSERT_EQ(design->GetVectorObjList(list.ReleaseAndGetAddressOf()), S_OK);
    ComPtr<IVectorObj> first;
    ASSERT_EQ(list->GetObject(0, first.ReleaseAndGetAddressOf()), S_OK);
    unsigned short package = 0;
    first->GetPackageNr(&package);
    // Any number other than the object's own will do; one higher puts it outside its package. The
    // check before this line proves that the design was in order until then.
    ASSERT_EQ(first->SetPackageNr(package + 1), S_OK);
    EXPECT_FALSE(view.AreVectorObjectsInTheirPackages());
    view.OnCheckDesignData();
    // Exactly two messages: the error about the vector objects, then the result of the line check.
    // The search is off, so no not-found text follows.
    ASSERT_EQ(texts->messages.size(), 2u);
    EXPECT_EQ(texts->messages[0].text, QStringLiteral("[488]"));
    EXPECT_EQ(texts->messages[0].buttons, MB_ICONERROR);
    EXPECT_EQ(texts->messages[1].text, QStringLiteral("[325]"));
  }
  design->CloseFile(0);
  design->Destroy();
  DllReleaseLexivar();
}

}  // namespace

namespace {

TEST(DataCheckOptionsDialog, OpensWithCheckOnlyAndBothTestsAndGivesWhatIsChosen) {
  struct Case {
    bool repair, uncheckSearch;
    DataCheckOptions expected;
  };
  // The expected values are repair, searchEmpty and checkVectors. In the second case one click
  // turns repair on and another turns the search off, while the vector test stays as it opened.
  for (const Case& c : {Case{false, false, {false, true, true}}, Case{true, true, {true, false, true}}}) {
    // askDataCheckOptions blocks until its dialog closes, so the clicks have to be queued
    // beforehand. The timer fires in the dialog's own event loop, while c still exists.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_TRUE(dialog);
      for (const char* id : {"1086", "1102", "1108"})
        EXPECT_TRUE(dialog->findChild<QAbstractButton*>(QLatin1String(id))->isChecked()) << id;
      if (c.repair) dialog->findChild<QAbstractButton*>(QStringLiteral("1087"))->click();
      if (c.uncheckSearch) dialog->findChild<QAbstractButton*>(QStringLiteral("1102"))->click();
      dialog->accept();
    });
    DataCheckOptions o{};
    ASSERT_TRUE(askDataCheckOptions(nullptr, &o));
    EXPECT_EQ(o.repair, c.expected.repair);
    EXPECT_EQ(o.searchEmpty, c.expected.searchEmpty);
    EXPECT_EQ(o.checkVectors, c.expected.checkVectors);
  }
  // Closing a dialog rejects it, which has to come back as false, the same as a cancel.
  QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
  DataCheckOptions o{};
  EXPECT_FALSE(askDataCheckOptions(nullptr, &o));
}

}  // namespace

}  // namespace data_check_test
