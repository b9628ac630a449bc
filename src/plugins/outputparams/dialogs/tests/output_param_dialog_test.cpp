// The output parameter component created by class id over a real design: its window, the
// device type list, the pre-processing choices, and what Apply hands the command's callback.
#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

#include "framework/interfaces/color_info.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/output_param_plugin.h"
#include "output_detail_fixture.h"
#include "plugins/outputparams/dialogs/brevannic_dlg.h"
#include "plugins/outputparams/dialogs/check_dialogs.h"
#include "plugins/outputparams/dialogs/output_param_dialog.h"
#include "ui/controls/frame/control_message.h"
#include "ui/controls/screen_combo/drop_down.h"
#include "ui/controls/screen_combo/thistlow_ctrl.h"
#include "ui/widgets/extended_combo_box.h"
#include "ui/widgets/veyra_edit.h"

namespace output_param_dialog_test {

using namespace veyra::outputparams;
using namespace veyra::outputparams::test;

namespace {

// Stands in for the command that receives the applied values. Both records are copied by value at
// the call, so tests can check them after Apply has returned; the names and the char argument are
// not kept.
struct RecordingCallback : ComObject<RecordingCallback, IColorInfoModifierCB> {
  struct Call {
    // Tells which method was called, and with it what number means: a package when true, a screen
    // when false.
    bool package;
    unsigned short number;
    _ETypeOfOutputDevice device;
    _SimpleBrevannicStruct output;
    _SimpleRasterParameterStruct raster;
  };
  std::vector<Call> calls;
  int fired = 0;
  HRESULT FireOnOK() override { return ++fired, S_OK; }
  HRESULT SetBrevannic(unsigned short s, char, const QString&, const QString&, _ETypeOfOutputDevice d,
                       const _SimpleBrevannicStruct* o, const _SimpleRasterParameterStruct* r) override {
    calls.push_back({false, s, d, *o, *r});
    return S_OK;
  }
  HRESULT SetBrevannicOfAllScreensInPackage(unsigned short p, char, const QString&, const QString&,
                                            _ETypeOfOutputDevice d, const _SimpleBrevannicStruct* o,
                                            const _SimpleRasterParameterStruct* r) override {
    calls.push_back({true, p, d, *o, *r});
    return S_OK;
  }
};

// Fixture that creates the component by its class id, as a host does, and gives it the design and
// the recording callback. A test stores its screen values, calls show and then works on the window
// or through the component's interfaces.
class OutputParamComponentTest : public OutputDetailTest {
 protected:
  void SetUp() override {
    OutputDetailTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(createInstance<IOutputParamPlugin>(CLSID_BrevannicDlg, plugin.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(plugin->SetPattern(design.Get()), S_OK);
    ASSERT_EQ(plugin->SetColorInfoModifierCB(callback.Get()), S_OK);
  }
  void TearDown() override {
    // The pointer is null when creation failed in SetUp or when a test has already released the
    // component itself, as the last-release test does.
    if (plugin) plugin->ReleaseAllInterfaces();
    plugin = nullptr;
    OutputDetailTest::TearDown();
  }
  // The cast relies on CLSID_BrevannicDlg being served by CBrevannicDlg. The result is null once
  // ReleaseAllInterfaces has run, so it has to be asked for again after such a call and not kept.
  COutputParamDialog* window() { return static_cast<CBrevannicDlg*>(plugin.Get())->dialog(); }
  // The screen is chosen before the window is shown. A failed assertion leaves just this helper
  // and not the test that called it.
  void show(short screen) {
    ASSERT_EQ(plugin->SetScreenNr(screen, TypeOfOutputDevice_Both), S_OK);
    ASSERT_EQ(plugin->ShowWindow(8, eColorinfoMode, nullptr, 0, 0), S_OK);
    ASSERT_TRUE(window());
  }

  ComPtr<IOutputParamPlugin> plugin;
  ComPtr<RecordingCallback> callback = makeComObject<RecordingCallback>();
  veyra::test::PublishedRecorder texts;
};

TEST_F(OutputParamComponentTest, ApplyHandsTheShownValuesToTheCallbackAndRunsThem) {
  store({});
  show(kScreen);
  EXPECT_TRUE(window()->isVisible());
  EXPECT_EQ(window()->tabs()->currentIndex(), int(COutputParamDialog::OutputTab));
  EXPECT_FALSE(window()->tabs()->isTabEnabled(COutputParamDialog::RasterTab)) << "nothing rastered on the fly";
  QTest::mouseClick(window()->applyButton(), Qt::LeftButton);
  ASSERT_EQ(callback->calls.size(), 1u);
  const RecordingCallback::Call& c = callback->calls[0];
  EXPECT_FALSE(c.package);
  EXPECT_EQ(c.number, kScreen);
  EXPECT_EQ(c.device, TypeOfOutputDevice_Endless);
  EXPECT_DOUBLE_EQ(c.output.dbCircumference, 640);
  EXPECT_DOUBLE_EQ(c.output.dbRepeatHeight, 320);
  EXPECT_EQ(c.output.uiRepCircum, 2u);
  EXPECT_DOUBLE_EQ(c.output.dbHeight, 640);  // an endless screen is engraved all round
  EXPECT_DOUBLE_EQ(c.output.dbFlexoDepth, 0.5f);
  EXPECT_EQ(c.raster.eScreenType, ScreenType_Lack);
  EXPECT_EQ(c.raster.usMesh, 155);
  EXPECT_DOUBLE_EQ(c.raster.dbHRes, 10);
  EXPECT_EQ(callback->fired, 1);

  // Applying to all makes one call for the whole package, number 0, in place of one per screen,
  // and again a single FireOnOK, which brings the count to 2.
  QTest::mouseClick(window()->applyAllButton(), Qt::LeftButton);
  ASSERT_EQ(callback->calls.size(), 2u);
  EXPECT_TRUE(callback->calls[1].package);
  EXPECT_EQ(callback->calls[1].number, 0);
  EXPECT_EQ(callback->fired, 2);
}

TEST_F(OutputParamComponentTest, InvalidValuesWarnAndApplyNothing) {
  store({});
  show(kScreen);
  // The field's own minimum is lowered first so that zero can get into it; it is then Apply's
  // check, not the field, that has to stop the value.
  window()->outputPage()->dimension(222)->SetMinMM(0);
  window()->outputPage()->dimension(222)->SetMm(0);
  window()->Apply(false);
  EXPECT_TRUE(callback->calls.empty());
  EXPECT_EQ(callback->fired, 0);
  EXPECT_EQ(texts.texts->numbers(QStringLiteral("warning")), std::vector<int>{86});
}

TEST_F(OutputParamComponentTest, TheDeviceTypeListShowsTheOtherSetAndLeavesTheStoredTypeAlone) {
  Stored finite;
  finite.type = TypeOfOutputDevice_NoneEndless;
  finite.circumference = 800, finite.repeatHeight = 50;
  // Stored before the endless set, because the later store decides the screen's stored type; the
  // finite values remain as the other set.
  store(finite);
  store({});  // endless, the type stored
  show(kScreen);
  EXPECT_EQ(window()->deviceList()->GetCurSel(), 1);
  window()->deviceList()->SetCurSel(0);
  window()->DeviceTypeChosen(0);
  EXPECT_EQ(window()->tabType(), TypeOfOutputDevice_NoneEndless);
  // The 800 comes from the finite set, so the page has changed over to that set's values, while
  // the stored type read next is still endless: choosing a type in the list does not write it.
  EXPECT_DOUBLE_EQ(window()->outputPage()->circumferenceValue(), 800);
  EXPECT_EQ(storedType(), TypeOfOutputDevice_Endless);
  window()->Apply(false);
  ASSERT_EQ(callback->calls.size(), 1u);
  EXPECT_EQ(callback->calls[0].device, TypeOfOutputDevice_NoneEndless);  // Apply stores the choice
  const ComPtr<IBrevannicDlgDetails> details = plugin.As<IBrevannicDlgDetails>();
  ASSERT_EQ(details->SetDeviceTab(TypeOfOutputDevice_Endless), S_OK);
  EXPECT_EQ(window()->tabType(), TypeOfOutputDevice_Endless);
  EXPECT_EQ(plugin->TransferDataToPattern(), S_OK);
}

TEST_F(OutputParamComponentTest, DigitalEngravingNarrowsThePreProcessing) {
  // The stored choice is on the left, the list entry shown for it on the right: rastering with dot
  // generation falls back to entry 1 and dot generation alone to entry 0, since entries 2 and 3
  // are not available.
  for (const auto& [stored, shown] : {std::pair{ProductionPreProcessing_Rasterize_DotGenerate, 1},
                                      std::pair{ProductionPreProcessing_DotGenerate, 0}}) {
    store({});
    ASSERT_EQ(info->SetProductionPreProcessing(kScreen, stored), S_OK);
    show(kScreen);
    EXPECT_EQ(window()->preProcessingList()->GetCurSel(), shown) << int(stored);
    EXPECT_FALSE(window()->preProcessingList()->IsAvailable(2));
    EXPECT_FALSE(window()->preProcessingList()->IsAvailable(3));
  }
  EXPECT_TRUE(texts.texts->numbers(QStringLiteral("warning")).empty());  // the substitutes do both on the fly
}

TEST_F(OutputParamComponentTest, TheComponentAnswersBeforeItsWindowAndAfterItsRelease) {
  const ComPtr<IBrevannicDlgDetails> details = plugin.As<IBrevannicDlgDetails>();
  ASSERT_TRUE(details);
  _SimpleBrevannicStruct untouched;
  // A marker value: without a window the call succeeds but has nothing to write, so 12.5 must come
  // back. Null for the other two results is accepted.
  untouched.dbRepeatWidth = 12.5;
  EXPECT_EQ(details->GetOutputDetails(&untouched, nullptr, nullptr), S_OK);
  EXPECT_DOUBLE_EQ(untouched.dbRepeatWidth, 12.5);
  store({});
  show(kScreen);
  // Zero hides the window without destroying it, so window() can still be used on the next line;
  // it is the release further down that makes it null.
  EXPECT_EQ(plugin->ShowWindow(0, eColorinfoMode, nullptr, 0, 0), S_OK);
  EXPECT_FALSE(window()->isVisible());
  EXPECT_EQ(plugin->ReleaseAllInterfaces(), S_OK);
  EXPECT_FALSE(window());
  // The details interface is held by its own reference and so outlives the release; its calls
  // still answer S_OK without a window.
  EXPECT_EQ(details->GetOutputDetails(&untouched, nullptr, nullptr), S_OK);
  EXPECT_EQ(details->SetCircumferenceAndLength(640, 3000), S_OK);
}

}  // namespace

namespace {

// The pages tell the component of changes without holding it: its last release ends it and
// its window, also without ReleaseAllInterfaces.
TEST_F(OutputParamComponentTest, TheLastReleaseEndsTheComponentAndItsWindow) {
  store({});
  show(kScreen);
  const auto windows = [] {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) n += dynamic_cast<COutputParamDialog*>(w) != nullptr;
    return n;
  };
  EXPECT_EQ(windows(), 1);
  // The fixture's pointer is the last reference here, as this test queries no other interface.
  // TearDown then finds null and skips its release.
  plugin = nullptr;
  EXPECT_EQ(windows(), 0);
}

}  // namespace

namespace {

TEST_F(OutputParamComponentTest, TheDetailsInterfaceCarriesRasterRecordsAndWarnings) {
  store({});
  show(kScreen);
  const ComPtr<IBrevannicDlgDetails> details = plugin.As<IBrevannicDlgDetails>();
  _SimpleRasterParameterStruct pushed;
  window()->CollectRaster(pushed);
  pushed.eRasterMode = RasterMode_Hexagon;
  pushed.dbRasterSize = 54;
  pushed.boApproved = 0;  // approved: the screen allows no recalibration
  ASSERT_EQ(details->SetRasterDetails(&pushed), S_OK);
  EXPECT_TRUE(window()->approved());
  _SimpleRasterParameterStruct read;
  ASSERT_EQ(details->GetRasterDetails(&read), S_OK);
  EXPECT_EQ(read.eRasterMode, RasterMode_Hexagon);
  EXPECT_DOUBLE_EQ(read.dbRasterSize, 54);
  EXPECT_EQ(read.boApproved, 0);

  ASSERT_EQ(details->AddWarning(QStringLiteral("first")), S_OK);
  ASSERT_EQ(details->AddWarning(QStringLiteral("second")), S_OK);
  // Takes away "second", so "third" must follow "first" directly; a removal from the front would
  // leave a different list.
  ASSERT_EQ(details->RemoveLastWarning(), S_OK);
  ASSERT_EQ(details->AddWarning(QStringLiteral("third")), S_OK);
  EXPECT_EQ(window()->warnings, (QStringList{QStringLiteral("first"), QStringLiteral("third")}));
  CWarningListDlg list(window()->warnings, nullptr);
  EXPECT_EQ(list.text()->toPlainText(), QStringLiteral("first\nthird"));
  EXPECT_TRUE(list.text()->isReadOnly());
  ASSERT_EQ(details->ClearWarnings(), S_OK);
  EXPECT_TRUE(window()->warnings.isEmpty());
  EXPECT_EQ(details->UpdateAvailableModes(), S_OK);
  // Enabling is answered with S_OK although no timer starts, so the return value does not tell
  // whether the window blinks.
  EXPECT_EQ(details->EnableSyncTimer(1), S_OK);
  EXPECT_FALSE(window()->syncTimerRunning()) << "nothing pending outside CAM mode";
}

}  // namespace

namespace {

// The host's window, which hears the screens the user picks in the window's list.
struct PickHost : QWidget {
  std::vector<short> picked;
  // The pick arrives as a custom event that carries the screen in wParam. The number is checked
  // before the cast, as other events are of other classes, and the event goes on to QWidget in
  // either case.
  bool event(QEvent* e) override {
    if (veyra::controls::ControlMessageEvent::numberOf(e) == COutputParamDialog::kScreenPicked)
      picked.push_back(short(static_cast<veyra::controls::ControlMessageEvent*>(e)->wParam));
    return QWidget::event(e);
  }
};

// Keeps the payload of the screen-changed event and lets other events pass with S_OK. The bytes
// are copied so that they can be compared after the call.
struct ScreenSink : ComObject<ScreenSink, IObserverSink> {
  std::vector<std::vector<unsigned char>> screens;
  HRESULT InformedAction(unsigned long, _EObserverEvent e, unsigned char* data, int size) override {
    if (e == ObserverEvent_CAMGUIScreenNrChanged) screens.emplace_back(data, data + size);
    return S_OK;
  }
  HRESULT GetObserverID(unsigned long* id) override {
    *id = static_cast<unsigned long>(reinterpret_cast<quintptr>(this));
    return S_OK;
  }
};

std::vector<short> listed(veyra::controls::thistlow::CThistlowCtrl* list) {
  std::vector<short> screens;
  for (int i = 0; i < list->dropDown()->itemCount(); ++i) screens.push_back(list->dropDown()->numberAt(i));
  return screens;
}

// The list holds the first package's screens in the colorway's order, without the background and
// without the second package's screen; a pick there is the window's screen and is told.
TEST_F(OutputParamComponentTest, TheScreenListOffersTheFirstPackagesScreensAndTellsAPick) {
  const ComPtr<IPattern> full = veyra::test::buildDesign(dir.filePath(QStringLiteral("full.ziz")), {200, 100, false});
  ASSERT_TRUE(full);
  ComPtr<IColorInfo> colours;
  ASSERT_EQ(full->GetColorInfo(colours.ReleaseAndGetAddressOf()), S_OK);
  ComPtr<IColorwayHeader> colorway;
  ASSERT_EQ(colours->GetColorwayHeader(0, colorway.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(colorway->ChangeSequence(1, 2, 0), S_OK);  // screen 2 before screen 1
  ASSERT_EQ(plugin->SetPattern(full.Get()), S_OK);
  const auto sink = makeComObject<ScreenSink>();
  ASSERT_EQ(plugin.As<IObserving>()->AddObserver(sink.Get()), S_OK);
  PickHost host;
  ASSERT_EQ(plugin->SetScreenNr(1, TypeOfOutputDevice_Both), S_OK);
  ASSERT_EQ(plugin->ShowWindow(8, eColorinfoMode, &host, 0, 0), S_OK);
  auto* list = window()->screenList();
  ASSERT_TRUE(list);
  EXPECT_EQ(listed(list), (std::vector<short>{2, 1}));
  short shown = -2;
  list->GetCurSelScreenNr(&shown);
  EXPECT_EQ(shown, 1) << "the window's screen is the list's";
  EXPECT_TRUE(host.picked.empty()) << "selecting from code tells nobody";

  list->SetCurSelControlNr(2);  // as the drop-down confirms a user's pick
  EXPECT_EQ(window()->screen(), 2);
  EXPECT_EQ(host.picked, std::vector<short>{2});
  ASSERT_EQ(sink->screens.size(), 1u);
  // The screen number travels as two bytes, low byte first, so screen 2 arrives as 2, 0.
  EXPECT_EQ(sink->screens[0], (std::vector<unsigned char>{2, 0}));
  // The sink is taken off before it goes out of scope with the other locals, and the release after
  // it ends the window before its host does.
  EXPECT_EQ(plugin.As<IObserving>()->RemoveObserver(sink.Get()), S_OK);
  EXPECT_EQ(plugin->ReleaseAllInterfaces(), S_OK);
}

}  // namespace

namespace {

// A CAM front end embeds the window as a panel of its own window: no buttons, placed where the
// front end says, the values read back through the component.
TEST_F(OutputParamComponentTest, InAFrontEndTheWindowIsAPanelWithoutButtons) {
  store({});
  PickHost frontEnd;
  frontEnd.resize(1200, 600);
  ASSERT_EQ(plugin->SetScreenNr(kScreen, TypeOfOutputDevice_Both), S_OK);
  ASSERT_EQ(plugin->ShowWindow(5, eCAMMode, &frontEnd, 10, 20), S_OK);
  // The front end is shown after the window has been placed in it. A child widget becomes visible
  // only with its parent, so the isVisible checks below would mean nothing without this.
  frontEnd.show();
  ASSERT_TRUE(window());
  EXPECT_EQ(window()->parentWidget(), &frontEnd);
  EXPECT_FALSE(window()->isWindow());
  EXPECT_EQ(window()->pos(), QPoint(10, 20));
  EXPECT_TRUE(window()->isVisible());
  for (QPushButton* b : {window()->applyButton(), window()->applyAllButton()}) EXPECT_FALSE(b->isVisible());
  EXPECT_TRUE(window()->tabs()->isVisible());
  _SimpleBrevannicStruct output;
  double x = -1, y = -1;
  ASSERT_EQ(plugin.As<IBrevannicDlgDetails>()->GetOutputDetails(&output, &x, &y), S_OK);
  ASSERT_GT(output.uiRepCircum, 0u);
  // In CAM mode the circumference is the one mounted on the device (the substitute's 2400 mm),
  // not the screen's stored 640 mm, and the screen's repeats divide it.
  EXPECT_DOUBLE_EQ(output.dbCircumference, 2400);
  // The stored repeat of 320 mm would go into 2400 mm 7.5 times, so height and count are checked
  // through their product and not one by one.
  EXPECT_DOUBLE_EQ(output.dbRepeatHeight * output.uiRepCircum, output.dbCircumference) << "the repeats fill the round";
  EXPECT_DOUBLE_EQ(y, 0) << "endless";
  window()->screenList()->SetCurSelControlNr(kScreen);
  EXPECT_EQ(frontEnd.picked, std::vector<short>{short(kScreen)}) << "the front end hears the pick";
  // The window is a child of frontEnd, which is destroyed at the end of this body. Releasing here
  // lets the component end its window before Qt would delete it along with the parent.
  EXPECT_EQ(plugin->ReleaseAllInterfaces(), S_OK);
}

}  // namespace

}  // namespace output_param_dialog_test
