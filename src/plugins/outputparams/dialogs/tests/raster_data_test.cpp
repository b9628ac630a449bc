// The raster data page over a real design: what a load shows, what each mode shows and
// uses, the two-level graph, the dot file, the dot window, and what the owner hears.
#include <QTest>
#include <numeric>

#include "framework/interfaces/selection_dlg.h"
#include "output_detail_fixture.h"
#include "platform/class_table.h"
#include "plugins/outputparams/dialogs/output_param_dialog.h"
#include "plugins/outputparams/dialogs/raster_data_dialog.h"
#include "testsupport/selection_dlg_stub.h"
#include "ui/controls/graph/graph_area.h"
#include "ui/controls/unitproxy/float_field.h"
#include "ui/widgets/extended_combo_box.h"
#include "ui/widgets/veyra_edit.h"

namespace raster_data_test {

using namespace veyra::outputparams;
using namespace veyra::outputparams::test;
using veyra::ClassTable;
using Page = CRasterDataDialogEngraver;

namespace {

// The file dialogs as a user answers them: the name given, or cancelled when empty.
struct ScriptedSelection : ComObject<ScriptedSelection, veyra::test::SelectionDlgStub> {
  QString answer;
  // A log with one line per recorded call, including the arguments where a test compares them. It
  // keeps growing through a test, so later checks skip what was there before.
  QStringList seen;
  // Shared by both file dialogs: with a name set it gives result 1 and the name, otherwise result
  // 0 and an empty name, and S_OK in either case. A cancel thus shows in the result and not in the
  // HRESULT.
  HRESULT answerWith(long* result, QString* name) {
    *result = answer.isEmpty() ? 0 : 1;
    *name = answer;
    return S_OK;
  }
  HRESULT ShowFileSB(long, long, long* r, QString* n, _structImportParameters*, _structExportParameters*) override {
    seen << QStringLiteral("file");
    return answerWith(r, n);
  }
  HRESULT ShowFileSBEx(long open, long overview, const QString&, const QString& ext, const QString&, const QString&,
                       unsigned long flags, long* r, QString* n, _structImportParameters*,
                       _structExportParameters*) override {
    // The flags are logged in hexadecimal, so the 22404 expected in the dot file test is 0x22404.
    seen << QStringLiteral("fileEx %1 %2 %3 %4").arg(open).arg(overview).arg(ext).arg(flags, 0, 16);
    return answerWith(r, n);
  }
  HRESULT SetRequirements(char design, unsigned screens, std::uint64_t square) override {
    seen << QStringLiteral("requires %1 %2 %3").arg(int(design)).arg(screens).arg(square, 0, 16);
    return S_OK;
  }
  HRESULT ShowSimpleFileSB(long, QString*, QString*, QString*, QString*, unsigned long, QWidget*, long*) override {
    return E_NOTIMPL;
  }
};

// The factory registered in SetUp is a lambda without captures and cannot reach the fixture, so it
// finds the current test's object here. The pointer owns nothing; the fixture's selection member
// keeps the object alive.
ScriptedSelection* g_selection = nullptr;

std::vector<unsigned short> graphOf(Page& page) {
  std::vector<unsigned short> graph, spline;
  page.GetCurrentGraph(graph, spline);
  return graph;
}

// Fixture with a screen whose raster values are set to known numbers, a scripted file dialog in
// the class table, and a page opened by openRaster or by the test itself. The owner and the
// observable record what the page tells.
class RasterDataTest : public OutputDetailTest {
 protected:
  void SetUp() override {
    OutputDetailTest::SetUp();
    if (HasFatalFailure()) return;
    g_selection = selection.Get();
    // From here on, creating CLSID_SelectionDlg yields the scripted object. A further creation
    // returns the same one through QueryInterface, so the answer and the log are shared by the
    // whole test.
    ClassTable::instance().registerClass(
        {CLSID_SelectionDlg,
         QStringLiteral("RasterTest.SelectionDlg.1"),
         {},
         {},
         [](REFIID riid, void** ppv) { return g_selection->QueryInterface(riid, ppv); },
         {}});
    store({});
    // A falling graph of 256 tones, rastered as circles; the page shows the 255 after the
    // leading one.
    std::vector<unsigned short> graph(256, 4095);
    // Entry 1 is 255 · 16 = 4080 and entry 255 is 16, while entry 0 keeps its 4095. A page that
    // failed to drop the leading entry would show 4095 as its first tone.
    for (int i = 1; i < 256; ++i) graph[size_t(i)] = static_cast<unsigned short>((256 - i) * 16);
    ASSERT_EQ(info->SetRasterGraph(kScreen, int(graph.size()), graph.data()), S_OK);
    // The angle of 45 comes before the size of 60 here. The final 50 is the level, which comes
    // into play once a test switches to two-level.
    ASSERT_EQ(info->SetRasterParameter(kScreen, 45, 60, RasterMode_Circle, RasterCorr_Raster, 50), S_OK);
    ASSERT_EQ(info->SetExtendedRasterParameter(kScreen, 120, QString()), S_OK);
    ASSERT_EQ(info->SetDotSize(kScreen, 10, 90), S_OK);
    ASSERT_EQ(info->SetOutputHRes(kScreen, 24), S_OK);
    ASSERT_EQ(info->SetOutputVRes(kScreen, 12), S_OK);
  }
  void TearDown() override {
    raster.reset();
    // The class is unregistered before the pointer is cleared, because the registered factory
    // dereferences it.
    ClassTable::instance().unregisterClass(CLSID_SelectionDlg);
    g_selection = nullptr;
    OutputDetailTest::TearDown();
  }
  void openRaster(_EBrevannicUIMode mode = eColorinfoMode) {
    raster = std::make_unique<Page>(observable.Get(), mode, &owner, nullptr);
    raster->SetPattern(design.Get());
    raster->SetScreenNr(kScreen, TypeOfOutputDevice_Endless);
  }
  // The page itself is never shown in these tests, so isVisible would be false for every control;
  // isVisibleTo tells whether a control would be visible if the page were.
  bool visible(int id) const { return raster->control(id)->isVisibleTo(raster.get()); }
  int told() const {
    int n = 0;
    for (const auto& t : observable->told) n += t.event == ObserverEvent_CAMGUIRasterParameterChanged;
    return n;
  }
  ComPtr<ScriptedSelection> selection = makeComObject<ScriptedSelection>();
  std::unique_ptr<Page> raster;
};

TEST_F(RasterDataTest, ALoadShowsTheScreensValuesAndTheWholeGraphWithoutACalibration) {
  openRaster();
  EXPECT_EQ(raster->mode(), RasterMode_Circle);
  EXPECT_EQ(raster->correction(), RasterCorr_Raster);
  EXPECT_DOUBLE_EQ(raster->value(Page::Size), 60);
  EXPECT_DOUBLE_EQ(raster->value(Page::Angle), 45);
  EXPECT_DOUBLE_EQ(raster->value(Page::ResX), 24);
  EXPECT_DOUBLE_EQ(raster->value(Page::ResY), 12);
  ASSERT_EQ(info->SetOutputVRes(kScreen, 0), S_OK);  // never given: the design's 10
  raster->SetScreenNr(kScreen, TypeOfOutputDevice_Endless);
  EXPECT_DOUBLE_EQ(raster->value(Page::ResY), 10);
  EXPECT_DOUBLE_EQ(raster->value(Page::MinDot), 10);
  const std::vector<unsigned short> g = graphOf(*raster);
  ASSERT_EQ(g.size(), 256u) << "a leading 0 and the 255 tones shown";
  EXPECT_EQ(g[0], 0);
  // 4080 is the stored entry 1: the stored leading 4095 has been replaced by 0 and the tones have
  // kept their places.
  EXPECT_EQ(g[1], 255 * 16);
  short minX = -1, maxX = -1, maxY = -1;
  raster->graph()->get_MinX(&minX);
  raster->graph()->get_MaxX(&maxX);
  raster->graph()->get_MaxY(&maxY);
  EXPECT_EQ(std::vector<int>({minX, maxX, maxY}), std::vector<int>({0, 255, 4095})) << "no calibration";
  long marks[4] = {1, 1, 1, 1};
  raster->graph()->GetShowMinMax(&marks[0], &marks[1], &marks[2], &marks[3]);
  EXPECT_EQ(marks[0] + marks[1] + marks[2] + marks[3], 0);
  EXPECT_EQ(storedType(), TypeOfOutputDevice_Endless);
  // A circle raster shows size, angle and correction, no level, form factor or dot file.
  EXPECT_TRUE(visible(Page::Size) && visible(Page::Angle) && visible(Page::CorrectionList));
  EXPECT_FALSE(visible(Page::Level) || visible(Page::FormFactor) || visible(Page::DotFile));
  EXPECT_EQ(told(), 0);
  EXPECT_EQ(owner.rasterChanges, 0);
}

TEST_F(RasterDataTest, EachModeShowsWhatItUses) {
  openRaster();
  struct Row {
    int mode;
    std::vector<int> shown, hidden;
  };
  const Row rows[] = {
      {0, {Page::Level, Page::LevelLabel}, {Page::Size, Page::Angle, Page::CorrectionList, Page::FormFactor}},
      {4, {}, {Page::Size, Page::Angle, Page::Level, Page::CorrectionList, Page::DotFile}},
      {10, {Page::FormFactor, Page::Size, Page::Angle, Page::CorrectionList}, {Page::Level, Page::DotFile}},
      {3, {Page::Size, Page::Angle, Page::CorrectionList}, {Page::FormFactor, Page::Level, Page::DotButton}},
  };
  for (const Row& r : rows) {
    // The order matters for the counts below: each mode differs from the one before it, so each of
    // the four choices is told once.
    raster->modeChosen(r.mode);
    for (int id : r.shown) EXPECT_TRUE(visible(id)) << r.mode << " shows " << id;
    for (int id : r.hidden) EXPECT_FALSE(visible(id)) << r.mode << " hides " << id;
  }
  EXPECT_EQ(told(), 4);
  raster->modeChosen(3);  // the same mode again tells nothing
  EXPECT_EQ(told(), 4);
  // Four mode changes plus one extra for leaving mode 0 make 5; choosing mode 3 again adds none.
  EXPECT_EQ(owner.rasterChanges, 5) << "leaving two-level also re-checks the calibration";
}

TEST_F(RasterDataTest, TwoLevelDrawsTheLevelAndLeavingItRestoresTheStoredGraph) {
  openRaster();
  raster->modeChosen(0);
  std::vector<unsigned short> g = graphOf(*raster);
  ASSERT_EQ(g.size(), 256u);
  // The stored level 50 puts the step at 0.5 · 255 = 127.5, so entries up to 127 are 0 and those
  // from 128 on are 4095.
  for (size_t i = 1; i <= 255; ++i) EXPECT_EQ(g[i], i <= 127 ? 0 : 4095) << i;
  raster->field(Page::Level)->edit()->setText(QStringLiteral("25"));
  QTest::keyClick(raster->field(Page::Level)->edit(), Qt::Key_Return);
  g = graphOf(*raster);
  EXPECT_EQ(g[63], 0);
  EXPECT_EQ(g[64], 4095) << "level 25: from 0.25 · 255 = 63.75 on";
  raster->modeChosen(5);
  g = graphOf(*raster);
  ASSERT_EQ(g.size(), 256u);
  EXPECT_EQ(g[1], 255 * 16);
}

TEST_F(RasterDataTest, AUserDefinedRasterWithoutADotFileAsksForOne) {
  openRaster();
  raster->modeChosen(7);  // cancelled
  EXPECT_EQ(raster->mode(), RasterMode_Circle);
  EXPECT_EQ(selection->seen, QStringList{QStringLiteral("fileEx 1 1 ziz 22404")});
  EXPECT_EQ(told(), 0);
  selection->answer = QStringLiteral("/designs/dots.ziz");
  raster->modeChosen(7);
  EXPECT_EQ(raster->mode(), RasterMode_UserDefined);
  EXPECT_EQ(raster->dotFile(), selection->answer);
  EXPECT_TRUE(visible(Page::DotFile) && visible(Page::DotButton));
  EXPECT_EQ(told(), 1);
  selection->answer = QStringLiteral("/designs/other.ziz");
  QTest::mouseClick(static_cast<QPushButton*>(raster->control(Page::DotButton)), Qt::LeftButton);
  EXPECT_EQ(raster->dotFileEdit()->text(), selection->answer);
  // The first two log entries are the dialogs from the two mode choices. The button takes another
  // path, stating its requirements first and then opening the plain file dialog.
  EXPECT_EQ(selection->seen.mid(2), (QStringList{QStringLiteral("requires 0 2 400000"), QStringLiteral("file")}));
  EXPECT_EQ(told(), 2);
}

TEST_F(RasterDataTest, TheDotsBoundEachOtherAndTheLargestNeedsADesign) {
  // Built by hand and not through openRaster, because the page must have no design yet.
  raster = std::make_unique<Page>(observable.Get(), eColorinfoMode, &owner, nullptr);
  auto* largest = raster->field(Page::MaxDot);
  largest->edit()->setText(QStringLiteral("80"));
  QTest::keyClick(largest->edit(), Qt::Key_Return);
  EXPECT_EQ(told(), 0) << "without a design the largest dot changes nothing";
  auto* smallest = raster->field(Page::MinDot);
  smallest->edit()->setText(QStringLiteral("20"));
  QTest::keyClick(smallest->edit(), Qt::Key_Return);
  EXPECT_EQ(told(), 1);
  // The smallest dot of 20 has become the lower bound of the largest, so 5 is raised to 20.
  largest->SetValue(5);
  double shown = 0;
  largest->GetValue(&shown);
  EXPECT_DOUBLE_EQ(shown, 20) << "the largest dot starts at the smallest";
}

TEST_F(RasterDataTest, LockedApprovedOrInCamModeTheFieldsAreReadOnly) {
  openRaster(eCAMMode);
  // CAM mode by itself locks the smallest dot but leaves the size open; the owner's approval,
  // added below, locks the size and the mode list as well.
  EXPECT_TRUE(raster->field(Page::MinDot)->edit()->isReadOnly());
  EXPECT_FALSE(raster->field(Page::Size)->edit()->isReadOnly());
  owner.approved = true;
  raster->UpdateControls(false);
  EXPECT_TRUE(raster->field(Page::Size)->edit()->isReadOnly());
  EXPECT_FALSE(raster->modeList()->isEnabled());
}

TEST_F(RasterDataTest, AFiniteDeviceOffersOnlyUncorrected) {
  // Set before the page is opened. The list is then refreshed explicitly and follows the owner's
  // device, although openRaster selected the endless type.
  owner.outputType = TypeOfOutputDevice_NoneEndless;
  openRaster();
  raster->RefreshCorrectionList();
  EXPECT_FALSE(raster->correctionList()->IsAvailable(0));
  EXPECT_FALSE(raster->correctionList()->IsAvailable(1));
  EXPECT_TRUE(raster->correctionList()->IsAvailable(2));
}

TEST_F(RasterDataTest, ARecordFillsThePageAndAGraphWithoutValuesReadsNothing) {
  openRaster();
  _SimpleRasterParameterStruct r;
  r.eRasterMode = RasterMode_EqualCircle;
  r.eRasterCorrection = RasterCorr_Uncorrected;
  r.dbRasterSize = 80, r.dbRasterAngle = 30, r.dbHRes = 40, r.dbVRes = 40, r.dbFormFactor = 130;
  r.flMinDot = 0, r.flMaxDot = 100;
  // No tone follows the leading entry, so the record's other values are taken while the 256
  // entries already shown remain.
  r.graph = {0};  // only the leading entry
  raster->SetFromStruct(r);
  EXPECT_EQ(raster->mode(), RasterMode_EqualCircle);
  EXPECT_DOUBLE_EQ(raster->value(Page::FormFactor), 130);
  EXPECT_EQ(graphOf(*raster).size(), 256u) << "the graph shown stays";
  r.graph.assign(4097, 0);
  // Fills the entries after the leading one with 0 to 4095, giving 4096 tones and 4097 entries,
  // the form in which the page also returns a graph.
  std::iota(r.graph.begin() + 1, r.graph.end(), 0);
  raster->SetFromStruct(r);
  EXPECT_EQ(graphOf(*raster).size(), 4097u);
  // The limits are percentages of 4095 with the fraction cut off: 10 gives 409.5 and so 409, 90
  // gives 3685.5 and so 3685, on both axes.
  raster->SetGraphLimits(10, 90);
  short v[4] = {};
  raster->graph()->get_MinX(&v[0]);
  raster->graph()->get_MaxX(&v[1]);
  raster->graph()->get_MinY(&v[2]);
  raster->graph()->get_MaxY(&v[3]);
  EXPECT_EQ(std::vector<short>(v, v + 4), (std::vector<short>{409, 3685, 409, 3685}));
}

// The window: the raster tab for a rastering pre-processing, its resolution reaching the
// output detail page, and its values in the applied record.
TEST_F(RasterDataTest, TheWindowCollectsTheRasterPage) {
  ASSERT_EQ(info->SetProductionPreProcessing(kScreen, ProductionPreProcessing_Rasterize), S_OK);
  COutputParamDialog window(observable.Get(), eColorinfoMode, nullptr);
  window.SetPattern(design.Get());
  window.SelectScreen(kScreen, TypeOfOutputDevice_Both, true);
  EXPECT_TRUE(window.tabs()->isTabEnabled(COutputParamDialog::RasterTab));
  // Choosing "Rasterize" opens the tab; choosing nothing again goes back to the output tab.
  window.tabs()->setCurrentIndex(COutputParamDialog::OutputTab);
  // The comma expression sets the list entry first and then passes the same index to the handler.
  window.PreProcessingChosen((window.preProcessingList()->SetCurSel(1), 1));
  EXPECT_EQ(window.tabs()->currentIndex(), COutputParamDialog::RasterTab);
  window.PreProcessingChosen((window.preProcessingList()->SetCurSel(0), 0));
  EXPECT_EQ(window.tabs()->currentIndex(), COutputParamDialog::OutputTab);
  window.PreProcessingChosen((window.preProcessingList()->SetCurSel(1), 1));
  Page* page = window.rasterPage();
  EXPECT_TRUE(page->modeList()->isEnabled()) << "a screen without a calibration is not approved";
  EXPECT_TRUE(page->control(Page::RasterList)->isEnabled());
  page->modeChosen(int(RasterMode_EqualCircle));
  page->field(Page::FormFactor)->SetValue(140);
  _SimpleRasterParameterStruct r;
  window.CollectRaster(r);
  EXPECT_EQ(r.eRasterMode, RasterMode_EqualCircle);
  EXPECT_DOUBLE_EQ(r.dbFormFactor, 140);
  EXPECT_DOUBLE_EQ(r.dbHRes, 24);
  EXPECT_EQ(r.graph.size(), 256u);
  EXPECT_EQ(r.graph[0], 0);
  EXPECT_FLOAT_EQ(r.flMaxDot, 90);
  auto* resX = page->field(Page::ResX);
  // Typed and committed with Return, the new resolution reaches the collected record, which must
  // now give 30 in place of the stored 24.
  resX->edit()->setText(QStringLiteral("30"));
  QTest::keyClick(resX->edit(), Qt::Key_Return);
  window.CollectRaster(r);
  EXPECT_DOUBLE_EQ(r.dbHRes, 30);
  EXPECT_EQ(r.boApproved, 1) << "handed on as the screen keeps it: recalibration allowed";
  // Approved values (the screen allows no recalibration) lock the page.
  ASSERT_EQ(info->SetPPApproved(kScreen, 0), S_OK);
  // Selecting the screen again is what makes the window read the approval just stored and lock the
  // page.
  window.SelectScreen(kScreen, TypeOfOutputDevice_Both, true);
  EXPECT_FALSE(page->modeList()->isEnabled());
  EXPECT_TRUE(page->field(Page::Size)->edit()->isReadOnly());
  window.CollectRaster(r);
  EXPECT_EQ(r.boApproved, 0);
}

}  // namespace

}  // namespace raster_data_test
