// The places of a file's records, from one walk over its record chain.
#include "record_places_p.h"

#include <algorithm>

#include "tagfile/bin_archiver.h"
#include "tagfile/tag_file_object.h"

namespace veyra::pattern {

bool RecordPlaces::walk(CBinFileArchiver* a, std::uint64_t first) {
  // An earlier walk of the same archiver is forgotten first, so after a failed walk find() gives
  // no place for it instead of an outdated one.
  files_.erase(std::remove_if(files_.begin(), files_.end(), [a](const File& f) { return f.archiver == a; }),
               files_.end());
  File file{a, {}};
  broken_.clear();
  const std::uint64_t length = a->GetLength();
  std::uint64_t at = first;
  bool fits = true;
  while (at < length) {
    a->Seek(static_cast<std::int64_t>(at), 0, false);
    short head[3] = {};
    std::uint64_t body = 0;
    // The first short is read only when three shorts remain, as its flag decides the head's size:
    // 6 bytes of IDs and version plus a length of 8 or 4 bytes, 14 or 10 in all. With fewer than 6
    // bytes left, wide stays false and the check below reports the cut head.
    const bool wide = length - at >= 6 && (a->LoadValue(head[0]), (head[0] & CTagFileObject::kLength64Flag) != 0);
    const std::uint64_t headBytes = wide ? 14 : 10;
    if (length - at < headBytes) {
      broken_ =
          QStringLiteral("the file of %1 bytes ends inside the head of the record at offset %2").arg(length).arg(at);
      fits = false;
      break;
    }
    a->LoadValue(head[1]);
    a->LoadValue(head[2]);
    if (wide) {
      unsigned long long n = 0;
      a->LoadValue(n);
      body = n;
    } else {
      std::uint32_t n = 0;
      a->LoadValue(n);
      body = n;
    }
    // Subtracting keeps a huge claimed length from wrapping round. In a file of 100 bytes, a wide
    // record at 40 may claim at most 46.
    if (body > length - at - headBytes) {
      broken_ = QStringLiteral("the record %1 at offset %2 claims %3 bytes from %4, but the file holds %5 bytes")
                    .arg(CTagFileObject::RecordName(head[0], head[1]))
                    .arg(at)
                    .arg(body)
                    .arg(at + headBytes)
                    .arg(length);
      fits = false;
      break;
    }
    file.places.push_back({head[0], head[1], head[2], at});
    // The head alone moves the walk on, so a record with an empty body cannot hold it in place.
    at += headBytes + body;
  }
  a->Seek(static_cast<std::int64_t>(first), 0, false);
  if (fits) files_.push_back(std::move(file));
  return fits;
}

std::optional<std::uint64_t> RecordPlaces::find(const CBinFileArchiver* a, RecordId id) const {
  for (const File& f : files_) {
    if (f.archiver != a) continue;
    for (const Place& p : f.places) {
      // A sub ID of -1 takes the first record with the main ID. The first match decides, even when
      // its version sends the caller back to the look-up and a later record would match too.
      if (p.mainID != id.mainID || (id.subID != -1 && p.subID != id.subID)) continue;
      if (p.version >= 1000) return std::nullopt;
      return p.at;
    }
    return kNone;
  }
  return std::nullopt;
}

}  // namespace veyra::pattern
