#pragma once
// The screen pages of the add dialog: what both collect for a new screen (its name, typed or,
// in a secondary package, one of the main package's screens; its halftone mode; its colour;
// whether it is virtual) or, in place of a screen, the colorway's blotch. CAddScreenDialog is
// the page of the engraving view (template 6045), CAddScreenDialogColor the colorway view's
// (template 11138), which finds colours in the colour books.
//
// A page only collects and checks; the add dialog reads it and hands the request to the
// window. The main package's screen sequence and the list of its screens are read together
// at every refresh, so a pick always reads the sequence the list was filled from.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

#include "framework/interfaces/image_model.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/single_color.h"
#include "platform/com_ptr.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QGridLayout;

namespace veyra::controls::huemark {
class CSingleColorCtrl;
}
namespace veyra::widgets {
class CVeyraEdit;
}

namespace veyra::colorinfo {

class CAddDialog;
class CColorInfoDialog;

// The field's custom interface (the widget is the component).
ICustomSingleColor* customOf(controls::huemark::CSingleColorCtrl* field);

class CAddScreenPage : public QWidget {
 public:
  static constexpr int kBlotchBox = 277, kNameEdit = 6017, kHalftoneList = 6067;
  static constexpr int kHelpTopic = 1185;
  // The colour field a page starts with: RGB(100, 100, 100).
  static constexpr unsigned long kStartColour = 0x646464;
  static constexpr unsigned long kFieldStyle = 0x10111;

  struct Ids {
    int templateId, existingList, colourField, virtualBox;
  };
  CAddScreenPage(CColorInfoDialog* owner, CAddDialog* dialog, const Ids& ids, QWidget* parent);
  ~CAddScreenPage() override;

  virtual void Refresh() = 0;
  // The visible name control's text: the existing-screen list in a secondary package.
  QString screenName() const;
  _EHalftoneMode halftoneMode() const;
  // The colour field's colour; no field (or one without its interface) is error 5058.
  void colour(float xyz[3]) const;
  // The blotch box when the blotch is allowed, else false.
  bool blotchState() const;
  void colourKey(QString* name, QString* book, long* property) const;
  virtual void EnableControls(bool enable);
  void SetBlotchAllowed(bool allowed) { blotchAllowed_ = allowed; }
  void ReleaseColorField();
  // The virtual box's state (the data exchange of the Windows page).
  bool virtualFlag() const;

  // For the window's tests.
  widgets::CVeyraEdit* nameEdit() const { return name_; }
  QComboBox* existingList() const { return existing_; }
  QComboBox* halftoneList() const { return halftone_; }
  QCheckBox* blotchBox() const { return blotch_; }
  QCheckBox* virtualBox() const { return virtual_; }
  controls::huemark::CSingleColorCtrl* colourField() const;

 protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

  // Builds the shared controls into grid (rows 0 to 3) and makes the colour field.
  void buildShared(QGridLayout* grid, int firstRow);
  bool secondaryPackage() const;
  ComPtr<IPattern> design() const;
  // The names of the main package's screens, by number.
  bool isMainScreenName(const QString& name) const;
  // Fills the existing-screen list from a fresh sequence: every entry but the first.
  void FillExistingScreens();
  // CheckScreenName's proposal into the visible name control.
  void ProposeDefaultName();
  // The halftone list, the colour field (and the page's labels) follow enable; with
  // updateVirtual the virtual box shows whether the picked existing screen is virtual.
  virtual void SetColourControls(bool enable, bool updateVirtual);
  void showNameControl(bool existingList);
  // The colorway's blotch colour into the field (blotch box ticked).
  void takeBlotchColour();
  void onBlotchClicked();
  virtual void blotchTicked(bool ticked) = 0;
  void tellOkAndApply(bool enable);
  // The field's first settings, and those of every show.
  void prepareColourField();
  void showColourField();
  // The Return of a name control: the add dialog adds and ends with OK.
  void addAndEnd();

  CColorInfoDialog* owner_;
  CAddDialog* dialog_;
  Ids ids_;
  bool blotchAllowed_ = true;
  std::vector<unsigned short> sequence_;  // the main package's, as the existing list was filled
  QComboBox* existing_ = nullptr;
  widgets::CVeyraEdit* name_ = nullptr;
  QComboBox* halftone_ = nullptr;
  QPointer<controls::huemark::CSingleColorCtrl> field_;
  QCheckBox* virtual_ = nullptr;
  QCheckBox* blotch_ = nullptr;
};

// The engraving view's page (template 6045): a name that the main package has already
// disables OK and Apply.
class CAddScreenDialog : public CAddScreenPage {
 public:
  static constexpr int kTemplate = 6045;
  CAddScreenDialog(CColorInfoDialog* owner, CAddDialog* dialog, QWidget* parent);

  void Refresh() override;

 protected:
  void showEvent(QShowEvent* e) override;
  void SetColourControls(bool enable, bool updateVirtual) override;
  void blotchTicked(bool ticked) override;

 private:
  // The name edit left: compared with the main package's names.
  void CheckName();

  QLabel* labels_[2] = {nullptr, nullptr};  // 6068, 6069
};

}  // namespace veyra::colorinfo
