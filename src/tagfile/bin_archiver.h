#pragma once
// Binary values on a file archiver, in the byte order of the file. A value takes the size
// of its C++ type, except long and unsigned long: they are the 4-byte fields of the stored
// records (as on the system that defined them), and a value that does not fit is refused
// (4168). 64-bit fields use long long / unsigned long long (std::int64_t is long here).
#include <QString>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "error_numbers.h"
#include "file_archiver.h"
#include "framework/veyra_exception.h"

namespace veyra::tagfile {

// The type a value is stored as. A bool is its byte: a file may hold any value there, and
// every value other than 0 reads as true.
template <class T>
using Stored =
    std::conditional_t<std::is_same_v<T, bool>, std::uint8_t,
                       std::conditional_t<std::is_same_v<T, long>, std::int32_t,
                                          std::conditional_t<std::is_same_v<T, unsigned long>, std::uint32_t, T>>>;

template <class T>
void requireStorable(T value) {
  if constexpr (!std::is_same_v<Stored<T>, T> && !std::is_same_v<T, bool>) {
    if (!std::in_range<Stored<T>>(value))
      VEYRA_THROW_TEXT(err::ValueOutOfField, QStringLiteral("%1 does not fit a 4-byte field").arg(value));
  }
}

template <class T>
Stored<T> toStored(T value) {
  requireStorable(value);
  return static_cast<Stored<T>>(value);
}

}  // namespace veyra::tagfile

class CBinFileArchiver : public CFileArchiver {
 public:
  template <class T>
  requires std::is_arithmetic_v<T>
  void SaveValue(T value) {
    auto copy = veyra::tagfile::toStored(value);
    if (!GetIntel()) swapBytes(copy);
    save(&copy, sizeof copy);
  }

  template <class T>
  requires std::is_arithmetic_v<T>
  void LoadValue(T& value) {
    veyra::tagfile::Stored<T> stored{};
    load(&stored, sizeof stored);
    if (!GetIntel()) swapBytes(stored);
    value = static_cast<T>(stored);
  }

  template <class T>
  requires std::is_arithmetic_v<T>
  void SaveValueA(const T* values, int count);

  template <class T>
  requires std::is_arithmetic_v<T>
  void LoadValueA(T* values, int count);

  // Raw bytes, never swapped.
  void SaveBuffer(const char* data, UINT n);
  // Reads up to n bytes; returns how many arrived. Bytes not read keep their content.
  UINT LoadBuffer(char* data, UINT n);

  // 8-bit text fields of n bytes (Windows-1252), zero-filled, no terminator when full.
  void SaveString(const QString& text, UINT n);
  void LoadStringW(QString& text, UINT n);
  // UTF-16 little-endian fields of n code units, whatever the file byte order.
  void SaveString_U(const QString& text, UINT n);
  void LoadString_U(QString& text, UINT n);
  void SaveBSTRAsUNICODE(const QString& text, UINT n);
  void LoadString_U_AsBSTR(QString* text, UINT n);
  // As SaveString, but a text without an 8-bit form writes n zero bytes and then throws
  // error 9. Nothing at all when n is 0.
  void SaveBSTRAsCharStr(const QString& text, UINT n);
  void LoadCharStrAsBSTR(QString* text, UINT n);
  // The leading part of the text that has an 8-bit form (up to the first character without).
  static QString AnsiPrefix(const QString& text);

 protected:
  void save(const void* data, std::size_t n);
  void load(void* data, std::size_t n);

  template <class T>
  static void swapBytes(T& v) {
    if constexpr (sizeof(T) > 1) {
      unsigned char b[sizeof(T)];
      std::memcpy(b, &v, sizeof b);
      for (std::size_t i = 0; i < sizeof b / 2; ++i) std::swap(b[i], b[sizeof b - 1 - i]);
      std::memcpy(&v, b, sizeof b);
    }
  }
};

template <class T>
requires std::is_arithmetic_v<T>
void CBinFileArchiver::SaveValueA(const T* values, int count) {
  using S = veyra::tagfile::Stored<T>;
  if (count <= 0) return;
  if constexpr (std::is_same_v<S, T>) {
    if (GetIntel()) return save(values, sizeof(T) * static_cast<std::size_t>(count));
  } else {
    // Refused before anything is written, so no record is left half-written.
    for (int i = 0; i < count; ++i) veyra::tagfile::requireStorable(values[i]);
  }
  constexpr int kChunk = 4096;
  S chunk[kChunk];
  for (int done = 0; done < count;) {
    const int n = std::min(kChunk, count - done);
    for (int i = 0; i < n; ++i) {
      chunk[i] = static_cast<S>(values[done + i]);
      if (!GetIntel()) swapBytes(chunk[i]);
    }
    save(chunk, sizeof(S) * static_cast<std::size_t>(n));
    done += n;
  }
}

template <class T>
requires std::is_arithmetic_v<T>
void CBinFileArchiver::LoadValueA(T* values, int count) {
  using S = veyra::tagfile::Stored<T>;
  if (count <= 0) return;
  if constexpr (std::is_same_v<S, T>) {
    load(values, sizeof(T) * static_cast<std::size_t>(count));
    if (!GetIntel())
      for (int i = 0; i < count; ++i) swapBytes(values[i]);
  } else {
    constexpr int kChunk = 4096;
    S chunk[kChunk];
    for (int done = 0; done < count;) {
      const int n = std::min(kChunk, count - done);
      load(chunk, sizeof(S) * static_cast<std::size_t>(n));
      for (int i = 0; i < n; ++i) {
        if (!GetIntel()) swapBytes(chunk[i]);
        values[done + i] = chunk[i];
      }
      done += n;
    }
  }
}
