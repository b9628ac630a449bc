/*
 * Holds the fixed table of offered languages and answers lookups by primary language id, for the
 * row and for the font.
 */
#include "language_table_p.h"

namespace veyra::textmanager {

const LanguageRow kLanguages[kLanguageCount] = {
    {9, 1, 80, "en"},  {7, 1, 81, "de"},  {17, 1, 105, "ja"}, {10, 1, 84, "es"},
    {12, 1, 82, "fr"}, {16, 1, 83, "it"}, {4, 2, 175, "zh"},  {22, 1, 215, "pt"},
};

std::optional<LanguageRow> languageRow(unsigned short language) {
  for (const LanguageRow& row : kLanguages)
    if (row.language == language) return row;
  return std::nullopt;
}

// Chinese (4) and Japanese (17) have fonts of their own; any other id, offered or not, gets Arial
// 16.
LanguageFont fontForLanguage(unsigned short language) {
  if (language == 4) return {QStringLiteral("MingLiU"), 12};
  if (language == 17) return {QStringLiteral("MS Gothic"), 12};
  return {QStringLiteral("Arial"), 16};
}

}  // namespace veyra::textmanager
