#include "registry.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <mutex>
#include <utility>

#include "log_hook.h"
#include "program_dir_p.h"

DWORD veyra::RegValue::type() const {
  if (isDword()) return REG_DWORD;
  if (isBinary()) return REG_BINARY;
  return REG_SZ;
}
DWORD veyra::RegValue::toDword() const { return isDword() ? std::get<DWORD>(data) : 0; }
QString veyra::RegValue::toString() const { return isString() ? std::get<QString>(data) : QString(); }
QByteArray veyra::RegValue::toBinary() const { return isBinary() ? std::get<QByteArray>(data) : QByteArray(); }

namespace veyra {
namespace {

// QSettings separates groups with '/' and treats '\' specially, so both are escaped in
// names; '%' is escaped so that the escapes stay unambiguous. A value name starting
// with '@' is escaped too: "@" alone is the default value and "@key" marks a key.
const QString kDefaultValueName = QStringLiteral("@");
const QString kKeyMarker = QStringLiteral("@key");

QString escapeName(const QString& s, bool isValueName) {
  QString out;
  out.reserve(s.size());
  for (QChar c : s) {
    if (c == u'%')
      out += QStringLiteral("%25");
    else if (c == u'/')
      out += QStringLiteral("%2F");
    else if (c == u'\\' && isValueName)
      out += QStringLiteral("%5C");
    else
      out += c;
  }
  if (isValueName && out.startsWith(u'@')) out = QStringLiteral("%40") + out.mid(1);
  return out;
}

QString unescapeName(const QString& s) {
  if (!s.contains(u'%')) return s;
  return QString::fromUtf8(QByteArray::fromPercentEncoding(s.toUtf8()));
}

QString decodedValueName(const QString& s) { return s == kDefaultValueName ? QString("") : unescapeName(s); }

QString encodedValueName(const QString& name) { return name.isEmpty() ? kDefaultValueName : escapeName(name, true); }

// The QSettings group of a key path; nullopt when the path has an empty component.
std::optional<QString> groupOf(QString key) {
  if (key.startsWith(u'\\')) key.remove(0, 1);
  if (key.endsWith(u'\\')) key.chop(1);
  if (key.isEmpty()) return QString();
  QStringList parts;
  for (const QString& part : key.split(u'\\')) {
    if (part.isEmpty()) return std::nullopt;
    parts << escapeName(part, false);
  }
  return parts.join(u'/');
}

QString settingsKey(const QString& group, const QString& encodedName) {
  return group.isEmpty() ? encodedName : group + u'/' + encodedName;
}

const QString kDwordPrefix = QStringLiteral("dword:");
const QString kHexPrefix = QStringLiteral("hex:");
const QString kStringPrefix = QStringLiteral("sz:");

QString encodeValue(const RegValue& v) {
  if (v.isDword()) return kDwordPrefix + QString::asprintf("%08x", v.toDword());
  if (v.isBinary()) return kHexPrefix + QString::fromLatin1(v.toBinary().toHex(','));
  const QString s = v.toString();
  if (s.startsWith(kDwordPrefix) || s.startsWith(kHexPrefix) || s.startsWith(kStringPrefix)) return kStringPrefix + s;
  return s;
}

bool isHexDigits(const QString& s) {
  for (QChar c : s)
    if (!c.isDigit() && !(c >= u'a' && c <= u'f') && !(c >= u'A' && c <= u'F')) return false;
  return !s.isEmpty();
}

std::optional<RegValue> decodeValue(const QString& text) {
  if (text.startsWith(kStringPrefix)) return RegValue::string(text.mid(kStringPrefix.size()));
  if (text.startsWith(kDwordPrefix)) {
    const QString digits = text.mid(kDwordPrefix.size());
    if (digits.size() > 8 || !isHexDigits(digits)) return std::nullopt;
    return RegValue::dword(static_cast<DWORD>(digits.toUInt(nullptr, 16)));
  }
  if (text.startsWith(kHexPrefix)) {
    const QString list = text.mid(kHexPrefix.size()).trimmed();
    QByteArray bytes;
    if (list.isEmpty()) return RegValue::binary(bytes);
    for (const QString& item : list.split(u',')) {
      const QString byte = item.trimmed();
      if (byte.size() != 2 || !isHexDigits(byte)) return std::nullopt;
      bytes.append(static_cast<char>(byte.toUInt(nullptr, 16)));
    }
    return RegValue::binary(bytes);
  }
  return RegValue::string(text.isNull() ? QString("") : text);
}

// QSettings writes a file through a temporary "<file>.XXXXXX" beside it and renames that
// over the file; a process that dies in between leaves the temporary behind. A write takes
// well under a minute, so a temporary older than that has no live writer.
void removeStaleTemporaries(const QString& path) {
  const QFileInfo file(path);
  const QRegularExpression temporary(
      QStringLiteral("^%1\\.[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(file.fileName())));
  const QDateTime staleBefore = QDateTime::currentDateTime().addSecs(-60);
  const QFileInfoList candidates =
      file.dir().entryInfoList({file.fileName() + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden);
  for (const QFileInfo& entry : candidates) {
    if (!temporary.match(entry.fileName()).hasMatch() || entry.lastModified() >= staleBefore) continue;
    if (QFile::remove(entry.absoluteFilePath()))
      VEYRA_LOG(LogLevel::Info,
                QStringLiteral("Info: The stale registry temporary \"%1\" was removed.").arg(entry.absoluteFilePath()));
  }
}

// One warning line for the first failed write of the hive since it was last written (a home
// that takes no file fails every write of a run); the values stay in memory.
void warnIfNotWritten(LONG result, bool toldAlready, const QString& path) {
  if (result == ERROR_SUCCESS || toldAlready) return;
  VEYRA_LOG(
      LogLevel::Warning,
      result == ERROR_BADDB
          ? QStringLiteral("Warning: The registry file \"%1\" cannot be read; changes were not written.").arg(path)
          : QStringLiteral("Warning: The registry file \"%1\" could not be written; changes are kept in "
                           "memory until a later write succeeds.")
                .arg(path));
}

}  // namespace

struct Registry::Impl {
  Impl(const QString& path, Access a) : settingsPtr(openWritable(path, a)), readOnly(a == Access::ReadOnly) {
    if (settings().status() != QSettings::NoError)
      VEYRA_LOG(LogLevel::Error, QStringLiteral("The registry file \"%1\" cannot be read.").arg(path));
  }

  // The helpers below run with the lock held.
  bool exists(const QString& group) {
    if (group.isEmpty()) return true;
    settings().beginGroup(group);
    const bool found = !settings().childKeys().isEmpty() || !settings().childGroups().isEmpty();
    settings().endGroup();
    return found;
  }
  QStringList children(const QString& group, bool groups) {
    settings().beginGroup(group);
    QStringList names = groups ? settings().childGroups() : settings().childKeys();
    settings().endGroup();
    return names;
  }
  // Keeps an emptied key in existence, as the registry does.
  void keepKey(const QString& group) {
    if (!group.isEmpty() && !exists(group)) settings().setValue(settingsKey(group, kKeyMarker), QString(""));
  }
  QString parentOf(const QString& group) { return group.section(u'/', 0, -2); }

  // QSettings::remove drops a value together with a group of the same name; a value
  // named like a sibling sub-key is a different thing here, so the other one is put back.
  void removeValue(const QString& fullKey) {
    settings().beginGroup(fullKey);
    QList<std::pair<QString, QVariant>> keep;
    for (const QString& k : settings().allKeys()) keep.append({fullKey + u'/' + k, settings().value(k)});
    settings().endGroup();
    settings().remove(fullKey);
    for (const auto& [k, v] : keep) settings().setValue(k, v);
  }
  void removeGroup(const QString& group) {
    const bool hadValue = settings().contains(group);
    const QVariant v = settings().value(group);
    settings().remove(group);
    if (hadValue) settings().setValue(group, v);
  }

  mutable std::mutex lock;
  bool failing = false;  // the last write failed and was told
  // Whether a write's failure was told already; a success ends the failing run.
  bool noteWrite(LONG result) { return std::exchange(failing, result != ERROR_SUCCESS) && result != ERROR_SUCCESS; }
  // No automatic writes from the event loop: every access to the QSettings object goes
  // through the hive's mutex, including the writes.
  static std::unique_ptr<QSettings> open(const QString& path) {
    auto s = std::make_unique<QSettings>(path, QSettings::IniFormat);
    s->moveToThread(nullptr);
    return s;
  }
  // A hive the user's programs write starts by clearing what a crashed writer left.
  static std::unique_ptr<QSettings> openWritable(const QString& path, Access a) {
    if (a == Access::ReadWrite) removeStaleTemporaries(path);
    return open(path);
  }
  QSettings& settings() { return *settingsPtr; }

  // QSettings keeps the first error it met for the life of the object, so after a failed
  // write the hive moves its whole content to a new object, whose status then tells
  // whether this write reached the file.
  // QSettings objects on one file share its content, so the content is taken first and
  // the old object goes before the new one rewrites it.
  void renewAfterError() {
    const QString path = settingsPtr->fileName();
    QList<std::pair<QString, QVariant>> content;
    for (const QString& key : settingsPtr->allKeys()) content.append({key, settingsPtr->value(key)});
    settingsPtr.reset();
    settingsPtr = open(path);
    settingsPtr->clear();
    for (const auto& [key, value] : content) settingsPtr->setValue(key, value);
    settingsPtr->sync();
  }

  // Writes what is pending and reads what other processes wrote.
  LONG write() {
    settings().sync();
    if (settings().status() != QSettings::NoError && !readOnly) renewAfterError();
    switch (settings().status()) {
      case QSettings::NoError: return ERROR_SUCCESS;
      case QSettings::AccessError: return readOnly ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
      case QSettings::FormatError: return ERROR_BADDB;
    }
    return ERROR_SUCCESS;
  }

  std::unique_ptr<QSettings> settingsPtr;
  const bool readOnly;
};

QString Registry::currentUserFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/TrevoZul/registry.ini");
}

Registry& Registry::currentUser() {
  static Registry hive(currentUserFile());
  return hive;
}

Registry& Registry::localMachine() {
  static Registry hive(QDir::cleanPath(programDir() + QStringLiteral("/../share/veyra/machine.ini")), Access::ReadOnly);
  return hive;
}

Registry::Registry(const QString& iniPath, Access access) : d_(std::make_unique<Impl>(iniPath, access)) {}

Registry::~Registry() {
  if (d_->readOnly) return;
  LONG result = ERROR_SUCCESS;
  bool told = false;
  {
    std::lock_guard g(d_->lock);
    result = d_->write();
    told = d_->noteWrite(result);
  }
  warnIfNotWritten(result, told, filePath());
}

QString Registry::filePath() const { return d_->settings().fileName(); }
bool Registry::isReadOnly() const { return d_->readOnly; }

bool Registry::keyExists(const QString& key) const {
  const auto group = groupOf(key);
  if (!group) return false;
  std::lock_guard g(d_->lock);
  return d_->exists(*group);
}

LONG Registry::createKey(const QString& key) {
  const auto group = groupOf(key);
  if (!group) return ERROR_INVALID_PARAMETER;
  if (d_->readOnly) return ERROR_ACCESS_DENIED;
  std::lock_guard g(d_->lock);
  d_->keepKey(*group);
  return ERROR_SUCCESS;
}

LONG Registry::deleteKey(const QString& key) {
  const auto group = groupOf(key);
  if (!group || group->isEmpty()) return ERROR_INVALID_PARAMETER;
  if (d_->readOnly) return ERROR_ACCESS_DENIED;
  std::lock_guard g(d_->lock);
  if (!d_->exists(*group)) return ERROR_FILE_NOT_FOUND;
  if (!d_->children(*group, true).isEmpty()) return ERROR_ACCESS_DENIED;
  d_->removeGroup(*group);
  d_->keepKey(d_->parentOf(*group));
  return ERROR_SUCCESS;
}

QStringList Registry::subKeys(const QString& key) const {
  const auto group = groupOf(key);
  if (!group) return {};
  std::lock_guard g(d_->lock);
  QStringList names;
  for (const QString& n : d_->children(*group, true)) names << unescapeName(n);
  return names;
}

QStringList Registry::valueNames(const QString& key) const {
  const auto group = groupOf(key);
  if (!group) return {};
  std::lock_guard g(d_->lock);
  QStringList names;
  for (const QString& n : d_->children(*group, false))
    if (n != kKeyMarker) names << decodedValueName(n);
  return names;
}

std::optional<RegValue> Registry::value(const QString& key, const QString& name) const {
  const auto group = groupOf(key);
  if (!group) return std::nullopt;
  QVariant raw;
  {
    std::lock_guard g(d_->lock);
    raw = d_->settings().value(settingsKey(*group, encodedValueName(name)));
  }
  if (!raw.isValid()) return std::nullopt;
  // A hand-written "hex:0a,0b" without quotes comes back as a list.
  const QString text = raw.typeId() == QMetaType::QStringList ? raw.toStringList().join(u',') : raw.toString();
  auto v = decodeValue(text);
  if (!v)
    VEYRA_LOG(
        LogLevel::Warning,
        QStringLiteral("The registry value \"%1\" of key \"%2\" in \"%3\" is not valid.").arg(name, key, filePath()));
  return v;
}

LONG Registry::setValue(const QString& key, const QString& name, const RegValue& v) {
  const auto group = groupOf(key);
  if (!group) return ERROR_INVALID_PARAMETER;
  if (d_->readOnly) return ERROR_ACCESS_DENIED;
  std::lock_guard g(d_->lock);
  d_->settings().setValue(settingsKey(*group, encodedValueName(name)), encodeValue(v));
  return ERROR_SUCCESS;
}

LONG Registry::setDword(const QString& key, const QString& name, DWORD v) {
  return setValue(key, name, RegValue::dword(v));
}
LONG Registry::setString(const QString& key, const QString& name, const QString& v) {
  return setValue(key, name, RegValue::string(v));
}
LONG Registry::setBinary(const QString& key, const QString& name, const QByteArray& v) {
  return setValue(key, name, RegValue::binary(v));
}

LONG Registry::deleteValue(const QString& key, const QString& name) {
  const auto group = groupOf(key);
  if (!group) return ERROR_INVALID_PARAMETER;
  if (d_->readOnly) return ERROR_ACCESS_DENIED;
  std::lock_guard g(d_->lock);
  const QString k = settingsKey(*group, encodedValueName(name));
  if (!d_->settings().contains(k)) return ERROR_FILE_NOT_FOUND;
  d_->removeValue(k);
  d_->keepKey(*group);
  return ERROR_SUCCESS;
}

LONG Registry::flush() {
  LONG result = ERROR_SUCCESS;
  bool told = false;
  {
    std::lock_guard g(d_->lock);
    result = d_->write();
    told = d_->noteWrite(result);
  }
  warnIfNotWritten(result, told, filePath());  // outside the lock: the log may read the registry
  return result;
}

}  // namespace veyra
