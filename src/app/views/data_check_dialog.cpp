// The option dialog of the design-data check: check only or check and repair, the search for
// isolated empty lines and the vector-object test.
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/views/data_check.h"
#include "ui/dialogs/help_context.h"

namespace veyra::views {
namespace {

constexpr int kHelpContext = 1118;

class CViewOptionDlg : public QDialog {
 public:
  explicit CViewOptionDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Check design data"));
    auto* layout = new QVBoxLayout(this);
    checkOnly_ = addChild<QRadioButton>(layout, tr("Check only"), 1086);
    repair_ = addChild<QRadioButton>(layout, tr("Check and repair"), 1087);
    auto* group = new QButtonGroup(this);
    group->addButton(checkOnly_);
    group->addButton(repair_);
    checkOnly_->setChecked(true);
    searchEmpty_ = addChild<QCheckBox>(layout, tr("Search isolated empty lines"), 1102);
    checkVectors_ = addChild<QCheckBox>(layout, tr("Check the vector objects"), 1108);
    searchEmpty_->setChecked(true);
    checkVectors_->setChecked(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { dialogs::openHelpContext(kHelpContext); });
    layout->addWidget(buttons);
  }
  DataCheckOptions options() const {
    return {repair_->isChecked(), searchEmpty_->isChecked(), checkVectors_->isChecked()};
  }

 protected:
  bool event(QEvent* e) override { return dialogs::handleHelpKey(e, kHelpContext) || QDialog::event(e); }

 private:
  template <class Button>
  Button* addChild(QVBoxLayout* layout, const QString& text, int id) {
    auto* b = new Button(text);
    b->setObjectName(QString::number(id));
    layout->addWidget(b);
    return b;
  }
  QRadioButton *checkOnly_, *repair_;
  QCheckBox *searchEmpty_, *checkVectors_;
};

}  // namespace

bool askDataCheckOptions(QWidget* parent, DataCheckOptions* options) {
  CViewOptionDlg dialog(parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  *options = dialog.options();
  return true;
}

}  // namespace veyra::views
