#pragma once
// The package page's mark colour panel (template 11144): the design's mark colour in a colour
// field (273) and its opacity on a slider (274), and two buttons that toggle (270) or switch
// off (271) the marks of the page's screens. It changes nothing itself: each change goes to the
// page. Unpinned it closes once the pointer has left it: a check every 100 ms against its area
// widened by 2 pixels to the sides and below and 25 above (where a window manager puts the
// caption); pinned it stays.
#include <QPoint>
#include <QPointer>
#include <memory>

#include "plugins/colorinfo/dialogs/tool_hover.h"
#include "ui/widgets/pinnable_dialog.h"

struct IGlideryCtrl;

namespace veyra::colorinfo {

class CPackageDialog;
class MarkColourControls;

class CMDialog : public widgets::CPinnableDialog {
 public:
  static constexpr int kTemplate = 11144, kHelpContext = 1193;
  static constexpr int kToggleButton = 270, kOffButton = 271, kColourField = 273, kSlider = 274;
  static constexpr int kSideMargin = 2, kTopMargin = 25, kBottomMargin = 2;

  explicit CMDialog(CPackageDialog& page);
  ~CMDialog() override;

  // The screen (kept for the page) and the design's mark colour shown in the field.
  void SetScreenAndMarkColor(unsigned short screen);
  void SetOpacity(unsigned char opacity);
  unsigned short screen() const { return screen_; }

  QWidget* colourField() const;
  QWidget* slider() const;
  IGlideryCtrl* sliderControl() const;
  // How often a pointer move started the leave check (tests).
  int leaveChecksStarted() const { return hover_.checksStarted(); }
  // Whether the cursor at global position p counts as inside the panel.
  bool keepsOpenAt(const QPoint& global) const;

 protected:
  void showEvent(QShowEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  bool event(QEvent* e) override;

 private:
  QPointer<CPackageDialog> page_;
  std::unique_ptr<MarkColourControls> marks_;
  HoverClose hover_;
  unsigned short screen_ = 0;
  bool firstShow_ = true;
};

}  // namespace veyra::colorinfo
