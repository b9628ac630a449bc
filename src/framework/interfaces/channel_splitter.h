#pragma once
// The channel splitter: a range of a colour line made into a density separation (a colour
// channel, the black of undercolour removal or the grey value) with light and contrast.
#include "framework/interfaces/line_data.h"

enum _EChannelSplitMode : int {
  ChannelSplitMode_Red = 0,
  ChannelSplitMode_Green = 1,
  ChannelSplitMode_Blue = 2,
  ChannelSplitMode_Yellow = 3,
  ChannelSplitMode_Magenta = 4,
  ChannelSplitMode_Cyan = 5,
  ChannelSplitMode_Black = 6,
  ChannelSplitMode_Grey = 7,
};

struct IChannelSplitter : IUnknown {
  VEYRA_INTERFACE(IChannelSplitter, IUnknown, "{CB288610-56FE-11D4-9306-0050041CE3D6}")
  // Light and contrast are percentages around 100 (100 leaves the value as it is).
  virtual HRESULT Do(ILineData* u_pSrcLineData, int u_inSrcStart, ILineData* u_pDstLineData, int u_inDstStart,
                     int u_inPixels, _EChannelSplitMode eChannel, int u_bInvert, int u_bNoUCR, int u_inLight,
                     int u_inContrast, _EOptimizeMode u_eOptimize, int u_bClipTo2Level) = 0;
};

constexpr CLSID CLSID_ChannelSplitter = GUID::parse("{CB288611-56FE-11D4-9306-0050041CE3D6}");
