/*
 * Converts between QString and Windows-1252 through iconv, with one converter per direction and
 * thread. Converter::run stops at the first sequence iconv refuses, leaving the input there and
 * the output so far in place. The two public functions then carry the five unassigned codes across
 * by hand and resume; anything else refused makes the whole conversion fail with nullopt.
 */
#include "codepage.h"

#include <iconv.h>
#include <QtGlobal>
#include <cerrno>

#include "log_hook.h"

namespace veyra {
namespace {

constexpr const char* kCodePage = "WINDOWS-1252";
// The byte order is spelled out to match QString's memory; with plain "UTF-16" iconv may add or
// expect a byte order mark.
constexpr const char* kUtf16 = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? "UTF-16LE" : "UTF-16BE";

// Windows-1252 gives these five bytes no character. Both directions map them to the code point of
// the same number, so they survive a round trip.
bool isUnassigned(unsigned c) { return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D; }

// An iconv descriptor may be used by one thread at a time, so each thread opens its own.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (!ok())
      VEYRA_LOG(LogLevel::Error, QStringLiteral("The conversion from %1 to %2 is not available.")
                                     .arg(QLatin1StringView(from), QLatin1StringView(to)));
  }
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts as much as it can; returns false on an invalid sequence (then *in points at
  // it) or an incomplete one at the end.
  bool run(const char*& in, std::size_t& inLeft, QByteArray& out) {
    // An earlier run may have stopped in the middle on an error, and the descriptor is reused.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // a fresh state each time
    while (inLeft > 0) {
      char buf[1024];
      char* dst = buf;
      std::size_t dstLeft = sizeof buf;
      const std::size_t r = iconv(cd_, const_cast<char**>(&in), &inLeft, &dst, &dstLeft);
      // Appended before the error check, so what was converted ahead of a bad sequence is kept.
      // E2BIG only means that the buffer is full, and the loop goes on with an empty one.
      out.append(buf, dst - buf);
      if (r == static_cast<std::size_t>(-1) && errno != E2BIG) return false;
    }
    return true;
  }

 private:
  iconv_t cd_;
};

Converter& encoder() {
  thread_local Converter c(kCodePage, kUtf16);
  return c;
}
Converter& decoder() {
  thread_local Converter c(kUtf16, kCodePage);
  return c;
}

}  // namespace

std::optional<QByteArray> toWindows1252(const QString& text) {
  Converter& conv = encoder();
  if (!conv.ok()) return std::nullopt;
  const char* in = reinterpret_cast<const char*>(text.utf16());
  std::size_t left = static_cast<std::size_t>(text.size()) * sizeof(char16_t);
  QByteArray out;
  out.reserve(text.size());
  while (!conv.run(in, left, out)) {
    // The input now stands at the refused character. For "A", U+0081, "B" the first run writes 41,
    // this step adds 81, and the next run writes 42. Less than a whole unit left reads as 0 and
    // fails.
    const char16_t c = left >= sizeof(char16_t) ? *reinterpret_cast<const char16_t*>(in) : 0;
    if (!isUnassigned(c)) return std::nullopt;
    out.append(static_cast<char>(c));
    in += sizeof(char16_t);
    left -= sizeof(char16_t);
  }
  return out;
}

std::optional<QString> fromWindows1252(const QByteArray& bytes) {
  Converter& conv = decoder();
  if (!conv.ok()) return std::nullopt;
  const char* in = bytes.constData();
  std::size_t left = static_cast<std::size_t>(bytes.size());
  QByteArray utf16;
  utf16.reserve(bytes.size() * 2);
  while (!conv.run(in, left, utf16)) {
    // A refused byte leaves at least one byte of input, so reading it is in bounds. 0x81 becomes
    // U+0081, two bytes in native order like the converter's own output.
    const auto c = static_cast<unsigned char>(*in);
    if (!isUnassigned(c)) return std::nullopt;
    const char16_t u = c;
    utf16.append(reinterpret_cast<const char*>(&u), sizeof u);
    ++in;
    --left;
  }
  // The buffer counts bytes and QString counts 16-bit units, hence the half.
  return QString(reinterpret_cast<const QChar*>(utf16.constData()), utf16.size() / 2);
}

}  // namespace veyra
