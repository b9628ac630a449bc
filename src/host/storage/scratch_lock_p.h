#pragma once
// The lock files of the per-instance scratch folders.
#include <QString>
#include <utility>

namespace veyra::storage {

inline constexpr const char* kInstancePrefix = "veyra-";
inline constexpr const char* kLockSuffix = ".lock";

// An owned file descriptor.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& o) noexcept {
    std::swap(fd_, o.fd_);
    return *this;
  }
  ~UniqueFd();
  bool valid() const { return fd_ >= 0; }
  int get() const { return fd_; }

 private:
  int fd_ = -1;
};

// Takes the lock of fd without waiting; true when it is held and path still names that file.
bool lockHeldFile(const UniqueFd& fd, const QString& path);
// The lock file of an instance that is no longer running, locked by us; invalid when its
// instance runs (or the file is gone).
UniqueFd lockIfStale(const QString& lockPath);

}  // namespace veyra::storage
