#pragma once
// Errors of the print dialog.

namespace veyra::print::err {

inline constexpr int PageListInvalid = 6124;    // the page text is no page list
inline constexpr int PrintNotSent = 5051;       // the queue does not take the print
inline constexpr int FolderNotWritable = 6540;  // a file printer's folder takes no file

}  // namespace veyra::print::err
