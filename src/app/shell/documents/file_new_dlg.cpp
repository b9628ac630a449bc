#include "app/shell/documents/file_new_dlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "app/shell/documents/document_messages.h"
#include "framework/interfaces/text_manager.h"
#include "ui/dialogs/user_messages.h"

namespace veyra::app {
namespace {

QDoubleSpinBox* decimal(double value, double max) {
  auto* box = new QDoubleSpinBox;
  box->setRange(0.0, max);
  box->setDecimals(3);
  box->setValue(value);
  return box;
}

QSpinBox* pixels(unsigned int value) {
  auto* box = new QSpinBox;
  box->setRange(1, 1 << 20);
  box->setValue(int(value));
  return box;
}

}  // namespace

CFileNewDlg::CFileNewDlg(QString designDir, QWidget* parent) : QDialog(parent), designDir_(std::move(designDir)) {
  const NewFileValues d;
  setWindowTitle(tr("New design"));
  auto* form = new QFormLayout(this);
  form->addRow(tr("Name"), name_ = new QLineEdit(QStringLiteral("Design")));
  form->addRow(tr("Width (pixels)"), width_ = pixels(d.width));
  form->addRow(tr("Height (pixels)"), height_ = pixels(d.height));
  form->addRow(tr("Resolution x (pixels/mm)"), resX_ = decimal(d.resX, 1000.0));
  form->addRow(tr("Resolution y (pixels/mm)"), resY_ = decimal(d.resY, 1000.0));
  form->addRow(tr("Drop (mm)"), drop_ = decimal(d.drop, 100000.0));
  form->addRow(virtual_ = new QCheckBox(tr("Virtual models")));
  form->addRow(withColor_ = new QCheckBox(tr("With colour")));
  form->addRow(noHalftone_ = new QCheckBox(tr("No halftone")));
  form->addRow(levels256_ = new QCheckBox(tr("256 levels")));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  form->addRow(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // A design needs a name: OK waits for one.
  connect(name_, &QLineEdit::textChanged, this,
          [buttons](const QString& t) { buttons->button(QDialogButtonBox::Ok)->setEnabled(!t.trimmed().isEmpty()); });
}

void CFileNewDlg::accept() {
  const QString file = values().fileName;
  if (QFileInfo::exists(file) && dialogs::askQuestion(msg::QuestionFileExists, file, MB_YESNO) != IDYES) return;
  QDialog::accept();
}

NewFileValues CFileNewDlg::values() const {
  NewFileValues v;
  v.width = unsigned(width_->value());
  v.height = unsigned(height_->value());
  v.resX = resX_->value();
  v.resY = resY_->value();
  v.drop = drop_->value();
  QString name = name_->text().trimmed();
  if (QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".ziz");
  v.fileName = QFileInfo(name).isAbsolute() ? name : QDir(designDir_).filePath(name);
  v.virtualModels = virtual_->isChecked();
  v.withColor = withColor_->isChecked();
  v.noHalftone = noHalftone_->isChecked();
  v.levels256 = levels256_->isChecked();
  return v;
}

}  // namespace veyra::app
