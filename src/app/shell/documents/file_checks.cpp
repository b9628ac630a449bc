/*
 * Turns the state of a path into a numbered exception, with the file's or the folder's absolute
 * path as its text, and returns silently when the path passes.
 */
#include "app/shell/documents/file_checks.h"

#include <unistd.h>

#include <QFile>
#include <QFileInfo>

#include "app/shell/error_numbers.h"
#include "framework/veyra_exception.h"

namespace veyra::app {

void requireReadableFile(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) VEYRA_THROW_TEXT(err::FileMissing, info.absoluteFilePath());
  // Read permission on a folder satisfies access() too, so this test has to come first.
  if (info.isDir()) VEYRA_THROW_TEXT(err::FileIsFolder, info.absoluteFilePath());
  if (::access(QFile::encodeName(path).constData(), R_OK) != 0)
    VEYRA_THROW_TEXT(err::FileUnreadable, info.absoluteFilePath());
}

void requireWritableFolder(const QString& path) {
  const QString folder = QFileInfo(path).absolutePath();
  if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
    VEYRA_THROW_TEXT(err::FolderNotWritable, folder);
}

}  // namespace veyra::app
