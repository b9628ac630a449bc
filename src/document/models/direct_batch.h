#pragma once
// The lines of a package written directly into the design file go out in runs of several
// lines: a write call for each line of 20 KB took twice as long as runs of 256 KB. A run's
// bytes stay here until they stand in the file, so a failed write loses nothing: the next
// flush writes them again at the same place.
#include <cstddef>
#include <cstdint>
#include <memory>

class CBinFileArchiver;

namespace veyra::models {

class DirectBatch {
 public:
  static constexpr std::size_t kBytes = std::size_t(256) << 10;

  bool pending() const { return fill_ != 0; }
  // Where the bytes not yet written begin: everything before stands in the file.
  std::uint64_t writtenEnd() const { return start_; }
  // The n bytes that belong at `at`, where the pending bytes end. A full run is written
  // first; bytes that fill a run by themselves are written at once, after the run.
  void add(CBinFileArchiver* a, std::uint64_t at, const void* data, std::size_t n);
  // The n bytes that belong at `at`, inside what was added before: into the pending run
  // when they lie in it, otherwise into the file (the run first when they reach into it).
  void overwrite(CBinFileArchiver* a, std::uint64_t at, const void* data, std::size_t n);
  // Writes the pending run; a failure is thrown and the run kept.
  void flush(CBinFileArchiver* a);

 private:
  static void write(CBinFileArchiver* a, std::uint64_t at, const char* data, std::size_t n);

  std::unique_ptr<char[]> bytes_;
  std::uint64_t start_ = 0;
  std::size_t fill_ = 0;
};

}  // namespace veyra::models
