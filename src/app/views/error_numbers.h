#pragma once
// Error numbers of the views.
namespace veyra::views::err {
inline constexpr int RepeatHasNoSize = 4;  // the design's repeat has no width or height in view pixels
inline constexpr int EventHandlerNotCreated = 5001;
inline constexpr int PolygonHandlerNotCreated = 5002;
inline constexpr int ViewClosed = 5003;  // the view's window has closed; its identity answers nothing more
inline constexpr int GridDoesNotFit = 5005;
inline constexpr int NoDrawingContext = 5055;
inline constexpr int DrawingContextNotReleased = 5056;
}  // namespace veyra::views::err
