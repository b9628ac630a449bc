#pragma once
// The formats a list's own area takes, in the order it tells its host about them, each with
// the size of its record: the drag-format header's records where it defines them, the old
// records' sizes for the rest until the scroll items define theirs. A format is one MIME type
// named after its clipboard name (drag::mimeType).
#include <QString>
#include <cstddef>
#include <span>

namespace veyra::controls::harrowgate {

struct ListDropFormat {
  const char* clipboardName;
  std::size_t bytes;
};

std::span<const ListDropFormat> listDropFormats();
// The formats a cell of the two-dimensional list tries, in order.
std::span<const ListDropFormat> cellDropFormats();
QString listDropMime(const char* clipboardName);

}  // namespace veyra::controls::harrowgate
