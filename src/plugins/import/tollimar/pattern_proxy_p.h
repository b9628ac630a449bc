#pragma once
// The pattern proxy: a facade over one design through which readers build it. Readers pass
// screen and colorway numbers taken from files, so every number is checked against the design
// before anything is called or written.
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/pattern_proxy.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

struct IColorInfo;
struct IScreenInfo;
struct IImageModelContainer;

namespace veyra::import {

// Refuses a screen, mask or colorway number from a file that the design does not have.
[[noreturn]] void refuseNumber(const char* what, int line);

class CPatternProxy : public ComObject<CPatternProxy, IPatternProxy, CQVErrorImpl> {
 public:
  HRESULT SetData(IPattern* u_pPattern) override;
  HRESULT GetData(IPattern** u_ppPattern) override;
  HRESULT SetPatternOpacity(unsigned short u_usOpacity, char u_boUpdate) override;
  HRESULT GetNrOfScreens(unsigned short* u_pusCount) override;
  HRESULT AddScreen(IBaseColor* u_pColor, _EHalftoneMode u_eHalftoneMode, _ECompressMode u_eCompressMode,
                    _ECMYKProperty u_eCMYKProperty) override;
  HRESULT SetNrOfShades(unsigned short u_usScreen, unsigned short u_usCount) override;
  HRESULT GetNrOfShades(unsigned short u_usScreen, unsigned short* u_pusCount) override;
  HRESULT GetNrOfColorways(unsigned short* u_pusCount) override;
  HRESULT GetCurrentColorway(unsigned short* u_pusColorway) override;
  HRESULT SetCurrentColorway(unsigned short u_usColorway, char u_boUpdate) override;
  HRESULT SetColor(unsigned short u_usScreen, IBaseColor* u_pColor, unsigned short u_usColorway) override;
  HRESULT ReadLines(int u_inStart, int u_inWidth, unsigned short u_usScreen, ILineData** u_ppLines) override;
  HRESULT WriteLines(int u_inStart, int u_inWidth) override;
  HRESULT DiscardLines(int u_inStart, int u_inWidth) override;
  HRESULT AddAlphaMask(char u_boSelect, short* u_pshMaskNr) override;
  HRESULT ReadMaskLines(int u_inStart, int u_inWidth, unsigned short u_usMask, ILineData** u_ppLines) override;
  HRESULT WriteMaskLines(int u_inStart, int u_inWidth) override;
  HRESULT DiscardMaskLines(int u_inStart, int u_inWidth) override;
  HRESULT GetRenderedBlockAsTRC(int u_inStartX, int u_inStartY, unsigned int u_uiWidth, unsigned int u_uiHeight,
                                unsigned int* u_puiSize, unsigned int** u_ppBuffer) override;

 private:
  IPattern& design() const;
  ComPtr<IColorInfo> colorInfo() const;
  ComPtr<IScreenInfo> screenInfo() const;
  ComPtr<IImageModelContainer> container0() const;
  unsigned short screenCount() const;  // with the background screen 0
  // -1 becomes the screen added last; the result is a screen with a pixel plane.
  unsigned short planeScreen(unsigned short screen) const;
  // -1 becomes the screen added last; 0 (the background) is allowed.
  unsigned short anyScreen(unsigned short screen) const;
  unsigned short colorway(unsigned short colorway) const;
  IImageModel& readModel() const;
  IImageModel& readMaskModel() const;

  ComPtr<IPattern> design_;
  short lineScreen_ = -2;  // the screen whose model the line cache holds, resolved
  ComPtr<IImageModel> lineModel_;
  int lineMask_ = -1;  // the mask whose model the mask line cache holds
  ComPtr<IImageModel> maskModel_;
};

}  // namespace veyra::import
