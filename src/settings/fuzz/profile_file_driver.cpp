/*
 * Presents a byte block as a file and looks up five section and key pairs in it, from ordinary
 * names to empty and bracket ones, aborting if a returned value contains a line break.
 */
#include "profile_file_driver.h"

#include <cstdlib>

#include "settings/profile_file_p.h"
#include "testsupport/fuzz_memory_file.h"

namespace veyra::settings {

void ReadProfileFile(const std::uint8_t* data, std::size_t size) {
  const veyra::test::MemoryFile input(data, size);
  const QString path = input.path();
  static const char* const kKeys[][2] = {{"General Settings", "Pattern Dir"},
                                         {"general settings", "PATTERN DIR"},
                                         {"Device", "Name"},
                                         {"", ""},
                                         {"[", "="}};
  // A value equal to this counts as not found and skips the line break check.
  const QString fallback = QStringLiteral("fallback");
  for (const auto& k : kKeys) {
    const QString value = readProfileString(path, QString::fromLatin1(k[0]), QString::fromLatin1(k[1]), fallback);
    // A value comes from one line of the file.
    if (value != fallback && value.contains(QLatin1Char('\n'))) std::abort();
  }
}

}  // namespace veyra::settings
