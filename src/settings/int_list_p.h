#pragma once
// Lists of integers stored as a count and a text of numbers, each followed by one blank.
#include <QString>
#include <vector>

namespace veyra::settings {

// Every entry as a decimal number followed by one blank.
QString formatIntList(const std::vector<int>& list);
// Exactly count entries (count clamped to 0..limit), taken in order from the blank-
// separated numbers of text; entries beyond the text's numbers, and tokens that are no
// number, are 0.
std::vector<int> parseIntList(const QString& text, int count, int limit);

}  // namespace veyra::settings
