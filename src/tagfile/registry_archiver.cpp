/*
 * Keeps named values in the current user's registry, integers and booleans as DWORDs and the other
 * kinds as text. The Save and Load methods run inside a guard that gives foreign failures the save
 * or load error number. Within it, GetSectionKey builds the key path from the current section, and
 * the text kinds pass through saveText and loadText. The static text and parse functions only
 * convert between a value and its stored form. The section is shared state that each call reads
 * afresh, so it has to be set before the calls meant for it.
 */
#include "registry_archiver.h"

#include <QStringList>
#include <cstdlib>
#include <vector>

#include "ansi_text_p.h"
#include "archiver_errors_p.h"
#include "c_locale_p.h"
#include "platform/registry.h"

namespace err = veyra::tagfile::err;
using veyra::Registry;
using veyra::tagfile::formatC;

CRegistryArchiver::CRegistryArchiver() { SetRegistryKey(QStringLiteral("TrevoZul")); }

void CRegistryArchiver::SetRegistryKey(const QString& key) {
  application_ = QStringLiteral("Weftorane");
  registryKey_ = key;
  // Copies application_, so that member must be assigned first; the profile becomes the last fixed
  // part of every key path.
  profile_ = application_;
}

QString CRegistryArchiver::GetSectionKey(const QString& section) const {
  const QString key = QStringLiteral("software\\") + registryKey_ + u'\\' + profile_ + u'\\' + section;
  // The key is created before its path is handed out, so that a first save into a new section has
  // a key to write to.
  Registry::currentUser().createKey(key);
  return key;
}

namespace {

// A failure other than the library's own becomes the given error (out of memory stays 1).
template <class F>
void guarded(int failure, F&& f) {
  try {
    f();
  } catch (const CVeyraException&) {
    // Keeps the number of an error thrown inside f, such as the one from check(); without this
    // handler the catch-all below would renumber it.
    throw;
  } catch (...) {
    // Has to run inside the handler, while the foreign exception is still the current one.
    veyra::rethrowAsVeyraException(VEYRA_SOURCE_FILE, __LINE__, failure);
  }
}

template <class F>
void guardedSave(F&& f) {
  guarded(err::RegistrySaveFailed, std::forward<F>(f));
}

template <class F>
void guardedLoad(F&& f) {
  guarded(err::RegistryLoadFailed, std::forward<F>(f));
}

// Used on the save paths only, which is why a bad status is always the save error.
void check(LONG rc) {
  if (rc != ERROR_SUCCESS) VEYRA_THROW(err::RegistrySaveFailed);
}

}  // namespace

void CRegistryArchiver::saveText(const QString& name, const QString& text) {
  check(Registry::currentUser().setString(GetSectionKey(section_), name, text));
}

QString CRegistryArchiver::loadText(const QString& name, bool* found) {
  // A value of another kind, say a DWORD under this name, counts as missing just like no value at
  // all.
  const auto v = Registry::currentUser().value(GetSectionKey(section_), name);
  *found = v && v->isString();
  // The null text alone does not say "missing"; callers must look at found, because a stored text
  // may be empty too.
  return *found ? v->toString() : QString();
}

QString CRegistryArchiver::FloatText(float value) {
  // Pads to at least 20 characters: 0.5 becomes 17 spaces and "0.5", while 0.1f becomes
  // 0.10000000149011611938. The padding does no harm on loading, as %g skips leading blanks.
  return QString::fromLatin1(formatC("%20.20g", static_cast<double>(value)));
}
// Twenty significant digits are more than the 17 a double needs to come back unchanged.
QString CRegistryArchiver::DoubleText(double value) { return QString::fromLatin1(formatC("%.20g", value)); }
QString CRegistryArchiver::CharText(char value) { return veyra::tagfile::fromAnsi(&value, 1); }

QString CRegistryArchiver::BufferText(const void* data, int n) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  // The bytes 1 and 255 give "2,1,255,"; an empty buffer gives "0,".
  QString text = QString::number(n) + u',';
  for (int i = 0; i < n; ++i) text += QString::number(bytes[i]) + u',';
  return text;
}

bool CRegistryArchiver::ParseBuffer(const QString& text, unsigned char* out, int n) {
  const QStringList parts = text.split(u',');
  // n + 1 numbers, each followed by a comma: the last part is what follows the last comma.
  if (n < 0 || parts.size() < qsizetype(n) + 2) return false;
  bool ok = false;
  // For n = 2, "2,1,255," splits into "2", "1", "255" and an empty last part. A first number other
  // than n means the value was saved from a buffer of another size.
  if (parts[0].trimmed().toInt(&ok) != n || !ok) return false;
  // Bytes are gathered here first; otherwise a bad number near the end would leave the front of
  // out already overwritten.
  std::vector<unsigned char> bytes(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const uint b = parts[i + 1].trimmed().toUInt(&ok);
    if (!ok || b > 255) return false;
    bytes[static_cast<std::size_t>(i)] = static_cast<unsigned char>(b);
  }
  std::copy(bytes.begin(), bytes.end(), out);
  return true;
}

bool CRegistryArchiver::ParseFloat(const QString& text, float& value) {
  float parsed = 0;
  // Scans into a local, so value keeps its old content when the text is no number.
  if (veyra::tagfile::scanC(text.toLatin1().constData(), "%g", &parsed) != 1) return false;
  value = parsed;
  return true;
}

double CRegistryArchiver::ParseDouble(const QString& text) {
  QString t = text;
  // "1,5" is read as 1.5. ParseFloat has no such step.
  t.replace(u',', u'.');
  double value = 0;
  return veyra::tagfile::scanC(t.toLatin1().constData(), "%lf", &value) == 1 ? value : 0.0;
}

void CRegistryArchiver::SaveValueInt(const QString& name, int value) {
  // A negative value wraps into the DWORD and back: -1 is stored as 0xFFFFFFFF, and the cast in
  // LoadValueInt makes it -1 again.
  guardedSave(
      [&] { check(Registry::currentUser().setDword(GetSectionKey(section_), name, static_cast<DWORD>(value))); });
}
void CRegistryArchiver::SaveValueBoolean(const QString& name, unsigned char value) {
  guardedSave([&] { check(Registry::currentUser().setDword(GetSectionKey(section_), name, value)); });
}
void CRegistryArchiver::SaveValueChar(const QString& name, char value) {
  guardedSave([&] { saveText(name, CharText(value)); });
}
void CRegistryArchiver::SaveValueFloat(const QString& name, float value) {
  guardedSave([&] { saveText(name, FloatText(value)); });
}
void CRegistryArchiver::SaveValueDouble(const QString& name, double value) {
  guardedSave([&] { saveText(name, DoubleText(value)); });
}
void CRegistryArchiver::SaveValueString(const QString& name, const QString& value) {
  // A null text still leaves a stored value behind, where SaveValueBSTR would delete it.
  guardedSave([&] { saveText(name, value.isNull() ? QStringLiteral("") : value); });
}
void CRegistryArchiver::SaveValueBSTR(const QString& name, const QString& value) {
  guardedSave([&] {
    if (value.isNull())
      Registry::currentUser().deleteValue(GetSectionKey(section_), name);
    else
      saveText(name, value);
  });
}
void CRegistryArchiver::SaveValueBuffer(const QString& name, const void* data, int n) {
  // Null data is accepted only together with n = 0. The check comes before BufferText, which reads
  // n bytes without looking at the pointer.
  if (n < 0 || (n > 0 && !data)) VEYRA_THROW(err::RegistrySaveFailed);
  guardedSave([&] { saveText(name, BufferText(data, n)); });
}

namespace {
// The low 32 bits of a DWORD value; nothing for another kind.
bool loadDword(const QString& key, const QString& name, DWORD& out) {
  const auto v = Registry::currentUser().value(key, name);
  if (!v || !v->isDword()) return false;
  out = v->toDword();
  return true;
}
}  // namespace

void CRegistryArchiver::LoadValueInt(const QString& name, int& value) {
  guardedLoad([&] {
    DWORD d = 0;
    if (loadDword(GetSectionKey(section_), name, d)) value = static_cast<int>(d);
  });
}
void CRegistryArchiver::LoadValueBoolean(const QString& name, unsigned char& value) {
  guardedLoad([&] {
    DWORD d = 0;
    // Only the low byte counts: a stored 0x101 loads as 1.
    if (loadDword(GetSectionKey(section_), name, d)) value = static_cast<unsigned char>(d & 0xFF);
  });
}
void CRegistryArchiver::LoadValueChar(const QString& name, char& value) {
  guardedLoad([&] {
    bool found = false;
    const QString text = loadText(name, &found);
    if (!found) return;
    // An empty text has no first character and loads as the zero character; of a longer text only
    // the first character is used.
    value = text.isEmpty() ? 0 : veyra::tagfile::toAnsiLossy(text.left(1)).at(0);
  });
}
void CRegistryArchiver::LoadValueFloat(const QString& name, float& value) {
  guardedLoad([&] {
    bool found = false;
    const QString text = loadText(name, &found);
    // The result is dropped on purpose of the contract: a text that is no number leaves value
    // unchanged, as a missing one does.
    if (found) ParseFloat(text, value);
  });
}
void CRegistryArchiver::LoadValueDouble(const QString& name, double& value) {
  guardedLoad([&] {
    bool found = false;
    const QString text = loadText(name, &found);
    // Unlike the float case, a stored text that is no number overwrites value with 0.
    if (found) value = ParseDouble(text);
  });
}
void CRegistryArchiver::LoadValueString(const QString& name, QString& value) {
  guardedLoad([&] {
    bool found = false;
    const QString text = loadText(name, &found);
    if (found) value = text;
  });
}
void CRegistryArchiver::LoadValueBSTR(const QString& name, QString* value) {
  if (!value) VEYRA_THROW(err::RegistryLoadFailed);
  guardedLoad([&] {
    bool found = false;
    const QString text = loadText(name, &found);
    *value = found ? text : QStringLiteral("");
  });
}
void CRegistryArchiver::LoadValueBuffer(const QString& name, void* data, int n) {
  guardedLoad([&] {
    bool found = false;
    const QString text = loadText(name, &found);
    // Missing or empty text is no error here, and data keeps its content; the arguments are
    // examined only when there is something to parse.
    if (!found || text.isEmpty()) return;
    if (n < 0 || (n > 0 && !data) || !ParseBuffer(text, static_cast<unsigned char*>(data), n))
      VEYRA_THROW(err::RegistryLoadFailed);
  });
}
