#include "render_progress_dlg.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "qualmont_texts.h"

namespace veyra::print::colouring_preview {

namespace {

QProgressBar* bar(QWidget* parent, const char* id) {
  auto* b = new QProgressBar(parent);
  b->setObjectName(QLatin1String(id));
  b->setRange(0, 100);
  b->setValue(0);
  return b;
}

}  // namespace

CRenderingDialog::CRenderingDialog() : QDialog(nullptr, Qt::Tool) {
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  label_ = new QLabel(this);
  label_->setObjectName(QStringLiteral("205"));
  object_ = bar(this, "288");
  overall_ = bar(this, "290");
  layout->addWidget(label_);
  layout->addWidget(object_);
  layout->addWidget(overall_);
  setMinimumWidth(320);
}

void CRenderingDialog::SetObjectProgress(int percent) {
  object_->setValue(percent);
  line_ = QStringLiteral("%1 - %2 %").arg(base_).arg(percent);
  label_->setText(line_);
  if (isVisible()) repaint();
}

void CRenderingDialog::SetOverallProgress(int position) {
  overall_->setValue(position);
  if (isVisible()) repaint();
}

void CRenderingDialog::SetText(const QString& text) {
  base_ = text;
  label_->setText(line_);
  if (isVisible()) repaint();
}

CRenderProgressWindow::CRenderProgressWindow(bool cancellable)
    : dialog_(std::make_unique<CRenderingDialog>()), cancellable_(cancellable) {}

CRenderProgressWindow::~CRenderProgressWindow() = default;

void CRenderProgressWindow::SetText(const QString& name) {
  CRenderProgress::SetText(name);
  dialog_->SetText(name);
}

bool CRenderProgressWindow::Step(int percent) {
  const bool stop = CRenderProgress::Step(percent);
  if (Count() != 0) {
    dialog_->SetOverallProgress(Overall());
    dialog_->SetObjectProgress(percent);
  }
  return stop;
}

void CRenderProgressWindow::Show(bool show) {
  dialog_->setWindowTitle(QualmontText(cancellable_ ? kTextProgressCancellable : kTextProgress));
  if (show) {
    stop_ = false;
    dialog_->show();
  } else {
    dialog_->hide();
  }
  CRenderProgress::Show(show);
}

bool CRenderProgressWindow::StopRequested() {
  const bool stop = cancellable_ && stop_;
  stop_ = false;
  return stop;
}

}  // namespace veyra::print::colouring_preview
