#pragma once
// File names whose bytes are no UTF-8 text ("caf\351.png"): Qt keeps names as UTF-16 and hands
// them to the system as UTF-8, so no QString reaches such a file. The platform layer opens it on
// its bytes and hands the program a name Qt can express that reaches the same file, which every
// reader of the program opens unchanged:
// - a folder whose name is no text becomes "/proc/self/fd/N", a handle on it kept for the run
//   (reads and writes below it land in that folder, byte for byte);
// - a file whose own name is no text becomes a private alias: a symbolic link named as the name
//   is shown, in a folder of the process's own below the runtime folder, removed at the end.
// A file reached through an alias cannot be written under its name (the alias's folder is not
// the file's); `isNameAlias` tells it, `folderOf` gives the file's own folder.
#include <QByteArray>
#include <QString>

namespace veyra::platform {

// The name as the desktop shows it (GLib's display name): every byte that is no part of UTF-8
// text as U+FFFD; text stays as it is. Not an escape such as "\351": the program takes a
// backslash in a name for a folder's end (a design's title is cut there).
QString shownName(const QByteArray& bytes);

// A name the program can open for the file BYTES names: the text itself when it is UTF-8 (a
// relative one in a working folder whose name is UTF-8 too), else a handle's or an alias's
// name; the shown name when no such file exists.
QString reachableName(const QByteArray& bytes);

// A command-line argument: a name that is no text, or a file: address of this machine whose
// decoded name is none, becomes its reachable name; any other the text it is.
QString argumentName(const QByteArray& argument);

// A "file:" address of this machine (no host, or "localhost") decoded to its reachable name;
// a null string for anything else.
QString fileAddressName(const QByteArray& address);

// TEXT with every handle's and alias's name replaced by the name it stands for, as shown.
QString shownText(const QString& text);

// True when PATH is an alias: the file is reached, but cannot be written under that name.
bool isNameAlias(const QString& path);

// The folder of PATH's file, as a name the program can write into (an alias's real folder).
QString folderOf(const QString& path);

// A name that reaches PATH's file in another process too: the file: address of its bytes for a
// handle or an alias (which live only in this process), PATH itself otherwise.
QString lastingName(const QString& path);

}  // namespace veyra::platform
