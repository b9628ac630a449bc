#pragma once
// Where each record of a design file or tag companion lies, as the open's walk over the
// record chain found them.
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "document/pattern/pattern_parts_p.h"

class CBinFileArchiver;

namespace veyra::pattern {

// The open walks each file's record chain once, to check it, and takes every part from the
// place the walk found, where looking a part up walked the chain again from its start (a
// read of every record head before it, for each of a dozen parts).
class RecordPlaces {
 public:
  // Whether the records from `first` on lie inside the file and the last ends where the
  // file ends; each record's place is kept for the file. The archiver is left at `first`.
  // Where the chain breaks, broken() says which record at which offset claims what.
  bool walk(CBinFileArchiver* a, std::uint64_t first);
  const QString& broken() const { return broken_; }
  // The place of the first record of id in a, as a look-up from the chain's start finds
  // it; kNone when a holds none. Empty when a was not walked, or the record is one the
  // look-up itself must judge (a version this program cannot read).
  static constexpr std::uint64_t kNone = ~std::uint64_t{0};
  std::optional<std::uint64_t> find(const CBinFileArchiver* a, RecordId id) const;
  void clear() { files_.clear(); }

 private:
  struct Place {
    short mainID, subID, version;
    std::uint64_t at;
  };
  struct File {
    const CBinFileArchiver* archiver;
    std::vector<Place> places;
  };
  std::vector<File> files_;
  QString broken_;
};

}  // namespace veyra::pattern
