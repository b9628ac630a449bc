#pragma once
// The preview window of a plug-in command: a tool window beside the command's dialog that
// keeps numbered rendered images (0 the source, 1, 2, ... results) and shows them split at
// a slider. The image view renders into it through a render pipeline of its own (the window
// is that pipeline's drawing surface) and hears the user's actions in it as observer events
// (ObserverEvent_UpdatePreviewSlider, _ResizePreview, _HidePreview, _PreviewPartSelected,
// _StartPreviewPartSelect, _StartPreviewPartSet, _PreviewDisplayModeChanged,
// _PreviewPartAborted, _PreviewZoomChanged); it is an IObserving.
#include <QString>

#include "framework/interfaces/cmd_types.h"
#include "framework/interfaces/view_wnd.h"

class QWidget;
struct IPolygonHandler;

struct IPreview : IViewWnd {
  VEYRA_INTERFACE(IPreview, IViewWnd, "{34C2EF40-62E4-11D4-9560-00902788D7C1}")
  // Creates the window at (x, y) relative to parent (the plug-in's dialog), of w x h pixels,
  // for a design of those resolutions (pixels per millimetre); displayModes are the names of
  // the result images, each followed by '#'.
  virtual HRESULT Init(int x, int y, int w, int h, double resX, double resY, char srcAndDest, _EPreviewMode mode,
                       const QString& displayModes, int defaultMode, QWidget* parent) = 0;
  // Lets go of every image, the polygon handler and the window.
  virtual HRESULT ReleaseAll() = 0;
  // The slider's position in window pixels; -1 while it was never set.
  virtual HRESULT GetSliderPositionVP(int* position) = 0;
  virtual HRESULT SetSliderPosition(int position) = 0;
  virtual HRESULT EnableSlider(char enable) = 0;
  virtual HRESULT SetPolygonHandler(IPolygonHandler* handler) = 0;
  // The part of the design chosen in the window (file pixels).
  virtual HRESULT GetSelectedPart(int* x, int* y, unsigned int* w, unsigned int* h) = 0;
  virtual HRESULT UpdateDisplayModes(const QString& displayModes, int defaultMode) = 0;
  virtual HRESULT ShowWindow(char show) = 0;
  // The slider in its own pixels, not clamped; the view's divider follows by percentage.
  virtual HRESULT SetSliderPositionVP(int position) = 0;
  // Starts choosing a part of the design with the polygon handler (S_FALSE without one).
  virtual HRESULT StartSelecting() = 0;
  // The placed part of a fixed-size mode follows the window's size and zoom (S_FALSE without
  // a polygon handler).
  virtual HRESULT UpdatePolygon() = 0;
};

constexpr CLSID CLSID_Preview = GUID::parse("{34C2EF41-62E4-11D4-9560-00902788D7C1}");
