#pragma once
// The package page's enlarged screen (template 6022): one screen of the page's list in the
// screen display's special layout, with its shades, protect and mark rows and areas, the mark
// colour and the design's overlay protection. Every edit there goes to the page, which writes
// it into the design and keeps the list's row and this window in step. Unpinned it closes once
// the pointer has left it (from the caption band above it, or the display's own leave report).
#include <QPointer>

#include "framework/interfaces/pattern.h"
#include "platform/com_ptr.h"
#include "plugins/colorinfo/dialogs/tool_hover.h"
#include "ui/widgets/pinnable_dialog.h"

struct ICostumTintwellCtl;
struct ITintwellCtl;

namespace veyra::controls::tintwell {
class CTintwellCtl;
}

namespace veyra::colorinfo {

class CPackageDialog;

class CSpecialDialog : public widgets::CPinnableDialog {
 public:
  static constexpr int kTemplate = 6022, kHelpContext = 1183, kDisplay = 6004;
  // The display cannot be reached.
  static constexpr int kNoDisplay = 17;

  explicit CSpecialDialog(CPackageDialog& page);
  ~CSpecialDialog() override;

  void AttachDesign(IPattern* design) { design_ = design; }
  // Takes the screen's state from its row in the page's list.
  void SetScreen(short screen);
  short GetScreen() const { return screen_; }
  // The protect or mark display; unless all, the area comes from the screen's row.
  void SetProtect(bool protect, bool all);
  void SetMark(bool mark, bool all);
  void SetColorArray(short shades, const unsigned int* colours);
  void EnableControl(bool enable);
  void SetMarkColorOpacity(unsigned short opacity);
  void RevokeDragDrop();

  controls::tintwell::CTintwellCtl* display() const { return display_; }
  bool keepsOpenAt(const QPoint& global) const { return hover_.keepsOpenAt(global); }

 protected:
  void leaveEvent(QEvent* e) override;
  bool event(QEvent* e) override;

 private:
  void connectEvents();
  ComPtr<ICostumTintwellCtl> rowDisplay() const;
  ICostumTintwellCtl* custom() const;

  QPointer<CPackageDialog> page_;
  ComPtr<IPattern> design_;
  controls::tintwell::CTintwellCtl* display_ = nullptr;  // owned by its Qt parent
  HoverClose hover_;
  short screen_ = -1;
};

}  // namespace veyra::colorinfo
