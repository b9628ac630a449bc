#pragma once
// The languages the user interface offers, with the font each one wants.
#include <QString>
#include <optional>

namespace veyra::textmanager {

struct LanguageRow {
  unsigned short language;     // primary language id
  unsigned short subLanguage;  // sub-language id
  int nameText;                // single text of the display name
  const char* tableFolder;     // folder of its message tables
};

constexpr unsigned short kLanguageCount = 8;
extern const LanguageRow kLanguages[kLanguageCount];

// The row of a primary language id, if offered.
std::optional<LanguageRow> languageRow(unsigned short language);

struct LanguageFont {
  QString name;
  int size;
};
LanguageFont fontForLanguage(unsigned short language);

}  // namespace veyra::textmanager
