// The exchange file and its companion on disk.
#include "exchange_files_p.h"

#include <QFile>
#include <QtEndian>
#include <array>

#include "error_numbers.h"
#include "framework/veyra_exception.h"
#include "tagfile/xml_archiver.h"

namespace veyra::calibration {

ExchangeOutput::ExchangeOutput(const QString& path) : path_(path), file_(path) {
  // Written in one go and renamed over the target: no earlier exchange is lost to a failure.
  file_.setDirectWriteFallback(false);
  // With the fallback off, open fails when no temporary file can be made in the target's folder,
  // even if the target itself could be written.
  if (!file_.open(QIODevice::WriteOnly))
    VEYRA_THROW_TEXT(err::FileOpenFailed, QStringLiteral("%1: %2").arg(path, file_.errorString()));
}

void ExchangeOutput::bytes(const QByteArray& data) {
  // write gives the number of bytes taken, or -1 on an error; comparing with the full size catches
  // a short write as well.
  if (file_.write(data) != data.size())
    VEYRA_THROW_TEXT(err::FileWriteFailed, QStringLiteral("%1: %2").arg(path_, file_.errorString()));
}

void ExchangeOutput::line(const QString& text) { bytes(text.toUtf8() + QByteArrayLiteral("\r\n")); }

void ExchangeOutput::commit() {
  // Until this succeeds the target keeps its old content. An output destroyed without a commit
  // drops its temporary file, so both outputs of an export need their own call.
  if (!file_.commit()) VEYRA_THROW_TEXT(err::FileWriteFailed, QStringLiteral("%1: %2").arg(path_, file_.errorString()));
}

namespace {

// The low byte comes first on every machine: 300 is stored as 2C 01 00 00.
void appendLength(QByteArray& out, quint32 v) {
  std::array<char, 4> le{};
  qToLittleEndian(v, le.data());
  out.append(le.data(), 4);
}

void appendUtf16(QByteArray& out, const QString& s) {
  // Goes by UTF-16 units, not characters. A character outside the basic plane takes two units, and
  // size() in companionRecord counts it as two, so length and data agree.
  for (const QChar c : s) {
    std::array<char, 2> le{};
    qToLittleEndian(c.unicode(), le.data());
    out.append(le.data(), 2);
  }
}

[[noreturn]] void damaged(const QString& path, qint64 offset) {
  VEYRA_THROW_TEXT(
      err::EndOfFile,
      QStringLiteral("%1: the profile record at offset %2 does not fit into the file").arg(path).arg(offset));
}

// Reads n bytes at the current position; fewer is a damaged companion.
QByteArray take(QFile& f, qint64 n, const QString& path, qint64 record) {
  QByteArray b = f.read(n);
  if (b.size() != n) damaged(path, record);
  return b;
}

// The inverse of appendUtf16. The byte count has to be even, which the caller ensures by reading
// twice the stored number of units.
QString utf16(const QByteArray& b) {
  QString s(b.size() / 2, Qt::Uninitialized);
  for (qsizetype i = 0; i < s.size(); ++i) s[i] = QChar(qFromLittleEndian<quint16>(b.constData() + 2 * i));
  return s;
}

}  // namespace

// The name lengths count UTF-16 units, the profile length counts bytes. Customer "AB", calibration
// "C" and a profile of 10 bytes give 4 + 4 + 4 + 2 + 4 + 10 = 28 bytes. findCompanionProfile reads
// the fields in this same order, so the two must change together.
QByteArray companionRecord(const QString& customer, const QString& calibration, const QByteArray& profile) {
  QByteArray out;
  appendLength(out, quint32(customer.size()));
  appendUtf16(out, customer);
  appendLength(out, quint32(calibration.size()));
  appendUtf16(out, calibration);
  appendLength(out, quint32(profile.size()));
  out.append(profile);
  return out;
}

std::optional<QByteArray> findCompanionProfile(const QString& path, const QString& customer,
                                               const QString& calibration) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    const int n = f.exists() ? err::FileOpenFailed : err::FileNotFound;
    VEYRA_THROW_TEXT(n, path);
  }
  const qint64 length = f.size();
  qint64 a = 0;
  while (a < length) {
    if (!f.seek(a)) VEYRA_THROW_TEXT(err::FileReadFailed, path);
    // Every length is checked against what is left of the file before it is trusted.
    auto length32 = [&] { return qFromLittleEndian<qint32>(take(f, 4, path, a).constData()); };
    // Held in 64 bits, so that doubling a large count below cannot overflow.
    const qint64 c = length32();
    if (c < 0 || 2 * c > length - f.pos()) damaged(path, a);
    const QString foundCustomer = utf16(take(f, 2 * c, path, a));
    const qint64 k = length32();
    if (k < 0 || 2 * k > length - f.pos()) damaged(path, a);
    const QString foundCalibration = utf16(take(f, 2 * k, path, a));
    // Unlike the name lengths this one is read unsigned, so it needs no test for a negative value.
    const qint64 p = qFromLittleEndian<quint32>(take(f, 4, path, a).constData());
    if (p > length - f.pos()) damaged(path, a);
    if (foundCustomer == customer && foundCalibration == calibration) return take(f, p, path, a);
    // The position is now just behind the profile length, so adding p skips the profile without
    // reading it. As p was checked against the rest, the offset never passes the end, and a whole
    // file ends the loop exactly at its length.
    a = f.pos() + p;
  }
  return std::nullopt;
}

QString exchangeText(const QString& value) { return CXMLFileArchiver::EscapeText(value); }

QString exchangeAttribute(const QString& value) {
  // The apostrophe is replaced after the escaping; the other way round the ampersand of its entity
  // would be escaped again.
  return exchangeText(value).replace(QLatin1Char('\''), QStringLiteral("&apos;"));
}

}  // namespace veyra::calibration
