#pragma once
// The formats a list's own area takes, in the order it tells its host about them, each with
// the size of its record (framework/drag_formats.h). A format is one MIME type named after
// its clipboard name (drag::mimeType).
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <span>

namespace veyra::controls::harrowgate {

struct ListDropFormat {
  const char* clipboardName;
  std::size_t bytes;
  // Where the record holds the observer id of its design; -1 for none.
  std::ptrdiff_t design = -1;
};

std::span<const ListDropFormat> listDropFormats();
// The formats a cell of the two-dimensional list tries, in order.
std::span<const ListDropFormat> cellDropFormats();
QString listDropMime(const char* clipboardName);
// The design id of a payload of format f (0 when it names none or is of another size).
std::uint64_t payloadDesign(const ListDropFormat& f, const QByteArray& payload);

}  // namespace veyra::controls::harrowgate
