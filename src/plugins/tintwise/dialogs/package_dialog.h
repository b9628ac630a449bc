#pragma once
// A package's page of the colour-information window (template 6070): the list (6091) of the
// package's picture row and its screens' rows in the current colorway's order (the blotch last
// in package 0), as screen rows with their shades in the engraving view and as screen-colour
// rows in the colorway view. The page keeps where each screen stands in its list
// (screenListPos, 65535 for a screen of another package) and one current item, chosen when it
// is attached and told to the window (0x6ca). The rows' clicks, drops and the tool windows are
// not handled yet; its openers do nothing.
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "framework/interfaces/pattern.h"
#include "framework/observer_events.h"
#include "platform/com_ptr.h"

struct IScrollContainerItem;

namespace veyra::controls::harrowgate {
class CHarrowgateCtrl;
}

namespace veyra::tintwise {

class CColorInfoDialog;
class CColorInfoModifier;

class CPackageDialog : public QWidget {
 public:
  static constexpr int kTemplate = 6070;

  CPackageDialog(CColorInfoModifier& command, CColorInfoDialog* owner, int dialogMode, QWidget* parent);
  ~CPackageDialog() override;

  void SetPattern(IPattern* design, unsigned short package, int mode, bool maskList);
  void ReleaseControls();
  void ReleasePattern();
  void RefreshLists();
  void SetViewMode(bool maskList);
  void SetPackageNr(unsigned short package) { package_ = package; }
  unsigned short packageNr() const { return package_; }

  // The current screen; -1 when the picture (or nothing) is current.
  short GetSelectedScreenNr() const { return currentKind_ == kCurrentScreen ? currentScreen_ : -1; }
  // The current item: kind 0 a screen (GetCurrentScreen), 2 the picture, 1 outside the page.
  int GetCurrentKind() const { return currentKind_; }
  short GetCurrentScreen() const { return currentScreen_; }
  bool ShowsPictureItem() const { return hasPicture_; }
  // Rows show the screens' shades (the engraving view) or their colours.
  bool screenDisplayMode() const { return screenDisplayMode_; }
  // The design's events, as the window passes them on (its sink brings a worker's events to
  // the user-interface thread in order): the rows follow the design's toggles, colours, marks,
  // compression, overlay protection and lock. Events between the start and the end of a
  // package transformation, and events told while one is handled, change nothing.
  void InformedAction(unsigned long source, _EObserverEvent event, const unsigned char* data, int size);
  // The row of screen (its list index), null for a screen the page does not show.
  ComPtr<IScrollContainerItem> rowOfScreen(int screen) const;
  bool editEnabled() const { return editEnabled_; }
  // Makes screen or the picture current, marks its row and tells the window what it is.
  void SelectScreen(short screen);
  void SelectPicture();
  // The name of screen (a screen number) as the page shows it: one blank for a screen it does
  // not show, the ground-colour text for the blotch.
  QString GetScreenName(int screen) const { return GetScreenDisplayName(screen); }
  QString GetScreenDisplayName(int screen) const;
  // The screens the page shows (the package's count).
  unsigned short GetNrOfScreens() const { return nrOfScreensInPackage_; }
  unsigned short GetNrOfScreensInPackage() const { return nrOfScreensInPackage_; }
  bool GetPictureFlag() const { return hasPicture_; }
  // The first row flag (package 0 only: a background row) and the second (a blotch row).
  void GetRowFlags(bool* first, bool* second) const;
  // Package 0 shows every screen below the colorway's count; another package every screen but
  // screen 0 that stands in its list.
  bool IsScreenShown(int screen) const;
  // The list position of a screen's item (the picture first), -1 for a screen it does not show.
  int listIndexOf(int screen) const;
  const std::vector<unsigned short>& screenListPos() const { return screenListPos_; }
  // Tells the window whether the package's picture or one of its screens is shown (0x6cf).
  void ReportVisibility();
  void ReapplySelection() {}
  void RefreshScreenItems() {}
  // The window's rule by position: package 0 every position below its count, another package
  // the positions of its own screens.
  bool IsScreenInPackage(int position) const;
  void HidePopups() {}
  void PrepareMaskChange() {}
  void RefreshSelectedScreenItems() {}
  void SetCurrentMask(short mask) { currentMask_ = mask; }
  void ShowCurrentMask(bool) {}
  void ShowPackageProperties() {}
  void HandleCommand32861() {}
  void OnHotKey(unsigned int) {}
  void SetActive(bool active) { active_ = active; }
  void PrepareOneBrushChange() {}
  void ApplyDisplayMode() {}
  void CloseInvertDialog() {}
  void OpenPMDialog() {}
  void OpenMarkPanel() {}
  void OpenSpecialDialog() {}
  // Both child dialogs are told they close with the design (no view refresh when they go).
  void MarkClosingWithDesign() { closingWithDesign_ = true; }
  controls::harrowgate::CHarrowgateCtrl* GetListControl() const { return list_; }
  bool pickFlag() const { return picking_; }
  void setPickFlag(bool on) { picking_ = on; }

 private:
  // screenListPos, the counts and the blotch flag from the current colorway; an empty inverse
  // sequence keeps the positions as they were.
  void RebuildScreenPositions();
  void ClearItems();
  void FillItems();
  IScrollContainerItem* makeScreenRow(unsigned short screen, bool blotch);
  void configureRow(IScrollContainerItem* row, bool dropTarget);
  // The first opening's current item: the first switched-on screen of the sequence (from
  // position 1 in package 0), else the switched-on picture, else the first screen, else the
  // picture.
  void ChooseFirstCurrentItem();
  void markCurrentRow();
  // Each row with its screen number (-1 the picture), in list order.
  void forEachRow(const std::function<void(IScrollContainerItem*, int)>& visit) const;
  int selectionKind() const;
  // Events (package_dialog_events.cpp).
  void handleEvent(bool fromDesign, bool fromInfo, _EObserverEvent event, const unsigned char* data, int size);
  void UpdateScreenToggle(unsigned short screen);
  void UpdatePictureToggle();
  void UpdateAllToggles();
  void ReloadScreen(unsigned short screen);
  void UpdateCompression(const unsigned char* data, int size);
  void SetEditEnabled(bool enabled);
  void NotifyCurrentItem();

  CColorInfoModifier& command_;
  CColorInfoDialog* owner_;
  int dialogMode_;
  ComPtr<IPattern> design_;
  unsigned short package_ = 0;
  bool maskList_ = true;
  bool hasPicture_ = false;
  bool hasBackgroundScreen_ = false;
  bool hasBlotchItem_ = false;
  unsigned short nrOfScreens_ = 0;
  unsigned short nrOfScreensInPackage_ = 0;
  std::vector<unsigned short> screenListPos_;
  bool active_ = false;
  bool closingWithDesign_ = false;
  bool screenDisplayMode_ = false;
  static constexpr int kCurrentScreen = 0, kCurrentOutside = 1, kCurrentPicture = 2;
  int currentKind_ = kCurrentPicture;
  short currentScreen_ = -1;
  unsigned int colorInfoMode_ = 2;
  bool eventLock_ = false;
  bool editEnabled_ = true;
  bool picking_ = false;
  short currentMask_ = -1;
  controls::harrowgate::CHarrowgateCtrl* list_ = nullptr;
};

}  // namespace veyra::tintwise
