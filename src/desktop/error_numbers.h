#pragma once
// Error numbers of the design thumbnailer.
namespace veyra::desktop::err {
inline constexpr int Usage = 5190;             // the command line names no known request
inline constexpr int NoThumbnail = 5191;       // the design holds no valid stored picture
inline constexpr int OutputNotWritten = 5192;  // the thumbnail file could not be written
inline constexpr int TimeLimit = 5193;         // reading the design took longer than allowed
inline constexpr int NotADesign = 5194;        // neither the name nor the header tells a design
inline constexpr int OverviewNotValid = 5195;  // the stored picture's size and pixels disagree
}  // namespace veyra::desktop::err
