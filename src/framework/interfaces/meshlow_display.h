#pragma once
// The open-area display of an image view: a tool window listing the screens of the view's
// design with their pixel counts and open areas (the share of the design each prints through,
// weighted by its raster graph), and the scan that computes them and stores each open area in
// the design's screen information. The view creates one per view on first use:
//
//   ComPtr<IMeshlowDisplay> display;  // createInstance<IMeshlowDisplay>(CLSID_MeshlowDisplay, ...)
//   display->SetPattern(design);
//   display->ShowDialog();
//   ...
//   display->ReleaseAllComPointers();  // when the view goes
#include "platform/guid.h"
#include "platform/unknown.h"

struct IPattern;

struct IMeshlowDisplay : IUnknown {
  VEYRA_INTERFACE(IMeshlowDisplay, IUnknown, "{92756D7B-385E-4A83-B6F2-07C53F70F568}")
  // Creates the window on the first call (a tool window of the main window), shows it and
  // lists the screens again.
  virtual HRESULT ShowDialog() = 0;
  // Takes the design (null: error 4551) and observes it and its colour information.
  virtual HRESULT SetPattern(IPattern* u_pIPattern) = 0;
  // Stops observing, lets go of the design and empties the window's list.
  virtual HRESULT ReleaseAllComPointers() = 0;
  virtual HRESULT RemoveObservers() = 0;
};

constexpr CLSID CLSID_MeshlowDisplay = GUID::parse("{D0C2E10E-72D5-4534-8FA9-44448F5660AF}");
