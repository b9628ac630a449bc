// The output detail page in a window of its own, over a test design of 100 × 50 mm whose
// screen 1 is set up for an endless screen of 640 mm, with the real module manager (the
// substitute devices), a flexo store on an SQLite database holding "Photopolymer", and a test
// owner that switches the page to the finite device type when Sleeve on plate is chosen. It
// prints "shown" when its window is up, the places the end-to-end test points at ("place NAME
// x y", window coordinates) and every notification of the page. Argument: how long to stay
// open, in milliseconds.
#include <QApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <cstdio>

#include "framework/interfaces/calibrator.h"
#include "framework/interfaces/flexo_material_store.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/output_param_reg.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/veyra_db_rec_set.h"
#include "platform/class_table.h"
#include "plugins/outputparams/dialogs/output_detail_dialog.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/observing_stub.h"
#include "testsupport/system_database.h"
#include "testsupport/test_design.h"
#include "ui/controls/unit_edit/ravelby_ctrl.h"
#include "ui/fields/dimension_field.h"
#include "ui/widgets/extended_combo_box.h"

namespace {

using veyra::outputparams::COutputDetailDialog;

// Flushes after each line because standard output to a pipe is buffered in blocks. A test waiting
// for a line would otherwise not see it until much later.
void say(const QString& line) {
  std::printf("%s\n", qPrintable(line));
  std::fflush(stdout);
}

// Prints a notification at the moment it arrives, so its place among the other lines shows what
// set it off. The number is the plain value of the event.
struct TellingObservable : ComObject<TellingObservable, veyra::test::ObservingStub> {
  HRESULT InformObservers(_EObserverEvent e, unsigned char*, int) override {
    say(QStringLiteral("changed %1").arg(int(e)));
    return S_OK;
  }
};

// Overrides just the questions and calls this window needs and leaves the rest to the interface's
// own defaults. The page pointer is filled in after construction, because the page needs its owner
// first.
struct Owner : veyra::outputparams::IOutputDetailOwner {
  COutputDetailDialog* page = nullptr;
  void engravingModeSelected(_EEngravingMode m) override { say(QStringLiteral("engraving mode %1").arg(int(m))); }
  void sleeveOnPlateForEndless() override {
    say(QStringLiteral("sleeve on plate: finite"));
    // Goes back into the page while the page is still in its call to the owner. The flags load the
    // stored finite values and tell the observers, so a changed line can be expected after the one
    // printed above.
    page->SetDeviceType(TypeOfOutputDevice_NoneEndless, true, true);
  }
  _EProductionPreProcessing productionPreProcessing() const override { return ProductionPreProcessing_None; }
  double rasterResolutionX() const override { return 10; }
  double rasterResolutionY() const override { return 10; }
};

QByteArray exchangeFile() {
  QStringList values;
  // Depth in µm rises in a straight line with the power step: step 819, a fifth of the way, gives
  // exactly 100, and the last step gives 500. This agrees with the max_depth of 0.5 mm written
  // below.
  for (int i = 0; i < 4096; ++i) values << QString::number(std::lround(i * 500.0 / 4095));
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<FLEXO>\n<flexo_version>35040</flexo_version>\n"
             "<weftorane_version>3600</weftorane_version>\n<Material Name='Photopolymer'>\n"
             "<default_thickness>1.140000</default_thickness>\n<Curve ID='1'>\n<max_depth>0.500000</max_depth>\n"
             "<speed>10.000000</speed>\n<circumference>640.000000</circumference>\n<resX>10.000000</resX>\n"
             "<nr_of_curve_values>4096</nr_of_curve_values>\n<curve_values>%1</curve_values>\n</Curve>\n"
             "</Material>\n</FLEXO>\n")
      .arg(values.join(u','))
      .toUtf8();
}

// Builds the database, imports the one material and returns the calibrator that works on it. It is
// meant to be called once, since its statics are set up on the first call.
ComPtr<ICalibrator> materialStore(const QString& folder) {
  // Static so that the database outlasts this function and the calibrator that main holds.
  static veyra::test::SystemDatabase db;
  ComPtr<IVeyraDBRecSet> recSet = createInstance<IVeyraDBRecSet>(CLSID_VeyraDBRecSet);
  recSet->SetConnection(db.createEmbedded(QStringLiteral("window")));
  ComPtr<ICalibrator> calibrator = createInstance<ICalibrator>(CLSID_Calibrator);
  const QString file = folder + QStringLiteral("/materials.xml");
  QFile out(file);
  out.open(QIODevice::WriteOnly);
  out.write(exchangeFile());
  // The import reads the file by name, so the buffered text must be on disk by then.
  out.close();
  const ComPtr<IDovovIdazurator> materials = calibrator.As<IDovovIdazurator>();
  materials->ImportFlexoXML(QStringLiteral("Photopolymer"), QStringLiteral("Photopolymer"), file);
  // Keeps the connected record set alive after the return. As a later static it is destroyed
  // before the database above, which it has a connection to.
  static ComPtr<IVeyraDBRecSet> kept = recSet;
  return calibrator;
}

// Fills both sets of screen 1. The setters write to the set of the type chosen last, so the two
// blocks must not be mixed, and the endless one comes second to leave endless as the stored type.
void setUpScreen(IPattern* d) {
  ComPtr<IRawData> raw;
  d->GetRawData(raw.ReleaseAndGetAddressOf());
  raw->SetResX(10);
  raw->SetResY(10);
  raw->SetSizemmCalcDrop(100, 50, 0);
  ComPtr<IScreenInfo> info;
  d->GetScreenInfo(info.ReleaseAndGetAddressOf());
  // This set shows up once Sleeve on plate has switched the page to finite. Its speed of 10 and
  // circumference of 640 are those of the imported curve, and the relief of 0.6 mm is more than
  // the 0.5 mm the material reaches.
  info->SetTypeOfDevice(1, TypeOfOutputDevice_NoneEndless);
  info->SetOutputCircumference(1, 640);
  info->SetOutputRepeatWidth(1, 100);
  info->SetOutputRepeatHeight(1, 50);
  info->SetOutputWidth(1, 300);
  info->SetOutputHeight(1, 200);
  info->SetOutputSpeed(1, 10);
  info->SetOutputPower(1, 60);
  info->SetOutputFlexoParameter(1, 0.6f, 0, 0, 0, 0, 0);
  info->SetTypeOfDevice(1, TypeOfOutputDevice_Endless);
  info->SetOutputCircumference(1, 640);
  info->SetOutputRepeatWidth(1, 100);
  info->SetOutputRepeatHeight(1, 320);
  // Belongs with the lines above: 2 repeats of 320 mm make up the 640 mm, so the load has nothing
  // to correct.
  info->SetOutputRepeatsInCircumference(1, 2);
  info->SetOutputWidth(1, 500);
  info->SetOutputHeight(1, 320);
  info->SetOutputSpeed(1, 5);
  info->SetOutputFocus(1, 100);
  info->SetOutputPower(1, 60);
  info->SetOutputMode(1, OutputMode_Spiral);
  info->SetScreen(1, ScreenType_Lack, 155);
}

// Gives the middle of a widget in window coordinates. The widget must lie inside that window, as
// mapTo() works up through the parents. A hidden widget gets a line too, with the place of its
// last layout.
void placeOf(QWidget* window, const QString& name, QWidget* w) {
  const QPoint p = w->mapTo(window, w->rect().center());
  say(QStringLiteral("place %1 %2 %3").arg(name).arg(p.x()).arg(p.y()));
}

}  // namespace

// Prepares the settings, the module manager, the material store and the design before the page is
// made, because the page works with all of them. After that the event loop runs until the time is
// up.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  veyra::test::prepareDesignProcess();
  // The X's are replaced to give a name of its own, so several windows can run side by side. The
  // folder and its contents are removed when main returns.
  QTemporaryDir dir(QDir::homePath() + QStringLiteral("/window-XXXXXX"));
  // Has to be in the environment before LoadPlugIns() further down.
  qputenv("VEYRA_PLUGIN_DIR", dir.filePath(QStringLiteral("plugins")).toUtf8());
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), true);
  settings->SetUnit(LengthUnit_mm);
  settings->SetOutputDevice(QStringLiteral("Generic"));
  // The body runs just when the settings object offers this interface; otherwise the window opens
  // without these circumferences.
  if (const ComPtr<IEndlessOutputParamReg> presets = settings.As<IEndlessOutputParamReg>()) {
    const int circumferences[] = {640, 820, 1018};
    presets->SetNrOfDefaultScreenCircum(3);
    for (unsigned short i = 0; i < 3; ++i) presets->SetDefaultScreenCircumByNr(i, circumferences[i]);
  }
  CLSID clsid{};
  CLSIDFromProgID(QStringLiteral("Tamblin.ModuleMgr.1"), &clsid);
  ComPtr<IModuleMgr> modules;
  createInstance<IModuleMgr>(clsid, modules.ReleaseAndGetAddressOf());
  modules->LoadPlugIns();
  DllSetModuleMgr(modules.Get());
  const ComPtr<ICalibrator> calibrator = materialStore(dir.path());
  DllSetCalibrator(calibrator.Get());
  ComPtr<IPattern> d = veyra::test::buildDesign(dir.filePath(QStringLiteral("window.vey")), {200, 100, true});
  setUpScreen(d.Get());

  QWidget window;
  window.setWindowTitle(QStringLiteral("Output detail window"));
  QFont f(QStringLiteral("DejaVu Sans"));
  // A fixed pixel size without smoothing keeps the layout, and with it the printed places,
  // independent of the desktop's own font settings.
  f.setPixelSize(11);
  f.setStyleStrategy(QFont::NoAntialias);
  window.setFont(f);
  ComPtr<TellingObservable> observable = makeComObject<TellingObservable>();
  Owner owner;
  // The window is the page's parent and deletes it, hence the plain pointer.
  auto* page = new COutputDetailDialog(observable.Get(), eColorinfoMode, &owner, &window);
  // Set before the page gets its pattern and screen, so a call to the owner during loading already
  // finds the page.
  owner.page = page;
  page->SetPattern(d.Get());
  page->SetDeviceType(TypeOfOutputDevice_Endless, false, false);
  page->SetScreenNr(1, TypeOfOutputDevice_Endless);
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(page);
  window.resize(680, 470);
  window.show();
  // The places, again whenever the user's choice of a list may have moved or shown controls.
  const auto placeAll = [&] {
    placeOf(&window, QStringLiteral("repeat.height"), page->dimension(223)->editor());
    // The box's indicator: only it and its text take a click.
    const QPoint box = page->proportionBox()->mapTo(&window, QPoint(8, page->proportionBox()->height() / 2));
    say(QStringLiteral("place proportions %1 %2").arg(box.x()).arg(box.y()));
    // The button is a rectangle inside the control and not a widget of its own. Its centre is
    // therefore mapped from the control, and placeOf() cannot be used.
    const QRect button = page->circumferenceControl()->buttonRect();
    const QPoint b = page->circumferenceControl()->mapTo(&window, button.center());
    say(QStringLiteral("place circumference.button %1 %2").arg(b.x()).arg(b.y()));
    placeOf(&window, QStringLiteral("medium"), page->combo(242));
    placeOf(&window, QStringLiteral("material"), page->combo(266));
    placeOf(&window, QStringLiteral("curve"), page->curveButton());
  };
  // Both lists can change which controls are visible, so both lead to a new set of places. The
  // signal comes from a user's choice and not from a selection made in code, and the 300 ms give
  // the page time to lay itself out.
  for (const int id : {242, 266})
    QObject::connect(page->combo(id), &QComboBox::activated, &window,
                     [&] { QTimer::singleShot(300, &window, placeAll); });
  QTimer::singleShot(300, &window, [&] {
    // The places are printed before shown, so a reader that waits for that word already has the
    // coordinates it needs.
    placeAll();
    say(QStringLiteral("shown"));
  });
  // One minute without an argument. Text that is not a number becomes 0, and the window then
  // closes as soon as the event loop starts.
  QTimer::singleShot(argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 60000, &app, &QApplication::quit);
  return app.exec();
}
