#pragma once
// The joining rules and the default folders of the directory settings.
//
// The store's folders on this system:
//   data folder       - <XDG data home>/Weftorane/   (profiles, cursors, user images,
//                                                     help map, system database)
//   temporary folder  - <XDG cache home>/Weftorane/
//   pattern folder    - "Pattern Dir" of section "General Settings" in the product default
//                       file WeftoraneDefault.ini of the application folder, else
//                       <XDG data home>/Weftorane/Pattern/
//   colour folder     - the machine's ICC profile folder, /usr/share/color/icc/
// Directories are handed out with a trailing '/', as the callers append file names.
#include <QString>

namespace veyra::settings {

// The second part appended to the first, with a '/' between them only when the first
// is not empty and does not already end with one.
QString plainJoin(const QString& first, const QString& second);
// A '/' between the parts unless the first already ends with '/' or '\\'; an empty first
// part gives "/" followed by the second.
QString pathAppend(const QString& first, const QString& second);
// Appends '/' when text does not end with one (an empty text becomes "/").
QString withTrailingSeparator(const QString& text);

QString defaultDataDir();
QString defaultTempDir();
QString colorDir();
// The pattern folder of the product default file, or the built-in one (given as
// fallback, which the 3.00 and clipboard defaults pass in their own forms).
QString productPatternDir(const QString& fallback);
QString builtInPatternDir();

// The folder that holds WeftoraneDefault.ini: <program folder>/../share/veyra where an
// installation put it there, else the program's own folder, unless a test or tool named
// another one (an empty text returns to the program's folders).
QString applicationDir();
void setApplicationDirOverride(const QString& dir);

// Creates dir with every missing parent; the result is not needed by the callers.
void createPath(const QString& dir);

}  // namespace veyra::settings
