#pragma once
// The rendering progress of a page: a small modeless window with a bar for the object being
// drawn (288), one for all objects (290) and the line "<name> - <percent> %" (205), fed by a
// reporter that repaints it at once, so the bars move while a long render holds the thread.
#include <QDialog>
#include <QString>

#include <memory>

#include "render_progress.h"

class QLabel;
class QProgressBar;

namespace veyra::print::colouring_preview {

class CRenderingDialog : public QDialog {
 public:
  CRenderingDialog();
  void SetObjectProgress(int percent);
  void SetOverallProgress(int position);
  void SetText(const QString& text);
  QString Line() const { return line_; }

 private:
  QProgressBar* object_;
  QProgressBar* overall_;
  QLabel* label_;
  QString base_, line_;
};

// The reporter with its dialog; cancellable reporters stop on Escape. The draw and print loops
// hold the thread: while a cancellable one is shown, each Step takes the pending input, of
// which Escape (wherever it is pressed) asks to stop and the rest is held back, so nothing
// else starts meanwhile.
class CRenderProgressWindow : public CRenderProgress {
 public:
  explicit CRenderProgressWindow(bool cancellable);
  ~CRenderProgressWindow() override;
  void SetText(const QString& name) override;
  bool Step(int percent) override;
  void Show(bool show) override;
  CRenderingDialog* Dialog() const { return dialog_.get(); }
  // Set from the key events of the window that draws: Escape was pressed.
  void RequestStop() { stop_ = true; }

 protected:
  bool StopRequested() override;

 private:
  class EscapeWatch;
  std::unique_ptr<CRenderingDialog> dialog_;
  std::unique_ptr<EscapeWatch> watch_;
  bool cancellable_;
  bool stop_ = false;
};

}  // namespace veyra::print::colouring_preview
