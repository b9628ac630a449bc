#pragma once
// The two files of a calibration exchange: the XML exchange file, written line by line,
// and its binary companion with the CMYK profiles. Both are written beside their target
// and take its place only when the export completes, so a failed export leaves an earlier
// exchange intact.
#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <optional>

namespace veyra::calibration {

class ExchangeOutput {
 public:
  explicit ExchangeOutput(const QString& path);
  // One line, UTF-8, ended with CR LF.
  void line(const QString& text);
  void bytes(const QByteArray& data);
  void commit();
  const QString& path() const { return path_; }

 private:
  QString path_;
  QSaveFile file_;
};

// The two files of the export in progress.
struct ExchangeExport {
  ExchangeExport(const QString& file, const QString& companion) : xml(file), profiles(companion) {}
  ExchangeOutput xml;
  ExchangeOutput profiles;
  // A CMYK bundle was exported: its import reads the companion, which is then written (empty
  // when no bundle has a profile); an export without one leaves no companion.
  bool bundleExported = false;
};

// One companion record: the two names (UTF-16 with their lengths) and the profile bytes.
QByteArray companionRecord(const QString& customer, const QString& calibration, const QByteArray& profile);

// The profile of the first companion record with exactly these names; nothing when no
// record has them. A companion that cannot be opened, or whose records do not fit into the
// file, is an error naming the file.
std::optional<QByteArray> findCompanionProfile(const QString& path, const QString& customer,
                                               const QString& calibration);

// The text of an element or attribute value: '&' and '<' (and '>') as entities; in an
// attribute quoted with apostrophes also the apostrophe.
QString exchangeText(const QString& value);
QString exchangeAttribute(const QString& value);

}  // namespace veyra::calibration
