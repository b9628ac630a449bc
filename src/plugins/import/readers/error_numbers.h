#pragma once
// Error numbers of the import filter library beyond the shared ones.
namespace veyra::import::err {
inline constexpr int UnknownFileKind = 6;        // a file kind the reader does not know
inline constexpr int PictureDecoder = 4136;      // a picture decoder failed; the text is its message
inline constexpr int UnknownColourData = 4169;   // a colour index or kind the file should not hold
inline constexpr int MissingFileName = 4550;     // the record names no file
inline constexpr int ScratchFile = 5160;         // the scratch file of a picture import failed
inline constexpr int PictureLayout = 5161;       // a sample layout the reader does not import
inline constexpr int PictureTooLarge = 5162;     // larger than a design can be
inline constexpr int DefaultCmykProfile = 5163;  // the default CMYK profile file is missing
inline constexpr int NoLineFormat = 5200;        // lines asked of a kind without line format
inline constexpr int NoLineSetUp = 5220;         // a kind without line format prepared
}  // namespace veyra::import::err
