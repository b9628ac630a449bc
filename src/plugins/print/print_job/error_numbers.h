#pragma once
// Error numbers of the print-job command.

namespace veyra::print::err {

inline constexpr int NoSuchPrinter = 5;  // the job names a printer number the manager does not have

}  // namespace veyra::print::err
