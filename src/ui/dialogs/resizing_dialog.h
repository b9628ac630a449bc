#pragma once
// The dialog bases of the tool dialogs and the command dialogs. Qt layouts place the
// controls (no anchors); sizes in dialog units follow the dialog's font. Enter never
// applies or closes a dialog: no button is a default button. A dialog that names a profile
// entry keeps its placement there.
//
//   class CGridDialog : public veyra::dialogs::CVeyraCenteredDialog { ... };
//   dialog.exec();   // modal; show() for modeless
#include <QDialog>
#include <QString>

namespace veyra::dialogs {

// Pixels of dialog units in the font of widget w (a quarter of the average character width
// across, an eighth of the height down).
int dialogUnitsX(const QWidget* w, int units);
int dialogUnitsY(const QWidget* w, int units);

class CResizingDialog : public QDialog {
 public:
  CResizingDialog(int templateId, QWidget* parent = nullptr);

  int templateId() const { return templateId_; }
  // The entry under which the placement is kept ("WindowPlacement\..."); none when empty.
  virtual QString GetDialogProfileEntry() const { return {}; }
  // Off: the dialog keeps the size it opens with and shows no size grip.
  void setSizingEnabled(bool on);
  bool sizingEnabled() const { return sizing_; }

 protected:
  void setCentring(bool on, bool onScreen = false) {
    centring_ = on;
    onScreen_ = onScreen;
  }
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  int templateId_;
  bool sizing_ = true;
  bool centring_ = false;
  bool onScreen_ = false;
  bool placed_ = false;
};

// The same, centred on its parent (or the screen) when it has no kept placement.
class CVeyraCenteredResizingDialog : public CResizingDialog {
 public:
  CVeyraCenteredResizingDialog(int templateId, QWidget* parent = nullptr);
};

// A centred dialog that is not resized. Centring mode 0 centres on the parent, else on the
// screen.
class CVeyraCenteredDialog : public CResizingDialog {
 public:
  CVeyraCenteredDialog(int templateId, QWidget* parent = nullptr, int centringMode = 0);
};

}  // namespace veyra::dialogs
