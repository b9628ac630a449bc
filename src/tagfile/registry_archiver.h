#pragma once
// Named values under one key of the current user's registry, grouped in sections:
// HKEY_CURRENT_USER\software\TrevoZul\Weftorane\<section>. Every call opens (creating
// when missing) the section's key, also a load. A missing value leaves the variable of a
// load unchanged.
#include <QString>

#include "archiver.h"

class CRegistryArchiver : public CArchiver {
 public:
  CRegistryArchiver();

  void SetSection(const QString& section) { section_ = section; }

  virtual void SaveValueInt(const QString& name, int value);
  virtual void SaveValueBoolean(const QString& name, unsigned char value);
  virtual void SaveValueChar(const QString& name, char value);
  virtual void SaveValueFloat(const QString& name, float value);
  virtual void SaveValueDouble(const QString& name, double value);
  virtual void SaveValueString(const QString& name, const QString& value);
  // A null text deletes the value.
  virtual void SaveValueBSTR(const QString& name, const QString& value);
  // "n," followed by "b," for each of the n bytes.
  virtual void SaveValueBuffer(const QString& name, const void* data, int n);
  virtual void LoadValueInt(const QString& name, int& value);
  virtual void LoadValueBoolean(const QString& name, unsigned char& value);
  virtual void LoadValueChar(const QString& name, char& value);
  virtual void LoadValueFloat(const QString& name, float& value);
  virtual void LoadValueDouble(const QString& name, double& value);
  virtual void LoadValueString(const QString& name, QString& value);
  // Always a new text (empty when the value is missing).
  virtual void LoadValueBSTR(const QString& name, QString* value);
  // A stored count other than n is error 4200; the buffer is only written when the
  // whole value parses.
  virtual void LoadValueBuffer(const QString& name, void* data, int n);

  // The text forms the values are stored in.
  static QString FloatText(float value);
  static QString DoubleText(double value);
  static QString CharText(char value);
  static QString BufferText(const void* data, int n);
  // Parses the buffer form into exactly n bytes; false when it does not.
  static bool ParseBuffer(const QString& text, unsigned char* out, int n);
  static bool ParseFloat(const QString& text, float& value);
  // A decimal comma counts as a decimal point; a text that is no number gives 0.
  static double ParseDouble(const QString& text);

 protected:
  const QString& section() const { return section_; }

 private:
  void SetRegistryKey(const QString& key);
  QString GetSectionKey(const QString& section) const;
  QString loadText(const QString& name, bool* found);
  void saveText(const QString& name, const QString& text);

  QString application_;
  QString registryKey_;
  QString profile_;
  QString section_ = QStringLiteral("Settings");
};
