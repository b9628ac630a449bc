#pragma once
// What the frame's and the view's small tool windows share: modeless, shown without taking
// the focus from the design, Enter and Escape never close them, Cancel and the close box only
// hide them, F1 opens their help topic.
#include <QKeyEvent>

class QDialog;

#include "ui/dialogs/help_context.h"

namespace veyra::app::shelldialogs {

// The Cancel button of a tool window, captioned "Close": it hides the window as the close box
// does.
QWidget* closeButtons(QDialog* dialog);

template <class Base>
class ToolWindow : public Base {
 public:
  ToolWindow(int templateId, int helpContext, QWidget* parent) : Base(templateId, parent), help_(helpContext) {
    this->setAttribute(Qt::WA_ShowWithoutActivating);
  }

  void reject() override { this->hide(); }
  void accept() override {}
  int helpContext() const { return help_; }

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Escape) return e->accept();
    Base::keyPressEvent(e);
  }
  bool event(QEvent* e) override { return dialogs::handleHelpKey(e, help_) || Base::event(e); }

 private:
  int help_;
};

}  // namespace veyra::app::shelldialogs
