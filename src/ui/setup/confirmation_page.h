#pragma once
// The confirmation page: every question of the program that has a title, with a check box
// that switches it on or off. It follows the text manager's event 107 (a question switched
// off elsewhere), also while the sheet is hidden, and shows its own failures.
#include <memory>

#include "setup_page.h"

class QTreeWidget;
struct IObserverSink;

namespace veyra::setup {

class CConfirmationSetupDialog : public CSetupPage {
 public:
  explicit CConfirmationSetupDialog(QWidget* parent = nullptr);
  ~CConfirmationSetupDialog() override;
  void Reset() override;
  void Apply() override;
  void Cancel() override;
  int helpContext() const override { return 1732; }

  QTreeWidget* list() const { return list_; }
  // The row of a configuration index, or -1 when its question has no title.
  int rowOf(unsigned int index) const;
  IObserverSink* sink() const;

 private:
  class TextsSink;
  void fill();
  // Sets each titled row's check box from the stored (or default) value.
  void show(bool defaults);

  QTreeWidget* list_ = nullptr;
  std::unique_ptr<TextsSink> sink_;
  bool observing_ = false;
};

}  // namespace veyra::setup
