#pragma once
// Throwing the library's errors, with a file-exception cause where there is one.
#include "error_numbers.h"
#include "file_exception.h"
#include "framework/qv_error.h"
#include "framework/veyra_exception.h"

// Error n with the cause of a file exception and its path as the text.
#define ARDLEY_THROW_FILE(n, fe) \
  throw CVeyraException((n), VEYRA_SOURCE_FILE, __LINE__, (fe).m_strFileName).setFileExceptionCause((fe).m_cause)
