#pragma once
// The stored bytes of a tag whose object cannot be read here (its class is not installed):
// kept as read and written back unchanged, except for the offset of the next object of
// its chain, which the owning list brings up to date.
#include <cstdint>
#include <vector>

class CBinFileArchiver;

namespace veyra::tagfile {

class StoredPayload {
 public:
  // nextOffsetAt: where in the payload the 64-bit next-object offset lies; a payload
  // shorter than minBytes (which covers that offset) cannot be chained and is refused.
  StoredPayload(std::uint64_t nextOffsetAt, std::uint64_t minBytes);

  // Reads a payload of the tag's length; the length was checked against the file before.
  void load(CBinFileArchiver* a, std::uint64_t length);
  // Writes the payload with the next offset in the file's byte order.
  void save(CBinFileArchiver* a) const;

  std::uint64_t size() const { return bytes_.size(); }
  std::uint64_t next() const { return next_; }
  void setNext(std::uint64_t v) { next_ = v; }

 private:
  std::uint64_t nextAt_, minBytes_;
  std::uint64_t next_ = 0;
  std::vector<char> bytes_;
};

}  // namespace veyra::tagfile
