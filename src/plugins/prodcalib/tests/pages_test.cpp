// The pages' own rules: the output page against output devices of several capabilities (a
// module manager of the test's own lists them), the mesh box, the medium's fields, the flexo
// bounds, the raster modes' fields, and the CMYK page's profiles and bundle check with real
// ICC profiles.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <optional>

#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/selection_dlg.h"
#include "plugins/prodcalib/pages/cmyk_page.h"
#include "plugins/prodcalib/pages/flexo_page.h"
#include "plugins/prodcalib/pages/output_page.h"
#include "plugins/prodcalib/pages/raster_page.h"
#include "prodcalib_fixture.h"
#include "ui/controls/unit_edit/ravelby_ctrl.h"
#include "ui/fields/dimension_field.h"
#include "ui/widgets/extended_combo_box.h"
#include "ui/widgets/two_level_tree.h"
#include "ui/widgets/x_tab_ctrl.h"

namespace veyra::prodcalib::test {
namespace {

using calibration::test::save;

// Describes one simulated output device. SetUp fills it by position in aggregate initialisation,
// so the order of the fields matters: a flag inserted in the middle shifts the meaning of each
// value after it. A spec with just a name is an endless device, 3000 mm long, without a laser,
// that supports screens but neither sleeves, plates nor AM.
struct DeviceSpec {
  QString name;
  _ETypeOfOutputDevice kind = TypeOfOutputDevice_Endless;
  double screenLength = 3000;
  bool laser = false, power = false, focus = false, pulse = false, analog = false;
  bool screens = true, sleeves = false, plates = false, am = false;
  bool substitute = false;
};

// Answers the device interfaces from its spec alone. The spec is public and read anew in each
// call, so a test can change a device while the window is open and the next query sees the change.
class FakeDevice final : public ComObject<FakeDevice, ICAMDeviceForCAD, IModulatedLaserForCAD> {
 public:
  DeviceSpec spec;
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    // The class implements the laser interface for every spec, so a device without a laser has to
    // refuse it here. The comma expression clears the out pointer before the error is returned, as
    // COM expects of a failed query.
    if (riid == IModulatedLaserForCAD::iid && !spec.laser) return *ppv = nullptr, E_NOINTERFACE;
    return ComObject::QueryInterface(riid, ppv);
  }
  HRESULT GetDeviceName(QString* name) override { return *name = spec.name, S_OK; }
  HRESULT GetSystemInfo(_SystemInfo* info) override {
    info->eTypeOfOutput = spec.kind;
    // Type and firmware are both built from the name but end differently, so a test can tell which
    // of the two texts a page used.
    info->bstrType = spec.name + QStringLiteral(" type");
    info->bstrFirmware = spec.name + QStringLiteral(" firmware");
    // Written for a substitute only; for other devices eType keeps the value the caller's struct
    // came with.
    if (spec.substitute) info->eType = DeviceType_Fake;
    info->boSupportsScreens = spec.screens, info->boSupportsSleeves = spec.sleeves;
    info->boSupportsPlates = spec.plates, info->boSupportsAM = spec.am;
    return S_OK;
  }
  // The edges of 20 and 30 are the same for each device and only the length varies, so the usable
  // width is the length less 50: 2500 gives 2450 and 1200 gives 1150, the limits the output area
  // test expects.
  HRESULT GetDeviceCapabilities(double* rMin, double* rMax, double* lMin, double* lMax, double* left, double* right,
                                double* circum, double* length, double* depth) override {
    *rMin = 300, *rMax = 1200, *lMin = 100, *lMax = spec.screenLength, *left = 20, *right = 30, *circum = 640;
    *length = spec.screenLength, *depth = 0.5;
    return S_OK;
  }
  HRESULT GetHeadCapabilities(double* fMin, double* fMax, double* pMin, double* pMax, double* graph) override {
    *fMin = 10, *fMax = 50, *pMin = 1, *pMax = 8, *graph = 255;
    return S_OK;
  }
  // The last two results have no parameter names and stay unwritten, so a caller sees its own
  // initial values there.
  HRESULT GetDrumCapabilities(double* sMin, double* sMax, double*, double*) override {
    *sMin = 0.5, *sMax = 6;
    return S_OK;
  }
  // Digital engraving is supported whatever the spec says; analog engraving and the adjustable
  // values follow its flags. One focus flag sets both focus fields.
  HRESULT GetStatus(unsigned int, _AOMLaserState* state) override {
    state->boPowerAdjustable = spec.power, state->boFocusAdjustable = spec.focus;
    state->boFocusUserAdjustable = spec.focus, state->boPulsLengthAdjustable = spec.pulse;
    state->boSupportsDigital = 1, state->boSupportsAnalog = spec.analog;
    return S_OK;
  }
};

// Lists the fake devices for the pages. The device the program works with is kept apart from the
// list, so choosing a list entry on the output page does not change it.
class FakeModules final : public ComObject<FakeModules, IModuleMgr> {
 public:
  std::vector<ComPtr<FakeDevice>> devices;
  // Null until a test sets it, and GetCAMDeviceForCAD then fails as if no device were connected.
  ComPtr<FakeDevice> current;  // the device the program works with
  HRESULT GetCAMDeviceForCAD(ICAMDeviceForCAD** out) override {
    // Returns before touching the out pointer. On success the caller gets a reference of its own,
    // which it has to release.
    if (!current) return E_FAIL;
    *out = current.Get();
    (*out)->AddRef();
    return S_OK;
  }
  HRESULT GetNrOfCAMDevices(int* n) override { return *n = int(devices.size()), S_OK; }
  // An index out of range throws from at(), whereas GetCAMDeviceForCADOfIndex answers it with an
  // error code.
  HRESULT GetCAMDeviceName(int i, QString* name) override { return *name = devices.at(i)->spec.name, S_OK; }
  HRESULT GetCAMDeviceForCADOfIndex(int i, ICAMDeviceForCAD** out) override {
    if (i < 0 || i >= int(devices.size())) return E_INVALIDARG;
    *out = devices[i].Get();
    (*out)->AddRef();
    return S_OK;
  }
};

// Adds a module manager with three devices to the window fixture. The tests address the devices by
// their index in SetUp's list: 0 has no laser, 1 is endless with everything adjustable, 2 is
// finite with sleeves and plates but nothing adjustable.
class Pages : public ProdCalibWindow {
 protected:
  void SetUp() override {
    ProdCalibWindow::SetUp();
    // A skip or fatal failure in the base SetUp returns from that function only, so it has to be
    // checked again before this one goes on.
    if (IsSkipped() || HasFatalFailure()) return;
    modules = makeComObject<FakeModules>();
    for (const DeviceSpec& spec :
         {DeviceSpec{QStringLiteral("Generic")},
          DeviceSpec{QStringLiteral("Endless Laser"), TypeOfOutputDevice_Endless, 2500, true, true, true, true, true},
          DeviceSpec{QStringLiteral("Finite Plate"), TypeOfOutputDevice_NoneEndless, 1200, true, false, false, false,
                     false, false, true, true, true}}) {
      auto device = makeComObject<FakeDevice>();
      device->spec = spec;
      modules->devices.push_back(device);
    }
    // Published here, before a test calls open(), so that the window finds the devices while it is
    // being built.
    DllSetModuleMgr(modules.Get());
  }
  // The base TearDown destroys the dialog first, so the module manager stays published for as long
  // as a page could still ask for it.
  void TearDown() override {
    ProdCalibWindow::TearDown();
    DllReleaseModuleMgr();
  }
  CPCPOutputDlg* output() const { return dialog->outputPage(); }
  // QComboBox emits activated for a user's choice but not for setCurrentIndex, so the signal is
  // emitted by hand to make the page react as it does to a click.
  void chooseDevice(int index) {
    output()->deviceList()->setCurrentIndex(index);
    emit output()->deviceList()->activated(index);
  }
  void choose(widgets::CExtendedComboBox* list, int index) {
    list->setCurrentIndex(index);
    emit list->activated(index);
  }
  ComPtr<FakeModules> modules;
};

TEST_F(Pages, TheOutputAreaStaysInsideTheDevicesLimits) {
  ASSERT_EQ(save(calibrator.Get(), roundTripping(QStringLiteral("Acme"), QStringLiteral("Wide"))), S_OK);
  open();
  struct Case {
    int device;
    CPCPOutputDlg::Kind kind;
    // A beginYMax of 0 asks for the check of a fixed, disabled begin Y field; the -1 of the finite
    // device skips that check.
    double widthMax, beginXMin, beginYMax;
  };
  // Usable width: screen length less both edges; an endless device keeps begin X off the
  // left edge and begin Y at 0.
  for (const Case c : {Case{1, CPCPOutputDlg::Endless, 2450, 20, 0}, Case{2, CPCPOutputDlg::Finite, 1150, 0, -1}}) {
    chooseDevice(c.device);
    EXPECT_EQ(output()->list("kind")->GetCurSel(), int(c.kind)) << c.device;
    EXPECT_DOUBLE_EQ(output()->length("width")->maxMm(), c.widthMax) << c.device;
    // Far beyond both limits, to show that the field clamps a value set by code to its maximum
    // instead of keeping it.
    output()->length("width")->SetMm(99999);
    EXPECT_DOUBLE_EQ(output()->length("width")->GetMm(), c.widthMax);
    EXPECT_DOUBLE_EQ(output()->length("beginX")->minMm(), c.beginXMin) << c.device;
    if (c.beginYMax == 0) {
      EXPECT_DOUBLE_EQ(output()->length("beginY")->maxMm(), 0);
      EXPECT_FALSE(output()->length("beginY")->editor()->isEnabled());
    }
    EXPECT_TRUE(output()->IsModified());
  }
  // These checks rely on the loop ending with device 2, which is still selected here.
  EXPECT_FALSE(output()->list("kind")->IsAvailable(CPCPOutputDlg::Endless)) << "a finite-only device";
  EXPECT_EQ(output()->list("medium")->GetCurSel(), CPCPOutputDlg::Sleeve) << "a device with sleeves starts with one";
  EXPECT_FALSE(output()->list("medium")->IsAvailable(CPCPOutputDlg::Other));
}

// Walks from the fully adjustable laser to one with fixed values and then to a device that refuses
// the laser interface, so boxes enabled by the first choice have to be disabled again by the later
// ones.
TEST_F(Pages, TheLasersCapabilitiesDecideWhatCanBeEdited) {
  open();
  chooseDevice(1);
  EXPECT_TRUE(output()->useBox(use::Focus)->isEnabled());
  EXPECT_TRUE(output()->useBox(use::Power)->isEnabled());
  EXPECT_TRUE(output()->useBox(use::Pulse)->isEnabled()) << "an endless device may pulse";
  // Entry 1 of the engraving list is analog engraving.
  EXPECT_TRUE(output()->list("engraving")->IsAvailable(1));
  chooseDevice(2);
  EXPECT_FALSE(output()->useBox(use::Focus)->isEnabled());
  EXPECT_FALSE(output()->useBox(use::Pulse)->isEnabled()) << "finite: no pulse length";
  EXPECT_FALSE(output()->list("engraving")->IsAvailable(1)) << "a laser without analog engraving";
  chooseDevice(0);
  EXPECT_FALSE(output()->useBox(use::Power)->isEnabled()) << "no laser, nothing adjustable";
}

TEST_F(Pages, TheMediumChoosesKindAndEngravingAndTheFieldsShown) {
  open();
  chooseDevice(2);
  struct Case {
    int medium;
    bool material, thickness, screenType, mesh;
  };
  // The order matters: sleeve on plate comes last because the kind and engraving checks after the
  // loop look at what that choice left behind.
  const Case cases[] = {{CPCPOutputDlg::Screen, false, false, true, true},
                        {CPCPOutputDlg::Sleeve, true, false, false, false},
                        {CPCPOutputDlg::SleeveOnPlate, true, true, false, false}};
  for (const Case& c : cases) {
    choose(output()->list("medium"), c.medium);
    // isVisibleTo asks whether the field would show if its page did, so the result does not depend
    // on which tab is in front.
    EXPECT_EQ(output()->list("material")->isVisibleTo(output()), c.material) << c.medium;
    EXPECT_EQ(output()->length("thickness")->isVisibleTo(output()), c.thickness) << c.medium;
    EXPECT_EQ(output()->list("screen")->isVisibleTo(output()), c.screenType) << c.medium;
    EXPECT_EQ(output()->list("mesh")->isVisibleTo(output()), c.mesh) << c.medium;
  }
  EXPECT_EQ(output()->list("kind")->GetCurSel(), CPCPOutputDlg::Finite);
  EXPECT_EQ(output()->list("engraving")->GetCurSel(), 1) << "sleeve on plate engraves analog";
  choose(output()->list("engraving"), 1);
  EXPECT_FALSE(output()->list("mode")->IsAvailable(OutputMode_Combined)) << "analog greys Combined";
  // Greying the entry is not enough: the list must not stay on a mode that has just become
  // unavailable.
  EXPECT_NE(output()->list("mode")->GetCurSel(), int(OutputMode_Combined));
  choose(output()->list("medium"), CPCPOutputDlg::Screen);
  // Entry 2 is the galvano screen. The medium is still Screen, so the mesh list disappears because
  // of the screen type alone.
  choose(output()->list("screen"), 2);
  EXPECT_FALSE(output()->list("mesh")->isVisibleTo(output())) << "a galvano screen has no mesh";
}

// Typing is cut back to the longest run of leading digits that fits an unsigned 16-bit value:
// "12a5" stops at the letter, "70000" loses its last digit because it exceeds 65535, and 65535
// itself stays whole.
TEST_F(Pages, TheMeshBoxKeepsLeadingDigitsThatFitSixteenBits) {
  open();
  struct Case {
    QString typed, kept;
  };
  for (const Case& c :
       {Case{QStringLiteral("12a5"), QStringLiteral("12")}, Case{QStringLiteral("70000"), QStringLiteral("7000")},
        Case{QStringLiteral("65535"), QStringLiteral("65535")}}) {
    QLineEdit* edit = output()->list("mesh")->lineEdit();
    edit->setText(c.typed);
    // The handler is called directly with the typed text, because QLineEdit does not emit
    // textEdited for setText.
    output()->meshTyped(c.typed);
    EXPECT_EQ(edit->text(), c.kept) << c.typed.toStdString();
  }
  // The box still holds 65535 from the last case, so this commits the largest value the record's
  // mesh can take.
  output()->meshCommitted();
  CalibrationRecord r;
  output()->StoreOutputValues(r);
  EXPECT_EQ(r.mesh, 65535);
  Calibration k = roundTripping(QStringLiteral("Acme"), QStringLiteral("Mesh"));
  // 155 is an entry of the mesh list and 100 is not. A stored mesh without an entry leaves no
  // entry selected, yet its number is still shown as text.
  for (const auto& [mesh, selected] : {std::pair{155, true}, std::pair{100, false}}) {
    k.mesh = static_cast<unsigned short>(mesh);
    // roundTripping describes a sleeve on plate, so the medium is changed to one that has a mesh.
    k.medium = PrintMedium_Screen;
    ASSERT_EQ(save(calibrator.Get(), k), S_OK);
    dialog->LoadCalibrationIntoPages(k.customer, k.name);
    EXPECT_EQ(output()->list("mesh")->currentIndex() >= 0, selected) << mesh;
    EXPECT_EQ(output()->list("mesh")->currentText(), QString::number(mesh));
  }
}

TEST_F(Pages, TheFlexoDepthFollowsKindAndThickness) {
  open();
  struct Case {
    _ETypeOfOutputDevice kind;
    double thickness, max;
  };
  // A finite device cannot engrave deeper than the plate is thick, up to 30: thickness 50 gives 30
  // and 12 gives 12. For an endless device the thickness does not count, so 12 still gives 30.
  for (const Case c : {Case{TypeOfOutputDevice_NoneEndless, 50, 30}, Case{TypeOfOutputDevice_NoneEndless, 12, 12},
                       Case{TypeOfOutputDevice_Endless, 12, 30}})
    EXPECT_DOUBLE_EQ(flexoDepthMaximum(c.kind, c.thickness), c.max);
  CalibrationRecord r;
  r.device = TypeOfOutputDevice_Endless;
  r.flexoDepth = 9;
  // Lies below the loaded depth of 9 but above the 5 set next, so lowering the depth has to pull
  // the first step down with it.
  r.flexoFirstStep = 8;
  dialog->flexoPage()->LoadFlexoValues(r);
  dialog->flexoPage()->depthField()->SetValue(5);
  dialog->flexoPage()->depthField()->valueChanged().fire();
  CalibrationRecord back;
  dialog->flexoPage()->StoreFlexoValues(back);
  EXPECT_FLOAT_EQ(back.flexoFirstStep, 5.0f) << "the first step follows the lower depth";
  // The 7 exceeds the flexo page's depth of 5, and the output page's field comes back with 5: the
  // two pages share one limit.
  output()->machineField(use::Depth)->SetValue(7);
  EXPECT_DOUBLE_EQ(valueOf(output()->machineField(use::Depth)), 5.0) << "so does the output page's depth";
}

// Steps through the eleven raster modes and compares the visible fields with a table. Size has no
// column of its own because it is shown together with the angle.
TEST_F(Pages, EachRasterModeShowsItsFieldsAndTwoLevelHasNoMeasurement) {
  open();
  CPCPRasterDlg* raster = dialog->rasterPage();
  struct Case {
    int mode;
    bool corr, angle, level, form, dot;
  };
  const Case cases[] = {{0, true, false, true, false, false},   {1, true, true, false, false, false},
                        {2, true, true, false, false, false},   {3, true, true, false, false, false},
                        {4, false, false, false, false, false}, {5, true, true, false, false, false},
                        {6, true, true, false, false, false},   {7, true, false, false, false, true},
                        {8, true, true, false, false, false},   {9, true, true, false, false, false},
                        {10, true, true, false, true, false}};
  for (const Case& c : cases) {
    choose(raster->modeList(), c.mode);
    EXPECT_EQ(raster->correctionList()->isVisibleTo(raster), c.corr) << c.mode;
    EXPECT_EQ(raster->field("angle")->isVisibleTo(raster), c.angle) << c.mode;
    EXPECT_EQ(raster->field("size")->isVisibleTo(raster), c.angle) << c.mode;
    EXPECT_EQ(raster->field("level")->isVisibleTo(raster), c.level) << c.mode;
    EXPECT_EQ(raster->field("form")->isVisibleTo(raster), c.form) << c.mode;
    // Tab 1 is the measurement, which mode 0, the two-level raster, switches off.
    EXPECT_EQ(dialog->tabs()->IsTabEnabled(1), c.mode != 0) << c.mode;
  }
}

class CMYKPage : public Pages {
 protected:
  CPCPCMYKDlg* cmyk() const { return dialog->cmykPage(); }
  static QString icc(const char* path) { return QString::fromLatin1(path); }
};

TEST_F(CMYKPage, OnlyAUsableCMYKProfileIsTaken) {
  const QString cmykProfile = icc("/usr/share/color/icc/ghostscript/default_cmyk.icc");
  const QString rgbProfile = icc("/usr/share/color/icc/colord/sRGB.icc");
  if (!QFile::exists(cmykProfile) || !QFile::exists(rgbProfile)) GTEST_SKIP() << "ghostscript's and colord's profiles";
  open();
  QTemporaryDir dir;
  // An ICC header takes 128 bytes, so a copy of the first 100 ends inside the header.
  const QString cut = dir.filePath(QStringLiteral("cut.icc"));
  {
    // The inner block destroys both QFile objects, which flushes and closes the copy before the
    // page reads it.
    QFile in(cmykProfile), out(cut);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly));
    out.write(in.read(100));
  }
  // A good profile is taken first, so that the last check can show that the two refused files did
  // not replace it.
  cmyk()->TakeProfile(cmykProfile);
  EXPECT_EQ(cmyk()->profilePath(), cmykProfile);
  EXPECT_FALSE(cmyk()->profileName().isEmpty());
  EXPECT_TRUE(cmyk()->IsModified());
  cmyk()->TakeProfile(rgbProfile);
  cmyk()->TakeProfile(cut);
  // Each list holds a single number, so the RGB profile raises just the error and the cut file
  // just the warning.
  EXPECT_EQ(texts->numbers(QStringLiteral("error")), std::vector<int>{4602}) << "an RGB profile converts no CMYK";
  EXPECT_EQ(texts->numbers(QStringLiteral("warning")), std::vector<int>{72}) << "a cut file has no description";
  EXPECT_EQ(cmyk()->profilePath(), cmykProfile) << "the page keeps its profile";
}

TEST_F(CMYKPage, ABundleOfTwoDeviceTypesIsRefusedAndAnUnchangedProfileIsStoredOnce) {
  const QString cmykProfile = icc("/usr/share/color/icc/ghostscript/default_cmyk.icc");
  if (!QFile::exists(cmykProfile)) GTEST_SKIP() << "ghostscript's CMYK profile";
  // One calibration is saved three times under different names: "Finite" with the finite device
  // type, then "Endless" and "Endless 2" with the endless one. The test can thus build both a
  // mixed and a matching pair.
  Calibration k = roundTripping(QStringLiteral("Acme"), QStringLiteral("Finite"));
  ASSERT_EQ(save(calibrator.Get(), k), S_OK);
  k.name = QStringLiteral("Endless");
  k.device = TypeOfOutputDevice_Endless;
  ASSERT_EQ(save(calibrator.Get(), k), S_OK);
  k.name = QStringLiteral("Endless 2");
  ASSERT_EQ(save(calibrator.Get(), k), S_OK);
  open();
  cmyk()->tree(0)->SelectChildItemData(QStringLiteral("Acme"), QStringLiteral("Finite"));
  cmyk()->tree(1)->SelectChildItemData(QStringLiteral("Acme"), QStringLiteral("Endless"));
  EXPECT_FALSE(cmyk()->CheckCMYKBundle());
  EXPECT_EQ(texts->numbers(QStringLiteral("info")), std::vector<int>{msg::DeviceTypesDiffer});
  // Only the first ink changes, which makes both chosen calibrations endless, and the same check
  // now passes.
  cmyk()->tree(0)->SelectChildItemData(QStringLiteral("Acme"), QStringLiteral("Endless 2"));
  EXPECT_TRUE(cmyk()->CheckCMYKBundle());
  EXPECT_EQ(cmyk()->inkLabel(0), QStringLiteral("Endless 2"));
  cmyk()->TakeProfile(cmykProfile);
  dialog->SetTabMode(kCMYKTabMode);
  ASSERT_EQ(dialog->OnSave({QStringLiteral("Acme"), QStringLiteral("Bundle"), {}}, true), 0);
  const QString length = QStringLiteral("SELECT length(cmyk_profile_blob) FROM prod_processes WHERE name = 'Bundle'");
  // The stored blob has the length of the file on disk, so the profile was saved whole.
  EXPECT_EQ(count(length), QString::number(QFileInfo(cmykProfile).size()));
  // A stand-in the second save would overwrite if it stored the profile again.
  q(onServer() ? QStringLiteral("UPDATE prod_processes SET cmyk_profile_blob = '\\x00'::bytea WHERE name = 'Bundle'")
               : QStringLiteral("UPDATE prod_processes SET cmyk_profile_blob = X'00' WHERE name = 'Bundle'"));
  ASSERT_EQ(dialog->OnSave({QStringLiteral("Acme"), QStringLiteral("Bundle"), {}}, false), 0);
  // The blob was replaced by a single byte, so a length of 1 proves that the second save left the
  // column alone; storing again would bring back the file's size.
  EXPECT_EQ(count(length), QStringLiteral("1")) << "an unchanged profile stores no new profile";
  CalibrationRecord r = loadCalibration(calibrator.Get(), QStringLiteral("Acme"), QStringLiteral("Bundle"));
  EXPECT_TRUE(r.isCMYK);
  // The first tree fills entry 1 of the record's inks and the second tree entry 3.
  EXPECT_EQ(r.inks[1], QStringLiteral("Endless 2"));
  EXPECT_EQ(r.inks[3], QStringLiteral("Endless"));
  EXPECT_EQ(r.profileFile, cmykProfile);
}

// The raster list as the selection component shows it: what it was asked and what it answers.
struct RasterListCall {
  QString device, screen;
  int calls = 0;
  // Zero stands for a cancelled dialog, anything else for a chosen raster.
  long chosen = 1;
  double angle = 37.5, size = 48, hres = 25.4, vres = 50.8;
  int mode = 6, corr = 4;
};

class FakeRasterList final : public ComObject<FakeRasterList, IRasterListDlg> {
 public:
  // A new FakeRasterList is made for each request, so the test's data is reached through this
  // static pointer. It has to be set before the dialog is shown, as ShowRasterListDialog
  // dereferences it.
  static RasterListCall*& call() {
    static RasterListCall* c = nullptr;
    return c;
  }
  HRESULT ShowRasterListDialog(const QString& device, const QString& screen, double* angle, double* size, double* hres,
                               double* vres, int* mode, int* corr, long* chosen) override {
    RasterListCall& c = *call();
    c.device = device, c.screen = screen, ++c.calls;
    *chosen = c.chosen;
    // On a cancel the raster values stay unwritten, so the caller keeps what it passed in.
    if (c.chosen) *angle = c.angle, *size = c.size, *hres = c.hres, *vres = c.vres, *mode = c.mode, *corr = c.corr;
    return S_OK;
  }
};

class RasterList : public Pages {
 protected:
  void SetUp() override {
    // Looked up before the fake is registered under the same class id, so that TearDown can put
    // the earlier entry back.
    saved_ = ClassTable::instance().find(CLSID_SelectionDlg);
    FakeRasterList::call() = &asked;
    // The temporary object drops its own reference at the end of the factory call, which leaves
    // the caller with the one QueryInterface gave out.
    ClassTable::instance().registerClass(
        {CLSID_SelectionDlg,
         QStringLiteral("Test.RasterList.1"),
         {},
         {},
         [](REFIID riid, void** ppv) { return makeComObject<FakeRasterList>()->QueryInterface(riid, ppv); },
         {}});
    Pages::SetUp();
  }
  // The window goes first, while the fake is still registered. Then the earlier class returns, or
  // the id is removed if there was none, so later tests do not meet the fake.
  void TearDown() override {
    Pages::TearDown();
    if (saved_)
      ClassTable::instance().registerClass(*saved_);
    else
      ClassTable::instance().unregisterClass(CLSID_SelectionDlg);
  }
  RasterListCall asked;
  std::optional<ClassInfo> saved_;
};

TEST_F(RasterList, TheChosenRasterFillsThePageAndACancelChangesNothing) {
  modules->current = modules->devices.at(1);
  open();
  CPCPRasterDlg* raster = dialog->rasterPage();
  ASSERT_TRUE(raster->rasterListButton()->isEnabled());
  // Differs from the mode 6 the fake would hand out, so a cancel that wrongly took the values
  // would show.
  choose(raster->modeList(), 1);
  asked.chosen = 0;
  raster->rasterListButton()->click();
  EXPECT_EQ(asked.calls, 1);
  EXPECT_TRUE(asked.screen.isEmpty());
  EXPECT_EQ(raster->modeList()->currentIndex(), 1);
  asked.chosen = 1;
  raster->rasterListButton()->click();
  EXPECT_EQ(raster->modeList()->currentIndex(), 6);
  // The fake's correction 4 is entry 2 of the list, so the code is mapped and not used as an
  // index.
  EXPECT_EQ(raster->correctionList()->currentIndex(), 2);  // uncorrected
  EXPECT_DOUBLE_EQ(valueOf(raster->field("angle")), 37.5);
  EXPECT_DOUBLE_EQ(valueOf(raster->field("size")), 48);
  EXPECT_DOUBLE_EQ(valueOf(raster->field("hres")), 25.4);
  EXPECT_DOUBLE_EQ(valueOf(raster->field("vres")), 50.8);
  // The level becomes 100, which the field holds at its top, the last tone.
  EXPECT_NEAR(valueOf(raster->field("level")), 99.6078, 1e-3);
  // A mode outside the list shows the chessboard.
  asked.mode = 11;
  // The list's modes run from 0 to 10, so 11 has no entry and falls back to entry 2.
  raster->rasterListButton()->click();
  EXPECT_EQ(raster->modeList()->currentIndex(), 2);
}

TEST_F(RasterList, TheDeviceIsNamedByItsTypeOrASubstitutesFirmware) {
  modules->current = modules->devices.at(1);
  open();
  dialog->rasterPage()->rasterListButton()->click();
  EXPECT_EQ(asked.device, QStringLiteral("Endless Laser type"));
  // Changed with the window open: the second click gives the firmware text, so the page asks the
  // device again for each call of the list.
  modules->current->spec.substitute = true;
  dialog->rasterPage()->rasterListButton()->click();
  EXPECT_EQ(asked.device, QStringLiteral("Endless Laser firmware"));
}

}  // namespace
}  // namespace veyra::prodcalib::test
