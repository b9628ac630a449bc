/*
 * Represents access and sharing modes as read locks on up to four marker bytes per open file, and
 * locks data ranges through the same helper. acquireShareLocks takes its own markers first and
 * then looks for conflicting ones of other openers. lockRange keeps its ranges below the markers,
 * so the two uses cannot collide. Results are errno values, with 0 for success.
 */
#include "share_lock_p.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace veyra::tagfile {
namespace {

constexpr off_t kMarkerBase = 0x7FFFFFFFFFFFFF00LL;
enum Marker { HasRead = 0, HasWrite = 1, DeniesRead = 2, DeniesWrite = 3 };

int setLock(int fd, short type, off_t start, off_t len) {
  // The braces also zero l_pid, which open-file-description locks require.
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = start;
  fl.l_len = len;
  return fcntl(fd, F_OFD_SETLK, &fl) == 0 ? 0 : errno;
}

// True when another open file holds a lock on the marker.
bool heldByOther(int fd, Marker m) {
  struct flock fl {};
  // Asks about a write lock because the markers are read locks, and those would not conflict with
  // a read probe.
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = kMarkerBase + m;
  fl.l_len = 1;
  if (fcntl(fd, F_OFD_GETLK, &fl) != 0) return false;
  return fl.l_type != F_UNLCK;
}

}  // namespace

int acquireShareLocks(int fd, unsigned access, unsigned share) {
  const bool reads = access == 0 || access == 2;
  const bool writes = access == 1 || access == 2;
  // 0x00 (compatibility) and 0x10 (exclusive) deny both; 0x20 write; 0x30 read; 0x40 none.
  const bool deniesRead = share == 0x00 || share == 0x10 || share == 0x30;
  const bool deniesWrite = share == 0x00 || share == 0x10 || share == 0x20;
  // Indexed by Marker: access 2 with share 0x20 sets HasRead, HasWrite and DeniesWrite.
  const bool mine[4] = {reads, writes, deniesRead, deniesWrite};
  for (int m = 0; m < 4; ++m)
    if (mine[m])
      if (const int err = setLock(fd, F_RDLCK, kMarkerBase + m, 1)) return err;
  const bool refused = (reads && heldByOther(fd, DeniesRead)) || (writes && heldByOther(fd, DeniesWrite)) ||
                       (deniesRead && heldByOther(fd, HasRead)) || (deniesWrite && heldByOther(fd, HasWrite));
  if (!refused) return 0;
  // One call frees all four markers, so a refused opener stops blocking others even while fd stays
  // open.
  setLock(fd, F_UNLCK, kMarkerBase, 4);
  return EAGAIN;
}

int lockRange(int fd, unsigned long long position, unsigned long long count, bool lock) {
  const auto limit = static_cast<unsigned long long>(kMarkerBase);
  // To fcntl a length of 0 means "up to the end of the file", which would cover the markers.
  if (count == 0) return 0;
  // Compares by subtraction, since position + count could wrap around.
  if (position > limit || count > limit - position) return EINVAL;
  short type = F_UNLCK;
  if (lock) type = (fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY ? F_RDLCK : F_WRLCK;
  return setLock(fd, type, static_cast<off_t>(position), static_cast<off_t>(count));
}

}  // namespace veyra::tagfile
