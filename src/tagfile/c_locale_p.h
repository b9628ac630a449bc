#pragma once
// printf and scanf with the "C" locale, so numbers in files never depend on the user's.
#include <QByteArray>

namespace veyra::tagfile {

QByteArray formatC(const char* format, ...) __attribute__((format(printf, 1, 2)));
// sscanf under the "C" locale; returns the number of fields assigned.
int scanC(const char* text, const char* format, ...) __attribute__((format(scanf, 2, 3)));

}  // namespace veyra::tagfile
