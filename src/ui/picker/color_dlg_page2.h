#pragma once
// The colour dialog's numeric page: the new colour in Lab, RGB and LCh at once, each value
// typed or stepped, a plane and a slider in the chosen model (which becomes every colour
// field's model), the printer, monitor and design-profile gamut outlines on the Lab L plane,
// and the ten latest colours on a right click. Colours go to the dialog through ShowColor.
#include <QString>
#include <array>

#include "colour_rules.h"
#include "ui/dialogs/resizing_dialog.h"

class QCheckBox;
class QLabel;
class QRadioButton;

namespace veyra::widgets {
class CVeyraEdit;
class CNumericSpinCtrl;
}  // namespace veyra::widgets

namespace veyra::picker {

class CColorPickerCtrl;
class CVeyraColorDialog;

inline constexpr int kPlaneId = 21089, kSliderId = 21090;
inline constexpr int kFirstValueEdit = 21091, kFirstRadio = 21100, kFirstSpin = 21109;
inline constexpr int kPrinterBoxId = 21131, kMonitorBoxId = 21132, kProfileBoxId = 21133, kClipBoxId = 21230;
inline constexpr int kToleranceId = 21118, kToleranceLabelId = 21233;
inline constexpr int kFirstRecentCommand = 32783;
inline constexpr int kLabFormatText = 220, kRgbFormatText = 221, kLchFormatText = 222;

class CColorDlgPage2 : public dialogs::CResizingDialog {
 public:
  enum Group { kLabGroup = 0, kRgbGroup = 1, kLchGroup = 2 };
  enum Box { kPrinterBox = 0, kMonitorBox = 1, kProfileBox = 2, kClipBox = 3 };
  static constexpr int kMaxRecentColours = 10;

  CColorDlgPage2(CVeyraColorDialog* dialog, QWidget* parent);
  QString GetDialogProfileEntry() const override { return QStringLiteral("WindowPlacement\\Color picker page2"); }

  // Shows the colour on the page; nothing goes back to the dialog.
  void ShowXYZ(const Xyz& xyz);
  // The design's process-colour profile (copied); a profile that does not load is told and
  // counts as not available.
  void SetDesignProfile(bool available, const QString& name, const unsigned char* data, unsigned int size);

  // The group's conversion from the values shown; false when nothing was converted.
  bool convert(Group group, bool forced);
  void chooseModel(int radio);  // 0..8: Lab L, a, b, R, G, B, LCh L, C, h
  // The recent-colours menu's texts, newest first; empty without recent colours.
  QStringList recentTexts() const;
  // The format of the current model's menu items: the text manager's if it has exactly
  // three floating conversions, else the English one (logged).
  static QString recentFormat(int textNumber, const QString& given);

  std::array<double, 3> labValues() const { return lab_; }
  std::array<int, 3> rgbValues() const { return rgb_; }
  std::array<double, 3> lchValues() const { return lch_; }
  bool busy() const { return busy_; }
  CColorPickerCtrl* plane() const { return plane_; }
  CColorPickerCtrl* slider() const { return slider_; }
  widgets::CVeyraEdit* valueEdit(int i) const { return edits_[std::size_t(i)]; }
  widgets::CVeyraEdit* toleranceEdit() const { return tolerance_; }
  QRadioButton* radio(int i) const { return radios_[std::size_t(i)]; }
  widgets::CNumericSpinCtrl* spin(int i) const { return spins_[std::size_t(i)]; }
  QCheckBox* box(Box b) const { return boxes_[std::size_t(b)]; }

  // Tests replace the standard validation message (it is modal).
  static void (*validationMessage)(QWidget* parent, int min, int max);

 protected:
  void showEvent(QShowEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void build();
  QWidget* valueRows();
  QWidget* gamutRows();
  void initialise();
  void setUpEdits();
  void onConfirmed(int edit, const QString& typed);
  void onFocusLost(int edit);
  void onSpin(int edit, int delta);
  void onControlChanged(CColorPickerCtrl* control);
  void onMoved(CColorPickerCtrl* sender);
  void onBoxClicked(Box b);
  bool groupUnchanged(Group group) const;
  bool readGroup(Group group, Xyz* xyz);
  // R, G or B as typed into the edit being confirmed or left, else as shown.
  QString rgbText(int i) const;
  void convertFrom(int edit);
  void computeFrom(const Xyz& xyz, Group except);
  void showValues();
  void showGroup(Group group);
  void afterModelChange();
  void evaluateGamutBoxes();
  void reloadTolerance();
  bool labLPlane() const;
  void pushRecent();

  CVeyraColorDialog* dialog_;
  std::array<double, 3> lab_{};
  std::array<int, 3> rgb_{};
  std::array<double, 3> lch_{};
  std::array<bool, 4> checks_{};
  bool profileAvailable_ = false, profileWanted_ = false;
  bool initialised_ = false, busy_ = false, syncAllowed_ = true;
  QString typed_[9];
  int pendingEdit_ = -1;
  CColorPickerCtrl* plane_ = nullptr;
  CColorPickerCtrl* slider_ = nullptr;
  std::array<widgets::CVeyraEdit*, 9> edits_{};
  std::array<QRadioButton*, 9> radios_{};
  std::array<widgets::CNumericSpinCtrl*, 9> spins_{};
  std::array<QCheckBox*, 4> boxes_{};
  widgets::CVeyraEdit* tolerance_ = nullptr;
  QLabel* toleranceLabel_ = nullptr;
};

}  // namespace veyra::picker
