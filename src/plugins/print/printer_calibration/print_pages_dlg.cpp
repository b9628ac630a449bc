/*
 * Builds the dialog from the printer panel and a choice between all pages and a typed list. The
 * radio buttons only switch the edit field on and off; the list is read when OK is pressed.
 * accept() then fills the page flags and closes, or reports a bad list and stays open, so pages()
 * is settled only once the dialog was accepted.
 */
#include "print_pages_dlg.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "merivel_texts.h"
#include "ui/printer_panel/printer_settings_ui.h"

namespace veyra::print::printer_calibration {

namespace {
constexpr int kTemplate = 9006;
constexpr int kTextTitle = 9006;
constexpr int kTextPages = 9007;
}  // namespace

CPrintCalibrationPagesDlg::CPrintCalibrationPagesDlg(IPrinterMgr* printers, QWidget* parent)
    : QDialog(parent), printers_(printers) {
  setObjectName(QString::number(kTemplate));
  setWindowTitle(MerivelText(kTextTitle));
  // Matches the "all pages" button checked below, so pages() is complete before OK too.
  pages_.fill(true);
  auto* layout = new QVBoxLayout(this);
  panel_ = new CPrinterSettingsUI(this);
  panel_->EnableBlackIceLabPrinters(false);
  panel_->Create(5, 5, printers_.Get(), kPanelId, this, 1);
  panel_->EnableICCForEveryPrinter(false);
  layout->addWidget(panel_);
  panel_->show();

  auto* box = new QGroupBox(MerivelText(kTextPages), this);
  auto* boxLayout = new QVBoxLayout(box);
  all_ = new QRadioButton(MerivelText(kAllPages), box);
  all_->setObjectName(QString::number(kAllPages));
  listed_ = new QRadioButton(MerivelText(kListedPages), box);
  listed_->setObjectName(QString::number(kListedPages));
  list_ = new QLineEdit(box);
  list_->setObjectName(QString::number(kPageList));
  boxLayout->addWidget(all_);
  boxLayout->addWidget(listed_);
  boxLayout->addWidget(list_);
  layout->addWidget(box);
  all_->setChecked(true);
  // setChecked() does not emit clicked(), so onPageMode has not run and the field is switched off
  // by hand.
  list_->setEnabled(false);
  connect(all_, &QRadioButton::clicked, this, [this] { onPageMode(false); });
  connect(listed_, &QRadioButton::clicked, this, [this] { onPageMode(true); });

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

CPrintCalibrationPagesDlg::~CPrintCalibrationPagesDlg() = default;

void CPrintCalibrationPagesDlg::onPageMode(bool listed) {
  list_->setEnabled(listed);
  if (listed) list_->setFocus();
}

ComPtr<IPrinter> CPrintCalibrationPagesDlg::selectedPrinter() const {
  ComPtr<IPrinter> printer;
  panel_->GetSelectedPrinter(printer.ReleaseAndGetAddressOf());
  return printer;
}

// The parser writes straight into pages_, so a refused list can leave it partly set; the next OK
// fills it anew in either mode. A backwards range such as "5-3" is accepted and selects no page.
void CPrintCalibrationPagesDlg::accept() {
  if (listed_->isChecked()) {
    if (!ParsePageList(list_->text(), pages_)) {
      QMessageBox::critical(this, QString(), MerivelText(kTextBadPageList));
      list_->setFocus();
      return;
    }
  } else {
    pages_.fill(true);
  }
  QDialog::accept();
}

}  // namespace veyra::print::printer_calibration
