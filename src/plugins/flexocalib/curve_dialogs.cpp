#include "curve_dialogs.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "flexo_texts.h"
#include "framework/handler_catch.h"
#include "ui/controls/unit_edit/ravelby_ctrl.h"
#include "ui/controls/unitproxy/float_field.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::flexocalib {

namespace {

QDialogButtonBox* okCancel(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

std::array<double, 3> keysOf(const CurveParameters& p, int column) {
  switch (column) {
    case 0: return {p.circumference, p.speed, p.resolution};
    case 1: return {p.speed, p.circumference, p.resolution};
    default: return {p.resolution, p.speed, p.circumference};
  }
}

CFloatField* floatField(QWidget* parent, int id, double min, double max, double value) {
  auto* f = new CFloatField(parent);
  f->setObjectName(QString::number(id));
  f->SetMin(min);
  f->SetMax(max);
  f->SetValue(value);
  return f;
}

}  // namespace

std::vector<size_t> sortedCurveOrder(const std::vector<CurveParameters>& curves, int column, bool ascending) {
  std::vector<size_t> order(curves.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const std::array<double, 3> ka = keysOf(curves[a], column), kb = keysOf(curves[b], column);
    return ascending ? ka < kb : kb < ka;
  });
  return order;
}

// ---- curve parameters

CEnterCurveNameDlg::CEnterCurveNameDlg(double speed, double circumference, double resolution, QWidget* parent)
    : CVeyraCenteredDialog(kTemplate, parent),
      values_{speed, circumference, resolution},
      fields_(ParameterFields::make(this, 213, 235, 234)) {
  setWindowTitle(tr("Curve parameters"));
  auto* form = new QFormLayout(this);
  form->addRow(tr("Cut speed (m/s):"), fields_.speed);
  form->addRow(tr("Circumference:"), fields_.circumference);
  form->addRow(tr("Resolution X:"), fields_.resolution);
  form->addRow(okCancel(this));
  handlerGuard("EnterCurveNameDlg", __LINE__, [&] { fields_.setUp(values_); });
}

void CEnterCurveNameDlg::accept() {
  values_ = fields_.values();
  accepted_ = true;
  QDialog::accept();
}

// ---- curve selection

CSelectCurveDlg::CSelectCurveDlg(int material, int excludedCurve, int sortKey, bool ascending, QWidget* parent)
    : CVeyraCenteredDialog(kTemplate, parent),
      material_(material),
      excluded_(excludedCurve),
      sortKey_(sortKey),
      ascending_(ascending),
      list_(new QTreeWidget(this)) {
  setWindowTitle(moduleString(str::CompareCurves));
  list_->setObjectName(QStringLiteral("226"));
  list_->setRootIsDecorated(false);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setHeaderLabels(
      {moduleString(str::ColumnCircumference), moduleString(str::ColumnSpeed), moduleString(str::ColumnResolution)});
  const int widths[3] = {105, 75, 80};
  for (int c = 0; c < 3; ++c) list_->setColumnWidth(c, widths[c]);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addWidget(okCancel(this));
  connect(list_, &QTreeWidget::itemPressed, this, [this](QTreeWidgetItem* item) {
    const Qt::KeyboardModifiers keys = QGuiApplication::keyboardModifiers();
    rowClicked(list_->indexOfTopLevelItem(item), keys & Qt::ShiftModifier, keys & Qt::ControlModifier);
  });
  handlerGuard("SelectCurveDlg", __LINE__, [this] { fill(); });
}

void CSelectCurveDlg::fill() {
  const MaterialStore store(publishedMaterialStore());
  if (!store) return;
  const std::vector<CurveParameters> curves = store.curvesOf(material_);
  if (curves.size() < 2) {
    list_->addTopLevelItem(new QTreeWidgetItem(QStringList{moduleString(str::NoOtherCurves)}));
    list_->setEnabled(false);
    return;
  }
  if (sortKey_ < 0 || sortKey_ > 2) return;
  for (const size_t i : sortedCurveOrder(curves, sortKey_, ascending_)) {
    const CurveParameters& p = curves[i];
    const int id = store.curveId(material_, p);
    if (id == excluded_) continue;
    shown_.push_back(id);
    list_->addTopLevelItem(new QTreeWidgetItem(QStringList{QString::asprintf("%.2lf", p.circumference),
                                                           QString::asprintf("%.2lf", p.speed),
                                                           QString::asprintf("%.2lf", p.resolution)}));
  }
  filled_ = true;
}

void CSelectCurveDlg::rowClicked(int row, bool shift, bool control) {
  std::vector<int>& order = result_;
  const auto selected = [this](int r) {
    const QTreeWidgetItem* item = list_->topLevelItem(r);
    return item && item->isSelected();
  };
  std::vector<int> rows;
  for (int r = 0; r < list_->topLevelItemCount(); ++r)
    if (selected(r)) rows.push_back(r);
  const int s = int(rows.size());
  if (!shift && !control) order.clear();
  if (shift && s > 1) {
    order.clear();
    const int f = rows.front() == row ? rows.back() : rows.front();
    for (int i = 0; i < s; ++i) order.push_back(f <= row ? f + i : f - i);
  } else if (row >= 0 && selected(row)) {
    order.push_back(row);
  } else if (row >= 0) {
    const auto it = std::find(order.begin(), order.end(), row);
    if (it != order.end()) order.erase(it);
  }
  if (s > kMaxChosen) {
    const std::vector<int> kept(order.end() - std::min<std::ptrdiff_t>(kMaxChosen, std::ssize(order)), order.end());
    for (const int r : rows)
      if (std::find(kept.begin(), kept.end(), r) == kept.end()) list_->topLevelItem(r)->setSelected(false);
    for (const int r : kept)
      if (QTreeWidgetItem* item = list_->topLevelItem(r)) item->setSelected(true);
    order = kept;
  }
}

void CSelectCurveDlg::accept() {
  if (filled_) {
    result_.clear();
    for (int r = 0; r < list_->topLevelItemCount() && int(result_.size()) < kMaxChosen; ++r)
      if (list_->topLevelItem(r)->isSelected() && r < int(shown_.size())) result_.push_back(shown_[size_t(r)]);
  } else {
    result_.clear();
  }
  QDialog::accept();
}

// ---- material selection

CSelectSubstratDlg::CSelectSubstratDlg(QWidget* parent)
    : CVeyraCenteredDialog(kTemplate, parent), list_(new QListWidget(this)) {
  setWindowTitle(tr("Export materials"));
  list_->setObjectName(QStringLiteral("242"));
  list_->setSelectionMode(QAbstractItemView::MultiSelection);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addWidget(okCancel(this));
  handlerGuard("SelectSubstratDlg", __LINE__, [this] {
    const MaterialStore store(publishedMaterialStore());
    if (!store) return;
    QString last;
    for (const QString& name : store.materials()) {
      if (name == kDefaultMaterial || (list_->count() > 0 && name == last)) continue;
      list_->addItem(name);
      last = name;
    }
  });
  hasItems_ = list_->count() > 0;
}

void CSelectSubstratDlg::accept() {
  if (hasItems_) {
    result_.clear();
    for (int i = 0; i < list_->count(); ++i)
      if (list_->item(i)->isSelected()) result_ << list_->item(i)->text();
    accepted_ = true;
  }
  QDialog::accept();
}

// ---- material properties

CMaterialPropertiesDlg::CMaterialPropertiesDlg(int mode, const MaterialRecord* existing, QWidget* parent)
    : QDialog(parent), values_(existing ? *existing : MaterialRecord{}), nameEdit_(new QLineEdit(this)) {
  setObjectName(QString::number(kTemplate));
  if (mode == NewMaterial) setWindowTitle(moduleString(str::AddMaterial));
  if (mode == EditMaterial) setWindowTitle(moduleString(str::EditMaterial));
  nameEdit_->setObjectName(QStringLiteral("211"));
  nameEdit_->setText(values_.name);
  thicknessField_ = floatField(this, 212, 0, kThicknessTop, values_.thickness);
  depthField_ = floatField(this, 214, 0, kThicknessTop * 1000, values_.maxDepth);
  auto* form = new QFormLayout(this);
  form->addRow(tr("Name:"), nameEdit_);
  form->addRow(tr("Thickness (mm):"), thicknessField_);
  form->addRow(tr("Maximum depth (µm):"), depthField_);
  form->addRow(okCancel(this));
}

void CMaterialPropertiesDlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  nameEdit_->setFocus();
  nameEdit_->selectAll();
}

QString CMaterialPropertiesDlg::name() const { return confirmed_ ? values_.name : nameEdit_->text(); }
double CMaterialPropertiesDlg::maxDepth() const { return confirmed_ ? values_.maxDepth : valueOf(depthField_); }
double CMaterialPropertiesDlg::thickness() const { return confirmed_ ? values_.thickness : valueOf(thicknessField_); }

void CMaterialPropertiesDlg::accept() {
  values_ = {nameEdit_->text(), valueOf(depthField_), valueOf(thicknessField_)};
  confirmed_ = true;
  QDialog::accept();
}

}  // namespace veyra::flexocalib
