#pragma once
// The progress of drawing a page of print objects: the objects report the percentage of the
// one being drawn, and the reporter turns it into the share of the whole run. The preview's
// reporter shows it in the rendering dialog; this base keeps the figures only.
#include <QString>

namespace veyra::print::colouring_preview {

class CRenderProgress {
 public:
  virtual ~CRenderProgress() = default;

  virtual void SetText(const QString& name) { text_ = name; }
  virtual void SetCount(int n) { count_ = n; }
  virtual void SetIndex(int i) { index_ = i; }
  // percent of the current object (0..100); true when the user asked to stop.
  virtual bool Step(int percent);
  virtual void Show(bool show);

  int Overall() const { return overall_; }
  int Current() const { return current_; }
  int Count() const { return count_; }
  int Index() const { return index_; }
  const QString& Text() const { return text_; }

 protected:
  // Asked by Step once the bars are set; the dialog's reporter answers its Escape key.
  virtual bool StopRequested() { return false; }

 private:
  int count_ = 0;
  int index_ = 0;
  int overall_ = 0;
  int current_ = 0;
  QString text_;
};

}  // namespace veyra::print::colouring_preview
