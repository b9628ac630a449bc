/*
 * Shows the progress of a drawing run and lets Escape stop it while the run holds the thread. Step
 * takes the waiting events, has the base class work out the figures and hands them to the dialog.
 * For a cancellable run, Show(true) puts a filter on the whole application that sets the stop
 * flag, and Show(false) takes it off again.
 */
#include "render_progress_dlg.h"

#include <QApplication>
#include <QKeyEvent>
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
  // repaint() paints at once; update() would only queue a paint until events are handled again.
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

class CRenderProgressWindow::EscapeWatch : public QObject {
 public:
  explicit EscapeWatch(bool* stop) : stop_(stop) {}
  bool eventFilter(QObject*, QEvent* e) override {
    switch (e->type()) {
      case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) *stop_ = true;
        // True swallows the event, so no widget sees the key, Escape included.
        return true;
      case QEvent::KeyRelease:
      case QEvent::Shortcut:
      case QEvent::ShortcutOverride:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::ContextMenu: return true;
      // Paint and timer events, among others, pass, so windows are still redrawn during the run.
      default: return false;
    }
  }

 private:
  bool* stop_;
};

CRenderProgressWindow::CRenderProgressWindow(bool cancellable)
    : dialog_(std::make_unique<CRenderingDialog>()), cancellable_(cancellable) {}

CRenderProgressWindow::~CRenderProgressWindow() {
  if (watch_) qApp->removeEventFilter(watch_.get());
}

void CRenderProgressWindow::SetText(const QString& name) {
  CRenderProgress::SetText(name);
  dialog_->SetText(name);
}

bool CRenderProgressWindow::Step(int percent) {
  // Comes before the base's Step, so an Escape already waiting counts in this same call.
  if (watch_) QCoreApplication::processEvents();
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
    // An Escape left from an earlier run must not stop this one.
    stop_ = false;
    dialog_->show();
    if (cancellable_ && !watch_ && qApp) {
      watch_ = std::make_unique<EscapeWatch>(&stop_);
      qApp->installEventFilter(watch_.get());
    }
  } else {
    dialog_->hide();
    if (watch_) qApp->removeEventFilter(watch_.get());
    // Has to go before the base's Show, which calls Step(0): without the filter that Step handles
    // no events.
    watch_.reset();
  }
  CRenderProgress::Show(show);
}

bool CRenderProgressWindow::StopRequested() {
  const bool stop = cancellable_ && stop_;
  // Reading clears the request, so one Escape makes just one Step return true and the caller must
  // act on it.
  stop_ = false;
  return stop;
}

}  // namespace veyra::print::colouring_preview
