#pragma once
// The printer transform table: one 4-byte entry (three device bytes and a computed mark)
// for each 24-bit input value, kept between runs in a cache file beside the printer
// profile. A table belongs to one mode, own source profile and own destination profile.
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace veyra::icc {

enum class TableMode : int { None = 0, RGB = 1, Lab = 2 };

struct TableIdentity {
  TableMode mode = TableMode::None;
  QString src, dst;
  bool operator==(const TableIdentity&) const = default;
};

inline constexpr std::uint64_t kTableEntries = 1ull << 24;
inline constexpr std::uint64_t kTableBytes = 4 * kTableEntries;

// The cache file of a printer profile: beside it with the extension ".ccc", or, when its
// folder is read-only, in the user's cache folder under a name hashed from that path.
// Empty (no cache) when the profile itself is named like its cache.
QString cacheFileName(const QString& dstProfile);

class PrinterTransformCache {
 public:
  // Makes the table the one of id: a dirty table of another identity is written to its
  // own file first; then id's table is read from its file, or starts at zero.
  void select(const TableIdentity& id);
  unsigned char* entry(std::uint32_t index) { return table_.get() + 4 * std::uint64_t(index); }
  void markDirty() { dirty_ = true; }
  bool dirty() const { return dirty_; }
  // Writes a dirty table; false when that failed (it stays dirty, a warning is logged).
  bool flush();

 private:
  struct FreeDeleter {
    void operator()(unsigned char* p) const { std::free(p); }
  };
  void read();
  bool write() const;

  std::unique_ptr<unsigned char, FreeDeleter> table_;
  TableIdentity id_;
  bool dirty_ = false;
};

}  // namespace veyra::icc
