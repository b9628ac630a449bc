#pragma once
// What every built-in page of the setup sheet offers the sheet: its defaults, storing, and
// showing again what is stored. The general and directory pages throw their failures on to the
// sheet (CVeyraException, error 1 or 3); the system, colour and confirmation pages show their
// own and return normally. Enter and Escape inside a page never end it.
#include <QWidget>
#include <functional>

#include "framework/handler_catch.h"
#include "framework/veyra_exception.h"

namespace veyra::setup {

class CSetupPage : public QWidget {
 public:
  using QWidget::QWidget;
  // Puts the defaults into the controls; stores nothing.
  virtual void Reset() = 0;
  // Stores what the controls show; the page stays open.
  virtual void Apply() = 0;
  void Ok() { Apply(); }
  // Shows again what is stored, dropping the user's changes since the last Apply.
  virtual void Cancel() = 0;
  virtual int helpContext() const = 0;

 protected:
  bool event(QEvent* e) override;
};

// Runs body and shows its failure through the text manager's error dialog (error 1 for out of
// memory, 3 for anything else, with the page's file and line); the pages that report their own.
void shownOnPage(const char* file, int line, const std::function<void()>& body);

}  // namespace veyra::setup
