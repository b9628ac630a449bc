#pragma once
// The Windows registry, kept in INI files through QSettings.
//
// Hives:
//   currentUser()  - $XDG_CONFIG_HOME/TrevoZul/registry.ini (QStandardPaths::
//                    GenericConfigLocation), read and written by the user's programs.
//   localMachine() - <program folder>/../share/veyra/machine.ini, the installation's
//                    read-only hive; every write answers ERROR_ACCESS_DENIED.
// Tests and tools may open a hive on any file with the constructor. An installer may write
// machine.ini with one section per key, e.g. "[software\TrevoZul\Veyra]" and "@=..."
// for the default value; blanks in names are written "%20".
//
// Key paths are written as the components write them, with backslashes
// ("software\\TrevoZul\\Weftorane\\Edit"); "" is the hive's root. A leading or trailing
// backslash is ignored, an empty component in between is refused. Key and value names are
// kept exactly (case, blanks, spelling); the unnamed default value is the name "" and is
// stored as "@", as in .reg files.
//
// Values read like a registry export: strings as plain text, DWORDs as "dword:0000000a",
// binary as "hex:0a,0b". A string that itself begins with "dword:", "hex:" or "sz:" is
// stored behind an "sz:" prefix, so every kind reads back as it was written.
//
// Writes are held in memory and reach the file on flush() (as RegFlushKey) and when the
// hive is destroyed at exit; flush() also takes in what other processes have written. A
// write that fails leaves one warning line in the log; the values stay in memory for the
// next write. Opening a writable hive removes the temporaries that a writer which died
// mid-write left beside the file ("registry.ini.XXXXXX", older than a minute).
// Every method may be called from any thread (one mutex per hive).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <variant>

#include "hresult.h"
#include "win32_error.h"

constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;

namespace veyra {

// One registry value: a DWORD, a string or a block of bytes.
struct RegValue {
  std::variant<DWORD, QString, QByteArray> data;

  static RegValue dword(DWORD v) { return {v}; }
  static RegValue string(const QString& v) { return {v}; }
  static RegValue binary(const QByteArray& v) { return {v}; }

  DWORD type() const;  // REG_DWORD, REG_SZ or REG_BINARY
  bool isDword() const { return std::holds_alternative<DWORD>(data); }
  bool isString() const { return std::holds_alternative<QString>(data); }
  bool isBinary() const { return std::holds_alternative<QByteArray>(data); }
  // The value when it is of that kind, else 0 / a null string / an empty block.
  DWORD toDword() const;
  QString toString() const;
  QByteArray toBinary() const;

  friend bool operator==(const RegValue&, const RegValue&) = default;
};

class Registry {
 public:
  enum class Access { ReadWrite, ReadOnly };

  static Registry& currentUser();
  // The file of the current user's hive as the configuration folder names it now (the hive
  // itself keeps the one it was opened on).
  static QString currentUserFile();
  static Registry& localMachine();

  explicit Registry(const QString& iniPath, Access access = Access::ReadWrite);
  ~Registry();  // writes what is still unwritten
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  QString filePath() const;
  bool isReadOnly() const;

  bool keyExists(const QString& key) const;
  // Creates the key and any missing parents; ERROR_SUCCESS when it already exists.
  LONG createKey(const QString& key);
  // Deletes a key that has no sub-keys, with its values. A key with sub-keys is refused
  // with ERROR_ACCESS_DENIED, as RegDeleteKeyW does; a missing key is ERROR_FILE_NOT_FOUND.
  LONG deleteKey(const QString& key);

  // Names of the direct sub-keys / of the values of a key (empty when it does not exist).
  QStringList subKeys(const QString& key) const;
  QStringList valueNames(const QString& key) const;

  // nullopt when the key or value is missing, or the stored text is not a valid value
  // (that is logged with the file and the key).
  std::optional<RegValue> value(const QString& key, const QString& name) const;

  // Creates the key when missing; replaces the value and its kind.
  LONG setValue(const QString& key, const QString& name, const RegValue& v);
  LONG setDword(const QString& key, const QString& name, DWORD v);
  LONG setString(const QString& key, const QString& name, const QString& v);
  LONG setBinary(const QString& key, const QString& name, const QByteArray& v);
  // ERROR_FILE_NOT_FOUND when there was no such value.
  LONG deleteValue(const QString& key, const QString& name);

  // Writes pending changes and reads those of other processes. ERROR_WRITE_FAULT when
  // the file cannot be written, ERROR_BADDB when it cannot be read.
  LONG flush();

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace veyra
