#pragma once
// The tool cursor's type, colour and line style, the process-wide cursor look: what the
// view shows as its tool cursor and what End and Home step through.
namespace veyra::views {

// _ECursorType 0 to 4; 0 without a settings store.
int toolCursorType();
void setToolCursorType(int type);
// The next type after 4 is 0; the next colour after the last is the first.
void stepToolCursorType();
void stepToolCursorColour();
// The colour (0x00BBGGRR) and pen style of drawn feedback such as the zoom rectangle.
unsigned int toolCursorColour();

}  // namespace veyra::views
