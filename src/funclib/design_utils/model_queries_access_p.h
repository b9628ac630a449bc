#pragma once
// Reaching a design's parts from the Motivo queries: each getter turns a failed call into
// CVeyraException and a missing part into error 7.
#include <memory>
#include <vector>

#include "framework/interfaces/color_info.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/screen_info.h"
#include "platform/com_ptr.h"
#include "platform/memory.h"

namespace veyra::design_utils::detail {

struct TaskMemFree {
  void operator()(void* p) const { CoTaskMemFree(p); }
};
template <class T>
using TaskArray = std::unique_ptr<T[], TaskMemFree>;

ComPtr<IColorInfo> colorInfoOf(IPattern* pattern);
ComPtr<IScreenInfoHeader> screenHeaderOf(IPattern* pattern);
ComPtr<IScreenInfo> screenInfoOf(IPattern* pattern);
ComPtr<IImageModelContainer> containerOf(IPattern* pattern, unsigned short package);

// The colorway the design shows, and its colours.
ComPtr<IColorwayHeader> currentColorwayOf(IPattern* pattern);
ComPtr<IColorwayColor> coloursOf(IColorwayHeader* colorway);
ComPtr<IColorwayColor> currentColoursOf(IPattern* pattern);

// The number of screens of a colorway, the blotch screen left out.
unsigned short screensWithoutBlotch(IColorwayHeader* colorway);
// The screen numbers of a package in display order, background first, without the blotch.
std::vector<unsigned short> sequenceOf(IColorwayHeader* colorway, unsigned short package);
// Screens of package 0 as the colour information counts them.
unsigned short screensOfColorInfo(IColorInfo* info);

short picturePosition(IPattern* pattern, unsigned short package);
short screenModelPosition(IPattern* pattern, unsigned short package, unsigned short screen);
// The model object at a position of a package; null for -1 or an empty entry.
ComPtr<IImageModel> modelAt(IPattern* pattern, unsigned short package, int position);

}  // namespace veyra::design_utils::detail
