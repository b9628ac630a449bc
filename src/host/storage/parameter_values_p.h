#pragma once
// The variable-length values of a parameter file: a string (32-bit count, then UTF-16 code
// units) and a buffer (32-bit size, then bytes). A stored count is checked against the rest
// of the file before anything is allocated; one that reaches past the end is error 4164.
#include <QString>

#include "tagfile/bin_archiver.h"

namespace veyra::storage {

void saveParameterString(CBinFileArchiver& a, const QString& text);
QString loadParameterString(CBinFileArchiver& a);

void saveParameterBuffer(CBinFileArchiver& a, const char* data, unsigned int size);
// A buffer from CoTaskMemAlloc (null for size 0), freed again when the read fails.
char* loadParameterBuffer(CBinFileArchiver& a, unsigned int* size);

}  // namespace veyra::storage
