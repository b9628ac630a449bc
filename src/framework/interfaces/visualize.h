#pragma once
// Objects that draw over a view's image: the display stage calls every registered object
// after a redraw (IVisualize, into the window) or after each tile (IDIBVisualize, into the
// view bitmap). Areas are in view-bitmap coordinates, y from the bottom line of the view.
#include "platform/unknown.h"

class QPainter;

struct IVisualize : IUnknown {
  VEYRA_INTERFACE(IVisualize, IUnknown, "{D305ED80-99D4-11D4-9586-00902788D7C1}")
  // Draws through the display stage's own primitives.
  virtual HRESULT Draw() = 0;
  // Draws with the window's painter (the device context), which is valid only for the call.
  virtual HRESULT DrawEx(QPainter* u_hDC, int u_inX, int u_inY, unsigned int u_uiWidth, unsigned int u_uiHeight,
                         int u_inViewStartX, int u_inViewStartY, int u_inViewWidth, int u_inViewHeight,
                         double u_dbZoomX, double u_dbZoomY) = 0;
  // Repeated objects are drawn once per repeat instance in the area.
  virtual HRESULT IsDrawRepeated(char* u_pboRepeated) = 0;
  // 1: the display stage calls DrawEx; 0: Draw.
  virtual HRESULT UseExtended(char* u_pboExtended) = 0;
  virtual HRESULT SetDrawRepeated(char u_boRepeated) = 0;
};

struct IDIBVisualize : IUnknown {
  VEYRA_INTERFACE(IDIBVisualize, IUnknown, "{D305ED81-99D4-11D4-9586-00902788D7C1}")
  virtual HRESULT Draw() = 0;
  // pDIBBuffer: the view bitmap's 32-bit pixels, row pitch ViewWidth, rows bottom-up.
  virtual HRESULT DrawEx(void* pDIBBuffer, int SPX, int SPY, unsigned int SPWidth, unsigned int SPHeight,
                         int ViewStartX, int u_inViewStartY, int ViewWidth, int ViewHeight, double u_dbZoomX,
                         double u_dbZoomY) = 0;
  virtual HRESULT IsDrawRepeated(char* u_pboRepeated) = 0;
  virtual HRESULT UseExtended(char* u_pboExtended) = 0;
  virtual HRESULT SetDrawRepeated(char u_boRepeated) = 0;
};
