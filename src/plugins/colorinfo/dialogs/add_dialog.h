#pragma once
// The add dialog of the colour-information window (template 6084): a modeless window with one
// tab per page. In the engraving view it holds the screen page alone; in the colorway view the
// colour screen page and the colorway page. It checks the entry and hands it to the window,
// which records job 1 (a screen), 2 (the blotch) or 10 (a colorway); it never changes the
// design itself. The window makes it at the first add and keeps it: OK, Close and Escape hide
// it.
#include <QDialog>
#include <QString>

class QPushButton;

namespace veyra::widgets {
class CVeyraEdit;
class CXTabCtrl;
}  // namespace veyra::widgets

namespace veyra::colorinfo {

class CAddDialog;
class CAddScreenDialog;
class CAddScreenDialogColor;
class CAddScreenPage;
class CColorInfoDialog;

// The colorway page (template 6072): the new colorway's name, at most 10 characters.
class CAddColorwayDialog : public QWidget {
 public:
  static constexpr int kTemplate = 6072;
  static constexpr int kNameEdit = 6042;
  static constexpr int kHelpTopic = 1201;
  CAddColorwayDialog(CColorInfoDialog* owner, CAddDialog* dialog, QWidget* parent);

  // CheckColorwayName's next free name replaces the edit's text.
  void ProposeDefaultName();
  QString name() const;
  void EnableControls(bool enable);
  widgets::CVeyraEdit* nameEdit() const { return edit_; }

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  CColorInfoDialog* owner_;
  widgets::CVeyraEdit* edit_ = nullptr;
};

class CAddDialog : public QDialog {
 public:
  static constexpr int kTemplate = 6084;
  static constexpr int kOk = 6064, kApply = 6065, kClose = 6066, kTabs = 6060;
  enum Page { ScreenPage = 1, ColorwayPage = 3 };

  CAddDialog(CColorInfoDialog* owner, bool engravingMode, QWidget* parent);
  ~CAddDialog() override;

  void SetEngravingMode(bool engraving);
  void RefreshCurrentPage();
  void EnableControls(bool enable);
  // Only while a screen page is current.
  void SetBlotchAllowed(bool allowed);
  // Checks the current page's entry and hands it to the window; true when it was handed over.
  bool AddFromCurrentPage();
  // 1750: OK and Apply follow the screen pages' name checks.
  void EnableOkAndApply(bool enable);
  // Return in a page's edit: adds, then ends with OK, but for a refused screen name (the
  // dialog stays with the name selected, as after OK).
  void AddAndEnd();
  void ReleaseColorFields();

  int currentPage() const { return currentPage_; }
  bool engravingMode() const { return engraving_; }
  CAddScreenDialog* screenPage() const { return screenPage_; }
  CAddScreenDialogColor* colourPage() const { return colourPage_; }
  CAddColorwayDialog* colorwayPage() const { return colorwayPage_; }
  widgets::CXTabCtrl* tabs() const { return tabs_; }

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 public:
  // Close and Escape.
  void reject() override;

 private:
  void rebuildTabs();
  void onTabChanged(int position);
  void onOk();
  // The screen page of the mode.
  CAddScreenPage* screenPageOfMode() const;
  bool addScreen();
  bool addColorway();

  CColorInfoDialog* owner_;
  QPushButton* ok_ = nullptr;
  QPushButton* apply_ = nullptr;
  QPushButton* close_ = nullptr;
  widgets::CXTabCtrl* tabs_ = nullptr;
  CAddScreenDialog* screenPage_ = nullptr;
  CAddScreenDialogColor* colourPage_ = nullptr;
  CAddColorwayDialog* colorwayPage_ = nullptr;
  int currentPage_ = ScreenPage;
  bool tabsDirty_ = true;
  bool engraving_;
  bool rebuilding_ = false;
};

// The nine characters no screen or colorway name may hold.
bool ContainsForbiddenCharacter(const QString& name);

}  // namespace veyra::colorinfo
