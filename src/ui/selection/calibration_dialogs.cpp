/*
 * Builds the two dialogs in which a customer and one of its calibrations are picked from a sorted
 * two-level tree. Both fill the tree from the calibrator, then connect its selection signal, so
 * each later selection goes through takeSelection() into the read-only edits, the dialog's current
 * names and the stored last used customer. The selection dialog starts from a given pair and puts
 * it back when it is cancelled. The import dialog starts from the last used customer and can also
 * end without a calibration, which it reports as two empty names.
 */
#include "ui/selection/calibration_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/catching.h"
#include "framework/interfaces/calibrator.h"
#include "framework/veyra_exception.h"
#include "services/service_registry/service_registry.h"
#include "ui/dialogs/user_messages.h"
#include "ui/selection/selection_settings.h"
#include "ui/selection/selection_texts.h"
#include "ui/widgets/two_level_tree.h"

namespace veyra::selection {
namespace {

constexpr int kSelectTemplate = 17036, kImportTemplate = 17032;
constexpr int kWarningCustomerOnly = 42;  // a calibration must be chosen, not only a customer

// The tree's order: letters before case, then case (the tree control's sorted insertion).
bool before(const QString& a, const QString& b) {
  // Names equal but for case fall back to the code unit order, so "Beta" comes before "beta" while
  // "alpha" still comes before "Beta".
  const int c = QString::compare(a, b, Qt::CaseInsensitive);
  return c != 0 ? c < 0 : a < b;
}

// Inserts under parent, or at the top level when parent is null; the tree owns the item
// afterwards. The scan stops at the first entry the new one sorts before, so an equal text lands
// after those already there. It relies on the siblings being sorted already: "Beta" into "alpha",
// "gamma" passes "alpha", stops at "gamma" and goes in at 1.
void insertSorted(QTreeWidgetItem* parent, QTreeWidget& tree, QTreeWidgetItem* item) {
  const int n = parent ? parent->childCount() : tree.topLevelItemCount();
  int at = 0;
  while (at < n && !before(item->text(0), (parent ? parent->child(at) : tree.topLevelItem(at))->text(0))) ++at;
  if (parent)
    parent->insertChild(at, item);
  else
    tree.insertTopLevelItem(at, item);
}

QTreeWidgetItem* makeItem(const QString& text, QStyle::StandardPixmap picture) {
  auto* item = new QTreeWidgetItem(QStringList(text));
  item->setIcon(0, QApplication::style()->standardIcon(picture));
  return item;
}

QLineEdit* readOnlyEdit(const char* name) {
  auto* e = new QLineEdit;
  e->setReadOnly(true);
  e->setObjectName(QLatin1String(name));
  return e;
}

widgets::C2DTreeCtrl* makeTree(const char* name) {
  auto* tree = new widgets::C2DTreeCtrl;
  tree->setObjectName(QLatin1String(name));
  tree->setHeaderHidden(true);
  tree->setIconSize(QSize(15, 15));
  tree->setMinimumSize(260, 260);
  return tree;
}

// The edits arrive without a parent; they get the dialog as theirs once the form is added to the
// layout installed on it.
QFormLayout* namesForm(QLineEdit* customer, QLineEdit* calibration) {
  auto* form = new QFormLayout;
  form->addRow(text::of(text::CustomerLabel), customer);
  form->addRow(text::of(text::CalibrationLabel), calibration);
  return form;
}

// The import dialog reads this value back when it opens, so a customer selected in either dialog
// becomes its starting point.
void storeLastCustomer(const QString& customer) {
  const ComPtr<IGeneralSettings> s = settings();
  VEYRA_CHECK(s->SetLastUsedCustomer(customer), s.Get());
}

struct NameEdits {
  QLineEdit *customer, *calibration;
};

// The tree's selection into the edits and the current names, its customer the last used one;
// what GetSelectedItemData answers (false for a customer alone).
bool takeSelection(const widgets::C2DTreeCtrl& tree, NameEdits edits, QString& customer, QString& calibration) {
  // The names are references to the dialog's own members. The edits and the stored customer are
  // updated whatever the answer is, so storing happens on selection and does not wait for OK.
  const bool answer = tree.GetSelectedItemData(customer, calibration);
  edits.customer->setText(customer);
  edits.calibration->setText(calibration);
  storeLastCustomer(customer);
  return answer;
}

}  // namespace

// Throws when there is no calibrator. The dialogs call this from their constructors, so the
// exception reaches whoever creates the dialog.
void fillCalibrationTree(widgets::C2DTreeCtrl& tree) {
  ComPtr<ICalibrator> calibrator;
  DllGetCalibrator(calibrator.ReleaseAndGetAddressOf());
  if (!calibrator) VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("No calibration database is set up."));
  QStringList customers;
  unsigned int count = 0;
  VEYRA_CHECK(calibrator->GetAllCustomersWithProdProcesses(&customers, &count), calibrator.Get());
  for (const QString& customer : customers) {
    QTreeWidgetItem* parent = makeItem(customer, QStyle::SP_DirIcon);
    // The customer joins the tree before its calibrations are read, so the tree already owns the
    // item if that read fails.
    insertSorted(nullptr, tree, parent);
    QStringList calibrations;
    VEYRA_CHECK(calibrator->GetAllCalibrationsOfCustomer(customer, &calibrations, &count), calibrator.Get());
    for (const QString& calibration : calibrations)
      insertSorted(parent, tree, makeItem(calibration, QStyle::SP_FileIcon));
  }
}

CCalibrationSelectDlg::CCalibrationSelectDlg(QWidget* parent, const QString& customer, const QString& calibration)
    : CVeyraCenteredDialog(kSelectTemplate, parent),
      tree_(makeTree("21175")),
      customerEdit_(readOnlyEdit("21176")),
      calibrationEdit_(readOnlyEdit("21177")),
      customer_(customer),
      calibration_(calibration),
      customerIn_(customer),
      calibrationIn_(calibration) {
  setWindowTitle(text::of(text::CalibrationSelectTitle));
  // The edits show the current choice, which starts as the pair given.
  customerEdit_->setText(customer);
  calibrationEdit_->setText(calibration);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("21178"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("21179"));
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(namesForm(customerEdit_, calibrationEdit_));
  layout->addWidget(tree_, 1);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { done(kCalibrationOk); });
  connect(buttons, &QDialogButtonBox::rejected, this, &CCalibrationSelectDlg::reject);
  fillCalibrationTree(*tree_);
  // Connected only after filling, so that nothing during the filling can overwrite the pair given
  // or the last used customer.
  connect(tree_, &QTreeWidget::itemSelectionChanged, this, &CCalibrationSelectDlg::selectionChanged);
  // On 0 the names are taken from the edits, which hold the pair given unless a selection change
  // during the call rewrote them. Otherwise the handler is called directly, so that names and
  // edits follow the tree even if the call emitted no signal.
  if (tree_->SelectChildItemData(customer, calibration) == 0) {
    customer_ = customerEdit_->text();
    calibration_ = calibrationEdit_->text();
  } else {
    selectionChanged();
  }
}

void CCalibrationSelectDlg::selectionChanged() {
  VEYRA_HANDLER_TRY
  takeSelection(*tree_, {customerEdit_, calibrationEdit_}, customer_, calibration_);
  VEYRA_HANDLER_CATCH
}

// Overrides the dialog's own reject, so Escape and closing the window restore the initial pair
// just as the Cancel button does. The last used customer stored while browsing stays.
void CCalibrationSelectDlg::reject() {
  customer_ = customerIn_;
  calibration_ = calibrationIn_;
  done(kCalibrationCancel);
}

CImportCalibGRTDlg::CImportCalibGRTDlg(QWidget* parent)
    : CVeyraCenteredDialog(kImportTemplate, parent),
      tree_(makeTree("21164")),
      customerEdit_(readOnlyEdit("21165")),
      calibrationEdit_(readOnlyEdit("21166")),
      useForAllBox_(new QCheckBox(text::of(text::UseForAll))),
      ok_(new QPushButton(QApplication::style()->standardIcon(QStyle::SP_DialogOkButton), tr("&OK"))),
      without_(new QPushButton(text::of(text::WithoutCalibration))) {
  setWindowTitle(text::of(text::ImportCalibTitle));
  useForAllBox_->setObjectName(QStringLiteral("21174"));
  ok_->setObjectName(QStringLiteral("21160"));
  without_->setObjectName(QStringLiteral("21161"));
  auto* buttons = new QDialogButtonBox;
  // With the action role the button box emits neither accepted nor rejected for these buttons, so
  // their own clicked handlers must end the dialog.
  buttons->addButton(ok_, QDialogButtonBox::ActionRole);
  buttons->addButton(without_, QDialogButtonBox::ActionRole);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(namesForm(customerEdit_, calibrationEdit_));
  layout->addWidget(tree_, 1);
  layout->addWidget(useForAllBox_);
  layout->addWidget(buttons);
  connect(ok_, &QPushButton::clicked, this, &CImportCalibGRTDlg::okClicked);
  connect(without_, &QPushButton::clicked, this, &CImportCalibGRTDlg::withoutClicked);
  connect(useForAllBox_, &QCheckBox::toggled, this, [this](bool on) { useForAll_ = on; });
  fillCalibrationTree(*tree_);
  // OK starts disabled and is switched by the selection handler: a calibration enables it, a
  // customer alone does not.
  ok_->setEnabled(false);
  connect(tree_, &QTreeWidget::itemSelectionChanged, this, &CImportCalibGRTDlg::selectionChanged);
  const ComPtr<IGeneralSettings> s = settings();
  QString last;
  VEYRA_CHECK(s->GetLastUsedCustomer(&last), s.Get());
  // Runs after the connection above, so selecting the customer also fills the edits through
  // selectionChanged().
  tree_->SelectParentItemData(last);
}

void CImportCalibGRTDlg::selectionChanged() {
  VEYRA_HANDLER_TRY
  ok_->setEnabled(takeSelection(*tree_, {customerEdit_, calibrationEdit_}, customer_, calibration_));
  VEYRA_HANDLER_CATCH
}

void CImportCalibGRTDlg::okClicked() {
  if (customer_.isEmpty() || calibration_.isEmpty()) {
    dialogs::showWarning(kWarningCustomerOnly);
    return;
  }
  done(QDialog::Accepted);
}

// Ends with the same result code as OK; the caller tells the two apart by the names, which
// okClicked() never lets through empty.
void CImportCalibGRTDlg::withoutClicked() {
  customer_.clear();
  calibration_.clear();
  done(QDialog::Accepted);
}

}  // namespace veyra::selection
