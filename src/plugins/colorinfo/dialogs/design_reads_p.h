#pragma once
// What the colour-information windows read of a design; a failed call throws CVeyraException.
#include <QString>
#include <vector>

#include "framework/interfaces/color_info.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/pattern.h"
#include "platform/com_ptr.h"

namespace veyra::colorinfo::reads {

ComPtr<IColorInfo> colorInfoOf(IPattern* design);
ComPtr<IColorwayHeader> colorwayOf(IColorInfo* info, unsigned short colorway);
ComPtr<IColorwayHeader> currentColorwayOf(IColorInfo* info);
QString colorwayName(IColorInfo* info, unsigned short colorway);
unsigned short colorwayCount(IColorInfo* info);
unsigned short currentColorway(IColorInfo* info);
unsigned short screenCount(IColorInfo* info, unsigned short package);
// The package's screen numbers in the current colorway's order (with the blotch when on),
// without the entries of screens it does not show.
std::vector<unsigned short> screenSequence(IColorInfo* info, unsigned short package);
QString screenName(IPattern* design, unsigned short screen);
unsigned short pictureCount(IPattern* design, unsigned short package);
// The package's name without the padding of its stored field.
QString packageName(IPattern* design, unsigned short package);
unsigned short packageCount(IPattern* design);
unsigned short currentPackage(IPattern* design);
// Whether the package's model at the position holds values of two bytes (12-bit tones); false
// for no model (a negative position).
bool hasWideValues(IPattern* design, unsigned short package, short position);
// The observer id of an object's sink.
unsigned long observerIdOf(IUnknown* object);

}  // namespace veyra::colorinfo::reads
