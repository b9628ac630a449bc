/*
 * Moves binary data and fixed-length text fields between memory and the archiver's file. The text
 * writers build a complete field in memory and pass it to save, so the field keeps its length
 * whatever the text. The text readers go through LoadBuffer, which accepts a short read, while
 * load demands every byte. File exceptions leave as library errors that carry the file name.
 */
#include "bin_archiver.h"

#include <limits>
#include <new>
#include <vector>

#include "ansi_text_p.h"
#include "archiver_errors_p.h"

namespace err = veyra::tagfile::err;

namespace {
constexpr std::size_t kMaxTransfer = std::size_t(1) << 30;
}

void CBinFileArchiver::save(const void* data, std::size_t n) {
  const auto* p = static_cast<const char*>(data);
  try {
    for (std::size_t done = 0; done < n;) {
      const auto part = static_cast<UINT>(std::min(n - done, kMaxTransfer));
      writeBytes(p + done, part);
      done += part;
    }
  } catch (const CFileException& fe) {
    ARDLEY_THROW_FILE(err::WriteFailed, fe);
  } catch (...) {
    veyra::rethrowAsVeyraException(VEYRA_SOURCE_FILE, __LINE__);
  }
}

void CBinFileArchiver::load(void* data, std::size_t n) {
  auto* p = static_cast<char*>(data);
  try {
    for (std::size_t done = 0; done < n;) {
      const auto part = static_cast<UINT>(std::min(n - done, kMaxTransfer));
      const UINT got = readBytes(p + done, part);
      // A short piece counts as the end of the file. Bytes that did arrive are already in the
      // caller's memory.
      if (got < part) VEYRA_THROW_TEXT(err::EndOfFile, GetFileName());
      done += got;
    }
  } catch (const CFileException& fe) {
    ARDLEY_THROW_FILE(err::ReadFailed, fe);
  }
}

void CBinFileArchiver::SaveBuffer(const char* data, UINT n) {
  if (n) VEYRA_REQUIRE_IN(data);
  save(data, n);
}

UINT CBinFileArchiver::LoadBuffer(char* data, UINT n) {
  if (n) VEYRA_REQUIRE_OUT(data);
  try {
    UINT done = 0;
    while (done < n) {
      const UINT got = readBytes(data + done, n - done);
      // Only a read of zero bytes ends the loop early; a partial read is continued. The caller
      // must compare the returned count with n to notice the end of the file.
      if (got == 0) break;
      done += got;
    }
    return done;
  } catch (const CFileException& fe) {
    ARDLEY_THROW_FILE(err::ReadFailed, fe);
  }
}

namespace {

// The field: the first n bytes of text, zero-filled to n.
std::vector<char> field(const QByteArray& text, UINT n) {
  // With n = 4, "AB" gives 41 42 00 00, and "ABCDE" gives 41 42 43 44 with no terminator.
  std::vector<char> f(n, 0);
  const std::size_t bytes = std::min<std::size_t>(n, static_cast<std::size_t>(text.size()));
  if (bytes > 0) std::memcpy(f.data(), text.constData(), bytes);  // an empty field has no data pointer
  return f;
}

// The text of a zero-filled field up to its first zero byte.
QString ansiField(const std::vector<char>& f) {
  // The scan is bounded by the field size because a full field has no zero byte to stop at.
  return veyra::tagfile::fromAnsi(f.data(), qstrnlen(f.data(), f.size()));
}

}  // namespace

void CBinFileArchiver::SaveString(const QString& text, UINT n) {
  try {
    const std::vector<char> f = field(veyra::tagfile::toAnsiLossy(text), n);
    save(f.data(), f.size());
  } catch (...) {
    veyra::rethrowAsVeyraException(VEYRA_SOURCE_FILE, __LINE__);
  }
}

void CBinFileArchiver::LoadStringW(QString& text, UINT n) {
  try {
    // The zero fill matters when the file ends inside the field: the missing bytes read as zeros,
    // so the text is just shorter and no end-of-file error arises.
    std::vector<char> f(n, 0);
    LoadBuffer(f.data(), n);
    text = ansiField(f);
  } catch (...) {
    veyra::rethrowAsVeyraException(VEYRA_SOURCE_FILE, __LINE__);
  }
}

void CBinFileArchiver::SaveString_U(const QString& text, UINT n) {
  try {
    std::vector<char> f(std::size_t(n) * 2, 0);
    const auto units = std::min<std::size_t>(n, static_cast<std::size_t>(text.size()));
    for (std::size_t i = 0; i < units; ++i) {
      const char16_t c = text.at(static_cast<qsizetype>(i)).unicode();
      // Low byte first, independent of GetIntel: U+20AC is stored as AC 20.
      f[2 * i] = static_cast<char>(c & 0xFF);
      f[2 * i + 1] = static_cast<char>(c >> 8);
    }
    save(f.data(), f.size());
  } catch (...) {
    veyra::rethrowAsVeyraException(VEYRA_SOURCE_FILE, __LINE__);
  }
}

void CBinFileArchiver::LoadString_U(QString& text, UINT n) {
  try {
    std::vector<char> f(std::size_t(n) * 2, 0);
    LoadBuffer(f.data(), static_cast<UINT>(f.size()));
    QString s;
    for (std::size_t i = 0; i < n; ++i) {
      // The casts to unsigned char prevent sign extension: where char is signed, a low byte of AC
      // would otherwise turn 20AC into FFAC.
      const char16_t c =
          static_cast<char16_t>(static_cast<unsigned char>(f[2 * i]) | (static_cast<unsigned char>(f[2 * i + 1]) << 8));
      if (c == 0) break;
      s.append(QChar(c));
    }
    // Assigned only after the whole field is decoded, so a failed read leaves the caller's text
    // unchanged.
    text = s;
  } catch (...) {
    veyra::rethrowAsVeyraException(VEYRA_SOURCE_FILE, __LINE__);
  }
}

void CBinFileArchiver::SaveBSTRAsUNICODE(const QString& text, UINT n) {
  if (n) SaveString_U(text, n);
}

void CBinFileArchiver::LoadString_U_AsBSTR(QString* text, UINT n) {
  VEYRA_REQUIRE_OUT(text);
  LoadString_U(*text, n);
}

void CBinFileArchiver::SaveBSTRAsCharStr(const QString& text, UINT n) {
  if (n == 0) return;
  try {
    QByteArray bytes;
    // Cutting first means that a character beyond the field cannot make the conversion fail.
    const bool ok = veyra::tagfile::toAnsi(text.left(n), bytes);
    const std::vector<char> f = field(ok ? bytes : QByteArray(), n);
    save(f.data(), f.size());
    // Thrown after the write, so the field takes up its n bytes even on failure and whatever is
    // saved next still lands at its proper offset.
    if (!ok) VEYRA_THROW(CVeyraException::NotConvertibleTo8Bit);
  } catch (...) {
    veyra::rethrowAsVeyraException(VEYRA_SOURCE_FILE, __LINE__);
  }
}

QString CBinFileArchiver::AnsiPrefix(const QString& text) {
  QByteArray bytes;
  // Tests each UTF-16 unit alone, so "AB中C" yields "AB" and a fully encodable text comes back
  // whole.
  for (qsizetype i = 0; i < text.size(); ++i)
    if (!veyra::tagfile::toAnsi(text.mid(i, 1), bytes)) return text.left(i);
  return text;
}

void CBinFileArchiver::LoadCharStrAsBSTR(QString* text, UINT n) {
  // With n = 0 the target is neither checked nor changed, whereas LoadString_U_AsBSTR checks the
  // pointer first and then sets an empty text.
  if (n == 0) return;
  VEYRA_REQUIRE_OUT(text);
  LoadStringW(*text, n);
}
