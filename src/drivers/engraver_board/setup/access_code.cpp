/*
 * Checks a typed code against a salted PBKDF2 digest held in the machine registry, and produces
 * that digest for an installation. A digest is parsed once, in the constructor; if anything in it
 * is malformed the object stays empty and accepts nothing. The producing side writes the setting
 * through the registry class itself and reads it back before handing out the text.
 */
#include "drivers/engraver_board/setup/access_code.h"

#include <QCryptographicHash>
#include <QFile>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>

#include "platform/registry.h"

namespace engraver_board::setup {
namespace {

const QString kKey = QStringLiteral("SOFTWARE\\TrevoZul\\Oddrane");
const QString kValue = QStringLiteral("ServiceAccessCode");
constexpr int kKeyBytes = 32;
// Bounds the time one check can take, since the count comes from the stored setting.
constexpr int kMaxIterations = 10'000'000;

// The code is used exactly as typed: case and surrounding spaces change the key.
QByteArray derive(const QString& code, const QByteArray& salt, int iterations) {
  return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, code.toUtf8(), salt, iterations, kKeyBytes);
}

}  // namespace

ServiceAccessCode ServiceAccessCode::ofInstallation() {
  const auto value = veyra::Registry::localMachine().value(kKey, kValue);
  // A missing value becomes an empty string, which the constructor rejects, so no code is
  // accepted.
  return ServiceAccessCode(value ? value->toString() : QString());
}

ServiceAccessCode::ServiceAccessCode(const QString& digest) {
  const QStringList parts = digest.trimmed().split(QLatin1Char('$'));
  if (parts.size() != 4 || parts[0] != QLatin1String("pbkdf2-sha256")) return;
  bool ok = false;
  const int iterations = parts[1].toInt(&ok);
  // fromHex skips characters that are not hex digits, so damaged text usually comes out short and
  // fails the size checks below. A key needs 64 digits for its 32 bytes.
  const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
  const QByteArray key = QByteArray::fromHex(parts[3].toLatin1());
  if (!ok || iterations < 1 || iterations > kMaxIterations || salt.size() < 8 || key.size() != kKeyBytes) return;
  // Fields are set only after every check has passed, so a non-empty key_ implies a usable salt
  // and count.
  iterations_ = iterations;
  salt_ = salt;
  key_ = key;
}

bool ServiceAccessCode::accepts(const QString& typed) const {
  if (key_.isEmpty()) return false;
  const QByteArray derived = derive(typed, salt_, iterations_);
  // Differences are gathered over all 32 bytes with no early exit, so the time does not reveal
  // where the first mismatch lies.
  unsigned char difference = 0;
  for (int i = 0; i < kKeyBytes; ++i)
    difference |= static_cast<unsigned char>(derived[i]) ^ static_cast<unsigned char>(key_[i]);
  return difference == 0;
}

QString ServiceAccessCode::digestOf(const QString& code, int iterations) {
  QByteArray salt(16, Qt::Uninitialized);
  // Four 32-bit values fill the 16 uninitialized bytes exactly; change both numbers together.
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), 4);
  return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
      .arg(iterations)
      .arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(derive(code, salt, iterations).toHex()));
}

QString ServiceAccessCode::settingOf(const QString& code, int iterations) {
  QTemporaryDir dir;
  if (!dir.isValid()) return QString();
  const QString path = dir.filePath(QStringLiteral("machine.ini"));
  {
    // The inner scope ends this writer before the file is opened again for reading.
    veyra::Registry hive(path);
    if (hive.setValue(kKey, kValue, veyra::RegValue::string(digestOf(code, iterations))) != ERROR_SUCCESS ||
        hive.flush() != ERROR_SUCCESS)
      return QString();
  }
  veyra::Registry back(path, veyra::Registry::Access::ReadOnly);
  const auto value = back.value(kKey, kValue);
  // Catches settings the parser would refuse: 20000000 iterations exceed kMaxIterations, so the
  // result is an empty string.
  if (!value || !ServiceAccessCode(value->toString()).accepts(code)) return QString();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  // The text must be read before returning, because the temporary directory is deleted along with
  // `dir`.
  return QString::fromUtf8(file.readAll()).trimmed();
}

QString ServiceAccessCode::notConfiguredText() {
  return QStringLiteral(
      "No service access code is configured: 'veyra-board --digest' prints the setting for the installation's "
      "share/veyra/machine.ini.");
}

QString ServiceAccessCode::refusedText() { return QStringLiteral("The code is not the service access code."); }

}  // namespace engraver_board::setup
