#include "app/shell/childframes/design_window_view.h"

#include "framework/handler_catch.h"

namespace veyra::app {

DesignView::DesignView(IPattern* design, QWidget* parent) : CImageView(parent) {
  setPattern(design);
  setMinimumSize(200, 150);
  VEYRA_HANDLER_TRY
  OnInitialUpdate();
  VEYRA_HANDLER_CATCH
}

}  // namespace veyra::app
