#pragma once
// What the package page's handler files share.
#include <QtCore/qnamespace.h>

#include <vector>

#include "framework/interfaces/color_info.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/screen_info.h"
#include "platform/com_ptr.h"

namespace veyra::colorinfo::page {

inline bool editing(unsigned int colorInfoMode) {
  return colorInfoMode & (ColorInfoMode_Edit | ColorInfoMode_EditEdgeToEdge);
}
// The modifiers of the click or key being handled (drop true: the keys held now, which reach
// the page also when pressed after a drag began).
Qt::KeyboardModifiers modifiers(bool drop);
// An array the design hands out, copied and freed.
std::vector<unsigned short> taken(unsigned short count, unsigned short* entries);
// The current colorway's colours and whether it is locked.
ComPtr<IColorwayColor> coloursOf(IColorwayHeader* colorway);
bool locked(IColorwayHeader* colorway);
_ESelectStatus toggleStatus(IColorwayColor* colours, unsigned short screen, unsigned short package);
// A message of the text manager (none published: nothing shown); a question answers its result.
void warning(int number);
void error(int number);
int question(int number, unsigned int buttons);
int confirmation(int number);
// The design's screen information (never null).
ComPtr<IScreenInfo> screensOf(IPattern* design);

}  // namespace veyra::colorinfo::page
