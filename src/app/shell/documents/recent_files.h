#pragma once
// The File menu's list of the designs used last: eight at most, the latest first, kept in the
// user's hive under "Recent File List" ("File1" ... "File8") as the class library keeps it.
#include <QString>
#include <QStringList>

namespace veyra::app {

inline constexpr const char* kRecentFileListKey = "Software\\TrevoZul\\Weftorane\\Recent File List";
inline constexpr int kRecentFileCount = 8;

// An entry may be the file: address of a name that is no UTF-8 text (a name the platform layer
// made reaches such a file only in the run that made it): the name to open it by, and the name
// as it is shown.
QString reachedName(const QString& entry);
QString shownEntry(const QString& entry);

class RecentFileList {
 public:
  // Read from the hive; unreadable or empty values are left out.
  RecentFileList();

  const QStringList& paths() const { return paths_; }
  // The path goes first (an earlier entry of the same file goes); the list is stored again.
  void add(const QString& path);
  // Entry i goes (a file that did not open); the list is stored again.
  void remove(int index);
  // "&1 name" for entry i: the file's name, its folder shortened when the path is long.
  QString menuText(int index) const;

 private:
  void store() const;
  QStringList paths_;
};

}  // namespace veyra::app
