#pragma once
// The colour picker's floating window: the new colour being chosen (field 21085) beside the
// applied one the pick target last received (21086), the hexagon and numeric pages, online
// (every new colour goes to the target at once) or Apply and OK, the ten latest colours and
// the separation of the new colour into the design's process colours. One per picker, which
// creates it hidden, feeds it colours and the design and destroys it; UI thread only.
#include <QPointer>
#include <QString>
#include <deque>
#include <functional>

#include "colour_rules.h"
#include "platform/com_ptr.h"
#include "ui/dialogs/resizing_dialog.h"

class QCheckBox;
class QPushButton;
class QTabWidget;
struct IColorPicker;
struct ICustomSingleColor;
struct IPattern;

namespace veyra::controls::huemark {
class CSingleColorCtrl;
}

namespace veyra::picker {

class CColorDlgPage1;
class CColorDlgPage2;

inline constexpr int kColourDialog = 21070;
inline constexpr int kNewColourId = 21085;
inline constexpr int kAppliedColourId = 21086;
inline constexpr int kOnlineId = 21083;
inline constexpr int kOkId = 21000;
inline constexpr int kApplyId = 21082;
inline constexpr int kCancelId = 21001;
inline constexpr int kSeparateId = 21189;
inline constexpr int kTabsId = 21158;
inline constexpr int kColourDialogHelp = 1740;
inline constexpr std::size_t kRecentColours = 10;

class CVeyraColorDialog : public dialogs::CVeyraCenteredResizingDialog {
 public:
  // Flags are not used; palettes are not carried.
  CVeyraColorDialog(unsigned long rgb, unsigned long flags, QWidget* parent);
  ~CVeyraColorDialog() override;

  QString GetDialogProfileEntry() const override { return QStringLiteral("WindowPlacement\\Color picker"); }

  void SetColorPicker(IColorPicker* picker);
  // Shows a colour as the new colour. Unchanged (XYZ, both names with null unlike empty,
  // properties) it changes nothing; keepApplied false or online copies it into the applied
  // colour; a changed colour goes to the target when online or passToPickTarget.
  void ShowColor(const Xyz& xyz, const QString& name, const QString& setName, long properties, bool updateHexagons,
                 bool updateNumericPage, bool passToPickTarget, bool keepApplied);
  void SendToPickTarget();
  void SetPattern(IPattern* pattern);
  void RefreshPattern(IPattern* pattern);
  void SetColorInfoMode(int mode);
  bool online() const { return online_; }

  void pushRecentColour();
  void pickRecentColour(std::size_t index);
  const std::deque<Xyz>& recentColours() const { return recent_; }

  // What the destruction of the window lets go of: the tab kept, the fields' holdings and
  // the picker. Runs once.
  void releaseAll();

  // Told first when the dialog ends (its parent window may end it before the picker does).
  std::function<void()> gone;

  Xyz newXyz() const { return new_; }
  Xyz appliedXyz() const { return applied_; }
  unsigned long newRgb() const { return newRgb_; }
  unsigned long appliedRgb() const { return appliedRgb_; }
  CColorDlgPage1* page1() const { return page1_; }
  CColorDlgPage2* page2() const { return page2_; }
  QTabWidget* tabs() const { return tabs_; }
  controls::huemark::CSingleColorCtrl* newField() const { return newField_; }
  controls::huemark::CSingleColorCtrl* appliedField() const { return appliedField_; }

 protected:
  void accept() override;
  void reject() override;
  bool event(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void build();
  void initialise();
  QWidget* buttonColumn();
  controls::huemark::CSingleColorCtrl* makeField(int id, unsigned long style);
  void onApply();
  void onOnline();
  void onSeparate();
  void newFieldChanged();
  void appliedFieldChanged();
  void showApplied(const QString& name, const QString& setName, long properties);
  void enableSeparate(int mode);
  bool processColoursOf(IPattern* pattern, bool inCurrentPackage);
  void hideAndLetMeasurementsGo();

  Xyz new_{}, applied_{};
  unsigned long newRgb_ = 0, appliedRgb_ = 0;
  QString name_, setName_;
  long properties_ = 0;
  ComPtr<IColorPicker> picker_;
  bool online_ = false;
  bool cmykAvailable_ = false;
  bool released_ = false;
  std::deque<Xyz> recent_;

  QTabWidget* tabs_ = nullptr;
  CColorDlgPage1* page1_ = nullptr;
  CColorDlgPage2* page2_ = nullptr;
  controls::huemark::CSingleColorCtrl* newField_ = nullptr;
  controls::huemark::CSingleColorCtrl* appliedField_ = nullptr;
  QCheckBox* onlineBox_ = nullptr;
  QPushButton* apply_ = nullptr;
  QPushButton* separate_ = nullptr;
};

// The field's custom interface (every field answers it).
ICustomSingleColor* customOf(controls::huemark::CSingleColorCtrl* field);

}  // namespace veyra::picker
