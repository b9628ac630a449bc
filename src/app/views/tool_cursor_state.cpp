#include "tool_cursor_state.h"

#include "app/views/image_view_p.h"

namespace veyra::views {
namespace {

constexpr int kCursorTypes = 5;    // arrow, cross, cross hair, circle cross, shape
constexpr int kCursorColours = 3;  // black, white, colour

// Without a settings store (a program that runs no start-up) the type lives here.
int localType = 0;
int localColour = 0;

}  // namespace

int toolCursorType() {
  const ComPtr<IGeneralSettings> s = detail::settings();
  _ECursorType type = CursorType_Arrow;
  if (!s || FAILED(s->GetCursorType(&type))) return localType;
  return int(type);
}

void setToolCursorType(int type) {
  if (type < 0 || type >= kCursorTypes) type = 0;
  localType = type;
  if (const ComPtr<IGeneralSettings> s = detail::settings()) s->SetCursorType(_ECursorType(type));
}

void stepToolCursorType() { setToolCursorType((toolCursorType() + 1) % kCursorTypes); }

void stepToolCursorColour() {
  const ComPtr<IGeneralSettings> s = detail::settings();
  _ECursorColor colour = CursorColor_Black;
  if (s && SUCCEEDED(s->GetCursorColor(&colour))) localColour = int(colour);
  localColour = (localColour + 1) % kCursorColours;
  if (s) s->SetCursorColor(_ECursorColor(localColour));
}

unsigned int toolCursorColour() {
  const ComPtr<IGeneralSettings> s = detail::settings();
  _ECursorColor colour = _ECursorColor(localColour);
  if (s) s->GetCursorColor(&colour);
  switch (colour) {
    case CursorColor_White: return 0xFFFFFF;
    case CursorColor_Color: {
      unsigned long c = 0x0000FF;
      if (s) s->GetLineColor(&c);
      return unsigned(c & 0xFFFFFF);
    }
    default: return 0x000000;
  }
}

}  // namespace veyra::views
