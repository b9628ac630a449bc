#pragma once
// Error numbers of the graph editor's curve files.
namespace veyra::controls::graph::err {
inline constexpr int BadCurveValue = 4136;    // a text curve value outside 0 to 255
inline constexpr int CurveNotLoaded = 5517;   // an XML curve that is not a well-formed document
inline constexpr int WrongPointCount = 5518;  // an XML curve of another point count, or too few values
inline constexpr int BadPreset = 8;           // a preset of no size or maximum, or fewer values than it counts
}  // namespace veyra::controls::graph::err
