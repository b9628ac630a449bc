#pragma once
// The property windows of a package page: small modeless windows, made once by the page and
// then only filled, shown and hidden, that show one item (a screen, the background screen, the
// picture, the package) and hand every lasting change to the page, which records it as a job.
// Only display state is written to the design at once (the opacities while a slider moves)
// and put back on Cancel. Controls carry their numbers as object names.
//
//   page->ShowScreenProperties(3, false);   // the page fills, shows and places its window
#include <QPoint>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

#include "framework/interfaces/pattern.h"
#include "platform/com_ptr.h"
#include "ui/dialogs/resizing_dialog.h"

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace veyra::controls::huemark {
class CSingleColorCtrl;
}
namespace veyra::controls::slider {
class CGlideryCtrl;
}
namespace veyra::widgets {
class CVeyraEdit;
}

namespace veyra::colorinfo {

class CPackageDialog;

// What the page gathers of a screen for its property window.
struct ScreenProperties {
  short screen = 0;
  QString name, colourName, bookName;
  float xyz[3] = {};
  int property = 0;
  bool blotch = false, currentIsBlotch = false, compressed = false, colorwayLocked = false, isVirtual = false;
};

// What the windows share: the template number as object name, help on F1, moves told to the
// page (the window's left and top, the place a reopening puts it back), and Enter never
// pressing a button.
class CPropertyWindow : public dialogs::CResizingDialog {
 public:
  static constexpr int kOk = 11119, kApply = 11120, kCancel = 2, kDialogOk = 1;
  static constexpr int kNameEdit = 6017, kCompressBox = 6100, kNameLabelId = 11118;
  static constexpr int kScreenHelp = 1194;
  static constexpr unsigned long kFieldStyle = 0x10111;

  CPropertyWindow(int templateId, int helpContext, CPackageDialog* page);
  ~CPropertyWindow() override;

  // Where the window's moves go while it is open (not after OK, Apply or Cancel).
  void setMoveReport(std::function<void(QPoint)> report) { moveReport_ = std::move(report); }
  bool isClosed() const { return closed_; }
  // The colour fields let go of the design (the page's design goes).
  void DetachColourFields();
  void reject() override;

 protected:
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  // Cancel, Escape and the close box.
  virtual void OnCancel() { hide(); }

  QPushButton* button(int id, const QString& text);
  // OK (numbered okId), Apply and Cancel side by side; Cancel rejects.
  QHBoxLayout* buttonRow(QPushButton** ok, int okId, QPushButton** apply, QPushButton** cancel);
  widgets::CVeyraEdit* nameEdit(int id, int maxLength);
  QCheckBox* checkBox(int id, const QString& text);
  controls::huemark::CSingleColorCtrl* colourField(int id);
  controls::slider::CGlideryCtrl* slider(int id);
  ComPtr<IPattern> design() const;
  unsigned short package() const;
  // The name typed into edit, checked against the design's screens when it differs from name:
  // a used name shows 4288 and proposes a numbered one, a name with forbidden characters shows
  // 4287 and the old one comes back; both answer false. Otherwise name takes it.
  bool takeScreenName(widgets::CVeyraEdit* edit, QString& name);
  // The colour field's colour edit ends (its design and observers let go).
  void endColourEdit(controls::huemark::CSingleColorCtrl* field);

  CPackageDialog* page_;
  int helpContext_;
  bool closed_ = true;
  bool busy_ = false;

 private:
  std::function<void(QPoint)> moveReport_;
  std::vector<QPointer<controls::huemark::CSingleColorCtrl>> fields_;
};

// Screen properties while the page shows the screens' shades (template 6057): name, colour,
// compression and display opacity (all screens of the package with 11108).
class CPropDialog : public CPropertyWindow {
 public:
  static constexpr int kTemplate = 6057, kColourField = 6028, kSlider = 6102, kAllScreens = 11108;
  explicit CPropDialog(CPackageDialog* page);

  void SetScreen(const ScreenProperties& p);
  void ShowScreen();
  void EnableButtons(bool on);
  // What the buttons do (tests press them too).
  void OnOpacityChanged(int value);
  void OnAllScreens();
  void OnApply();
  bool Commit();
  void OnCancelOpacities();

  short screen() const { return p_.screen; }
  int opacity() const { return opacity_; }
  widgets::CVeyraEdit* nameField() const { return name_; }
  controls::slider::CGlideryCtrl* opacitySlider() const { return slider_; }
  QCheckBox* allScreensBox() const { return allScreens_; }
  QCheckBox* compressBox() const { return compress_; }
  controls::huemark::CSingleColorCtrl* colour() const { return field_; }

 protected:
  void showEvent(QShowEvent* e) override;
  void OnCancel() override { OnCancelOpacities(); }

 private:
  void ReadOpacity();
  void applyEnabling(bool labelFollowsBlotchAlone);
  void setOpacityOnScreens(int value, bool all);

  ScreenProperties p_;
  int opacity_ = 100, lastOpacity_ = 100;
  widgets::CVeyraEdit* name_ = nullptr;
  controls::huemark::CSingleColorCtrl* field_ = nullptr;
  QCheckBox* compress_ = nullptr;
  controls::slider::CGlideryCtrl* slider_ = nullptr;
  QCheckBox* allScreens_ = nullptr;
  QLabel *nameLabel_ = nullptr, *sliderLabels_[2] = {nullptr, nullptr};
  QPushButton *ok_ = nullptr, *apply_ = nullptr, *cancel_ = nullptr;
};

// The picture's properties (template 6099): name, compression and display opacity.
class CPropDialogPicture : public CPropertyWindow {
 public:
  static constexpr int kTemplate = 6099, kNameEditId = 6109, kSlider = 6104, kSliderLabel = 6087;
  explicit CPropDialogPicture(CPackageDialog* page);

  void SetPicture(unsigned short package, const QString& name, bool compressed);
  void EnableButtons(bool on);
  void OnOpacityChanged(int value);
  void CommitPicture();

  widgets::CVeyraEdit* nameField() const { return name_; }
  controls::slider::CGlideryCtrl* opacitySlider() const { return slider_; }
  QCheckBox* compressBox() const { return compress_; }

 protected:
  void showEvent(QShowEvent* e) override;
  void OnCancel() override;

 private:
  QString name_value_;
  bool compressed_ = false;
  widgets::CVeyraEdit* name_ = nullptr;
  QCheckBox* compress_ = nullptr;
  controls::slider::CGlideryCtrl* slider_ = nullptr;
  QLabel* sliderLabel_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

// The package's name and background flag (template 6101).
class CPropDialogPackage : public CPropertyWindow {
 public:
  static constexpr int kTemplate = 6101, kNameEditId = 6106, kBackgroundBox = 228;
  explicit CPropDialogPackage(CPackageDialog* page);

  void SetPackage(unsigned short package, const QString& name, bool background);
  void EnableButtons(bool on);
  void OnOk();

  widgets::CVeyraEdit* nameField() const { return name_; }
  QCheckBox* backgroundBox() const { return background_; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  unsigned short package_ = 0;
  QString name_value_;
  bool backgroundFlag_ = false;
  widgets::CVeyraEdit* name_ = nullptr;
  QCheckBox* background_ = nullptr;
  QPushButton *ok_ = nullptr, *cancel_ = nullptr;
};

}  // namespace veyra::colorinfo
