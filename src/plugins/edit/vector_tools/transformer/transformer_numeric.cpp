// The page's numbers on the selection: move, scale and angle to the object handler, the
// stroke widths that follow the scale, the page's refresh from the handler, and the
// step-and-repeat copies rebuilt from the page's grid.
#include <cmath>

#include "platform/cancel_keys.h"
#include "plugins/edit/vector_tools/transformer/repeat_grid.h"
#include "plugins/edit/vector_tools/transformer/transformer_dlg.h"
#include "plugins/edit/vector_tools/transformer/transformer_texts.h"
#include "plugins/edit/vector_tools/transformer/wait_cursor.h"
#include "vector_transformer.h"

namespace veyra::vector_tools {

TransformerDlgState CVectorTransformer::DlgState() const {
  const vector::DesignGeometry g = const_cast<CVectorTransformer*>(this)->designGeometry();
  return {.repeat = repeat_,
          .columns = columns_,
          .rows = rows_,
          .distX = distX_,
          .distY = distY_,
          .shiftX = shiftX_,
          .shiftY = shiftY_,
          .ignoreGroupSelection = ignoreGroupSelection_,
          .resX = g.resX > 0 ? g.resX : 1.0,
          .resY = g.resY > 0 ? g.resY : 1.0};
}

void CVectorTransformer::SetMoveX(double mm) {
  if (mm == moveX_) return;
  moveX_ = mm;
  changeText_ = kChangeMove;
  if (handler_) VEYRA_CHECK(handler_->SetMove(moveX_, moveY_), handler_.Get());
  changeText_ = 0;  // the handler reported the change at once, or made none
}

void CVectorTransformer::SetMoveY(double mm) {
  if (mm == moveY_) return;
  moveY_ = mm;
  changeText_ = kChangeMove;
  if (handler_) VEYRA_CHECK(handler_->SetMove(moveX_, moveY_), handler_.Get());
  changeText_ = 0;  // the handler reported the change at once, or made none
}

void CVectorTransformer::SetScaleXY(double x, double y) {
  if (x == scaleX_ && y == scaleY_) return;
  changeText_ = (x < 0) != (scaleX_ < 0) || (y < 0) != (scaleY_ < 0) ? kChangeMirror : kChangeScale;
  scaleX_ = x, scaleY_ = y;
  if (handler_) VEYRA_CHECK(handler_->SetScale(x, y), handler_.Get());
  changeText_ = 0;  // the handler reported the change at once, or made none
}

void CVectorTransformer::SetRotation(double degrees) {
  if (degrees == angle_) return;
  angle_ = degrees;
  changeText_ = kChangeRotation;
  if (handler_) VEYRA_CHECK(handler_->SetAngle(degrees), handler_.Get());
  changeText_ = 0;  // the handler reported the change at once, or made none
}

void CVectorTransformer::SetScaleProportional(bool on) {
  if (handler_) VEYRA_CHECK(handler_->SetScaleProp(on ? 1 : 0), handler_.Get());
}

void CVectorTransformer::SetScaleStrokeWidth(bool on) {
  // The page tells its state when it opens: an unchanged flag records no change.
  if (on == scaleStrokeWidth_) return;
  scaleStrokeWidth_ = on;
  // The commit applies the rule to the working copies and records it.
  changeText_ = kChangeAttributes;
  VEYRA_CHECK(OnObjectsModified(), static_cast<IVectorObj*>(this));
}

void CVectorTransformer::readScaleFromHandler() {
  if (handler_) VEYRA_CHECK(handler_->GetScale(&scaleX_, &scaleY_), handler_.Get());
}

void CVectorTransformer::UpdateDialogFromHandler() {
  if (!handler_ || !page_) return;
  VEYRA_CHECK(handler_->GetMove(&moveX_, &moveY_), handler_.Get());
  readScaleFromHandler();
  VEYRA_CHECK(handler_->GetAngle(&angle_), handler_.Get());
  page_->SetMoveX(moveX_), page_->SetMoveY(moveY_);
  page_->SetScaleX(scaleX_), page_->SetScaleY(scaleY_);
  page_->SetRotation(angle_);
}

void CVectorTransformer::RefreshSelectionDisplay(bool update) {
  if (!page_) return;
  WaitCursor wait;
  repeat_ = page_->GridOn();
  distX_ = page_->DistX(), distY_ = page_->DistY(), shiftX_ = page_->ShiftX(), shiftY_ = page_->ShiftY();
  columns_ = repeat_ ? page_->Columns() : 1;
  rows_ = repeat_ ? page_->Rows() : 1;
  if (handler_) {
    float h[6] = {1, 0, 0, 1, 0, 0};
    if (selection_->Count() > 0) VEYRA_CHECK(handler_->GetTransformationMatrixArray(h), handler_.Get());
    (void)cancelKeyRequested();  // a cancel key from before the rebuild does not end it
    // A change of the grid alone leaves the copies' data as it is: only their matrices move.
    const bool copyData = repeatDataStale_ || selection_->Generation() != repeatGeneration_;
    repeatDataStale_ = true;
    RebuildRepeatCopies(
        *selection_, copyHandler(), h, {columns_, rows_, distX_, distY_, shiftX_, shiftY_},
        [] { return cancelKeyRequested(); }, copyData);
    repeatDataStale_ = false;
    repeatGeneration_ = selection_->Generation();
  }
  if (!update) return;
  if (handler_) VEYRA_CHECK(handler_->UpdateMatrixes(), handler_.Get());
  UpdateDialogFromHandler();
  if (const ComPtr<IVeyraView> view = hostView()) VEYRA_CHECK(view->ViewInvalidate(), view.Get());
}

}  // namespace veyra::vector_tools
