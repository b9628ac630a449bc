#pragma once
// The package page's protect-and-mark window (template 6091): the design's mark colour (6080)
// and its opacity (214), and four buttons that invert or switch off the protect display
// (6078, 6079; virtual screens keep theirs) and the mark display (6081, 6082) of all the page's
// screens. It changes nothing itself: each change goes to the page. Unpinned it closes once the
// pointer has left it, as the mark colour panel does.
#include <QPointer>
#include <memory>

#include "plugins/colorinfo/dialogs/tool_hover.h"
#include "ui/widgets/pinnable_dialog.h"

class QPushButton;

namespace veyra::colorinfo {

class CPackageDialog;
class MarkColourControls;

class CPMDialog : public widgets::CPinnableDialog {
 public:
  static constexpr int kTemplate = 6091, kHelpContext = 1193;
  static constexpr int kInvertProtect = 6078, kProtectOff = 6079, kColourField = 6080, kInvertMark = 6081,
                       kMarkOff = 6082, kLabel = 6084, kColourButton = 6099, kSlider = 214;

  explicit CPMDialog(CPackageDialog& page);
  ~CPMDialog() override;

  // The screen (kept for the page) and the design's mark colour shown in the field.
  void SetScreen(short screen);
  // With true every button, the protect buttons only for a screen that is not virtual.
  void EnableButtons(bool enable);
  void SetMarkOpacity(unsigned char opacity);
  short screen() const { return screen_; }

  QPushButton* button(int id) const;
  QWidget* colourField() const;
  QWidget* slider() const;
  bool keepsOpenAt(const QPoint& global) const { return hover_.keepsOpenAt(global); }
  int leaveChecksStarted() const { return hover_.checksStarted(); }

 protected:
  bool event(QEvent* e) override;

 private:
  QPushButton* addButton(int id, const QString& text);
  void clicked(int id);

  QPointer<CPackageDialog> page_;
  std::unique_ptr<MarkColourControls> marks_;
  HoverClose hover_;
  short screen_ = -1;
};

}  // namespace veyra::colorinfo
