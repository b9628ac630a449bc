#include "drivers/engraver_board/setup/access_code.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

#include "platform/registry.h"

namespace engraver_board::setup {
namespace {

constexpr int kKeyBytes = 32;
constexpr int kMaxIterations = 10'000'000;

QByteArray derive(const QString& code, const QByteArray& salt, int iterations) {
  return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, code.toUtf8(), salt, iterations, kKeyBytes);
}

}  // namespace

ServiceAccessCode ServiceAccessCode::ofInstallation() {
  const auto value = veyra::Registry::localMachine().value(QStringLiteral("SOFTWARE\\TrevoZul\\Oddrane"),
                                                           QStringLiteral("ServiceAccessCode"));
  return ServiceAccessCode(value ? value->toString() : QString());
}

ServiceAccessCode::ServiceAccessCode(const QString& digest) {
  const QStringList parts = digest.trimmed().split(QLatin1Char('$'));
  if (parts.size() != 4 || parts[0] != QLatin1String("pbkdf2-sha256")) return;
  bool ok = false;
  const int iterations = parts[1].toInt(&ok);
  const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
  const QByteArray key = QByteArray::fromHex(parts[3].toLatin1());
  if (!ok || iterations < 1 || iterations > kMaxIterations || salt.size() < 8 || key.size() != kKeyBytes) return;
  iterations_ = iterations;
  salt_ = salt;
  key_ = key;
}

bool ServiceAccessCode::accepts(const QString& typed) const {
  if (key_.isEmpty()) return false;
  const QByteArray derived = derive(typed, salt_, iterations_);
  unsigned char difference = 0;
  for (int i = 0; i < kKeyBytes; ++i)
    difference |= static_cast<unsigned char>(derived[i]) ^ static_cast<unsigned char>(key_[i]);
  return difference == 0;
}

QString ServiceAccessCode::digestOf(const QString& code, int iterations) {
  QByteArray salt(16, Qt::Uninitialized);
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), 4);
  return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
      .arg(iterations)
      .arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(derive(code, salt, iterations).toHex()));
}

}  // namespace engraver_board::setup
