/*
 * Shows how far the scan has come and turns Escape or the close box into a cancel request. The
 * scan drives it through setProgress(); the two event handlers do no more than set the shared
 * flag, which the scan reads after letting events through, so the window stays up until its owner
 * deletes it.
 */
#include "ui/items/open_area/scan_progress_dlg.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "platform/cancel_flag.h"

namespace veyra::open_area {

CScanProgressDlg::CScanProgressDlg(QWidget* parent) : CVeyraCenteredDialog(kTemplate, parent) {
  setWindowTitle(QStringLiteral("Computing open areas"));
  setWindowModality(Qt::ApplicationModal);
  bar_ = new QProgressBar(this);
  bar_->setObjectName(QStringLiteral("17001"));
  bar_->setRange(1, 100);
  bar_->setTextVisible(false);
  bar_->setMinimumWidth(dialogs::dialogUnitsX(this, 180));
  text_ = new QLabel(this);
  text_->setObjectName(QStringLiteral("17003"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(bar_);
  layout->addWidget(text_);
}

void CScanProgressDlg::setProgress(int percent) {
  // QProgressBar ignores a value outside its range, so 0 leaves the bar empty while the text reads
  // "0 % done".
  bar_->setValue(percent);
  text_->setText(QStringLiteral("%1 % done").arg(percent));
  raise();
}

int CScanProgressDlg::position() const { return bar_->value(); }
QString CScanProgressDlg::text() const { return text_->text(); }

void CScanProgressDlg::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    requestCancel();
    return e->accept();
  }
  CVeyraCenteredDialog::keyPressEvent(e);
}

// The window goes when the scan ends; the close box only asks it to stop.
void CScanProgressDlg::closeEvent(QCloseEvent* e) {
  requestCancel();
  e->ignore();
}

}  // namespace veyra::open_area
