#pragma once
// Error numbers of the printer manager, its printers and the file printers' dialogs.

namespace veyra::print::err {

inline constexpr int OutOfRange = 5;            // a printer or paper number past the end; no queue of that name
inline constexpr int FolderNotCreated = 4163;   // a file printer's output folder cannot be made
inline constexpr int ProfileMissing = 4165;     // the chosen profile file does not exist
inline constexpr int FilePrinterKind = 4260;    // a file printer's kind other than 0 (RGB) or 1 (Lab)
inline constexpr int ProfileUnsuitable = 6123;  // the profile does not suit this file printer

}  // namespace veyra::print::err
