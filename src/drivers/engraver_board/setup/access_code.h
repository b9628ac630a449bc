// The service access code: a setting of the installation, kept only as a salted PBKDF2-SHA256
// digest ("pbkdf2-sha256$iterations$salt$key", hexadecimal) in the machine hive at
// SOFTWARE\TrevoZul\Oddrane, value "ServiceAccessCode". None configured accepts nothing.
#pragma once

#include <QByteArray>
#include <QString>

namespace engraver_board::setup {

class ServiceAccessCode {
 public:
  static ServiceAccessCode ofInstallation();
  explicit ServiceAccessCode(const QString& digest);

  // Whether `typed` is the code, compared in constant time.
  bool accepts(const QString& typed) const;
  // Whether a well-formed digest is configured (without one no code is accepted).
  bool configured() const { return !key_.isEmpty(); }

  // The digest to configure for `code` (a fresh random salt).
  static QString digestOf(const QString& code, int iterations = 60000);
  // The whole setting for `code` as the installation's settings file takes it: its section and
  // its line, written by the settings store itself and read back before it is handed out.
  static QString settingOf(const QString& code, int iterations = 60000);

  // What the login and the Advanced page say.
  static QString notConfiguredText();
  static QString refusedText();

 private:
  int iterations_ = 0;
  QByteArray salt_;
  QByteArray key_;
};

}  // namespace engraver_board::setup
