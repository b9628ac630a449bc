/*
 * Runs the colour picker's window around two colours, the new one and the applied one, each held
 * as XYZ, as packed RGB and in a field of its own. Colours come in through ShowColor or from an
 * edit in the new field, and both routes refresh the two pages. They go out through
 * SendToPickTarget, which hands the new colour to the picker. Offline that call also makes the new
 * colour the applied one; online, ShowColor and newFieldChanged do this before they call it. The
 * constructor builds the widgets before it fills them, and releaseAll needs them still alive.
 */
#include "color_dialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include "color_dlg_pages.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/color_picker.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/single_color.h"
#include "framework/observer_events.h"
#include "module_texts.h"
#include "services/service_registry/service_registry.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/single_colour/single_color_ctrl.h"
#include "ui/dialogs/help_context.h"

namespace veyra::picker {

using controls::huemark::CSingleColorCtrl;

namespace {

constexpr unsigned long kNewFieldStyle = 65553;  // drag source, drop target, pipette
constexpr unsigned long kAppliedFieldStyle = 1;  // drag source
constexpr int kNewLabelId = 21156, kAppliedLabelId = 21157, kSeparatorId = 21191;

// Fetched afresh for each use; the result may be empty, so callers test it before reading or
// writing the tab number.
ComPtr<IGeneralSettings> settings() {
  ComPtr<IGeneralSettings> store;
  DllGetVeyraRegistry(store.ReleaseAndGetAddressOf(), false);
  return store;
}

// Qt's == treats a null string and an empty one as equal, so null is compared separately:
// QString() and QString("") count as different names here.
bool sameName(const QString& a, const QString& b) { return a.isNull() == b.isNull() && a == b; }

// Palettes are not carried: below 8 bits per pixel the standard dialog picks instead.
bool fewColours(const QWidget* w) { return w->screen() && w->screen()->depth() < 8; }

}  // namespace

// Defined here because the conversion to the interface needs the complete field class, which the
// header only declares.
ICustomSingleColor* customOf(CSingleColorCtrl* field) { return field; }

// applied_ is copied from new_, which relies on new_ being declared first in the class. build()
// must precede initialise(), which writes to the fields and adds pages to the tabs.
CVeyraColorDialog::CVeyraColorDialog(unsigned long rgb, unsigned long, QWidget* parent)
    : CVeyraCenteredResizingDialog(kColourDialog, parent),
      new_(packedToXyz(rgb)),
      applied_(new_),
      newRgb_(rgb),
      appliedRgb_(rgb) {
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setWindowTitle(QStringLiteral("Colour picker"));
  setWindowIcon(QIcon(QString::fromLatin1(kDialogIcon)));
  setProperty("veyraHelpContext", kColourDialogHelp);
  build();
  initialise();
}

// This body runs before Qt deletes the child widgets, so releaseAll can still read the tabs and
// detach the fields. If releaseAll was called earlier, the call here does nothing.
CVeyraColorDialog::~CVeyraColorDialog() {
  if (gone) gone();
  releaseAll();
}

// The id becomes the object name, so a field can be found by its number. The cast relies on
// CLSID_SingleColor being registered to CSingleColorCtrl.
CSingleColorCtrl* CVeyraColorDialog::makeField(int id, unsigned long style) {
  ISingleColor* made = nullptr;
  VEYRA_CHECK(controls::createControl(CLSID_SingleColor, this, iid_of<ISingleColor>(), reinterpret_cast<void**>(&made)),
              nullptr);
  auto* field = static_cast<CSingleColorCtrl*>(made);
  field->setObjectName(QString::number(id));
  field->setMinimumSize(90, 36);
  VEYRA_CHECK(field->put_Style(style), customOf(field));
  VEYRA_CHECK(field->put_EnableShadingText(0), customOf(field));
  return field;
}

// Also sets apply_, onlineBox_ and separate_, which onOnline and resizeEvent use without a null
// test.
QWidget* CVeyraColorDialog::buttonColumn() {
  auto* column = new QWidget(this);
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  auto button = [&](int id, const QString& text) {
    auto* b = new QPushButton(text, column);
    b->setObjectName(QString::number(id));
    layout->addWidget(b);
    return b;
  };
  connect(button(kOkId, tr("OK")), &QPushButton::clicked, this, [this] { accept(); });
  apply_ = button(kApplyId, tr("Apply"));
  connect(apply_, &QPushButton::clicked, this, [this] {
    VEYRA_HANDLER_TRY onApply();
    VEYRA_HANDLER_CATCH
  });
  connect(button(kCancelId, tr("Cancel")), &QPushButton::clicked, this, [this] { reject(); });
  onlineBox_ = new QCheckBox(tr("Online"), column);
  onlineBox_->setObjectName(QString::number(kOnlineId));
  layout->addWidget(onlineBox_);
  // clicked, unlike toggled, is not emitted when code calls setChecked, so only the user's own
  // action runs onOnline.
  connect(onlineBox_, &QCheckBox::clicked, this, [this] {
    VEYRA_HANDLER_TRY onOnline();
    VEYRA_HANDLER_CATCH
  });
  layout->addStretch(1);
  separate_ = button(kSeparateId, QString());
  separate_->setIcon(QIcon(QString::fromLatin1(kSeparatePicture)));
  separate_->setToolTip(moduleText(kSeparateTip));
  separate_->setEnabled(false);
  connect(separate_, &QPushButton::clicked, this, [this] {
    VEYRA_HANDLER_TRY onSeparate();
    VEYRA_HANDLER_CATCH
  });
  return column;
}

void CVeyraColorDialog::build() {
  auto* grid = new QGridLayout(this);
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QString::number(kTabsId));
  grid->addWidget(tabs_, 0, 0, 1, 2);
  grid->addWidget(buttonColumn(), 0, 2, 3, 1);
  auto* separator = new QFrame(this);
  separator->setObjectName(QString::number(kSeparatorId));
  separator->setFrameShape(QFrame::HLine);
  grid->addWidget(separator, 1, 0, 1, 2);
  auto label = [&](int id, const QString& text) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QString::number(id));
    return l;
  };
  newField_ = makeField(kNewColourId, kNewFieldStyle);
  appliedField_ = makeField(kAppliedColourId, kAppliedFieldStyle);
  auto* fields = new QGridLayout;
  fields->addWidget(label(kNewLabelId, tr("New")), 0, 0);
  fields->addWidget(label(kAppliedLabelId, tr("Applied")), 0, 1);
  fields->addWidget(newField_, 1, 0);
  fields->addWidget(appliedField_, 1, 1);
  grid->addLayout(fields, 2, 0, 1, 2);
  // Only the tab row stretches, so extra height goes to the pages and not to the fields.
  grid->setRowStretch(0, 1);
  newField_->colorChanged().connect([this](unsigned long) {
    VEYRA_HANDLER_TRY newFieldChanged();
    VEYRA_HANDLER_CATCH
  });
  appliedField_->colorChanged().connect([this](unsigned long) {
    VEYRA_HANDLER_TRY appliedFieldChanged();
    VEYRA_HANDLER_CATCH
  });
}

void CVeyraColorDialog::initialise() {
  VEYRA_CHECK(customOf(appliedField_)->SetColorXYZ(applied_[0], applied_[1], applied_[2]), customOf(appliedField_));
  VEYRA_CHECK(customOf(newField_)->SetColorXYZ(new_[0], new_[1], new_[2]), customOf(newField_));
  // Stays 0, the first tab, when there is no settings store.
  unsigned short last = 0;
  if (const ComPtr<IGeneralSettings> store = settings()) VEYRA_CHECK(store->GetLastColorPageNr(&last), store.Get());
  page1_ = new CColorDlgPage1(this, tabs_);
  page2_ = new CColorDlgPage2(this, tabs_);
  tabs_->addTab(page1_, moduleText(kHexagonTabText));
  tabs_->addTab(page2_, moduleText(kNumericTabText));
  // A stored number beyond the tabs falls back to the first: with two tabs, 1 opens the second and
  // 5 opens tab 0.
  tabs_->setCurrentIndex(last < tabs_->count() ? last : 0);
  page1_->selectColour(applied_);
  page2_->ShowXYZ(applied_);
  pushRecentColour();
}

void CVeyraColorDialog::releaseAll() {
  if (released_) return;
  // Set before the work starts, so a call arriving during the release returns at once.
  released_ = true;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    // currentIndex is -1 when there are no tabs; the max stores 0 then, where the bare cast would
    // store 65535.
    if (const ComPtr<IGeneralSettings> store = settings())
      VEYRA_CHECK(store->SetLastColorPageNr((unsigned short)std::max(0, tabs_->currentIndex())), store.Get());
  });
  for (CSingleColorCtrl* field : {newField_, appliedField_})
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { VEYRA_CHECK(customOf(field)->Detach(), customOf(field)); });
  picker_.Reset();
}

// Replaces any earlier picker and is kept until releaseAll. While it is empty, colours still move
// between the fields but none is sent.
void CVeyraColorDialog::SetColorPicker(IColorPicker* picker) { picker_ = ComPtr<IColorPicker>(picker); }

void CVeyraColorDialog::ShowColor(const Xyz& xyz, const QString& name, const QString& setName, long properties,
                                  bool updateHexagons, bool updateNumericPage, bool passToPickTarget,
                                  bool keepApplied) {
  // Decides whether the new field and pages are rewritten and whether anything is sent; the copy
  // to the applied colour below does not depend on it.
  const bool changed =
      xyz != new_ || !sameName(name, name_) || !sameName(setName, setName_) || properties != properties_;
  if (changed) {
    name_ = name;
    setName_ = setName;
    properties_ = properties;
    new_ = xyz;
    newRgb_ = xyzToPacked(new_);
    VEYRA_CHECK(customOf(newField_)->SetColorXYZWithName(new_[0], new_[1], new_[2], name, setName, properties),
                customOf(newField_));
    if (updateHexagons) page1_->selectColour(new_);
    if (updateNumericPage) page2_->ShowXYZ(new_);
  }
  if (!keepApplied || online_) {
    applied_ = new_;
    appliedRgb_ = newRgb_;
    showApplied(name, setName, properties);
  }
  // Offline, SendToPickTarget itself copies new to applied, so a changed colour with
  // passToPickTarget true becomes the applied one even when keepApplied is true.
  if (changed && (online_ || passToPickTarget)) SendToPickTarget();
}

// Writes applied_ to its field, so callers update applied_ first.
void CVeyraColorDialog::showApplied(const QString& name, const QString& setName, long properties) {
  VEYRA_CHECK(
      customOf(appliedField_)->SetColorXYZWithName(applied_[0], applied_[1], applied_[2], name, setName, properties),
      customOf(appliedField_));
}

// The field is asked for the names shown beside the applied colour, while the picker gets the
// members name_, setName_ and properties_.
void CVeyraColorDialog::SendToPickTarget() {
  if (!online_) {
    applied_ = new_;
    appliedRgb_ = newRgb_;
    double x = 0, y = 0, z = 0;
    _SingleColorName names;
    VEYRA_CHECK(customOf(newField_)->GetColorXYZWithName(&x, &y, &z, &names), customOf(newField_));
    showApplied(names.bstrColorName, names.bstrColorSetName, names.lngProperties);
  }
  if (picker_)
    VEYRA_CHECK(picker_->SetColorForPickTargetXYZ(new_[0], new_[1], new_[2], name_, setName_, properties_),
                picker_.Get());
}

// Newest first. An eleventh colour pushes out the oldest; duplicates are kept and names are not
// stored.
void CVeyraColorDialog::pushRecentColour() {
  recent_.push_front(new_);
  if (recent_.size() > kRecentColours) recent_.pop_back();
}

// Index 0 is the latest colour, and an index past the end is ignored. The list keeps its order, as
// a pick is not pushed again.
void CVeyraColorDialog::pickRecentColour(std::size_t index) {
  if (index >= recent_.size()) return;
  ShowColor(recent_[index], emptyName(), emptyName(), 0, true, true, false, false);
}

void CVeyraColorDialog::onApply() { SendToPickTarget(); }

// The window is only hidden and picker_ is kept, so it can be shown again with the same picker.
void CVeyraColorDialog::hideAndLetMeasurementsGo() {
  hide();
  if (picker_) VEYRA_CHECK(picker_->RemoveFromSPMObserver(), picker_.Get());
}

// The base class's accept is not called. Sending comes first within one try block, so an exception
// there skips the hiding and leaves the window open.
void CVeyraColorDialog::accept() {
  VEYRA_HANDLER_TRY
  SendToPickTarget();
  hideAndLetMeasurementsGo();
  VEYRA_HANDLER_CATCH
}

// Nothing is rolled back: colours already sent by Apply or while online stay with the target.
void CVeyraColorDialog::reject() {
  VEYRA_HANDLER_TRY
  hideAndLetMeasurementsGo();
  VEYRA_HANDLER_CATCH
}

void CVeyraColorDialog::onOnline() {
  online_ = onlineBox_->isChecked();
  if (online_) SendToPickTarget();
  // Online, each new colour is sent as it changes, which leaves Apply nothing to do.
  apply_->setEnabled(!online_);
  ComPtr<IObserving> observing;
  if (picker_ && SUCCEEDED(queryInterface(picker_.Get(), &observing)) && observing)
    VEYRA_CHECK(observing->InformObservers(ObserverEvent_CWOnlineChanged, nullptr, 0), observing.Get());
}

// Takes the field's colour into the members and never writes back to that field, unlike ShowColor,
// so an edit does not set off another write to it.
void CVeyraColorDialog::newFieldChanged() {
  double x = 0, y = 0, z = 0;
  _SingleColorName names;
  VEYRA_CHECK(customOf(newField_)->GetColorXYZWithName(&x, &y, &z, &names), customOf(newField_));
  new_ = {float(x), float(y), float(z)};
  name_ = names.bstrColorName;
  setName_ = names.bstrColorSetName;
  properties_ = names.lngProperties;
  newRgb_ = xyzToPacked(new_);
  page1_->selectColour(new_);
  page2_->ShowXYZ(new_);
  if (!online_) return;
  // Copied here because SendToPickTarget leaves the applied colour alone while online.
  applied_ = new_;
  appliedRgb_ = newRgb_;
  showApplied(name_, setName_, properties_);
  SendToPickTarget();
}

// Only the dialog's own values follow the field; the picker is not told.
void CVeyraColorDialog::appliedFieldChanged() {
  double x = 0, y = 0, z = 0;
  VEYRA_CHECK(customOf(appliedField_)->GetColorXYZ(&x, &y, &z), customOf(appliedField_));
  applied_ = {float(x), float(y), float(z)};
  appliedRgb_ = xyzToPacked(applied_);
}

bool CVeyraColorDialog::event(QEvent* e) {
  if (dialogs::handleHelpKey(e, kColourDialogHelp)) return true;
  if (e->type() == QEvent::Show && fewColours(this)) {
    // getColor is modal, so the show event reaches the base class only after the user has chosen
    // or cancelled. Red sits in the lowest byte: 0x2814C8 opens at red 200, green 20, blue 40.
    const QColor picked = QColorDialog::getColor(
        QColor(int(appliedRgb_ & 0xFF), int((appliedRgb_ >> 8) & 0xFF), int((appliedRgb_ >> 16) & 0xFF)));
    // Cancelling returns an invalid colour, which leaves the new colour as it was.
    if (picked.isValid()) {
      newRgb_ =
          (unsigned long)picked.red() | ((unsigned long)picked.green() << 8) | ((unsigned long)picked.blue() << 16);
      new_ = packedToXyz(newRgb_);
    }
  }
  return CVeyraCenteredResizingDialog::event(e);
}

void CVeyraColorDialog::resizeEvent(QResizeEvent* e) {
  CVeyraCenteredResizingDialog::resizeEvent(e);
  newField_->update();
  appliedField_->update();
  separate_->update();
}

}  // namespace veyra::picker
