#pragma once
// Values as lines of text on the buffered text-file service, formatted and parsed with a
// printf / scanf format given by the caller (which carries "\n" where a line is wanted).
// Numbers never depend on the locale; text is 8-bit (Windows-1252). On the 64-bit file
// service the writes do nothing and the reads fail.
#include <QString>

#include "file_archiver.h"

class CTextFileArchiver : public CFileArchiver {
 public:
  void SaveValue(int value, const char* format);
  void SaveValue(unsigned int value, const char* format);
  void SaveValue(short value, const char* format);
  void SaveValue(unsigned short value, const char* format);
  void SaveValue(long value, const char* format);
  void SaveValue(unsigned long value, const char* format);
  void SaveValue(float value, const char* format);  // formatted as double
  void SaveValue(const QString& value, const char* format);

  // Reads the next line and parses it; the parse must assign exactly one field (else
  // error 4161). After the last line, error 4164.
  void LoadValue(int& value, const char* format);
  void LoadValue(unsigned int& value, const char* format);
  void LoadValue(short& value, const char* format);
  void LoadValue(unsigned short& value, const char* format);
  void LoadValue(long& value, const char* format);
  void LoadValue(unsigned long& value, const char* format);
  void LoadValue(float& value, const char* format);
  // The format holds one stored 8-bit %s, %[...] or %c field (else error 4161); the
  // buffer is sized to what that field may store.
  void LoadValue(QString& value, const char* format);
  void LoadLine(QString& line);

 protected:
  void writeText(const QByteArray& bytes);
  QByteArray readLine();

 private:
  template <class T>
  void loadNumber(T& value, const char* format);
};
