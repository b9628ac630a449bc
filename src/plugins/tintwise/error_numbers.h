#pragma once
// Error numbers of the colour-information command.
namespace veyra::tintwise::err {
// A job argument the archive cannot hold as recorded (a list longer than its count field, a
// damaged or cut parameter record).
inline constexpr int BadJobArgument = 6;
// The source screen of a background structure is not of 8 bits.
inline constexpr int SourceNotEightBit = 4331;
// The other design a job takes a screen or a colorway from is not open.
inline constexpr int DesignNotOpen = 4551;
// The command's dialogs are not installed: no dialog job can run.
inline constexpr int DialogMissing = 4571;
}  // namespace veyra::tintwise::err
