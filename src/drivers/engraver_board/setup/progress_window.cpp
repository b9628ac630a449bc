#include "drivers/engraver_board/setup/progress_window.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace engraver_board::setup {

ProgressWindow::ProgressWindow(TestBlock* block)
    : block_(block), bar_(new QProgressBar(this)), cancel_(new QPushButton(QStringLiteral("&Cancel"), this)) {
  setObjectName(QStringLiteral("130"));
  setWindowTitle(QStringLiteral("Progress"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  bar_->setObjectName(QStringLiteral("511"));
  bar_->setRange(0, 1000);
  bar_->setValue(0);
  cancel_->setObjectName(QStringLiteral("2"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(bar_);
  layout->addWidget(cancel_);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  cancel_->setEnabled(block_ != nullptr);
  if (block_) {
    connect(this, &QDialog::finished, this, &QObject::deleteLater);  // it closes itself when done
    setWindowTitle(QStringLiteral("Connecting to hardware..."));
    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, [this] { poll(); });
    timer_->start(1000);
  }
  bar_->setFocus();
}

ProgressWindow::~ProgressWindow() {
  bar_->setValue(1000);
  if (timer_) timer_->stop();
}

void ProgressWindow::setPosition(int perMille) { bar_->setValue(perMille); }

void ProgressWindow::reject() {
  if (block_) QDialog::reject();  // the drum check's window closes with its check
}

void ProgressWindow::poll() {
  _HardwareStatus status{};
  status.downloadProgress = 1000;
  if (!VORNDRV_GetHardwareStatus(block_->handle1, &status)) {
    QDialog::reject();
    return;
  }
  if (status.downloadProgress != 0) setWindowTitle(QStringLiteral("Downloading software..."));
  bar_->setValue(static_cast<int>(std::min<uint32_t>(status.downloadProgress, 1000)));
  if (status.downloadProgress >= 1000) QDialog::accept();
}

}  // namespace engraver_board::setup
