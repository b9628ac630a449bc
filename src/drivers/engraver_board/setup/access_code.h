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

  // The digest to configure for `code` (a fresh random salt).
  static QString digestOf(const QString& code, int iterations = 60000);

 private:
  int iterations_ = 0;
  QByteArray salt_;
  QByteArray key_;
};

}  // namespace engraver_board::setup
