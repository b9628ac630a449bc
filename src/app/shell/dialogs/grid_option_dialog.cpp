/*
 * Lets the user set a help grid by cell counts or by line distances, and leaves the arithmetic to
 * the view. An edit of either kind sends the current values to the view, which may correct them
 * through pointers; the corrected values go back into the fields and the view is redrawn.
 * OnInitDialog has to run before SetMaxima, because the first distances are computed from the
 * counts it fills in. The fit flag is a stored copy of the check box, renewed when the box is
 * clicked.
 */
#include "app/shell/dialogs/grid_option_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

#include "app/views/base_view.h"
#include "framework/format_values.h"
#include "framework/handler_catch.h"
#include "framework/veyra_exception.h"
#include "ui/controls/unitproxy/unit_proxy.h"
#include "ui/fields/dimension_field.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::app::shelldialogs {
namespace {

constexpr qsizetype kFormatLimit = 1024;

widgets::CVeyraEdit* countEdit(const char* id, QWidget* parent) {
  auto* edit = new widgets::CVeyraEdit(parent);
  edit->setObjectName(QString::fromLatin1(id));
  return edit;
}

fields::CDimensionField* distanceField(const char* id, QWidget* parent) {
  auto* field = new fields::CDimensionField(parent);
  field->setObjectName(QString::fromLatin1(id));
  return field;
}

// Negative values become 0 before the conversion; otherwise -1 would turn into a huge unsigned
// count.
unsigned int countOf(const widgets::CVeyraEdit* edit) { return unsigned(std::max(edit->GetValue(), 0)); }
unsigned int pixelsOf(const fields::CDimensionField* field) { return unsigned(std::max(field->GetFp(), 0)); }

}  // namespace

// The cut comes after formatting, so it cannot split a conversion in the format. The result has at
// most 1023 characters.
QString FormatString(const QString& format, const QList<QVariant>& values) {
  return formatValues(format, values).left(kFormatLimit - 1);
}

CGridOptionDialog::CGridOptionDialog(views::BaseView* view, QWidget* parent)
    : ToolWindow(kTemplate, kHelp, parent), view_(view) {
  countY_ = countEdit("1090", this);
  countX_ = countEdit("1089", this);
  distanceX_ = distanceField("1091", this);
  distanceY_ = distanceField("1092", this);
  fitBox_ = new QCheckBox(QStringLiteral("&Fit to the repeat"), this);
  fitBox_->setObjectName(QStringLiteral("1088"));

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("Across"), this), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Down"), this), 0, 2);
  auto* counts = new QLabel(QStringLiteral("&Cells per repeat"), this);
  counts->setBuddy(countX_);
  grid->addWidget(counts, 1, 0);
  grid->addWidget(countX_, 1, 1);
  grid->addWidget(countY_, 1, 2);
  auto* distances = new QLabel(QStringLiteral("&Distance"), this);
  distances->setBuddy(distanceX_);
  grid->addWidget(distances, 2, 0);
  grid->addWidget(distanceX_, 2, 1);
  grid->addWidget(distanceY_, 2, 2);
  grid->addWidget(fitBox_, 3, 0, 1, 3);
  units_ = new controls::unitproxy::CUnitProxy(this);
  // The unit proxy is a child of this window, and its handler uses the window's distance fields.
  units_->unitChanged().connect([this] { followUnit(); });
}

// Call this once: a second call would connect the distance and check box signals again, and each
// change would then be handled twice.
void CGridOptionDialog::OnInitDialog() {
  VEYRA_HANDLER_TRY
  for (widgets::CVeyraEdit* count : {countX_, countY_}) {
    count->SetEditMode(EditMode_Numeric);
    count->SetMinRange(kMinCount);
    count->SetValue(kStartCount);
    count->setEnterHandler([this](const QString&) { OnCountEntered(); });
  }
  for (fields::CDimensionField* d : {distanceX_, distanceY_}) {
    d->SetMinFP(1);
    connect(d, &fields::CDimensionField::changed, this, [this] { OnDistanceChanged(); });
  }
  // clicked, unlike toggled, is not emitted when code calls setChecked, so only a click on the box
  // asks the view.
  connect(fitBox_, &QCheckBox::clicked, this, [this] { OnFitClicked(); });
  VEYRA_HANDLER_CATCH
}

bool CGridOptionDialog::fitCheck() const { return fitBox_->isChecked(); }

void CGridOptionDialog::SetMaxima(unsigned int width, unsigned int height) {
  maxX_ = width;
  maxY_ = height;
  // The count edits take an int, so a size above INT_MAX is capped instead of turning negative.
  countX_->SetMaxRange(int(std::min<unsigned>(width, INT_MAX)));
  distanceX_->SetMaxFP(width);
  countY_->SetMaxRange(int(std::min<unsigned>(height, INT_MAX)));
  distanceY_->SetMaxFP(height);
  // Later calls move only the bounds and do not recompute the distances from the counts.
  if (initialised_) return;
  // The division is whole-numbered: a width of 1001 with 4 cells gives 250. A count of 0 must not
  // reach this line.
  distanceX_->SetFp(width / countOf(countX_));
  distanceY_->SetFp(height / countOf(countY_));
  initialised_ = true;
}

void CGridOptionDialog::SetResolution(double x, double y) {
  resX_ = x;
  resY_ = y;
  distanceX_->SetRes(x);
  distanceY_->SetRes(y);
}

void CGridOptionDialog::OnDistanceChanged() {
  if (!view_) return;
  unsigned int nx = countOf(countX_), ny = countOf(countY_);
  unsigned int dx = pixelsOf(distanceX_), dy = pixelsOf(distanceY_);
  // All four values are passed by pointer, so the view can change the counts to suit a distance
  // and the distances to suit the counts. If it throws, the fields keep what the user entered.
  view_->SetGridDistance(&dx, &dy, fit_ != 0, &nx, &ny, true);
  countX_->SetValue(int(nx));
  countY_->SetValue(int(ny));
  distanceX_->SetFp(dx);
  distanceY_->SetFp(dy);
  redrawView();
}

void CGridOptionDialog::OnFitClicked() {
  // Must come first: askViewForDistances passes the stored fit_, not the state of the box.
  readControls();
  askViewForDistances();
}

void CGridOptionDialog::OnCountEntered() {
  VEYRA_HANDLER_TRY
  askViewForDistances();
  VEYRA_HANDLER_CATCH
}

// The counts stay as they are; the view corrects the distances.
void CGridOptionDialog::askViewForDistances() {
  if (!view_) return;
  unsigned int dx = pixelsOf(distanceX_), dy = pixelsOf(distanceY_);
  view_->SetGridInRepeats(countOf(countX_), countOf(countY_), fit_ != 0, &dx, &dy, true);
  distanceX_->SetFp(dx);
  distanceY_->SetFp(dy);
  redrawView();
}

// Needs a non-null view_; both callers return early without one. A failed redraw is raised through
// VEYRA_CHECK.
void CGridOptionDialog::redrawView() { VEYRA_CHECK(view_->veyraView()->UpdateView(), view_->veyraView()); }

void CGridOptionDialog::followUnit() {
  short unit = 0;
  // Without a readable unit the fields keep the one they have. The counts have no unit and are
  // left out.
  if (FAILED(units_->GetLengthUnit(&unit))) return;
  for (fields::CDimensionField* d : {distanceX_, distanceY_}) d->SetUnit(_ELengthUnit(unit));
}

}  // namespace veyra::app::shelldialogs
