#pragma once
// Error numbers of the colour-information command.
namespace veyra::colorinfo::err {
// A job argument the archive cannot hold as recorded (a list longer than its count field, a
// damaged or cut parameter record).
inline constexpr int BadJobArgument = 6;
// The source screen of a background structure is not of 8 bits.
inline constexpr int SourceNotEightBit = 4331;
// The other design a job takes a screen or a colorway from is not open.
inline constexpr int DesignNotOpen = 4551;
// The command's window could not be made (or its dialogs are not installed).
inline constexpr int DialogMissing = 4571;
// The first package cannot be removed.
inline constexpr int FirstPackageStays = 4299;
// A name the current package already has.
inline constexpr int NameInUse = 4288;
// A new screen's name is empty, reserved or holds a character names may not hold.
inline constexpr int ScreenNameNotValid = 4287;
// A new colorway's name is empty or holds a character names may not hold.
inline constexpr int ColorwayNameNotValid = 4293;
// A colorway of that name exists.
inline constexpr int ColorwayNameInUse = 4294;
// No colour of the books matches the search.
inline constexpr int NoColourFound = 4846;
// A page's colour field is missing.
inline constexpr int ColourFieldMissing = 5058;
// A window of the command could not be made.
inline constexpr int WindowNotMade = 19;
// The enlarged screen window reported a change without its screen display.
inline constexpr int DisplayMissing = 17;
}  // namespace veyra::colorinfo::err
