#pragma once
// The design view of a design window: the image view over the document's design, with what
// the child frame reads of it.
#include "app/views/image_view.h"

namespace veyra::app {

class DesignView : public views::CImageView {
 public:
  // The view renders the design through a pipeline of its own (created here; a missing one
  // is logged and the view shows its background).
  explicit DesignView(IPattern* design, QWidget* parent = nullptr);

  // The view shows its grid lines (then the rulers stay).
  bool gridShown() const { return m_boGridLinesShown != 0; }
  void setGridShown(bool shown) { m_boGridLinesShown = shown ? 1 : 0; }
  // Whether the view may close; a view that refuses has told the user.
  bool QueryClose() { return CloseView(); }
  // What the frame's entries ask before a command starts on the design: the rendering is
  // set up, and the design holds valid data (as its last validity event said).
  bool IsInitialized() override { return IsRenderReady(); }
  bool IsDesignReady() override { return IsDesignValid(); }
};

}  // namespace veyra::app
