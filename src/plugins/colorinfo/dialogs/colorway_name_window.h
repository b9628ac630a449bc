#pragma once
// The name windows of the colour-information window: the colorway's (template 11142) and the
// mask's (6069), made once; the colorway's opened centred on the cursor by a double click on its
// row or the colorway menu's Properties, the mask's by a double click on its row or where a
// package page's property window was when the mask took the focus. OK
// (11120) renames the item through the window (job 27 or 26) after the name check; a name
// another item has shows message 4294 or 4290 and leaves a proposal in the edit.
#include <QString>

#include "framework/interfaces/pattern.h"
#include "funclib/design_utils/name_checks.h"
#include "ui/dialogs/resizing_dialog.h"

class QPushButton;

namespace veyra::widgets {
class CVeyraEdit;
}

namespace veyra::colorinfo {

class CColorInfoDialog;

// What tells one kind of name window from the other.
struct NameWindowKind {
  int templateId;
  int maxLength;
  int usedError;
  int helpContext;  // 0: none
  const char* title;
  const char* failureLog;
  bool enterApplies;    // Enter in the name edit runs OK
  bool centreOnCursor;  // at every opening; otherwise it stays where it was put
  _ENameChanged (*check)(IPattern* design, QString* name, short own);
  QString (*currentName)(CColorInfoDialog* owner, int item);
  void (CColorInfoDialog::*rename)(unsigned short item, const QString& name);
};

class CItemNameWindow : public dialogs::CResizingDialog {
 public:
  static constexpr int kNameEdit = 6031, kOk = 11120;
  CItemNameWindow(CColorInfoDialog* owner, const NameWindowKind& kind);

  void SetItem(int item, const QString& name);
  void ShowName();
  void EnableButtons(bool on);
  // OK: renames when the name changed and passes the check; failures are logged.
  void OnOk();
  // Shown for the item (centred on the cursor when its kind says so).
  void Open(int item);
  // Refilled for the item where it stands.
  void Refill(int item);
  // Refilled for the item and put with its top-left corner at a screen position.
  void OpenAt(int item, const QPoint& at);

  int item() const { return item_; }
  widgets::CVeyraEdit* nameField() const { return name_; }

 protected:
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  CColorInfoDialog* owner_;
  const NameWindowKind& kind_;
  int item_ = -1;
  QString name_value_;
  widgets::CVeyraEdit* name_ = nullptr;
  QPushButton *ok_ = nullptr, *cancel_ = nullptr;
};

class CPropDialogColorway final : public CItemNameWindow {
 public:
  static constexpr int kTemplate = 11142, kHelpContext = 1202;
  explicit CPropDialogColorway(CColorInfoDialog* owner);
  void SetColorway(int colorway, const QString& name) { SetItem(colorway, name); }
  int colorway() const { return item(); }
};

class CPropDialogMask final : public CItemNameWindow {
 public:
  static constexpr int kTemplate = 6069;
  explicit CPropDialogMask(CColorInfoDialog* owner);
  void SetMask(int mask, const QString& name) { SetItem(mask, name); }
  int mask() const { return item(); }
};

}  // namespace veyra::colorinfo
