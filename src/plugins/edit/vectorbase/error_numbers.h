#pragma once
// Error numbers of the vector object framework.
namespace veyra::vector::err {
inline constexpr int SectionMissing = 4136;  // a record section not found, or one that cannot hold its counts
inline constexpr int BitmapMissing = 7;      // the toolbar bitmap of a tool is not in the module's resources
inline constexpr int TextMissing = 4572;     // a description text of a tool is not in the module's resources
inline constexpr int NotSupported = 8;       // a pixel size or an algorithm rendering does not blend
inline constexpr int DrawingFailed = 5050;   // building or reading an outline failed
inline constexpr int StreamFailed = 4161;    // the handler-data stream ended early
}  // namespace veyra::vector::err
