#pragma once
// GUIDs (interface and class identifiers) with their "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
// text form. Parsing is constexpr so that every identifier is checked at compile time.
#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct GUID {
  std::uint32_t Data1 = 0;
  std::uint16_t Data2 = 0;
  std::uint16_t Data3 = 0;
  std::array<std::uint8_t, 8> Data4{};

  friend constexpr bool operator==(const GUID&, const GUID&) = default;
  friend constexpr auto operator<=>(const GUID&, const GUID&) = default;

  // Accepts the text with or without braces; nullopt when it is not a GUID.
  static constexpr std::optional<GUID> tryParse(std::string_view s);
  // For identifiers written in the source: an invalid text does not compile.
  static consteval GUID parse(std::string_view s) {
    auto g = tryParse(s);
    if (!g) throw "invalid GUID text";  // reached only at compile time
    return *g;
  }
  // Upper-case, with braces, as the registry and the stored files write it.
  std::string toString() const;
  bool isNull() const { return *this == GUID{}; }
};

using IID = GUID;
using CLSID = GUID;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

constexpr GUID GUID_NULL{};

namespace guid_detail {
constexpr int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
constexpr bool readHex(std::string_view s, std::size_t pos, std::size_t digits, std::uint64_t& out) {
  out = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    const int v = hexValue(s[pos + i]);
    if (v < 0) return false;
    out = out * 16 + static_cast<std::uint64_t>(v);
  }
  return true;
}
}  // namespace guid_detail

constexpr std::optional<GUID> GUID::tryParse(std::string_view s) {
  if (s.size() == 38) {
    if (s.front() != '{' || s.back() != '}') return std::nullopt;
    s = s.substr(1, 36);
  }
  if (s.size() != 36 || s[8] != '-' || s[13] != '-' || s[18] != '-' || s[23] != '-') return std::nullopt;
  GUID g;
  std::uint64_t v = 0;
  if (!guid_detail::readHex(s, 0, 8, v)) return std::nullopt;
  g.Data1 = static_cast<std::uint32_t>(v);
  if (!guid_detail::readHex(s, 9, 4, v)) return std::nullopt;
  g.Data2 = static_cast<std::uint16_t>(v);
  if (!guid_detail::readHex(s, 14, 4, v)) return std::nullopt;
  g.Data3 = static_cast<std::uint16_t>(v);
  constexpr std::size_t bytePos[8] = {19, 21, 24, 26, 28, 30, 32, 34};
  for (int i = 0; i < 8; ++i) {
    if (!guid_detail::readHex(s, bytePos[i], 2, v)) return std::nullopt;
    g.Data4[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v);
  }
  return g;
}

template <>
struct std::hash<GUID> {
  std::size_t operator()(const GUID& g) const noexcept {
    std::uint64_t lo = 0;
    for (auto b : g.Data4) lo = (lo << 8) | b;
    const std::uint64_t hi = (std::uint64_t{g.Data1} << 32) | (std::uint64_t{g.Data2} << 16) | g.Data3;
    return std::hash<std::uint64_t>{}(hi * 0x9E3779B97F4A7C15ull ^ lo);
  }
};
