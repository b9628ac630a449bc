#pragma once
// Fields of the design-file header that the tests check on their own.
#include <cstddef>

namespace veyra::tagfile {

inline constexpr std::size_t kHostNameField = 64;

// The computer-name field: spaces with a zero in the last byte, then the name and its
// zero; a name of more than 63 characters keeps its first 63. A null name leaves the
// spaces.
void fillHostNameField(const char* name, char (&field)[kHostNameField]);

}  // namespace veyra::tagfile
