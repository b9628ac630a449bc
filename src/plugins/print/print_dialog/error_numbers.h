#pragma once
// Errors of the print dialog.

namespace veyra::print::err {

inline constexpr int PageListInvalid = 6124;  // the page text is no page list

}  // namespace veyra::print::err
