#pragma once
// The design view of a design window until the image view comes: the base view over the
// document's design, with what the child frame reads of it.
#include "app/views/base_view.h"

namespace veyra::app {

class DesignView : public views::BaseView {
 public:
  explicit DesignView(IPattern* design, QWidget* parent = nullptr);

  // The view shows its grid lines (then the rulers stay).
  bool gridShown() const { return m_boGridLinesShown != 0; }
  void setGridShown(bool shown) { m_boGridLinesShown = shown ? 1 : 0; }
  // Whether the view may close; a view that refuses has told the user.
  bool QueryClose() { return CloseView(); }
};

}  // namespace veyra::app
