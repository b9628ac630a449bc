#pragma once
// The drop command's dialog: the drop field between the standard parts (preview, Apply,
// Cancel); every user change of the drop refreshes the preview.
#include "ui/dialogs/plugin_dlg.h"

namespace veyra::fields {
class CDropField;
}

namespace veyra::drop {

class CDropModule;

inline constexpr int kDropDlgTemplate = 208;
inline constexpr int kDropFieldId = 201;
inline constexpr int kDropHelpContext = 2097;

class CDropDlg final : public dialogs::CVeyraCenteredPlugInDlg {
 public:
  explicit CDropDlg(CDropModule* command);
  // The field shows the design's drop: sizes, resolutions, kind and the drop of repeat 1.
  void Refill();
  fields::CDropField* field() const { return field_; }

 protected:
  bool event(QEvent* e) override;

 private:
  CDropModule* command_;
  fields::CDropField* field_;
};

}  // namespace veyra::drop
