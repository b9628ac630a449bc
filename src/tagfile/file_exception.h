#pragma once
// The failure of a file service, with the cause values the archivers report in their
// error records (the numbering the stored error records and messages rely on).
#include <QString>

class CFileException {
 public:
  enum Cause {
    none = 0,
    genericException = 1,
    fileNotFound = 2,
    badPath = 3,
    tooManyOpenFiles = 4,
    accessDenied = 5,
    invalidFile = 6,
    removeCurrentDir = 7,
    directoryFull = 8,
    badSeek = 9,
    hardIO = 10,
    sharingViolation = 11,
    lockViolation = 12,
    diskFull = 13,
    endOfFile = 14,
  };

  CFileException() = default;
  CFileException(int cause, int osError, QString fileName)
      : m_cause(cause), m_lOsError(osError), m_strFileName(std::move(fileName)) {}

  // The cause for an errno of the operating system.
  static int causeFromErrno(int err);
  [[noreturn]] static void throwOsError(int err, const QString& fileName);

  int m_cause = none;
  int m_lOsError = 0;
  QString m_strFileName;
};
