/*
 * Shared ground for the page's tests: it builds a real design and a real module manager, writes
 * known output values into screen 1, and opens the page on them. A test fills a Stored, passes it
 * to store(), calls open() for a device type, then drives the fields with type() and reads them
 * back with mm(). What the page reports outwards ends up in two recorders, Observable for change
 * notifications and TestOwner for calls to its owner. SetUp must have run before store() or
 * open(), since both work on the design it makes. The page is given plain pointers to the
 * recorders and the design, so it is the first thing to go in TearDown.
 */
#pragma once
// The output detail page over a real design of 100 × 50 mm (10 pixels a mm) whose screen 1
// holds output values, the real module manager with the substitute devices, and a test owner.
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QTemporaryDir>
#include <memory>

#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/screen_info.h"
#include "platform/class_table.h"
#include "platform/com_object.h"
#include "plugins/outputparams/dialogs/output_detail_dialog.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/observing_stub.h"
#include "testsupport/qstring_print.h"
#include "testsupport/recording_text_manager.h"
#include "testsupport/test_design.h"
#include "ui/fields/dimension_field.h"

namespace veyra::outputparams::test {

// Counts just the one event the page sends for changed output values. Other events stay in told
// without adding to changes(), and a test that clears told starts again from 0.
struct Observable : ComObject<Observable, veyra::test::ObservingStub> {
  int changes() const {
    int n = 0;
    for (const Told& t : told) n += t.event == ObserverEvent_CAMGUIBrevannicChanged;
    return n;
  }
};

// Answers the page's questions from plain fields that a test may set beforehand, and appends the
// page's calls to vectors or counters so that their order and number can be checked.
struct TestOwner : IOutputDetailOwner {
  std::vector<_EEngravingMode> modes;
  int sleeveOnPlate = 0;
  _EProductionPreProcessing preprocessing = ProductionPreProcessing_None;
  double resX = 20, resY = 20;
  std::vector<double> reliefDepths;
  std::vector<double> rasterResolutions;
  int rasterChanges = 0;
  bool approved = false;
  _ETypeOfOutputDevice outputType = TypeOfOutputDevice_Both;
  // What the owner may do on Sleeve on plate for an endless screen: switch to finite.
  std::function<void()> onSleeveOnPlate;
  void engravingModeSelected(_EEngravingMode m) override { modes.push_back(m); }
  void sleeveOnPlateForEndless() override {
    // Counted before the hook runs, so the count is already right if the hook makes the page call
    // back. The hook is tested first because calling an empty std::function throws.
    ++sleeveOnPlate;
    if (onSleeveOnPlate) onSleeveOnPlate();
  }
  _EProductionPreProcessing productionPreProcessing() const override { return preprocessing; }
  double rasterResolutionX() const override { return resX; }
  double rasterResolutionY() const override { return resY; }
  void reliefDepthChanged(double depth) override { reliefDepths.push_back(depth); }
  void rasterResolutionChanged(double resX) override { rasterResolutions.push_back(resX); }
  void rasterDataChanged() override { ++rasterChanges; }
  bool screenApproved() const override { return approved; }
  _ETypeOfOutputDevice deviceOutputType() const override { return outputType; }
};

// The screen's values of one device type, as the screen stores them.
struct Stored {
  // The defaults describe an endless screen that fits together: 2 repeats of 320 mm fill the 640
  // mm circumference. A test that changes the circumference or the repeat height has to keep that
  // relation, or expect the page to fit the height again.
  _ETypeOfOutputDevice type = TypeOfOutputDevice_Endless;
  double circumference = 640, repeatWidth = 100, repeatHeight = 320, drop = 0;
  int dropKind = 0;
  unsigned int repeats = 2;
  double width = 500, height = 320, x = 10, y = 0, begin = 0;
  double speed = 5, focus = 100, power = 60, pulse = 20;
  _EOutputMode outputMode = OutputMode_Spiral;
  _EEngravingMode engraving = EngravingMode_Digital;
  _EPrintMedium medium = PrintMedium_Screen;
  QString material;
  double thickness = 0;
  _EScreenType screenType = ScreenType_Lack;
  unsigned int mesh = 155;
  float relief = 0.5f, depth = 0;
  double resX = 10, resY = 10;
};

class OutputDetailTest : public ::testing::Test {
 protected:
  static constexpr unsigned short kScreen = 1;

  // The plugin folder goes into the environment before useDevice() loads the plugins. A failed
  // ASSERT inside useDevice() leaves that helper alone, not SetUp, so SetUp carries on with the
  // design after it.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    qputenv("VEYRA_PLUGIN_DIR", dir.filePath(QStringLiteral("plugins")).toUtf8());
    DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), true);
    ASSERT_TRUE(settings);
    ASSERT_EQ(settings->SetUnit(LengthUnit_mm), S_OK);
    useDevice(QStringLiteral("Generic"));
    design = veyra::test::buildDesign(dir.filePath(QStringLiteral("d.ziz")), {200, 100, true});
    ASSERT_TRUE(design);
    ASSERT_EQ(design->GetRawData(raw.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(raw->SetResX(10), S_OK);  // the millimetres stay
    ASSERT_EQ(raw->SetResY(10), S_OK);
    // Fixes the design at 100 × 50 mm with no drop. Tests rely on this 2:1 ratio when they check
    // the proportions box and the match with the repeat.
    ASSERT_EQ(raw->SetSizemmCalcDrop(100, 50, 0), S_OK);
    ASSERT_EQ(design->GetScreenInfo(info.ReleaseAndGetAddressOf()), S_OK);
  }
  // Takes things down from the user to the used: the page first, then the design's interfaces and
  // the design, and the module manager last. The global registration of the manager is released
  // before the fixture drops its own reference.
  void TearDown() override {
    page.reset();
    info = nullptr;
    raw = nullptr;
    design = nullptr;
    DllReleaseModuleMgr();
    mgr = nullptr;
  }
  // The real module manager with the substitute of that name selected for CAD use.
  void useDevice(const QString& name) {
    DllReleaseModuleMgr();
    ASSERT_EQ(settings->SetOutputDevice(name), S_OK);
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(QStringLiteral("Tamblin.ModuleMgr.1"), &clsid), S_OK);
    ASSERT_EQ(createInstance<IModuleMgr>(clsid, mgr.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(mgr->LoadPlugIns(), S_OK);
    DllSetModuleMgr(mgr.Get());
  }
  // Writes one device type's set of values. The type is set first because the screen keeps a
  // separate set for each type and the setters that follow write to the set of the current type.
  // Afterwards v.type is the screen's stored type, so a test that needs another one must set it
  // again.
  void store(const Stored& v) {
    const unsigned short s = kScreen;
    ASSERT_EQ(info->SetTypeOfDevice(s, v.type), S_OK);
    ASSERT_EQ(info->SetOutputCircumference(s, v.circumference), S_OK);
    ASSERT_EQ(info->SetOutputRepeatWidth(s, v.repeatWidth), S_OK);
    ASSERT_EQ(info->SetOutputRepeatHeight(s, v.repeatHeight), S_OK);
    ASSERT_EQ(info->SetOutputDrop(s, v.drop), S_OK);
    ASSERT_EQ(info->SetOutputDropKind(s, v.dropKind), S_OK);
    ASSERT_EQ(info->SetOutputRepeatsInCircumference(s, v.repeats), S_OK);
    ASSERT_EQ(info->SetOutputWidth(s, v.width), S_OK);
    ASSERT_EQ(info->SetOutputHeight(s, v.height), S_OK);
    ASSERT_EQ(info->SetOutputStartPositionX(s, v.x), S_OK);
    ASSERT_EQ(info->SetOutputStartPositionY(s, v.y), S_OK);
    ASSERT_EQ(info->SetOutputStart(s, v.begin), S_OK);
    ASSERT_EQ(info->SetOutputSpeed(s, v.speed), S_OK);
    ASSERT_EQ(info->SetOutputFocus(s, v.focus), S_OK);
    ASSERT_EQ(info->SetOutputPower(s, v.power), S_OK);
    // A finite device gets no pulse length here, so v.pulse has no effect for that type and tests
    // compare it for endless screens alone.
    if (v.type != TypeOfOutputDevice_NoneEndless) {
      ASSERT_EQ(info->SetOutputPulsLength(s, v.pulse), S_OK);
    }
    ASSERT_EQ(info->SetOutputMode(s, v.outputMode), S_OK);
    ASSERT_EQ(info->SetOutputEngravingMode(s, v.engraving), S_OK);
    ASSERT_EQ(info->SetOutputPrintMedium(s, v.medium), S_OK);
    ASSERT_EQ(info->SetOutputMediumType(s, v.material, v.thickness), S_OK);
    ASSERT_EQ(info->SetScreen(s, v.screenType, v.mesh), S_OK);
    ASSERT_EQ(info->SetOutputFlexoParameter(s, v.relief, 0, 0, 0, 0, 0), S_OK);
    ASSERT_EQ(info->SetOutputEngravingDepth(s, v.depth), S_OK);
    ASSERT_EQ(info->SetOutputHRes(s, v.resX), S_OK);
    ASSERT_EQ(info->SetOutputVRes(s, v.resY), S_OK);
  }
  // Reads the type from the design and not from the page, which lets a test show that opening the
  // page for one type leaves the other as the stored one.
  _ETypeOfOutputDevice storedType() {
    _ETypeOfOutputDevice t{};
    EXPECT_EQ(info->GetTypeOfDevice(kScreen, &t), S_OK);
    return t;
  }
  // The page over the design, showing screen 1 for that device type.
  void open(_ETypeOfOutputDevice type, _EBrevannicUIMode mode = eColorinfoMode) {
    // The new page is built before the old one is destroyed by the assignment, so for a moment
    // both exist when a test opens twice. The pattern is handed over before the screen number,
    // which refers to a screen of that pattern.
    page = std::make_unique<COutputDetailDialog>(observable.Get(), mode, &owner, nullptr);
    page->SetPattern(design.Get());
    page->SetDeviceType(type, false, false);
    page->SetScreenNr(kScreen, type);
  }
  // A length typed into a field and committed.
  static void type(fields::CDimensionField* f, double mm) {
    // setValue() rounds to the editor's decimals and clamps to its range, so a length beyond the
    // range arrives as the limit. It does not emit editingFinished, which is why the signal is
    // sent by hand to stand for Enter or leaving the field.
    f->editor()->setValue(mm);
    Q_EMIT f->editor()->editingFinished();
  }
  double mm(int id) const { return page->dimension(id)->GetMm(); }

  QTemporaryDir dir;
  ComPtr<IGeneralSettings> settings;
  ComPtr<IModuleMgr> mgr;
  ComPtr<IPattern> design;
  ComPtr<IRawData> raw;
  ComPtr<IScreenInfo> info;
  ComPtr<Observable> observable = makeComObject<Observable>();
  TestOwner owner;
  // Declared last and so destroyed first, ahead of the owner and the observable it points to, even
  // when TearDown has not reset it.
  std::unique_ptr<COutputDetailDialog> page;
};

}  // namespace veyra::outputparams::test
