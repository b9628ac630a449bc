/*
 * Runs the output detail page: it builds the fields, fills them from a screen of the pattern or
 * from a record, keeps dependent values in step and reports changes to the observers. The
 * constructor creates the widgets, their lists, ranges and connections before it asks the device
 * what it supports. After that SetPattern and SetScreenNr load stored parameters, SetFromStruct
 * feeds the same fields from a record, and collect reads them back. User edits run through the
 * connected handlers, which first recompute what depends on the edited field and then call
 * InformOwner. The loaders and handlers share circumference_, screenLength_ and the design size,
 * while loading_ and notificationsSuppressed mark values that the program itself is writing.
 */
#include "plugins/outputparams/dialogs/output_detail_dialog.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <cmath>

#include "framework/handler_catch.h"
#include "framework/interfaces/calibrator.h"
#include "framework/interfaces/flexo_material_store.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/output_param_reg.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/screen_info.h"
#include "framework/observer_events.h"
#include "framework/qv_error.h"
#include "framework/veyra_exception.h"
#include "services/service_registry/service_registry.h"
#include "ui/controls/speed_field/velmora_ctrl.h"
#include "ui/controls/unit_edit/ravelby_ctrl.h"
#include "ui/controls/unitproxy/float_field.h"
#include "ui/dialogs/user_messages.h"
#include "ui/fields/dimension_field.h"
#include "ui/fields/drop_field.h"
#include "ui/fields/mesh_entries.h"
#include "ui/widgets/extended_combo_box.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::outputparams {
namespace {

// The order of these tables matters: collect casts the selected index of the output mode,
// engraving and medium lists straight to the matching enum, so an entry moved here changes what is
// stored.
constexpr int kOutputModeTexts[] = {36, 37, 38, 39, 40, 41};
constexpr int kEngravingTexts[] = {448, 449};
constexpr int kMediumTexts[] = {463, 460, 461, 462};
constexpr int kScreenTypeTexts[] = {134, 135, 136};
// Steps per millimetre for fields that resolve 0.001 mm, and the factor from millimetres to the
// whole numbers that SetMinFP and SetMaxFP take: 100 mm becomes 100000.
constexpr double kMicrometres = 1000.0;

// The source unit the records of this page's failures name.
void rethrowFromPage(int line) { rethrowAsVeyraException("OutputDetailDialog", line, CVeyraException::Unexpected); }

}  // namespace

COutputDetailDialog::COutputDetailDialog(IObserving* ownerObservable, _EBrevannicUIMode mode, IOutputDetailOwner* owner,
                                         QWidget* parent)
    : CResizingDialog(kTemplate, parent), observable_(ownerObservable), mode_(mode), owner_(owner) {
  // Qt::Widget lets the dialog sit inside its parent as a page instead of opening as a window of
  // its own.
  setWindowFlags(Qt::Widget);
  setSizingEnabled(false);
  setObjectName(QString::number(kTemplate));
  // The order is fixed: the lists, ranges and connections use the widget pointers that build sets,
  // and initialise selects entries that fillCombos has added.
  build();
  fillCombos();
  setUpControls();
  connectControls();
  VEYRA_HANDLER_TRY
  initialise();
  VEYRA_HANDLER_CATCH
  initialised_ = true;
}

// The circumference field is a child widget, which Qt deletes after this body has run, so it can
// still be told to let go of the pattern here.
COutputDetailDialog::~COutputDetailDialog() { ReleasePattern(); }

// Null for an id that was not registered and also for one whose widget has another type, because
// of the dynamic_cast. The next three lookups work the same way.
fields::CDimensionField* COutputDetailDialog::dimension(int id) const {
  const auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : dynamic_cast<fields::CDimensionField*>(it->second);
}
controls::unitproxy::CFloatField* COutputDetailDialog::floatField(int id) const {
  const auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : dynamic_cast<controls::unitproxy::CFloatField*>(it->second);
}
widgets::CVeyraEdit* COutputDetailDialog::edit(int id) const {
  const auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : dynamic_cast<widgets::CVeyraEdit*>(it->second);
}
widgets::CExtendedComboBox* COutputDetailDialog::combo(int id) const {
  const auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : dynamic_cast<widgets::CExtendedComboBox*>(it->second);
}
// UpdateControls uses the result without a null check, so each label id it asks for has to be
// passed to text() in build.
QLabel* COutputDetailDialog::label(int id) const {
  const auto it = labels_.find(id);
  return it == labels_.end() ? nullptr : it->second;
}

// Each widget gets this page or one of its group boxes as parent, so Qt owns them and the members
// are plain pointers. The group arguments are row, column and row span: Repeat and Engraving span
// two rows, with Position above Medium in the third column.
void COutputDetailDialog::build() {
  auto* page = new QGridLayout(this);
  const auto group = [this, page](const QString& title, int row, int column, int rows) {
    auto* box = new QGroupBox(title, this);
    page->addWidget(box, row, column, rows, 1);
    auto* grid = new QGridLayout(box);
    grid->setColumnStretch(1, 1);
    return grid;
  };
  // Registers the widget under its id for the typed lookups. Ids must be unique, as a second
  // widget with the same id would replace the first in the map.
  const auto add = [this](QWidget* w, int id) {
    w->setObjectName(QString::number(id));
    controls_[id] = w;
    return w;
  };
  // A label made without an id is not registered, so label() cannot find it later to hide, rename
  // or disable it.
  const auto text = [this](const QString& t, int id = -1) {
    auto* l = new QLabel(t, this);
    if (id >= 0) {
      l->setObjectName(QString::number(id));
      labels_[id] = l;
    }
    return l;
  };
  const auto length = [this, &add](int id) {
    auto* f = new fields::CDimensionField(this);
    f->setMaximumWidth(120);
    add(f, id);
    return f;
  };
  const auto number = [this, &add](int id) {
    auto* e = new widgets::CVeyraEdit(this);
    e->SetEditMode(EditMode_Numeric);
    e->setMaximumWidth(90);
    add(e, id);
    return e;
  };
  const auto value = [this, &add](int id) {
    auto* f = new controls::unitproxy::CFloatField(this);
    f->SetLabelLength(0);
    f->setFixedHeight(24);
    f->setMaximumWidth(120);
    add(f, id);
    return f;
  };
  const auto list = [this, &add](int id) {
    auto* c = new widgets::CExtendedComboBox(this);
    c->setMaximumWidth(160);
    add(c, id);
    return c;
  };

  QGridLayout* repeat = group(tr("Repeat"), 0, 0, 2);
  repeatWidth_ = length(222), repeatHeight_ = length(223);
  percentWidth_ = number(218), percentHeight_ = number(227);
  repeat->addWidget(text(tr("Width:")), 0, 0);
  repeat->addWidget(repeatWidth_, 0, 1);
  repeat->addWidget(percentWidth_, 0, 2);
  repeat->addWidget(text(QStringLiteral("%")), 0, 3);
  repeat->addWidget(text(tr("Height:")), 1, 0);
  repeat->addWidget(repeatHeight_, 1, 1);
  repeat->addWidget(percentHeight_, 1, 2);
  repeat->addWidget(text(QStringLiteral("%")), 1, 3);
  proportional_ = new QCheckBox(tr("Keep proportions"), this);
  add(proportional_, 229);
  repeat->addWidget(proportional_, 2, 1, 1, 3);
  repeats_ = number(265);
  repeat->addWidget(text(tr("Repeats:"), 267), 3, 0);
  repeat->addWidget(repeats_, 3, 1);
  repeat->addWidget(text(tr("in the circumference"), 268), 3, 2, 1, 2);
  drop_ = new fields::CDropField(this);
  add(drop_, 254);
  repeat->addWidget(text(tr("Drop:")), 4, 0);
  repeat->addWidget(drop_, 4, 1, 1, 3);
  beginAt_ = length(255);
  repeat->addWidget(text(tr("Begin at:")), 5, 0);
  repeat->addWidget(beginAt_, 5, 1);

  QGridLayout* position = group(tr("Position"), 0, 2, 1);
  circum_ = new controls::unit_edit::CRavelbyCtrl(this);
  circum_->setFixedHeight(24);
  circum_->setMaximumWidth(170);
  add(circum_, 244);
  startX_ = length(245), startY_ = length(13058), width_ = length(246), height_ = length(248);
  position->addWidget(text(tr("Circumference:")), 0, 0);
  position->addWidget(circum_, 0, 1, 1, 3);
  position->addWidget(text(tr("X:")), 1, 0);
  position->addWidget(startX_, 1, 1);
  position->addWidget(text(tr("Y:")), 1, 2);
  position->addWidget(startY_, 1, 3);
  position->addWidget(text(tr("Width:")), 2, 0);
  position->addWidget(width_, 2, 1);
  position->addWidget(text(tr("Height:")), 2, 2);
  position->addWidget(height_, 2, 3);

  QGridLayout* machine = group(tr("Engraving"), 0, 1, 2);
  outputMode_ = list(247);
  machine->addWidget(text(tr("Output mode:")), 0, 0);
  machine->addWidget(outputMode_, 0, 1, 1, 2);
  speed_ = new controls::speed_field::CVelmoraCtrl(this);
  speed_->setFixedHeight(24);
  speed_->put_TextWidth(70);
  add(speed_, 249);
  machine->addWidget(text(tr("Speed:")), 1, 0);
  machine->addWidget(speed_, 1, 1, 1, 2);
  focus_ = number(250);
  machine->addWidget(text(tr("Focus:"), 262), 2, 0);
  machine->addWidget(focus_, 2, 1);
  machine->addWidget(text(tr("µm"), 13155), 2, 2);
  power_ = value(251), depth_ = value(273), pulse_ = value(252);
  machine->addWidget(text(tr("Power (%):"), 263), 3, 0);
  machine->addWidget(power_, 3, 1, 1, 2);
  machine->addWidget(text(tr("Depth (mm):"), 272), 4, 0);
  machine->addWidget(depth_, 4, 1, 1, 2);
  machine->addWidget(text(tr("Pulse length:"), 264), 5, 0);
  machine->addWidget(pulse_, 5, 1, 1, 2);

  QGridLayout* medium = group(tr("Medium"), 1, 2, 1);
  engraving_ = list(228), medium_ = list(242), screenTypeCombo_ = list(243), mesh_ = list(221), material_ = list(266);
  medium->addWidget(text(tr("Engraving mode:")), 0, 0);
  medium->addWidget(engraving_, 0, 1);
  medium->addWidget(text(tr("Print medium:")), 1, 0);
  medium->addWidget(medium_, 1, 1);
  // The screen types, the materials and the curve button share one row. UpdateControls shows the
  // first for a screen, the other two for a sleeve and none of them for other media.
  auto* kind = new QHBoxLayout;
  curveButton_ = new QPushButton(tr("Curve..."), this);
  add(curveButton_, 275);
  kind->addWidget(screenTypeCombo_, 1);
  kind->addWidget(material_, 1);
  kind->addWidget(curveButton_);
  medium->addWidget(text(tr("Type:"), 269), 2, 0);
  medium->addLayout(kind, 2, 1);
  mesh_->setEditable(true);
  // Typed text must not become a new list entry; it goes through meshTyped and commitMesh instead.
  mesh_->setInsertPolicy(QComboBox::NoInsert);
  medium->addWidget(text(tr("Mesh:"), 257), 3, 0);
  medium->addWidget(mesh_, 3, 1);
  thickness_ = length(253);
  medium->addWidget(text(tr("Thickness:"), 256), 4, 0);
  medium->addWidget(thickness_, 4, 1);
  page->setRowStretch(2, 1);
}

void COutputDetailDialog::fillCombos() {
  for (const int t : kOutputModeTexts) outputMode_->AddEntry(dialogs::textOf(t));
  for (const int t : kEngravingTexts) engraving_->AddEntry(dialogs::textOf(t));
  for (const int t : kMediumTexts) medium_->AddEntry(dialogs::textOf(t));
  for (const int t : kScreenTypeTexts) screenTypeCombo_->AddEntry(dialogs::textOf(t));
  screenTypeCombo_->SetCurSel(0);
  for (const QString& m : fields::meshEntries()) mesh_->AddEntry(m);
  // findText gives -1 when the entry is missing, and max turns that into the first entry.
  mesh_->SetCurSel(std::max(0, mesh_->findText(QStringLiteral("155"), Qt::MatchFixedString)));
  VEYRA_HANDLER_TRY
  RefreshMaterialList();
  VEYRA_HANDLER_CATCH
}

// Sets the ranges that hold until something is loaded. The loaders later replace the bounds of
// focus, pulse length, depth, position and size with those of the device, the screen or the
// record.
void COutputDetailDialog::setUpControls() {
  for (fields::CDimensionField* f : {repeatWidth_, repeatHeight_, thickness_}) {
    f->EnableFPMode(false);
    f->SetRoundMode(0);
  }
  for (fields::CDimensionField* f : {beginAt_, startX_, startY_, width_, height_}) f->SetRoundMode(1);
  // SetRes takes steps per millimetre, as the 1.0 / step_ in initialise shows: 100 gives steps of
  // 0.01 mm.
  thickness_->SetRes(100);
  thickness_->SetMinMM(0);
  thickness_->SetMaxMM(30);
  startY_->SetRes(kMicrometres);
  height_->SetRes(kMicrometres);
  startX_->SetMinMM(0);
  startY_->SetMinMM(0);
  for (widgets::CVeyraEdit* e : {percentWidth_, percentHeight_}) {
    e->UseForDouble(true, 5);
    e->SetMinRangeDb(1);
    e->SetMaxRangeDb(10000);
    // Locked at first; UpdateControls opens both percentage fields when finite() holds.
    e->setReadOnly(true);
    e->SetValueDb(100);
  }
  proportional_->setChecked(proportionalState_);
  repeats_->SetMinRange(1);
  repeats_->SetMaxRange(1200);
  repeats_->SetValue(1);
  drop_->dropEditor()->setReadOnly(mode_ == eColorinfoMode);
  circum_->put_Numeric(1);
  // In CAM mode the circumference comes from the device, so the user can read it but not type it.
  circum_->put_ReadOnly(mode_ == eCAMMode ? 1 : 0);
  circum_->SetLabel(QString(), 0);
  circum_->put_Direction(1);
  circum_->SetRoundMode(_ERoundMode(0));
  circum_->EnableFPMode(0);
  circum_->SetRes(kMicrometres);
  speed_->put_MinMps(0.05);
  speed_->put_MaxMps(25);
  speed_->put_CircumferenceMm(1200);
  focus_->SetMinRange(10);
  focus_->SetMaxRange(500);
  focus_->SetValue(100);
  power_->SetMin(1);
  power_->SetMax(100);
  depth_->SetMin(0);
  setDepthMaximum(30);
  depth_->SetFractalDigits(3);
  pulse_->SetMin(0);
  pulse_->SetMax(300);
  // Both the combo box and its line edit are watched, since eventFilter handles key presses from
  // either one and the loss of focus from the line edit.
  mesh_->lineEdit()->installEventFilter(this);
  mesh_->installEventFilter(this);
}

void COutputDetailDialog::connectControls() {
  // Wraps a handler so that it takes whatever arguments the signal carries, ignores them and runs
  // inside handlerGuard. Qt does not support exceptions that leave a slot, so a body that can
  // throw needs this wrapper.
  const auto guarded = [](auto body) { return [body](auto&&...) { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, body); }; };
  const auto inform = [this] { InformOwner(); };
  connect(thickness_, &fields::CDimensionField::changed, this, guarded(inform));
  power_->valueChanged().connect(inform);
  pulse_->valueChanged().connect(inform);
  connect(beginAt_, &fields::CDimensionField::changed, this, guarded(inform));
  focus_->setFocusLostHandler(guarded(inform));
  // Qt emits activated for a choice made by the user and not for a selection set by code, so
  // loading a screen does not come back through this handler.
  connect(outputMode_, &QComboBox::activated, this, guarded(inform));
  // Observers are told last, so that they read values which the design check and the update have
  // already settled.
  const auto position = [this] {
    CheckDesignMatch();
    UpdateControls();
    InformOwner();
  };
  connect(startX_->editor(), &QDoubleSpinBox::editingFinished, this, guarded(position));
  connect(startY_->editor(), &QDoubleSpinBox::editingFinished, this, guarded(position));
  // The highest start X is the screen length less the right offset less the width. A new width
  // moves that bound, so the start is clamped before the design check. The height does the same
  // for start Y.
  connect(width_->editor(), &QDoubleSpinBox::editingFinished, this, guarded([this, position] {
            ClampStartX();
            position();
          }));
  connect(height_->editor(), &QDoubleSpinBox::editingFinished, this, guarded([this, position] {
            ClampStartY();
            position();
          }));
  // Outside CAM mode the member follows the field; in CAM mode it keeps the value of the device.
  // The limits and the fields that depend on the circumference come next, then the power, and the
  // observers last.
  circum_->valueChanged().connect([this] {
    if (mode_ != eCAMMode) circumference_ = circumferenceValue();
    ApplyDeviceLimits();
    ApplyCircumference();
    PowerFromDepth();
    CheckDesignMatch();
    UpdateControls();
    InformOwner();
  });
  // The power must follow the typed depth first. UpdateControls calls DepthFromPower for a real
  // material, and with the old power still in place it would overwrite what the user has just
  // entered.
  depth_->valueChanged().connect([this] {
    PowerFromDepth();
    UpdateControls();
    InformOwner();
  });
  // editingFinished also arrives when the field merely loses the focus. The comparison with the
  // last width keeps that from starting a recalculation and a notification; the height below is
  // treated alike.
  connect(repeatWidth_->editor(), &QDoubleSpinBox::editingFinished, this, guarded([this] {
            if (repeatWidth_->GetMm() == lastRepeatWidth_) return;
            RepeatWidthChanged();
            CheckDesignMatch();
            InformOwner();
          }));
  connect(repeatHeight_->editor(), &QDoubleSpinBox::editingFinished, this, guarded([this] {
            if (repeatHeight_->GetMm() == lastRepeatHeight_) return;
            RepeatsFromRepeatHeight();
            CheckDesignMatch();
            InformOwner();
          }));
  connect(drop_, &fields::CDropField::dropChanged, this, guarded([this] {
            CheckDesignMatch();
            InformOwner();
          }));
  connect(engraving_, &QComboBox::activated, this, guarded([this] {
            EngravingModeChanged();
            UpdateControls();
            InformOwner();
          }));
  // userMedium needs the chosen index, which guarded would drop, so this connection calls
  // handlerGuard itself. The material list and the mesh text do so for the same reason.
  connect(medium_, &QComboBox::activated, this,
          [this](int m) { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { userMedium(m); }); });
  connect(screenTypeCombo_, &QComboBox::activated, this, guarded([this] {
            NormaliseMedium();
            UpdateControls();
            InformOwner();
          }));
  connect(material_, &QComboBox::activated, this,
          [this](int i) { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { userMaterial(i); }); });
  // textEdited reports typing but not text set by code, so SelectMesh does not end up in
  // meshTyped.
  connect(mesh_->lineEdit(), &QLineEdit::textEdited, this,
          [this](const QString& t) { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { meshTyped(t); }); });
  connect(mesh_, &QComboBox::activated, this, guarded([this] { commitMesh(); }));
  // clicked is not emitted by setChecked, so the loaders can tick the box without running
  // ProportionToggled.
  connect(proportional_, &QCheckBox::clicked, this, guarded([this] { ProportionToggled(); }));
  percentWidth_->setFocusLostHandler(guarded([this] { PercentWidthChanged(); }));
  percentHeight_->setFocusLostHandler(guarded([this] { PercentHeightChanged(); }));
  percentWidth_->setEnterHandler(guarded([this] { percentCommitted(218); }));
  percentHeight_->setEnterHandler(guarded([this] { percentCommitted(227); }));
  repeats_->setEnterHandler(guarded([this] { repeatsCommitted(); }));
  // The new count first gives the repeat height; the proportions and the design check then work
  // with that height.
  repeats_->setFocusLostHandler(guarded([this] {
    RepeatHeightFromRepeats();
    ProportionToggled();
    CheckDesignMatch();
    InformOwner();
  }));
  // The power is worked out again for the new speed before the controls are updated, for the same
  // reason as after a change of depth.
  speed_->speedCommitted().connect([this] {
    PowerFromDepth();
    UpdateControls();
    InformOwner();
  });
  connect(curveButton_, &QPushButton::clicked, this, guarded([this] { ShowMaterialCurve(); }));
}

// The window's creation: what the device offers fills the lists and bounds the fields.
void COutputDetailDialog::initialise() {
  const ComPtr<ICAMDeviceForCAD> device = deviceInUse(mode_);
  const _SystemInfo info = systemInfoOf(device.Get());
  const LaserState laser = laserOf(device.Get());
  // Without a modulated laser the page falls back to digital engraving alone, so at least one
  // engraving mode remains.
  digital_ = laser.present ? laser.digital : true;
  analog_ = laser.present && laser.analog;
  step_ = stepOf(device.Get());
  screens_ = info.boSupportsScreens != 0;
  sleeves_ = info.boSupportsSleeves != 0;
  plates_ = info.boSupportsPlates != 0;
  combined_ = info.boSupportsCombinedModes != 0;
  inverse_ = info.boSupportsInvert != 0;
  // A head step of 0.001 mm gives 1000 steps per millimetre. stepOf returns a positive finite
  // number, so the division is sound.
  startX_->SetRes(1.0 / step_);
  width_->SetRes(1.0 / step_);
  engraving_->SetAvailable(0, digital_);
  engraving_->SetAvailable(1, analog_);
  // Entry 0 is digital and entry 1 analog. Digital is preferred when the laser offers both.
  engraving_->SetCurSel(digital_ ? 0 : 1);
  applyMediumRow(info.eTypeOfOutput);
  for (int i = 0; i < outputMode_->count(); ++i) outputMode_->SetAvailable(i, true);
  // Entries 2 and 5 need combined modes and entries 3 to 5 need inversion, so entry 5 needs both.
  // A device with combined modes but no inversion keeps entries 0, 1 and 2.
  if (!combined_) outputMode_->SetAvailable(2, false), outputMode_->SetAvailable(5, false);
  if (!inverse_)
    for (int i : {3, 4, 5}) outputMode_->SetAvailable(i, false);
  outputMode_->SetCurSel(0);
  EnableGroups(true, true, true, enable::All);
}

// The print media the device offers for an output type, and the one chosen first.
void COutputDetailDialog::applyMediumRow(int outputType) {
  // Index i of this array is the availability of entry i in the medium list. For an endless device
  // with an analog laser, with sleeves but no screens, it becomes false, true, false, false and
  // the sleeve is selected.
  bool on[4] = {screens_, false, false, false};
  int selection = PrintMedium_Screen;
  if (outputType == TypeOfOutputDevice_Endless) {
    on[1] = analog_ && sleeves_;
    selection = screens_ ? PrintMedium_Screen : PrintMedium_Sleeve;
  } else if (outputType == TypeOfOutputDevice_Both) {
    on[1] = sleeves_, on[2] = plates_;
    selection = screens_ ? PrintMedium_Screen : sleeves_ ? PrintMedium_Sleeve : PrintMedium_SleeveOnPlate;
  } else {
    on[1] = analog_ && sleeves_, on[2] = analog_ && plates_, on[3] = !analog_;
    selection = plates_ ? PrintMedium_SleeveOnPlate : screens_ ? PrintMedium_Screen : PrintMedium_Other;
  }
  for (int i = 0; i < 4; ++i) medium_->SetAvailable(i, on[i]);
  medium_->SetCurSel(selection);
}

// The old pattern is released first, from the circumference field as well. The screen number goes
// back to -1, so nothing is loaded from the new pattern until SetScreenNr names a screen.
void COutputDetailDialog::SetPattern(IPattern* pattern) {
  ReleasePattern();
  pattern_ = pattern;
  screen_ = -1;
  if (pattern_) circum_->SetPattern(pattern_.Get());
}

// May be called again without harm: with no pattern held it returns at once, which the destructor
// and SetPattern rely on.
void COutputDetailDialog::ReleasePattern() {
  if (!pattern_) return;
  pattern_ = nullptr;
  circum_->ReleasePattern();
}

// The type is recorded even before the page is initialised, but the screen number is not. Numbers
// start at 1; zero or less loads nothing.
void COutputDetailDialog::SetScreenNr(short screen, _ETypeOfOutputDevice type) {
  screenType_ = type;
  if (!initialised_) return;
  screen_ = screen;
  if (screen_ > 0) LoadFromScreen(type);
}

// Does nothing when the type is already shown. Without reload it just records the type; with
// notify false it leaves out its own call to InformOwner.
void COutputDetailDialog::SetDeviceType(_ETypeOfOutputDevice type, bool reload, bool notify) {
  if (type == shownType_) return;
  shownType_ = type;
  if (!reload) return;
  LoadFromScreen(type);
  NormaliseMedium();
  EngravingModeChanged();
  RepeatsFromRepeatHeight();
  UpdateControls();
  if (notify) InformOwner();
}

void COutputDetailDialog::LoadFromScreen(_ETypeOfOutputDevice type) {
  if (!pattern_ || screen_ <= 0) return;
  try {
    loadScreen(type);
  } catch (...) {
    // loadScreen clears loading_ at its end, which a failure skips, so it is cleared here before
    // the exception goes on under the name of this page.
    loading_ = false;
    rethrowFromPage(__LINE__);
  }
}

void COutputDetailDialog::loadScreen(_ETypeOfOutputDevice type) {
  loading_ = true;
  ComPtr<IScreenInfo> info;
  VEYRA_CHECK(pattern_->GetScreenInfo(info.ReleaseAndGetAddressOf()), pattern_.Get());
  ComPtr<IRawData> raw;
  VEYRA_CHECK(pattern_->GetRawData(raw.ReleaseAndGetAddressOf()), pattern_.Get());
  const unsigned short s = static_cast<unsigned short>(screen_);
  _ETypeOfOutputDevice stored = TypeOfOutputDevice_Both;
  VEYRA_CHECK(info->GetTypeOfDevice(s, &stored), info.Get());
  // The screen carries the requested type while its values are read below, and gets its own type
  // back at the end.
  if (stored != type) VEYRA_CHECK(info->SetTypeOfDevice(s, type), info.Get());
  struct Restore {  // the screen keeps its own device type whatever fails
    IScreenInfo* info;
    unsigned short s;
    _ETypeOfOutputDevice type;
    // True when the type was really changed. It is cleared before the regular reset at the end, so
    // the destructor does not repeat that step.
    bool active;
    ~Restore() {
      // The result is dropped on purpose: this may run while another exception unwinds the stack,
      // and a second one thrown from here would end the program.
      if (active) (void)info->SetTypeOfDevice(s, type);
    }
  } restore{info.Get(), s, stored, stored != type};
  VEYRA_CHECK(raw->GetResX(&designResX_), raw.Get());
  VEYRA_CHECK(raw->GetResY(&designResY_), raw.Get());
  VEYRA_CHECK(raw->GetWidthmm(&designWidth_), raw.Get());
  VEYRA_CHECK(raw->GetHeightmm(&designHeight_), raw.Get());
  VEYRA_CHECK(raw->GetDropmm(&designDrop_), raw.Get());
  shownType_ = type;

  const ComPtr<ICAMDeviceForCAD> device = deviceInUse(mode_);
  const DeviceLimits l = limitsOf(device.Get());
  // In CAM mode the mounted cylinder gives the circumference and length. Otherwise the longest
  // screen the device takes sets the length, and the circumference follows further down from the
  // stored value.
  if (mode_ == eCAMMode) {
    circumference_ = l.circumference;
    screenLength_ = l.screenLength;
    applyMediumRow(type);
  } else {
    screenLength_ = l.screenLengthMax;
  }
  focus_->SetMinRange(int(l.focusMin));
  focus_->SetMaxRange(int(l.focusMax));
  pulse_->SetMin(l.pulseMin);
  pulse_->SetMax(l.pulseMax);
  ApplyHorizontalResolution();
  ApplyVerticalResolution();

  _EEngravingMode engraving = EngravingMode_Digital;
  VEYRA_CHECK(info->GetOutputEngravingMode(s, &engraving), info.Get());
  // A device without analog engraving shows digital whatever the screen has stored. The next line
  // reads the selection back, so the output modes match what is shown.
  selectEngravingMode(analog_ ? engraving : EngravingMode_Digital);
  applyOutputModeItems(static_cast<_EEngravingMode>(engraving_->GetCurSel()));
  _EPrintMedium medium = PrintMedium_Screen;
  VEYRA_CHECK(info->GetOutputPrintMedium(s, &medium), info.Get());
  medium_->SetCurSel(medium);
  QString material;
  double thickness = 0;
  VEYRA_CHECK(info->GetOutputMediumType(s, &material, &thickness), info.Get());
  selectMaterial(material);
  thickness_->SetMm(thickness);
  _EScreenType screenType = ScreenType_Flat;
  VEYRA_CHECK(info->GetScreenType(s, &screenType), info.Get());
  selectScreenType(screenType);
  unsigned int mesh = 0;
  VEYRA_CHECK(info->GetMesh(s, &mesh), info.Get());
  SelectMesh(QString::number(mesh));

  circum_->SetMinFP(long(l.repeatMin * kMicrometres));
  circum_->SetMaxFP(long(l.repeatMax * kMicrometres));
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
  // Without a registry, or with one that lacks this interface, the circumference field simply
  // keeps its present menu.
  if (const ComPtr<IEndlessOutputParamReg> presets =
          settings ? settings.As<IEndlessOutputParamReg>() : ComPtr<IEndlessOutputParamReg>()) {
    VEYRA_CHECK(circum_->ResetContent(), static_cast<IRavelbyCtrl*>(circum_));
    unsigned short n = 0;
    VEYRA_CHECK(presets->GetNrOfDefaultScreenCircum(&n), presets.Get());
    for (unsigned short i = 0; i < n; ++i) {
      int mm = 0;
      VEYRA_CHECK(presets->GetDefaultScreenCircumByNr(i, &mm), presets.Get());
      // Presets the device cannot take are left out: with limits of 100 and 2400 mm, 640 is listed
      // and 2500 is not.
      if (mm >= l.repeatMin && mm <= l.repeatMax)
        VEYRA_CHECK(circum_->AppendMenuItemMM(mm), static_cast<IRavelbyCtrl*>(circum_));
    }
  }
  if (mode_ == eCAMMode) {
    circum_->SetMM(circumference_);
  } else {
    double c = 0;
    VEYRA_CHECK(info->GetOutputCircumference(s, &c), info.Get());
    circum_->SetMM(c);
    // Read back from the field instead of taken from the screen, so the member holds the value the
    // field ended up with.
    circumference_ = circumferenceValue();
  }

  double left = 0, right = 0;
  GetScreenOffsets(&left, &right);
  double w = 0, h = 0;
  VEYRA_CHECK(info->GetOutputWidth(s, &w), info.Get());
  VEYRA_CHECK(info->GetOutputHeight(s, &h), info.Get());
  // With a length of 6000 and offsets of 15 and 25 mm the width may reach 5960. Offsets larger
  // than the screen give 0, which keeps the bounds of the clamp in order.
  const double widthMax = std::max(0.0, screenLength_ - right - left);
  width_->SetMinMM(0);
  width_->SetMaxMM(widthMax);
  width_->SetMm(std::clamp(w, 0.0, widthMax));
  height_->SetMinMM(0);
  height_->SetMaxMM(circumference_);
  height_->SetMm(std::clamp(h, 0.0, std::max(0.0, circumference_)));
  setSpeedRange();
  speed_->put_CircumferenceMm(mode_ == eCAMMode ? circumference_ : circumferenceValue());
  double x = 0, y = 0;
  VEYRA_CHECK(info->GetOutputStartPositionX(s, &x), info.Get());
  VEYRA_CHECK(info->GetOutputStartPositionY(s, &y), info.Get());
  // With a length of 6000, a right offset of 25 and a width of 5000, start X may go up to 975. The
  // max with left matters because std::clamp is undefined when its upper bound lies below the
  // lower one.
  const double xMax = std::max(left, screenLength_ - right - width_->GetMm());
  startX_->SetMinMM(left);
  startX_->SetMaxMM(xMax);
  startX_->SetMm(std::clamp(x, left, xMax));
  // A circumference of 640 and a height of 600 leave 40 mm for start Y. When finite() is false,
  // the start is pinned to 0.
  const double yMax = finite() ? std::max(0.0, circumference_ - height_->GetMm()) : 0.0;
  startY_->SetMaxMM(yMax);
  startY_->SetMm(finite() ? std::clamp(y, 0.0, yMax) : 0.0);

  double rw = 0, rh = 0;
  VEYRA_CHECK(info->GetOutputRepeatWidth(s, &rw), info.Get());
  VEYRA_CHECK(info->GetOutputRepeatHeight(s, &rh), info.Get());
  // The proportions count as kept when both scales agree: a design of 100 x 50 with a repeat of
  // 200 x 100 gives 2 and 2, while 200 x 101 gives 2 and 2.02 and clears the box. The size tests
  // come first to avoid dividing by zero.
  proportionalState_ =
      designWidth_ > 0 && designHeight_ > 0 && std::abs(rw / designWidth_ - rh / designHeight_) < 0.00001;
  proportional_->setChecked(proportionalState_);
  repeatHeight_->SetMaxMM(finite() ? circumference_ : circumferenceValue());
  repeatWidth_->SetMm(rw);
  repeatHeight_->SetMm(rh);
  double drop = 0;
  int kind = 0;
  VEYRA_CHECK(info->GetOutputDrop(s, &drop), info.Get());
  VEYRA_CHECK(info->GetOutputDropKind(s, &kind), info.Get());
  dropKind_ = short(kind);
  drop_->SetDropKind(dropKind_);
  setDropReferences();
  setDropMm(drop);
  // The drop is remembered as a share of the repeat height, because the height may change below:
  // 25 mm on 100 mm is 0.25, which becomes 20 mm if the height ends at 80. A height of zero gives
  // no drop.
  const double dropRatio = repeatHeight_->GetMm() > 0 ? drop / repeatHeight_->GetMm() : 0.0;
  double begin = 0;
  VEYRA_CHECK(info->GetOutputStart(s, &begin), info.Get());
  beginAt_->SetMinMM(0);
  beginAt_->SetMaxMM(designWidth_);
  beginAt_->SetMm(std::clamp(begin, 0.0, std::max(0.0, designWidth_)));

  _EOutputMode outputMode = OutputMode_Zylindrisch;
  VEYRA_CHECK(info->GetOutputMode(s, &outputMode), info.Get());
  outputMode_->SetCurSel(outputMode);
  double speed = 0, focus = 0, power = 0;
  VEYRA_CHECK(info->GetOutputSpeed(s, &speed), info.Get());
  speed_->put_Mps(speed);
  // The speed is written again after the circumference, so the field ends on the stored speed
  // whatever the new circumference does to it.
  speed_->put_CircumferenceMm(circumference_);
  speed_->put_Mps(speed);
  VEYRA_CHECK(info->GetOutputFocus(s, &focus), info.Get());
  focus_->SetValue(int(focus));
  VEYRA_CHECK(info->GetOutputPower(s, &power), info.Get());
  power_->SetValue(power);
  float relief = 0, first = 0, plateau = 0, angle = 0, dx = 0, dy = 0, depth = 0;
  VEYRA_CHECK(info->GetOutputFlexoParameter(s, &relief, &first, &plateau, &angle, &dx, &dy), info.Get());
  // The maximum goes in before the depth itself, so the stored depth is not measured against the
  // limit of the previous screen.
  setDepthMaximum(relief);
  VEYRA_CHECK(info->GetOutputEngravingDepth(s, &depth), info.Get());
  depth_->SetValue(depth);
  if (endless()) {
    double pulse = 0;
    unsigned int repeats = 0;
    VEYRA_CHECK(info->GetOutputPulsLength(s, &pulse), info.Get());
    pulse_->SetValue(pulse);
    VEYRA_CHECK(info->GetOutputRepeatsInCircumference(s, &repeats), info.Get());
    // The cap is applied while the count is still unsigned. A huge stored number thus becomes
    // 1200, the top of the field's range, and cannot turn negative in the conversion to int.
    repeats_->SetValue(int(std::min(repeats, 1200u)));
  }
  RepeatHeightFromRepeats();
  RepeatsFromRepeatHeight();
  setDropReferences();
  // Restores the share worked out above, now with the final repeat height.
  setDropMm(repeatHeight_->GetMm() * dropRatio);
  // The guard is disarmed first, then the type is reset with a checked call, so a failure here is
  // reported and not swallowed by the destructor.
  restore.active = false;
  if (stored != type) VEYRA_CHECK(info->SetTypeOfDevice(s, stored), info.Get());
  // Refresh still runs with loading_ set, and ApplyDeviceLimits runs after it is cleared.
  Refresh();
  loading_ = false;
  ApplyDeviceLimits();
}

// Holds back InformOwner while the fields are filled. applyStruct lifts both flags on success; on
// failure the catch does, as the page would otherwise stay silent for good.
void COutputDetailDialog::SetFromStruct(const _SimpleBrevannicStruct& record, double x, double y, double, double) {
  loading_ = true;
  notificationsSuppressed = true;
  try {
    applyStruct(record, x, y);
  } catch (...) {
    loading_ = false;
    notificationsSuppressed = false;
    rethrowFromPage(__LINE__);
  }
}

// Follows the same course as loadScreen, with the record in place of the screen and the start
// position passed separately. In CAM mode the circumference and length still come from the device.
void COutputDetailDialog::applyStruct(const _SimpleBrevannicStruct& r, double x, double y) {
  const ComPtr<ICAMDeviceForCAD> device = deviceInUse(mode_);
  const DeviceLimits l = limitsOf(device.Get());
  if (mode_ == eCAMMode) {
    circumference_ = l.circumference;
    screenLength_ = l.screenLength;
  } else {
    screenLength_ = l.screenLengthMax;
    circumference_ = r.dbCircumference;
  }
  double left = 0, right = 0;
  GetScreenOffsets(&left, &right);
  focus_->SetMinRange(int(l.focusMin));
  focus_->SetMaxRange(int(l.focusMax));
  pulse_->SetMin(l.pulseMin);
  pulse_->SetMax(l.pulseMax);
  ApplyHorizontalResolution();
  ApplyVerticalResolution();
  selectEngravingMode(analog_ ? r.eEngravingMode : EngravingMode_Digital);
  applyOutputModeItems(r.eEngravingMode);
  medium_->SetCurSel(r.ePrintMediumMode);
  selectMaterial(r.bstrPrintMaterial);
  thickness_->SetMm(r.dbThickness);
  circum_->SetMM(r.dbCircumference);

  // Width is settled before start X and height before start Y, since each start is bounded by what
  // the size leaves free: 6000 mm without offsets and a width of 5500 leave a start X of at most
  // 500.
  const double widthMax = std::max(0.0, screenLength_ - right - left);
  width_->SetMaxMM(widthMax);
  width_->SetMm(std::clamp(r.dbWidth, 0.0, widthMax));
  height_->SetMaxMM(circumference_);
  height_->SetMm(std::clamp(r.dbHeight, 0.0, std::max(0.0, circumference_)));
  const double xMax = std::max(left, screenLength_ - right - width_->GetMm());
  startX_->SetMinMM(left);
  startX_->SetMaxMM(xMax);
  startX_->SetMm(std::clamp(x, left, xMax));
  const double yMax = finite() ? std::max(0.0, circumference_ - height_->GetMm()) : 0.0;
  startY_->SetMaxMM(yMax);
  startY_->SetMm(finite() ? std::clamp(y, 0.0, yMax) : 0.0);

  repeatWidth_->SetMm(r.dbRepeatWidth);
  repeatHeight_->SetMaxMM(finite() ? circumference_ : circumferenceValue());
  repeatHeight_->SetMm(r.dbRepeatHeight);
  outputMode_->SetCurSel(r.eOutputMode);
  setSpeedRange();
  speed_->put_Mps(r.dbSpeed);
  speed_->put_CircumferenceMm(r.dbCircumference);
  speed_->put_Mps(r.dbSpeed);
  focus_->SetValue(int(r.dbFocus));
  power_->SetValue(r.dbPower);
  // The relief depth of the record bounds the engraving depth, so it has to be set first.
  setDepthMaximum(r.dbFlexoDepth);
  depth_->SetValue(r.dbEngravingDepth);
  if (endless()) {
    pulse_->SetValue(r.dbPulselength);
    repeats_->SetValue(int(std::min(r.uiRepCircum, 1200u)));
  }
  // The drop kind is the one the page already holds; this method takes just the drop in
  // millimetres from the record.
  drop_->SetDropKind(dropKind_);
  setDropReferences();
  setDropMm(r.dbDrop);
  // The bound is the design width read by loadScreen, not a value of the record.
  beginAt_->SetMaxMM(designWidth_);
  beginAt_->SetMm(std::clamp(r.dbBeginAt, 0.0, std::max(0.0, designWidth_)));
  RepeatHeightFromRepeats();
  RepeatsFromRepeatHeight();
  // Notifications are allowed again from here, before the refresh, while loading_ stays set until
  // the refresh is done.
  notificationsSuppressed = false;
  Refresh();
  loading_ = false;
  ApplyDeviceLimits();
}

// Sets the two lists and nothing else. Whether the mesh row is visible depends on the screen type
// and is settled at the next UpdateControls.
void COutputDetailDialog::SetRasterFromStruct(const _SimpleRasterParameterStruct& raster) {
  SelectMesh(QString::number(raster.usMesh));
  selectScreenType(raster.eScreenType);
}

void COutputDetailDialog::SetCircumferenceAndScreenLength(double circumference, double screenLength) {
  circumference_ = circumference;
  screenLength_ = screenLength;
  ApplyDeviceLimits();
  // Fired by hand so that the connected handler, with its limits, power, design check and
  // notification, runs although the user changed nothing.
  circum_->valueChanged().fire();
}

void COutputDetailDialog::SetEngravingDepthLimit(double reliefDepth) {
  double depth = 0;
  // The depth is read before the maximum moves and written back afterwards, so it is the field's
  // new range that decides what becomes of it. The power is then derived from the result.
  depth_->GetValue(&depth);
  setDepthMaximum(reliefDepth);
  depth_->SetValue(depth);
  PowerFromDepth();
  UpdateControls();
}

void COutputDetailDialog::ApplyHeadSettings(const HeadSettings& head) {
  const unsigned int f = head.validFlags;
  // In CAM mode the circumference of the device is shown, even when the head settings bring
  // another one.
  const auto showCircumference = [&] { circum_->SetMM(mode_ == eCAMMode ? circumference_ : head.circumference); };
  if (f & enable::Circumference) showCircumference();
  // Has to follow the field before ApplyDeviceLimits, so that the limits see the new
  // circumference.
  if (mode_ != eCAMMode) circumference_ = circumferenceValue();
  ApplyDeviceLimits();
  if (f & enable::OutputMode) outputMode_->SetCurSel(head.outputMode);
  if (f & enable::Circumference) {
    if (finite()) {
      repeatHeight_->SetMaxMM(circumference_);
    } else {
      showCircumference();
      repeatHeight_->SetMaxMM(circumferenceValue());
    }
  }
  if (f & enable::Speed) speed_->put_Mps(head.speed);
  if (f & enable::Focus) focus_->SetValue(int(head.focus));
  if (f & enable::Power) power_->SetValue(head.power);
  if (f & enable::Depth) {
    // The larger of the two depths sets the range: 0.5 and 0.8 give a maximum of 0.8, so either
    // value fits.
    setDepthMaximum(std::max(head.engravingDepth, head.secondDepth));
    depth_->SetValue(head.engravingDepth);
    // Writing the depth can recompute the power through the handler of the depth field. The power
    // is therefore set once more, and the one from the head settings stands.
    power_->SetValue(head.power);
  }
  if ((f & enable::Pulse) && !finite()) pulse_->SetValue(head.pulseLength);
  CheckDesignMatch();
}

// Writes the values and checks the design but neither updates the visibility of the rows nor
// informs the owner.
void COutputDetailDialog::ApplyMaterialSettings(const MaterialSettings& m) {
  selectEngravingMode(m.engravingMode);
  medium_->SetCurSel(m.printMedium);
  selectScreenType(m.screenType);
  selectMaterial(m.material);
  SelectMesh(QString::number(m.mesh));
  thickness_->SetMm(m.thickness);
  CheckDesignMatch();
}

void COutputDetailDialog::ApplyPositionAndSize(float x, float y, float width, float height) {
  // The limits are brought up to date before the values go in, and the size is written before the
  // start position, whose room depends on it.
  ApplyDeviceLimits();
  width_->SetMm(width);
  height_->SetMm(height);
  startX_->SetMm(x);
  startY_->SetMm(y);
  CheckDesignMatch();
}

// The medium and the engraving mode are settled first, because the design check and the visibility
// of the rows are judged by them.
void COutputDetailDialog::Refresh() {
  NormaliseMedium();
  EngravingModeChanged();
  CheckDesignMatch();
  UpdateControls();
}

// Compares each group with its last state and touches just those that differ, so repeated calls
// with equal arguments cost nothing and do not repaint.
void COutputDetailDialog::EnableGroups(bool repeat, bool medium, bool position, unsigned int flags) {
  bool changed = false;
  if (repeat != repeatGroup_) {
    repeatGroup_ = repeat, changed = true;
    for (QWidget* w : std::initializer_list<QWidget*>{proportional_, percentHeight_, percentWidth_, repeats_})
      w->setEnabled(repeat);
    for (fields::CDimensionField* f : {repeatWidth_, repeatHeight_, beginAt_}) f->SetDisabled(!repeat);
    drop_->setEnabled(repeat);
  }
  if (medium != mediumGroup_) {
    mediumGroup_ = medium, changed = true;
    for (QWidget* w :
         std::initializer_list<QWidget*>{medium_, screenTypeCombo_, engraving_, mesh_, material_, curveButton_})
      w->setEnabled(medium);
    thickness_->SetDisabled(!medium);
  }
  if (position != positionGroup_) {
    positionGroup_ = position, changed = true;
    startX_->SetDisabled(!position);
    width_->SetDisabled(!position);
    // Start Y and height stay disabled on an endless device even when the position group is on.
    startY_->SetDisabled(!position || endless());
    height_->SetDisabled(!position || endless());
  }
  if (flags != flags_) {
    flags_ = flags, changed = true;
    outputMode_->setEnabled(flags & enable::OutputMode);
    circum_->SetEnableControl((flags & enable::Circumference) ? 1 : 0);
    focus_->setEnabled(flags & enable::Focus);
    power_->SetDisabled(!(flags & enable::Power));
    pulse_->SetDisabled(!((flags & enable::Pulse) && !finite()));
    speed_->put_Enabled((flags & enable::Speed) != 0);
    depth_->SetDisabled(!(flags & enable::Depth));
  }
  if (!changed) return;
  // The flags say what the caller permits; UpdateControls then narrows that to what the laser can
  // adjust.
  UpdateControls();
  repaint();
}

void COutputDetailDialog::UpdateControls() {
  // While the repeat group is off, the page keeps the visibility and enabling it had.
  if (!repeatGroup_) return;
  // Skipped when the position group is off, as these calls would otherwise enable fields that
  // EnableGroups has disabled.
  if (positionGroup_) {
    startY_->SetDisabled(endless());
    height_->SetDisabled(endless());
  }
  if (flags_ & enable::Circumference) {
    const bool cam = mode_ == eCAMMode;
    circum_->put_ReadOnly(cam ? 1 : 0);
    circum_->setEnabled(!cam);
  }
  // The number of repeats in the circumference is shown just when finite() is false.
  for (int id : {267, 268}) label(id)->setHidden(finite());
  repeats_->setHidden(finite());
  const int medium = medium_->GetCurSel();
  const bool screen = medium == PrintMedium_Screen;
  const bool sleeve = medium == PrintMedium_Sleeve || medium == PrintMedium_SleeveOnPlate;
  label(269)->setHidden(!(screen || sleeve));
  label(269)->setText(screen ? tr("Screen type:") : tr("Material:"));
  screenTypeCombo_->setHidden(!screen);
  const bool galvano = screenTypeCombo_->GetCurSel() == ScreenType_Galvano;
  // The mesh row belongs to screens, and a galvano screen hides it as well.
  label(257)->setHidden(!screen || galvano);
  mesh_->setHidden(!screen || galvano);
  material_->setHidden(!sleeve);
  curveButton_->setHidden(!sleeve);
  const bool thickness = medium == PrintMedium_SleeveOnPlate;
  label(256)->setHidden(!thickness);
  thickness_->setHidden(!thickness);

  // Set again on each pass and read after DepthFromPower, so the curve button follows the flag as
  // that call leaves it. collect also hands the flag on.
  materialCalibration_ = true;
  // Depth and power share one purpose and one of them is shown at a time: the depth for a sleeve
  // with a real material, the power in all other cases.
  if (sleeve && realMaterial()) {
    label(272)->show(), depth_->show();
    label(263)->hide(), power_->hide();
    DepthFromPower();
    curveButton_->setEnabled(materialCalibration_ && mediumGroup_);
  } else {
    label(263)->show(), power_->show();
    label(272)->hide(), depth_->hide();
    curveButton_->setEnabled(false);
  }
  const bool editable = finite();
  percentWidth_->setReadOnly(!editable);
  percentHeight_->setReadOnly(!editable);
  // With no flag set there is nothing to enable, which saves the device queries below.
  if (flags_ == 0) return;
  const ComPtr<ICAMDeviceForCAD> device = deviceInUse(mode_);
  const DeviceLimits l = limitsOf(device.Get());
  // Asked again on each update, so a changed cylinder in CAM mode reaches the shared members
  // without a reload. A device that fails makes this method throw.
  if (mode_ == eCAMMode) {
    circumference_ = l.circumference;
    screenLength_ = l.screenLength;
  } else {
    screenLength_ = l.screenLengthMax;
  }
  const LaserState laser = laserOf(device.Get());
  // The user may edit the focus when the laser can adjust it and also leaves it to the user; one
  // of the two is not enough.
  const bool focus = laser.focus && laser.focusUser;
  label(262)->setEnabled(focus);
  label(13155)->setEnabled(focus);
  if (flags_ & enable::Focus) focus_->setEnabled(focus);
  label(263)->setEnabled(laser.power);
  label(272)->setEnabled(laser.power);
  // Tested against the flag so that a power field the caller has disabled is not enabled again;
  // depth, focus and pulse length follow the same pattern.
  if (flags_ & enable::Power) power_->SetDisabled(!laser.power);
  if (flags_ & enable::Depth) depth_->SetDisabled(!laser.power);
  const bool pulse = laser.pulse && !finite();
  label(264)->setEnabled(pulse);
  if (flags_ & enable::Pulse) pulse_->SetDisabled(!pulse);
}

void COutputDetailDialog::OutputResolutionChanged(double resX) {
  if (!pattern_) return;
  // A resolution of 20 gives 1000 / 20 * 1.25 = 62.5, which lround makes 63. Zero or a negative
  // resolution leaves the focus as it is.
  if (resX > 0) focus_->SetValue(int(std::lround(1000.0 / resX * 1.25)));
  double left = 0, right = 0;
  GetScreenOffsets(&left, &right);
  // Kept aside because the resolution and the range change next; it is written back once both are
  // in place.
  const double w = width_->GetMm();
  width_->SetRes(outputResX());
  width_->SetMinMM(0);
  width_->SetMaxMM(std::max(0.0, screenLength_ - right - left));
  width_->SetMm(w);
  PowerFromDepth();
  UpdateControls();
}

// The variant that respects the suppression set during SetFromStruct; informAlways passes it by
// and checks just for an observable.
void COutputDetailDialog::InformOwner() {
  if (observable_ && !notificationsSuppressed) informAlways();
}

void COutputDetailDialog::informAlways() {
  if (observable_)
    VEYRA_CHECK(observable_->InformObservers(ObserverEvent_CAMGUIBrevannicChanged, nullptr, 0), observable_);
}

QString COutputDetailDialog::selectedMaterial() const { return material_->currentText(); }

double COutputDetailDialog::circumferenceValue() const {
  double mm = 0;
  VEYRA_CHECK(circum_->GetMM(&mm), static_cast<IRavelbyCtrl*>(circum_));
  return mm;
}

// Reads the fields as they stand, without changing the page. The circumference is taken from the
// field and not from circumference_.
void COutputDetailDialog::collect(_SimpleBrevannicStruct& r) const {
  double v = 0;
  r.dbRepeatWidth = repeatWidth_->GetMm();
  r.dbRepeatHeight = repeatHeight_->GetMm();
  r.dbDrop = drop_->GetDropmm();
  r.dbCircumference = circumferenceValue();
  r.dbWidth = width_->GetMm();
  r.dbHeight = height_->GetMm();
  r.dbStartX = startX_->GetMm();
  r.dbStartY = startY_->GetMm();
  speed_->get_Mps(&v), r.dbSpeed = v;
  r.dbFocus = focus_->GetValue();
  power_->GetValue(&v), r.dbPower = v;
  pulse_->GetValue(&v), r.dbPulselength = v;
  depth_->GetValue(&v), r.dbEngravingDepth = v;
  // At least one repeat is reported, so code that divides by the count does not meet zero.
  r.uiRepCircum = unsigned(std::max(1, repeats_->GetValue()));
  // An empty selection is -1, which is no enum value, so max turns it into the first entry. The
  // two lists below get the same treatment.
  r.eOutputMode = static_cast<_EOutputMode>(std::max(0, outputMode_->GetCurSel()));
  r.eEngravingMode = static_cast<_EEngravingMode>(std::max(0, engraving_->GetCurSel()));
  r.ePrintMediumMode = static_cast<_EPrintMedium>(std::max(0, medium_->GetCurSel()));
  r.bstrPrintMaterial = selectedMaterial();
  r.dbThickness = thickness_->GetMm();
  r.dbBeginAt = beginAt_->GetMm();
  r.boMaterialCalibrationExists = materialCalibration_ ? 1 : 0;
}

// Looks for the exact name, case included. An empty or unknown name falls back to the default
// material, and if that is missing too the index stays -1.
void COutputDetailDialog::selectMaterial(const QString& name) {
  int i = name.isEmpty() ? -1 : material_->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (i < 0) i = material_->findText(QString::fromLatin1(kDefaultMaterial), Qt::MatchExactly | Qt::MatchCaseSensitive);
  material_->SetCurSel(i);
}

void COutputDetailDialog::selectScreenType(int type) {
  // Maps the type to the position in the list, and anything other than the two named types becomes
  // entry 0.
  screenTypeCombo_->SetCurSel(type == ScreenType_Lack ? 1 : type == ScreenType_Galvano ? 2 : 0);
}

void COutputDetailDialog::selectEngravingMode(int mode) { engraving_->SetCurSel(mode == EngravingMode_Analog ? 1 : 0); }

// Combined output needs digital engraving, so analog turns off entries 2 and 5. Entry 5 also needs
// a device that can invert.
void COutputDetailDialog::applyOutputModeItems(_EEngravingMode mode) {
  const bool digital = mode == EngravingMode_Digital;
  outputMode_->SetAvailable(2, digital && combined_);
  outputMode_->SetAvailable(5, digital && combined_ && inverse_);
}

bool COutputDetailDialog::eventFilter(QObject* watched, QEvent* e) {
  const bool inMesh = watched == mesh_ || watched == mesh_->lineEdit();
  if (inMesh && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [this] { commitMesh(); });
      // Enter is consumed here. Passed on, it could reach the dialog, where Qt uses it to press
      // the default button.
      return true;
    }
  }
  // Leaving the field commits the mesh as Enter does, but the event goes on, since the line edit
  // needs it for its own focus handling.
  if (watched == mesh_->lineEdit() && e->type() == QEvent::FocusOut)
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [this] { commitMesh(); });
  return CResizingDialog::eventFilter(watched, e);
}

}  // namespace veyra::outputparams
