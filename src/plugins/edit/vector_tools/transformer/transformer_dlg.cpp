// The transformer's page: what each control sends to the tool, and the grid it keeps.
#include "transformer_dlg.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>

#include "framework/handler_catch.h"
#include "plugins/base/module_resources.h"
#include "plugins/base/plugin_services.h"
#include "plugins/edit/vector_tools/transformer/transformer_texts.h"
#include "ui/controls/angle_pulldown/angle_pulldown_ctrl.h"
#include "ui/controls/unitproxy/float_field.h"
#include "ui/dialogs/help_context.h"
#include "ui/fields/dimension_field.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::vector_tools {

namespace {

constexpr int kPageModuleNr = 4709;
constexpr int kCopiesBitmap = 232;
constexpr int kCopiesToolTip = 464;
// Captions of the page's controls: 21300 plus the control's number; labels from 21330.
constexpr int kCaptionBase = 21300;
// The labels count up from 21330 in this order, so kScaleLabel is 21335; a new one in the middle
// would shift the texts of those after it.
enum Label { kCountsLabel = 21330, kStepALabel, kStepBLabel, kMoveLabel, kAngleLabel, kScaleLabel };
// Takes the place of a scale factor of 0; in the percent fields it reads 0.01.
constexpr double kSmallestFactor = 0.0001;

// Stores the control's number as its Qt object name, by which it can be found among the page's
// children.
template <class W>
W* named(W* w, int id) {
  w->setObjectName(QString::number(id));
  return w;
}

QCheckBox* checkBox(int id, QWidget* parent) {
  return named(new QCheckBox(TransformerText(kCaptionBase + id), parent), id);
}

fields::CDimensionField* lengthField(int id, QWidget* parent) { return named(new fields::CDimensionField(parent), id); }

// Each count alone may go up to kMaxCopies at first; countConfirmed then narrows one field by the
// other's value.
widgets::CVeyraEdit* countEdit(int id, QWidget* parent) {
  auto* edit = named(new widgets::CVeyraEdit(parent), id);
  edit->SetEditMode(EditMode_Numeric);
  edit->SetMinRange(1);
  edit->SetMaxRange(CTransformerDlg::kMaxCopies);
  return edit;
}

// The field holds percent, so 100 is factor 1 and the limits are factors of -10000 and 10000.
// Negative values are allowed because a mirrored selection has a negative factor.
controls::unitproxy::CFloatField* scaleField(int id, QWidget* parent) {
  auto* field = named(new controls::unitproxy::CFloatField(parent), id);
  field->SetMin(-1000000.0);
  field->SetMax(1000000.0);
  field->SetValue(100.0);
  return field;
}

double valueOf(controls::unitproxy::CFloatField* field) {
  double v = 0;
  field->GetValue(&v);
  return v;
}

}  // namespace

// The controls must exist before OnInitDialog fills them. The owner is kept by reference: it has
// to outlive the page and must be able to answer DlgState while the page is still being
// constructed.
CTransformerDlg::CTransformerDlg(ITransformerDlgOwner& owner, QWidget* parent)
    : CEditPlugInDlg(kTemplate, parent), owner_(owner) {
  build();
  OnInitDialog();
}

CTransformerDlg::~CTransformerDlg() = default;

void CTransformerDlg::build() {
  gridOn_ = checkBox(kGridOn, this);
  columns_ = countEdit(kColumns, this);
  rows_ = countEdit(kRows, this);
  distX_ = lengthField(kDistX, this);
  shiftY_ = lengthField(kShiftY, this);
  shiftX_ = lengthField(kShiftX, this);
  distY_ = lengthField(kDistY, this);
  ignoreGroups_ = checkBox(kIgnoreGroups, this);
  moveX_ = lengthField(kMoveX, this);
  moveY_ = lengthField(kMoveY, this);
  angle_ = named(new controls::angle_pulldown::CAnglePulldownCtrl(this), kAngle);
  angle_->SetRange(-360.0, 360.0);
  scaleX_ = scaleField(kScaleX, this);
  scaleY_ = scaleField(kScaleY, this);
  proportional_ = checkBox(kProportional, this);
  scaleStroke_ = checkBox(kScaleStroke, this);
  makeCopies_ = named(new QPushButton(this), kMakeCopies);
  // Checkable, yet never left down: the click handler unchecks it at once.
  makeCopies_->setCheckable(true);
  moveIntoRepeat_ = named(new QPushButton(TransformerText(kCaptionBase + kMoveIntoRepeat), this), kMoveIntoRepeat);

  auto* grid = new QGridLayout(this);
  const auto label = [this](int id) { return new QLabel(TransformerText(id), this); };
  // In each line of the layout the last widget added advances row, so a new widget has to go in
  // before that one.
  int row = 0;
  grid->addWidget(gridOn_, row++, 0, 1, 3);
  grid->addWidget(label(kCountsLabel), row, 0), grid->addWidget(columns_, row, 1), grid->addWidget(rows_, row++, 2);
  grid->addWidget(label(kStepALabel), row, 0), grid->addWidget(distX_, row, 1), grid->addWidget(shiftY_, row++, 2);
  grid->addWidget(label(kStepBLabel), row, 0), grid->addWidget(shiftX_, row, 1), grid->addWidget(distY_, row++, 2);
  grid->addWidget(makeCopies_, row, 1), grid->addWidget(moveIntoRepeat_, row++, 2);
  grid->addWidget(ignoreGroups_, row++, 0, 1, 3);
  grid->addWidget(label(kMoveLabel), row, 0), grid->addWidget(moveX_, row, 1), grid->addWidget(moveY_, row++, 2);
  grid->addWidget(label(kAngleLabel), row, 0), grid->addWidget(angle_, row++, 1);
  grid->addWidget(label(kScaleLabel), row, 0), grid->addWidget(scaleX_, row, 1), grid->addWidget(scaleY_, row++, 2);
  grid->addWidget(proportional_, row++, 0, 1, 3);
  grid->addWidget(scaleStroke_, row++, 0, 1, 3);
  // The row after the last control takes the spare height, which keeps the controls together at
  // the top.
  grid->setRowStretch(row, 1);
  // The float and angle fields take the height of the length fields beside them.
  for (QWidget* w : std::initializer_list<QWidget*>{angle_, scaleX_, scaleY_})
    w->setMinimumHeight(moveX_->sizeHint().height());

  const QImage bitmap = plugin::loadModuleBitmap(kPageModuleNr, kCopiesBitmap);
  // The button shows the bitmap if the module has it and its caption otherwise.
  if (!bitmap.isNull())
    makeCopies_->setIcon(QPixmap::fromImage(bitmap));
  else
    makeCopies_->setText(TransformerText(kCaptionBase + kMakeCopies));
  if (const ComPtr<ITextManager> texts = plugin::textManager()) {
    QString tip;
    if (SUCCEEDED(texts->GetString(kCopiesToolTip, &tip))) makeCopies_->setToolTip(tip);
  }

  // Wraps a handler so that it runs inside handlerGuard and ignores the signal's arguments.
  // __LINE__ is expanded here, so the handlers wrapped this way all pass the same line.
  const auto guarded = [](auto body) { return [body](auto&&...) { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, body); }; };
  // The check boxes are connected to clicked, which Qt does not emit for setChecked, so filling
  // the page in OnInitDialog does not run these handlers.
  connect(gridOn_, &QCheckBox::clicked, this, guarded([this] {
            applyGridEnabling();
            owner_.RefreshSelectionDisplay(true);
          }));
  connect(ignoreGroups_, &QCheckBox::clicked, this,
          guarded([this] { owner_.SetIgnoreGroupSelection(ignoreGroups_->isChecked()); }));
  connect(proportional_, &QCheckBox::clicked, this, guarded([this] { proportionalToggled(); }));
  connect(scaleStroke_, &QCheckBox::clicked, this,
          guarded([this] { owner_.SetScaleStrokeWidth(scaleStroke_->isChecked()); }));
  // Ties the two count fields to each other; the flag tells countLeft which stored count belongs
  // to the field.
  for (const auto& pair : {std::tuple{columns_, rows_, true}, std::tuple{rows_, columns_, false}}) {
    // Named copies: clang 14 lets no lambda capture a structured binding.
    auto* const edit = std::get<0>(pair);
    auto* const other = std::get<1>(pair);
    const bool isColumns = std::get<2>(pair);
    edit->setEnterHandler([this, edit, other](const QString&) { countConfirmed(edit, other); });
    edit->setTabHandler([this, edit, other](const QString&) {
      countConfirmed(edit, other);
      return false;
    });
    edit->setFocusLostHandler([this, edit, other, isColumns] { countLeft(edit, other, isColumns); });
  }
  for (fields::CDimensionField* step : {distX_, distY_, shiftX_, shiftY_})
    connect(step, &fields::CDimensionField::changed, this, guarded([this] { owner_.RefreshSelectionDisplay(true); }));
  connect(moveX_, &fields::CDimensionField::changed, this, guarded([this] {
            if (initialised_) owner_.SetMoveX(moveX_->GetMm());
          }));
  connect(moveY_, &fields::CDimensionField::changed, this, guarded([this] {
            if (initialised_) owner_.SetMoveY(moveY_->GetMm());
          }));
  // A drag of the dial (angleChange) sends nothing; its end does.
  angle_->angleChanged().connect([this](double degrees) { angleChanged(degrees); });
  scaleX_->valueChanged().connect([this] { scaleEntered(scaleX_, scaleY_); });
  scaleY_->valueChanged().connect([this] { scaleEntered(scaleY_, scaleX_); });
  connect(makeCopies_, &QPushButton::clicked, this, guarded([this] {
            // setChecked emits no clicked, so this does not call the handler again.
            makeCopies_->setChecked(false);
            // Without the grid there are no copies to make objects of.
            if (gridOn_->isChecked()) owner_.DuplicateSelection();
          }));
  connect(moveIntoRepeat_, &QPushButton::clicked, this, guarded([this] { owner_.MoveIntoRepeat(); }));
}

// Fills the page from the owner's state. While initialised_ is false, the move and angle handlers
// pass nothing on, so the owner does not get its own values back as input.
void CTransformerDlg::OnInitDialog() {
  initialised_ = false;
  const TransformerDlgState s = owner_.DlgState();
  gridOn_->setChecked(s.repeat);
  ignoreGroups_->setChecked(s.ignoreGroupSelection);
  columns_->SetValue(static_cast<int>(s.columns));
  rows_->SetValue(static_cast<int>(s.rows));
  // The horizontal fields take resX and the vertical ones resY, and they do so before their
  // millimetre values are set below.
  for (fields::CDimensionField* f : {distX_, shiftX_, moveX_}) f->SetRes(s.resX);
  for (fields::CDimensionField* f : {distY_, shiftY_, moveY_}) f->SetRes(s.resY);
  distX_->SetMm(s.distX), distY_->SetMm(s.distY), shiftX_->SetMm(s.shiftX), shiftY_->SetMm(s.shiftY);
  // Move, angle and scale are not part of the state; they begin at the neutral values 0, 0 and 100
  // percent.
  quietly([this] {
    moveX_->SetMm(0), moveY_->SetMm(0);
    angle_->SetAngle(0);
    scaleX_->SetValue(100), scaleY_->SetValue(100);
  });
  // Needed here because setChecked above does not trigger the click handler that would otherwise
  // do it.
  applyGridEnabling();
  // For these two options the page is the source: the owner is told how the boxes stand, while the
  // grid and group options above came from the owner.
  owner_.SetScaleProportional(proportional_->isChecked());
  owner_.SetScaleStrokeWidth(scaleStroke_->isChecked());
  initialised_ = true;
}

void CTransformerDlg::applyGridEnabling() {
  const bool on = gridOn_->isChecked();
  columns_->setEnabled(on), rows_->setEnabled(on);
  for (fields::CDimensionField* f : {distX_, distY_, shiftX_, shiftY_}) f->SetDisabled(!on);
}

// Runs body with fromUser_ down, so the events it fires are not taken for user input, and raises
// the flag again even if body throws. The flag is set to true, not restored, so a call inside
// another one would end the outer one's silence early.
template <class Body>
void CTransformerDlg::quietly(Body&& body) {
  fromUser_ = false;
  try {
    body();
  } catch (...) {
    fromUser_ = true;
    throw;
  }
  fromUser_ = true;
}

void CTransformerDlg::SetMoveX(double mm) {
  quietly([&] { moveX_->SetMm(mm); });
}
void CTransformerDlg::SetMoveY(double mm) {
  quietly([&] { moveY_->SetMm(mm); });
}
// Factors are turned into percent for the field, so 1.5 shows as 150 and -1 as -100; GetScaleX
// divides by 100 again.
void CTransformerDlg::SetScaleX(double factor) {
  quietly([&] { scaleX_->SetValue(factor * 100.0); });
}
void CTransformerDlg::SetScaleY(double factor) {
  quietly([&] { scaleY_->SetValue(factor * 100.0); });
}
void CTransformerDlg::SetRotation(double degrees) {
  quietly([&] { angle_->SetAngle(degrees); });
}
double CTransformerDlg::GetScaleX() const { return valueOf(scaleX_) * 0.01; }
double CTransformerDlg::GetScaleY() const { return valueOf(scaleY_) * 0.01; }

unsigned int CTransformerDlg::Columns() const { return static_cast<unsigned int>(columns_->GetValue()); }
unsigned int CTransformerDlg::Rows() const { return static_cast<unsigned int>(rows_->GetValue()); }
double CTransformerDlg::DistX() const { return distX_->GetMm(); }
double CTransformerDlg::DistY() const { return distY_->GetMm(); }
double CTransformerDlg::ShiftX() const { return shiftX_->GetMm(); }
double CTransformerDlg::ShiftY() const { return shiftY_->GetMm(); }

// Limits the other count so that columns times rows stays within kMaxCopies: after 4 is confirmed,
// the other may reach a quarter of it, rounded down.
void CTransformerDlg::countConfirmed(widgets::CVeyraEdit* confirmed, widgets::CVeyraEdit* other) {
  // At least 1, since the next line divides by it.
  const int value = std::max(1, confirmed->GetValue());
  other->SetMaxRange(kMaxCopies / value);
  // A count above its new maximum is shown as the maximum it now has.
  other->SetValue(other->GetValue());
  owner_.RefreshSelectionDisplay(true);
}

// Leaving a field counts as a confirmation only if its value differs from the count the owner
// holds, so merely passing through the field does not redraw the selection.
void CTransformerDlg::countLeft(widgets::CVeyraEdit* left, widgets::CVeyraEdit* other, bool columns) {
  const TransformerDlgState s = owner_.DlgState();
  const unsigned int stored = columns ? s.columns : s.rows;
  if (static_cast<unsigned int>(left->GetValue()) != stored) countConfirmed(left, other);
}

// Gives the field's factor and never 0, which would flatten the selection to nothing and could not
// be multiplied back. A zero is replaced in the field too, so that page and tool agree.
double CTransformerDlg::factorOf(controls::unitproxy::CFloatField* field) {
  const double factor = valueOf(field) * 0.01;
  if (factor != 0.0) return factor;
  field->SetValue(kSmallestFactor * 100.0);
  return kSmallestFactor;
}

// Handles both scale fields, with the one just changed given first. If the factors are tied, the
// other field takes the same value before the two are read.
void CTransformerDlg::scaleEntered(controls::unitproxy::CFloatField* entered, controls::unitproxy::CFloatField* other) {
  const double factor = factorOf(entered);
  if (proportional_->isChecked()) other->SetValue(factor * 100.0);
  // Both factors go to the tool in one call, read afresh from the fields, and only when the change
  // did not come from one of the page's own setters.
  if (fromUser_) owner_.SetScaleXY(factorOf(scaleX_), factorOf(scaleY_));
}

void CTransformerDlg::proportionalToggled() {
  owner_.SetScaleProportional(proportional_->isChecked());
  if (!proportional_->isChecked()) return;
  // Switching the tie on makes the vertical factor follow the horizontal one: 150 and 80 become
  // 150 and 150. Switching it off changes no value.
  scaleY_->SetValue(valueOf(scaleX_));
  if (fromUser_) owner_.SetScaleXY(factorOf(scaleX_), factorOf(scaleY_));
}

void CTransformerDlg::angleChanged(double degrees) {
  // The page's own SetRotation fires the same event; only the user's angle goes to the tool.
  if (initialised_ && fromUser_) owner_.SetRotation(degrees);
}

bool CTransformerDlg::event(QEvent* e) {
  // The help key is looked at first; only events it does not use reach the base class.
  if (dialogs::handleHelpKey(e, kHelpContext)) return true;
  return CEditPlugInDlg::event(e);
}

}  // namespace veyra::vector_tools
