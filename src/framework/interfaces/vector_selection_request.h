#pragma once
// The data of ObserverEvent_VectorObjShouldBeSelected: the objects a list of the design's
// vector objects asks to select or deselect. Observer events reach their sinks as a copy of
// the payload, so the record carries its indexes inline: count (32-bit), range flag, mode
// byte (the modifiers), two reserved bytes, then the 32-bit indexes.
#include <QByteArray>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

struct VectorSelectionRequest {
  static constexpr unsigned char kCtrl = 1, kShift = 2;
  static constexpr int kHeaderBytes = 8;
  // range: the two entries are the first and the last object of a range; otherwise each entry
  // is one object index and -1 entries mean nothing.
  std::vector<int> indexes;
  bool range = false;
  bool select = true;
  unsigned char modifiers = 0;
  int count() const { return static_cast<int>(indexes.size()); }

  QByteArray toRecord() const {
    QByteArray r(kHeaderBytes + 4 * static_cast<qsizetype>(indexes.size()), '\0');
    const std::uint32_t n = static_cast<std::uint32_t>(indexes.size());
    std::memcpy(r.data(), &n, 4);
    r[4] = range ? 1 : 0;
    r[5] = static_cast<char>(modifiers);
    if (n) std::memcpy(r.data() + kHeaderBytes, indexes.data(), 4 * static_cast<std::size_t>(n));
    return r;
  }
  // None for a record shorter than its header or its count says.
  static std::optional<VectorSelectionRequest> fromRecord(const unsigned char* data, qsizetype size) {
    if (!data || size < kHeaderBytes) return std::nullopt;
    std::uint32_t n = 0;
    std::memcpy(&n, data, 4);
    if (static_cast<std::uint64_t>(n) * 4 > static_cast<std::uint64_t>(size - kHeaderBytes)) return std::nullopt;
    VectorSelectionRequest r;
    r.range = data[4] != 0;
    r.modifiers = data[5];
    r.indexes.resize(n);
    if (n) std::memcpy(r.indexes.data(), data + kHeaderBytes, 4 * static_cast<std::size_t>(n));
    return r;
  }
};
