#pragma once
// The typed value operations through which the settings groups keep their sections:
// those of the registry archiver, over the current user's registry hive. Values are
// kept in the archiver's kinds and text forms so that a section reads like a registry
// export of the original store:
//   int, boolean  - DWORD (a boolean holds its byte, 0 to 255)
//   float         - string, the value as double formatted "%20.20g"
//   double        - string, 20 significant digits in the general form
//   string        - string
//   buffer of n   - string, "n," followed by "b," for each byte
// A load of a missing value leaves the variable as it was. A load or save that throws
// inside becomes error 4200 or 4201; a write the registry refuses is not reported.
#include <QString>

namespace veyra {
class Registry;
}

namespace veyra::settings {

class SettingsArchive {
 public:
  // Values live under software\TrevoZul\Weftorane\<section> of the hive.
  explicit SettingsArchive(Registry& hive);

  void SetSection(const QString& section);
  const QString& section() const { return section_; }

  void SaveValueInt(const QString& name, int value);
  void SaveValueBoolean(const QString& name, unsigned char value);
  void SaveValueFloat(const QString& name, float value);
  void SaveValueDouble(const QString& name, double value);
  void SaveValueString(const QString& name, const QString& value);
  void SaveValueBuffer(const QString& name, const void* data, int n);

  void LoadValueInt(const QString& name, int& value);
  void LoadValueBoolean(const QString& name, unsigned char& value);
  void LoadValueFloat(const QString& name, float& value);
  void LoadValueDouble(const QString& name, double& value);
  void LoadValueString(const QString& name, QString& value);
  // A stored count other than n, or a malformed list, is error 4200; the buffer is then
  // unchanged.
  void LoadValueBuffer(const QString& name, void* data, int n);

  // Makes what was written visible to other processes (and takes in theirs).
  void Flush();

  // The text forms, shared with the tests.
  static QString formatFloat(float value);
  static QString formatDouble(double value);
  // The leading decimal number of text (a decimal comma counts as a point); 0 when the
  // text does not start with one.
  static double parseDouble(const QString& text);

 private:
  QString key() const;

  Registry& hive_;
  QString section_ = QStringLiteral("Settings");
};

}  // namespace veyra::settings
