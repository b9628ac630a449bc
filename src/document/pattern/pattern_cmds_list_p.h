#pragma once
// The command list of one design and its command lock, behind their own mutex. Callers fire
// the events it announces after it has let its mutex go; commands are released to the command
// manager outside it too.
#include <QString>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "framework/interfaces/pattern_cmds.h"

namespace veyra::pattern {

// The change an UndoRedoListChanged event names (its 4-byte payload).
enum class CmdListChange : int {
  Reset = 0,
  Added = 1,
  NewestRemoved = 2,
  DoneToUndone = 3,
  UndoneToDone = 4,
  OldestRemoved = 5,
};

// The payload of a PatternLockChanged event.
struct PatternLockRecord {
  char locked = 0;
  char reserved[3] = {0, 0, 0};
  unsigned int cmdId = kNoCmdID;
};
static_assert(sizeof(PatternLockRecord) == 8, "the lock event carries 8 bytes");

// Lets the command manager drop a command's record and stored undo data.
class CommandReleaser {
 public:
  virtual ~CommandReleaser() = default;
  // True when the command is gone, false when the command manager still keeps it (its job
  // runs). Throws CVeyraException when the release fails.
  virtual bool release(unsigned int cmdId) = 0;
};

// The releaser of the published module manager; null when none is published.
std::unique_ptr<CommandReleaser> publishedCommandReleaser();

class CommandList {
 public:
  static constexpr std::size_t kMaxEntries = 100;

  // The mutators throw CVeyraException; a failure leaves the list as far as it had got. A
  // null releaser stands for a process without command manager: every command counts as gone.
  void add(const QString& name, unsigned int cmdId, CommandReleaser* releaser);
  void lastDoneToUndone(unsigned int cmdId);
  void lastUndoneToDone(unsigned int cmdId);
  void removeLastDone();
  // False when nothing was removed (then no event is due).
  bool removeOldestDone(CommandReleaser* releaser);
  // Empties the list; the answers of the command manager do not matter here. The close of a
  // design may reset a locked list without complaint.
  void reset(CommandReleaser& releaser, bool byClose);

  // Refuses (LockedByOtherCmd) a lock while another command holds the design.
  PatternLockRecord lockByCmd(unsigned int cmdId);
  // Nothing when the design was not locked (then no event is due).
  std::optional<PatternLockRecord> terminateLocking(unsigned int cmdId);
  bool isLocked() const;

  unsigned int doneCount() const;
  unsigned int undoneCount() const;
  // Null string / kNoCmdID when there is no such entry.
  QString doneName(unsigned int index) const;
  QString undoneName(unsigned int index) const;
  unsigned int doneCmdId(unsigned int index) const;
  unsigned int undoneCmdId(unsigned int index) const;

 private:
  struct Entry {
    unsigned int cmdId;
    QString name;
  };
  // List positions of done entry i and undone entry i, or nothing.
  std::optional<std::size_t> donePos(unsigned int index) const;
  std::optional<std::size_t> undonePos(unsigned int index) const;
  std::size_t undoneEntries() const;
  // The undone commands, newest first.
  std::vector<unsigned int> undoneIds() const;
  // Takes these commands out of the list wherever they now stand.
  void forget(const std::vector<unsigned int>& ids);
  void refuseForeignLock(unsigned int cmdId) const;
  void refuseAnyLock() const;

  // Held around the list's own fields only, never across a release or an event.
  mutable std::mutex mutex_;
  std::deque<Entry> entries_;
  int lastDone_ = -1;  // newest done entry; -1 when none is done
  unsigned int lock_ = kNoCmdID;
};

}  // namespace veyra::pattern
