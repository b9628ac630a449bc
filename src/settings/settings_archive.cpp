/*
 * Turns typed settings values into registry values under one section key and back again. Each
 * operation builds the key from the section selected last, so SetSection has to come before the
 * loads and saves meant for it. Loads and saves run inside a guard that turns foreign exceptions
 * into the archiver's error numbers, and loads leave the caller's variable alone when the value is
 * missing, which lets callers pass their default in it.
 */
#include "settings/settings_archive.h"

#include <charconv>
#include <new>
#include <vector>

#include "framework/veyra_exception.h"
#include "platform/registry.h"

namespace veyra::settings {
namespace {

constexpr int kLoadFailed = 4200;
constexpr int kSaveFailed = 4201;
const QString kUserKey = QStringLiteral("software\\TrevoZul\\Weftorane");

// Runs one registry operation; anything it throws becomes the archiver's error.
template <class Body>
void guardedOp(int errNumber, int line, Body&& body) {
  // The order of the handlers matters: an error that already has its number and line, such as one
  // thrown by LoadValueBuffer, passes through unchanged, and lack of memory is told apart before
  // the catch-all.
  try {
    body();
  } catch (const CVeyraException&) {
    throw;
  } catch (const std::bad_alloc&) {
    throw CVeyraException(CVeyraException::OutOfMemory, "RegistryArchiver", line);
  } catch (...) {
    throw CVeyraException(errNumber, "RegistryArchiver", line);
  }
}

}  // namespace

// Only a reference is kept; the hive must outlive the archive.
SettingsArchive::SettingsArchive(Registry& hive) : hive_(hive) {}

void SettingsArchive::SetSection(const QString& section) { section_ = section; }

QString SettingsArchive::key() const { return kUserKey + QLatin1Char('\\') + section_; }

// The width of 20 pads on the left: 0.5 becomes 17 blanks and "0.5". LoadValueFloat trims them
// before parsing.
QString SettingsArchive::formatFloat(float value) {
  return QString::asprintf("%20.20g", static_cast<double>(value));
}

// 17 digits already bring a double back exactly; with 20, 0.1 is written as
// "0.10000000000000000555".
QString SettingsArchive::formatDouble(double value) { return QString::asprintf("%.20g", value); }

// "+12,5 mm" gives 12.5: the comma becomes a point, the plus is skipped, and parsing stops at the
// blank with the rest ignored.
double SettingsArchive::parseDouble(const QString& text) {
  QByteArray bytes = text.trimmed().toLatin1();
  bytes.replace(',', '.');
  const char* first = bytes.constData();
  const char* last = first + bytes.size();
  if (first != last && *first == '+') ++first;  // from_chars takes no plus sign
  double result = 0.0;
  const auto [ptr, ec] = std::from_chars(first, last, result);
  // Also taken for a number out of range, so "1e999" gives 0.
  if (ec != std::errc()) return 0.0;
  return result;
}

// Negative numbers survive the trip: -1 is stored as 0xFFFFFFFF and the cast in LoadValueInt makes
// it -1 again.
void SettingsArchive::SaveValueInt(const QString& name, int value) {
  guardedOp(kSaveFailed, __LINE__, [&] { hive_.setDword(key(), name, static_cast<DWORD>(value)); });
}

void SettingsArchive::SaveValueBoolean(const QString& name, unsigned char value) {
  guardedOp(kSaveFailed, __LINE__, [&] { hive_.setDword(key(), name, value); });
}

void SettingsArchive::SaveValueFloat(const QString& name, float value) {
  guardedOp(kSaveFailed, __LINE__, [&] { hive_.setString(key(), name, formatFloat(value)); });
}

void SettingsArchive::SaveValueDouble(const QString& name, double value) {
  guardedOp(kSaveFailed, __LINE__, [&] { hive_.setString(key(), name, formatDouble(value)); });
}

void SettingsArchive::SaveValueString(const QString& name, const QString& value) {
  // A null string is stored as an empty one; values are never deleted by a save here.
  guardedOp(kSaveFailed, __LINE__, [&] {
    hive_.setString(key(), name, value.isNull() ? QString(QLatin1String("")) : value);
  });
}

// The bytes 1 and 255 are written as "2,1,255,".
void SettingsArchive::SaveValueBuffer(const QString& name, const void* data, int n) {
  guardedOp(kSaveFailed, __LINE__, [&] {
    const auto* bytes = static_cast<const unsigned char*>(data);
    QString text = QString::number(n) + QLatin1Char(',');
    for (int i = 0; i < n; ++i) text += QString::number(bytes[i]) + QLatin1Char(',');
    hive_.setString(key(), name, text);
  });
}

void SettingsArchive::LoadValueInt(const QString& name, int& value) {
  guardedOp(kLoadFailed, __LINE__, [&] {
    // Reading also creates the section key if it is absent.
    hive_.createKey(key());
    const auto v = hive_.value(key(), name);
    if (v && v->isDword()) value = static_cast<int>(v->toDword());
  });
}

void SettingsArchive::LoadValueBoolean(const QString& name, unsigned char& value) {
  int wide = value;
  // Passing the current byte through an int keeps it as the default; of a stored number only the
  // low byte counts, so 256 reads as 0.
  LoadValueInt(name, wide);
  value = static_cast<unsigned char>(wide & 0xFF);
}

void SettingsArchive::LoadValueFloat(const QString& name, float& value) {
  guardedOp(kLoadFailed, __LINE__, [&] {
    hive_.createKey(key());
    const auto v = hive_.value(key(), name);
    if (v && v->isString()) {
      // "%g" reads a point only; a text that is no number leaves the value.
      const QByteArray bytes = v->toString().trimmed().toLatin1();
      float result = 0.0f;
      const auto [ptr, ec] = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), result);
      if (ec == std::errc()) value = result;
    }
  });
}

void SettingsArchive::LoadValueDouble(const QString& name, double& value) {
  guardedOp(kLoadFailed, __LINE__, [&] {
    hive_.createKey(key());
    const auto v = hive_.value(key(), name);
    // Unlike the float form, a text without a leading number sets the value to 0 instead of
    // leaving it.
    if (v && v->isString()) value = parseDouble(v->toString());
  });
}

void SettingsArchive::LoadValueString(const QString& name, QString& value) {
  guardedOp(kLoadFailed, __LINE__, [&] {
    hive_.createKey(key());
    const auto v = hive_.value(key(), name);
    if (v && v->isString()) value = v->toString();
  });
}

void SettingsArchive::LoadValueBuffer(const QString& name, void* data, int n) {
  guardedOp(kLoadFailed, __LINE__, [&] {
    hive_.createKey(key());
    const auto v = hive_.value(key(), name);
    // An empty text counts as missing, not as malformed.
    if (!v || !v->isString() || v->toString().isEmpty()) return;
    const QStringList parts = v->toString().split(QLatin1Char(','));
    // "n," then n entries each ended by ',': n + 2 parts, the last one empty.
    bool ok = false;
    const int count = parts.value(0).toInt(&ok);
    if (!ok || count != n || parts.size() != n + 2 || !parts.last().isEmpty())
      throw CVeyraException(kLoadFailed, "RegistryArchiver", __LINE__);
    // Bytes are gathered here first, so that a bad entry late in the list cannot leave data half
    // overwritten.
    std::vector<unsigned char> bytes(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      const uint b = parts[i + 1].toUInt(&ok);
      if (!ok || b > 255) throw CVeyraException(kLoadFailed, "RegistryArchiver", __LINE__);
      bytes[static_cast<std::size_t>(i)] = static_cast<unsigned char>(b);
    }
    std::copy(bytes.begin(), bytes.end(), static_cast<unsigned char*>(data));
  });
}

// Runs outside the guard, so an exception from the hive would keep its own type.
void SettingsArchive::Flush() { hive_.flush(); }

}  // namespace veyra::settings
