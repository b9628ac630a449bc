/*
 * Runs vsnprintf and vsscanf with the calling thread switched to the "C" locale, so a decimal
 * point stays a point where the user's locale writes a comma. Each call holds a CLocaleScope,
 * which puts the former locale back on return.
 */
#include "c_locale_p.h"

#include <locale.h>

#include <cstdarg>
#include <cstdio>

namespace veyra::tagfile {
namespace {

locale_t cLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

// Switches the calling thread to the "C" locale for its lifetime.
class CLocaleScope {
 public:
  CLocaleScope() : old_(uselocale(cLocale())) {}
  ~CLocaleScope() { uselocale(old_); }

 private:
  locale_t old_;
};

}  // namespace

QByteArray formatC(const char* format, ...) {
  CLocaleScope scope;
  va_list args;
  va_start(args, format);
  va_list again;
  // The measuring pass uses up args, so the writing pass needs its own copy.
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  QByteArray out;
  if (n > 0) {
    out.resize(n);
    // The extra 1 is the terminating null, for which QByteArray keeps room past its size.
    std::vsnprintf(out.data(), static_cast<std::size_t>(n) + 1, format, again);
  }
  va_end(again);
  return out;
}

int scanC(const char* text, const char* format, ...) {
  CLocaleScope scope;
  va_list args;
  va_start(args, format);
  const int n = std::vsscanf(text, format, args);
  va_end(args);
  return n;
}

}  // namespace veyra::tagfile
