/*
 * Runs the modeless panel that edits one colour of the open book. The XYZ triple in xyz_ is the
 * master value; the three numeric fields show it in the current colour model, and typed numbers
 * are converted back to XYZ and passed on to the single colour field. Entries come in through
 * setColorEntry and go out through readEntry, the common gate of append, insert and apply before
 * they call the browser. A flag tells names the user has settled on from proposed ones, so that a
 * colour change does not overwrite the former.
 */
#include "edit_panel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "browser_order.h"
#include "color_view_dialog.h"
#include "colourbook_names.h"
#include "framework/format_values.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/single_color.h"
#include "framework/veyra_exception.h"
#include "funclib/colour_conversion/colour_space.h"
#include "settings/managers/color_model_manager.h"
#include "swatchery_texts.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/single_colour/single_color_ctrl.h"
#include "ui/dialogs/help_context.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::swatchery {

namespace {

constexpr int kPanelTemplate = 209;
// The ids double as Qt object names and button() searches by them, so they must stay unique within
// the panel.
constexpr int kValueIds[3] = {220, 221, 222}, kCaptionIds[3] = {215, 217, 219};
constexpr int kBookId = 223, kNameId = 224, kPropertiesId = 225, kFieldId = 214;
constexpr int kAppendId = 226, kInsertId = 228, kApplyId = 229, kCloseId = 205;
// A proposed name is book, dash and number: a book name of 20 characters leaves room for four
// digits within the 25.
constexpr int kPanelBookLength = 20, kPanelNameLength = 25;
// Items 0 to 9 of the list equal the property values 0 to 9, while the eleventh item, index 10,
// stands for the value 100.
constexpr int kFirstPropertyText = 299, kPropertyCount = 11, kLastPropertyValue = 100;
constexpr unsigned long kFieldStyle = 273;
constexpr int kPanelRuleTitle = 63, kPanelBookText = 216, kPanelNameText = 217;
constexpr unsigned kPanelStopOk = 16;

// What the panel needs to know of a colour model: the caption resources, the range of each field
// and the conversions in both directions.
struct Model {
  int captions[3];
  double low[3], high[3];
  void (*convert)(const float*, float*);
  void (*back)(const float*, float*);  // the model's values to XYZ
};
// Lab, RGB and LCh, in the order of the colour-model values.
using Conversion = void (*)(const float*, float*);
const Model kModels[3] = {
    {{32860, 32861, 32862}, {0, -127, -127}, {100, 128, 128}, &XYZToLab, &LabToXYZ},
    {{32866, 32867, 32868},
     {0, 0, 0},
     {255, 255, 255},
     static_cast<Conversion>(&XYZToRGB),
     static_cast<Conversion>(&RGBToXYZ)},
    {{32863, 32864, 32865}, {0, 0, 0}, {100, 127, 360}, &XYZToLch, &LchToXYZ},
};

// A model value outside the table falls back to the first row, Lab, so the index stays within
// bounds.
const Model& currentModel() {
  const int m = int(GColorModelManager::Instance()->GetColorModel());
  return kModels[m >= 0 && m < 3 ? m : 0];
}

void showRule(int text) {
  askCustom(singleText(kPanelRuleTitle), formatValues(singleText(text), {QString::fromLatin1(kAllowedSpecials)}),
            kPanelStopOk);
}

}  // namespace

CColorBookEditDialog::CColorBookEditDialog(CColorViewDialog* browser)
    : CVeyraCenteredDialog(kPanelTemplate, browser), browser_(browser) {
  setObjectName(QString::number(kPanelTemplate));
  setWindowTitle(QStringLiteral("Edit colour"));
  setModal(false);
  auto* grid = new QGridLayout(this);
  for (int i = 0; i < 3; ++i) {
    captions_[i] = new QLabel(this);
    captions_[i]->setObjectName(QString::number(kCaptionIds[i]));
    auto* e = new widgets::CVeyraEdit(this);
    e->setObjectName(QString::number(kValueIds[i]));
    e->SetEditMode(EditMode_Numeric);
    e->UseForDouble(true, 1);
    // A typed value is the colour's once the field is left (Enter, Tab, another control).
    const auto take = [this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { takeTypedValues(); }); };
    // The handlers copy take, since the local lambda is gone at the end of this loop pass, long
    // before a key is pressed.
    e->setEnterHandler([take](const QString&) { take(); });
    e->setTabHandler([take](const QString&) {
      take();
      return false;
    });
    e->setFocusLostHandler(take);
    values_[i] = e;
    grid->addWidget(captions_[i], i, 0);
    grid->addWidget(e, i, 1);
  }
  ISingleColor* made = nullptr;
  VEYRA_CHECK(controls::createControl(CLSID_SingleColor, this, iid_of<ISingleColor>(), reinterpret_cast<void**>(&made)),
              nullptr);
  // The downcast is unchecked and relies on this class id producing a CSingleColorCtrl. field_ and
  // value_ point to the same control, once as a widget and once as its colour interface.
  field_ = static_cast<controls::huemark::CSingleColorCtrl*>(made);
  field_->setObjectName(QString::number(kFieldId));
  field_->setMinimumSize(90, 60);
  field_->put_Style(kFieldStyle);
  value_ = static_cast<ICustomSingleColor*>(field_);
  grid->addWidget(field_, 0, 2, 3, 2);
  grid->addWidget(new QLabel(QStringLiteral("Book:"), this), 3, 0);
  book_ = new QLineEdit(this);
  book_->setObjectName(QString::number(kBookId));
  book_->setMaxLength(kPanelBookLength);
  grid->addWidget(book_, 3, 1, 1, 3);
  auto* nameLabel = new QLabel(QStringLiteral("&Name:"), this);
  grid->addWidget(nameLabel, 4, 0);
  name_ = new widgets::CVeyraEdit(this);
  name_->setObjectName(QString::number(kNameId));
  name_->SetEditMode(EditMode_FreeText);
  // Lets the user clear the field while typing; an empty name is refused later, in readEntry.
  name_->EnableEmpty(true);
  name_->setMaxLength(kPanelNameLength);
  nameLabel->setBuddy(name_);
  grid->addWidget(name_, 4, 1, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("Properties:"), this), 5, 0);
  properties_ = new QComboBox(this);
  properties_->setObjectName(QString::number(kPropertiesId));
  for (int i = 0; i < kPropertyCount; ++i) properties_->addItem(singleText(kFirstPropertyText + i));
  properties_->setCurrentIndex(0);
  grid->addWidget(properties_, 5, 1, 1, 3);
  const std::pair<int, const char*> buttons[] = {
      {kAppendId, "&Append"}, {kInsertId, "&Insert"}, {kApplyId, "A&pply"}, {kCloseId, "Close"}};
  int column = 0;
  for (const auto& [id, text] : buttons) {
    auto* b = new QPushButton(QString::fromLatin1(text), this);
    b->setObjectName(QString::number(id));
    // Push buttons in a QDialog are auto-default, so Enter in a value field could click one of
    // them instead of just taking the value.
    b->setAutoDefault(false);
    grid->addWidget(b, 6, column++);
  }
  // Qt does not support exceptions leaving a slot, so the command bodies run inside handlerGuard.
  // They capture nothing and get the panel as an argument.
  const auto guarded = [this](auto body) {
    return [this, body] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { body(this); }); };
  };
  connect(button(kAppendId), &QPushButton::clicked, this, guarded([](CColorBookEditDialog* d) { d->append(); }));
  connect(button(kInsertId), &QPushButton::clicked, this, guarded([](CColorBookEditDialog* d) { d->insert(); }));
  connect(button(kApplyId), &QPushButton::clicked, this, guarded([](CColorBookEditDialog* d) { d->apply(); }));
  connect(button(kCloseId), &QPushButton::clicked, this, [this] { hide(); });
  // The activated signal comes from the user's choice and not from setCurrentIndex, so the code
  // can change the list without triggering propertiesChosen.
  connect(properties_, &QComboBox::activated, this,
          [this](int i) { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { propertiesChosen(i); }); });
  // The signal also fires for setText, so guard_ keeps names written by the panel from counting as
  // typed.
  connect(name_, &QLineEdit::textChanged, this, [this] {
    if (!guard_) touched_ = true;
  });
  name_->setEscapeHandler([this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { nameEscaped(); }); });
  field_->colorChanged().connect(
      [this](unsigned long) { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { colourChanged(); }); });
  // Insert and Apply need a current entry, and there is none yet; Append works without one and
  // stays enabled.
  enableEntryCommands(false);
  relabel();
  AddObserverTo(GColorModelManager::Instance()->identity(), 0);
  observing_ = true;
  value_->SetColorXYZ(xyz_[0], xyz_[1], xyz_[2]);
}

CColorBookEditDialog::~CColorBookEditDialog() {
  // A destructor is noexcept by default, so an exception leaving this one would end the program.
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (observing_) RemoveObserverFrom(GColorModelManager::Instance()->identity(), 1);
    if (value_) value_->Detach();
  });
}

QPushButton* CColorBookEditDialog::button(int id) const { return findChild<QPushButton*>(QString::number(id)); }

void CColorBookEditDialog::enableEntryCommands(bool on) {
  button(kInsertId)->setEnabled(on);
  button(kApplyId)->setEnabled(on);
}

HRESULT CColorBookEditDialog::InformedAction(unsigned long, _EObserverEvent event, unsigned char*, int) {
  // When the guard refuses entry, the event is dropped but still acknowledged with S_OK.
  const InformedActionGuard guard(*this);
  if (!guard.entered()) return S_OK;
  VEYRA_COM_TRY
  if (event == ObserverEvent_ColorModelChanged) relabel();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CColorBookEditDialog::relabel() {
  const Model& m = currentModel();
  for (int i = 0; i < 3; ++i) {
    captions_[i]->setText(resourceString(m.captions[i]));
    // The ranges go in before showValues writes the numbers: after a switch from Lab to LCh, a hue
    // of 300 would exceed the old limit of 128 in the third field. The stored XYZ does not change,
    // so switching models costs no precision.
    values_[i]->SetMinRangeDb(m.low[i]);
    values_[i]->SetMaxRangeDb(m.high[i]);
  }
  showValues(xyz_);
}

// Leaves the single colour field alone, so colourChanged can call it for a colour that came from
// that field. Use setColour when the field has to follow as well.
void CColorBookEditDialog::showValues(const std::array<float, 3>& xyz) {
  xyz_ = xyz;
  float v[3] = {0, 0, 0};
  currentModel().convert(xyz_.data(), v);
  for (int i = 0; i < 3; ++i) values_[i]->SetValueDb(v[i]);
}

// The three fields' values as the colour, when they differ from the shown colour by more than
// their one decimal shows (a value shown and read back must not move the colour).
void CColorBookEditDialog::takeTypedValues() {
  const Model& m = currentModel();
  float shown[3] = {0, 0, 0}, typed[3] = {0, 0, 0};
  m.convert(xyz_.data(), shown);
  bool changed = false;
  for (int i = 0; i < 3; ++i) {
    typed[i] = float(values_[i]->GetValueDb());
    // One decimal hides up to 0.05: a value of 50.04 shown as 50.0 differs by 0.04 and counts as
    // unchanged, while a typed 50.2 differs by 0.16 and counts as a change.
    changed = changed || std::fabs(typed[i] - shown[i]) > 0.05f;
  }
  // Past this point all three typed values are converted, so the fields the user left alone
  // contribute their displayed, rounded numbers.
  if (!changed) return;
  std::array<float, 3> xyz{};
  m.back(typed, xyz.data());
  setColour(xyz);
}

void CColorBookEditDialog::setColour(const std::array<float, 3>& xyz) {
  showValues(xyz);
  value_->SetColorXYZ(xyz_[0], xyz_[1], xyz_[2]);
}

QString CColorBookEditDialog::defaultName(const QString& book) {
  // The number is derived from the colours the browser holds at this moment. For a book "FALL" and
  // a next number of 8 the result is "FALL-8".
  lastNumber_ = nextColourNumber(browser_->colours(), book);
  return book + u'-' + QString::number(lastNumber_);
}

void CColorBookEditDialog::writeName(const QString& name) {
  // setText emits textChanged before it returns, so the flag must be up around the call; otherwise
  // a proposed name would be marked as the user's own.
  guard_ = true;
  name_->setText(name);
  guard_ = false;
}

void CColorBookEditDialog::selectName() {
  name_->setFocus();
  name_->selectAll();
  // Moving the cursor clears the selection, hence the second selectAll. With the whole name
  // selected, the next keystroke replaces it.
  name_->setCursorPosition(int(name_->text().size()));
  name_->selectAll();
}

void CColorBookEditDialog::showProperties(long value) {
  // A value of 4 selects item 4, while 100, 57 or -1 select the last item, index 10.
  properties_->setCurrentIndex(value > 9 || value < 0 ? kPropertyCount - 1 : int(value));
}

void CColorBookEditDialog::setColorEntry(const _structColor& c) {
  try {
    setColour({float(c.dblX), float(c.dblY), float(c.dblZ)});
    book_->setText(toShownColorBookName(c.bstrColorSetName));
    const bool unnamed = c.bstrColorName.isEmpty();
    // The proposed name uses the stored book name, not the longer text put into the book field.
    writeName(unnamed ? defaultName(c.bstrColorSetName) : c.bstrColorName);
    if (unnamed) selectName();
    showProperties(c.lngProperties);
    // Cleared at the end, so a freshly shown entry starts as untouched whatever the steps above
    // did to the flag.
    touched_ = false;
  } catch (...) {
    rethrowAsVeyraException(VEYRA_SOURCE_FILE, __LINE__);
  }
}

bool CColorBookEditDialog::readEntry(_structColor& out) {
  // Picks up a number still being typed in a field that has not lost the focus, so xyz_ is current
  // when it is copied below.
  takeTypedValues();
  const QString name = name_->text();
  // Refusals return before out is written, so the caller's colour stays as it was.
  if (!isValidColorBookName(name)) {
    showRule(kPanelNameText);
    selectName();
    return false;
  }
  const QString book = toStoredColorBookName(book_->text());
  if (book.isEmpty()) {
    showRule(kPanelBookText);
    return false;
  }
  // Starts from a fresh value, so nothing the caller left in the structure, such as an id, slips
  // into the new entry.
  out = _structColor();
  out.bstrColorName = name;
  out.bstrColorSetName = book;
  out.eType = ColorSetType_Book;
  out.lngColorRef = 0;
  out.dblX = xyz_[0], out.dblY = xyz_[1], out.dblZ = xyz_[2];
  const int i = properties_->currentIndex();
  // Reverses showProperties: index 10 becomes 100 and lower indexes are the value itself.
  out.lngProperties = i > 9 ? kLastPropertyValue : i;
  return true;
}

void CColorBookEditDialog::append() {
  _structColor c;
  if (!readEntry(c)) return;
  browser_->appendColor(c, false);
  // Has to follow appendColor, so that the colour just added is among those looked at for the next
  // number.
  writeName(defaultName(toStoredColorBookName(book_->text())));
  selectName();
  browser_->setCurrentIndex(-1);
  // Lets a later colour change renew the proposed name in colourChanged.
  touched_ = false;
}

// Unlike append, this and insert leave the name and the browser's current index alone.
void CColorBookEditDialog::apply() {
  _structColor c;
  if (!readEntry(c)) return;
  browser_->applyEditedColor(c);
  touched_ = false;
}

void CColorBookEditDialog::insert() {
  _structColor c;
  if (!readEntry(c)) return;
  browser_->insertEditedColor(c);
  touched_ = false;
}

void CColorBookEditDialog::propertiesChosen(int i) {
  // The first and the last item leave the colour alone; items 1 to 9 force it to Lab 100, 0, 0,
  // which is white.
  if (i <= 0 || i >= kPropertyCount - 1) return;
  const float white[3] = {100, 0, 0};
  std::array<float, 3> xyz{};
  LabToXYZ(white, xyz.data());
  setColour(xyz);
}

// Takes over a colour that changed in the field itself. A colour from a set brings its name and
// properties along, while a plain value resets the properties to item 0 and may get a proposed
// name.
void CColorBookEditDialog::colourChanged() {
  _ESCColorType type = SCColorType_ColorValue;
  field_->get_ColorType(&type);
  double x = 0, y = 0, z = 0;
  if (type == SCColorType_ColorSetValue) {
    _SingleColorName names;
    VEYRA_CHECK(value_->GetColorXYZWithName(&x, &y, &z, &names), value_);
    // An unnamed colour of a set leaves the name in the field as it is.
    if (!names.bstrColorName.isEmpty()) writeName(names.bstrColorName);
    showProperties(names.lngProperties);
  } else {
    VEYRA_CHECK(value_->GetColorXYZ(&x, &y, &z), value_);
    properties_->setCurrentIndex(0);
    long selected = 0;
    // Without a grid control the count stays 0, which is treated like an empty selection.
    if (browser_->gridControl()) browser_->gridControl()->GetNrOfSel(&selected);
    // A proposed name is written just when no entry is selected and the user has not settled on a
    // name; otherwise the existing one would be lost.
    if (selected == 0 && !touched_) {
      writeName(defaultName(toStoredColorBookName(book_->text())));
      selectName();
    }
  }
  showValues({float(x), float(y), float(z)});
  const int i = properties_->currentIndex();
  // Plain values stop here, as their index was reset to 0 above. The white test below thus
  // concerns colours from a set whose properties are 1 to 9.
  if (i <= 0 || i >= kPropertyCount - 1) return;
  float lab[3] = {0, 0, 0};
  XYZToLab(xyz_.data(), lab);
  // Cuts to two decimals without rounding: a lightness of 100.004 becomes 100 and passes as white,
  // 99.999 becomes 99.99 and does not, and an a value of 0.004 becomes 0 and passes.
  const auto cut = [](float v) { return std::trunc(double(v) * 100) * 0.01; };
  if (!(cut(lab[0]) == 100 && cut(lab[1]) == 0 && cut(lab[2]) == 0)) properties_->setCurrentIndex(0);
}

void CColorBookEditDialog::nameEscaped() {
  writeName(defaultName(toStoredColorBookName(book_->text())));
  // Set by hand because writeName suppresses it. The name restored by Escape then survives later
  // colour changes, like a typed one.
  touched_ = true;
  selectName();
}

bool CColorBookEditDialog::event(QEvent* e) {
  // The help key is tried before the base class, and once handled the event goes no further.
  if (dialogs::handleHelpKey(e, 1780)) return true;
  return dialogs::CVeyraCenteredDialog::event(e);
}

}  // namespace veyra::swatchery
