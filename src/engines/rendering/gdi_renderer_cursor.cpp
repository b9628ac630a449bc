// The paint cursor the display stage draws over the view: a cross hair over the whole view or
// the cursor text beside the mouse. Each move blits the strips the old cursor covered from
// the cache and redraws what lay in them (the visualize objects, the joining and grid lines).
#include "engines/rendering/gdi_renderer_p.h"
#include "framework/interfaces/font_manager.h"
#include "services/service_registry/service_registry.h"

namespace veyra::rendering {

HRESULT CGDIRenderer::SetMousePosition(int posx, int posy, int ViewStartX, int ViewStartY, int ViewWidth,
                                       int ViewHeight, int FileWidth, int FileHeight, double ZoomX, double ZoomY,
                                       int u_inDibNr) {
  VEYRA_COM_TRY
  return drawMouseCursor(
      posx, posy,
      ViewCall{ViewStartX, ViewStartY, ViewWidth, ViewHeight, FileWidth, FileHeight, ZoomX, ZoomY, u_inDibNr});
  VEYRA_COM_CATCH(*this)
}

HRESULT CGDIRenderer::SetCursorText(const QString& u_bstrCursorText) {
  VEYRA_COM_TRY
  cursorText_ = u_bstrCursorText;
  cursorFont();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

const QFont& CGDIRenderer::cursorFont() {
  // Asked for once; without a font manager or its font, the application's font.
  if (!cursorFont_) {
    ComPtr<IFontManager> fonts;
    DllGetFontMgr(fonts.ReleaseAndGetAddressOf());
    QFont* font = nullptr;
    if (fonts && SUCCEEDED(fonts->GetDisplayFont(&font)) && font)
      cursorFont_ = *font;
    else
      cursorFont_ = QFont();
  }
  return *cursorFont_;
}

HRESULT CGDIRenderer::drawMouseCursor(int x, int y, const ViewCall& v) {
  if (use_ != RenderUse_Normal) return S_OK;
  HRESULT hr = S_OK;
  const _ECursorType type = cursorLook().type;
  if (type == CursorType_CrossHair)
    hr = drawCrossHair(x, y, v);
  else if (type == CursorType_Shape)
    hr = drawBrushOutline(x, y, v);
  else if (!cursorText_.isEmpty())
    hr = drawCursorText(x, y, v, nullptr);
  mouseKnown_ = true;
  lastX_ = x;
  lastY_ = y;
  lastZoomX_ = v.zoomX;
  lastZoomY_ = v.zoomY;
  return hr;
}

HRESULT CGDIRenderer::drawCrossHair(int x, int y, const ViewCall& v) {
  if (!validSlot(v.dibNr)) return S_FALSE;
  if (!dibs_[static_cast<std::size_t>(v.dibNr)]) return S_OK;
  FeedbackDc dc(view_.Get(), activeDc_);
  {
    const ActiveDc active(activeDc_, &*dc);
    crossHairSteps(*dc, x, y, v);
  }
  dc.release();
  return S_OK;
}

void CGDIRenderer::crossHairSteps(QPainter& dc, int x, int y, const ViewCall& v) {
  const int usedW = usedWidth_, usedH = usedHeight_;
  bool blitted = false;
  // Only the line that moved is erased: a move along x leaves the horizontal line standing.
  if (mouseKnown_ && x != lastX_)
    blitted |= showStrip(dc, DibRect{lastX_, 0, 1, usedH}, DibRect{lastX_, 0, 2, usedH + 1}, v);
  if (mouseKnown_ && y != lastY_) {
    const int row = usedH - lastY_ - 1;
    blitted |= showStrip(dc, DibRect{0, row, usedW, 1}, DibRect{0, row, usedW + 1, 2}, v);
  }
  if (!cursorText_.isEmpty()) drawCursorText(x, y, v, &dc);
  if (blitted) paintGridLines(v);
  const CursorLook look = cursorLook();
  const PenLook pen{look.colour, look.style, 1};
  screenLine(dc, QPoint(0, y), QPoint(usedW, y), pen);
  screenLine(dc, QPoint(x, 0), QPoint(x, usedH), pen);
}

HRESULT CGDIRenderer::drawCursorText(int x, int y, const ViewCall& v, QPainter* given) {
  if (!validSlot(v.dibNr)) return S_FALSE;
  if (!dibs_[static_cast<std::size_t>(v.dibNr)]) return S_OK;
  std::optional<FeedbackDc> own;
  if (!given) own.emplace(view_.Get(), activeDc_);
  QPainter& dc = given ? *given : **own;
  {
    const ActiveDc active(activeDc_, &dc);
    cursorTextSteps(dc, x, y, v);
  }
  if (own) own->release();
  if (!given) paintGridLines(v);
  return S_OK;
}

void CGDIRenderer::cursorTextSteps(QPainter& dc, int x, int y, const ViewCall& v) {
  const bool moved = x != lastX_ || y != lastY_ || v.zoomX != lastZoomX_ || v.zoomY != lastZoomY_;
  if (mouseKnown_ && moved && textWidth_ != 0 && textHeight_ != 0) {
    // The old box, window columns last x to last x + width + 8, rows up to last y; a box
    // outside the view has nothing to erase.
    const DibRect box{lastX_, usedHeight_ - lastY_, textWidth_ + 8, textHeight_ + 8};
    showStrip(dc, box, box, v);
  }
  dc.save();
  dc.setFont(cursorFont());
  const QSize extent = textExtent(dc, cursorText_);
  dc.restore();
  textWidth_ = extent.width();
  textHeight_ = extent.height();
  const CursorLook look = cursorLook();
  VEYRA_CHECK(DrawText(cursorText_, x + 4, y - textHeight_ - 4, 0, 0, v.viewHeight, 1, 1, TactrelDrawMode_UseAsSP,
                       look.colour, look.style, &cursorFont()),
              static_cast<IEndRenderer*>(this));
}

}  // namespace veyra::rendering
