#pragma once
// The flat facade through which import readers build one design: screens, colours and their
// lines, all of package 0. Screen arguments take -1 for the screen added last; colorway
// arguments take -1 for the current colorway where noted.
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/screen_info_types.h"
#include "platform/guid.h"
#include "platform/unknown.h"

struct IBaseColor;
struct ILineData;
struct IPattern;

struct IPatternProxy : IUnknown {
  VEYRA_INTERFACE(IPatternProxy, IUnknown, "{995D5B31-5C7A-11D4-9355-00D0B73F5F86}")
  // Attaches the design (a reference is held); null is refused.
  virtual HRESULT SetData(IPattern* u_pPattern) = 0;
  // The attached design without a reference.
  virtual HRESULT GetData(IPattern** u_ppPattern) = 0;

  virtual HRESULT SetPatternOpacity(unsigned short u_usOpacity, char u_boUpdate) = 0;
  // Screens including the background screen 0.
  virtual HRESULT GetNrOfScreens(unsigned short* u_pusCount) = 0;
  virtual HRESULT AddScreen(IBaseColor* u_pColor, _EHalftoneMode u_eHalftoneMode, _ECompressMode u_eCompressMode,
                            _ECMYKProperty u_eCMYKProperty) = 0;
  virtual HRESULT SetNrOfShades(unsigned short u_usScreen, unsigned short u_usCount) = 0;
  virtual HRESULT GetNrOfShades(unsigned short u_usScreen, unsigned short* u_pusCount) = 0;

  virtual HRESULT GetNrOfColorways(unsigned short* u_pusCount) = 0;
  virtual HRESULT GetCurrentColorway(unsigned short* u_pusColorway) = 0;
  virtual HRESULT SetCurrentColorway(unsigned short u_usColorway, char u_boUpdate) = 0;
  // The colour of a screen in a colorway; the current colorway stays current.
  virtual HRESULT SetColor(unsigned short u_usScreen, IBaseColor* u_pColor, unsigned short u_usColorway) = 0;

  // A block of lines of a screen's model; write or discard them for the same screen.
  virtual HRESULT ReadLines(int u_inStart, int u_inWidth, unsigned short u_usScreen, ILineData** u_ppLines) = 0;
  virtual HRESULT WriteLines(int u_inStart, int u_inWidth) = 0;
  virtual HRESULT DiscardLines(int u_inStart, int u_inWidth) = 0;

  // The alpha mask of package 0, made on the first call, (de)selected; its number.
  virtual HRESULT AddAlphaMask(char u_boSelect, short* u_pshMaskNr) = 0;
  // A block of lines of a mask's model; write or discard them for the same mask.
  virtual HRESULT ReadMaskLines(int u_inStart, int u_inWidth, unsigned short u_usMask, ILineData** u_ppLines) = 0;
  virtual HRESULT WriteMaskLines(int u_inStart, int u_inWidth) = 0;
  virtual HRESULT DiscardMaskLines(int u_inStart, int u_inWidth) = 0;

  // The design rendered in its current colorway from the start position, fitted by its
  // millimetre size into width x height pixels 0x00RRGGBB; *u_puiSize is the buffer's bytes.
  // The buffer (CoTaskMemAlloc, freed by the caller) is handed out only on success; none for
  // an empty block.
  virtual HRESULT GetRenderedBlockAsTRC(int u_inStartX, int u_inStartY, unsigned int u_uiWidth, unsigned int u_uiHeight,
                                        unsigned int* u_puiSize, unsigned int** u_ppBuffer) = 0;
};

constexpr CLSID CLSID_PatternProxy = GUID::parse("{995D5B32-5C7A-11D4-9355-00D0B73F5F86}");
