#pragma once
// Former name of the library's error numbers, kept until its last outside user includes
// error_numbers.h instead.
#include "error_numbers.h"

namespace ArdleyError = veyra::tagfile::err;
