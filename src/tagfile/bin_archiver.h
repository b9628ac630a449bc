#pragma once
// Binary values on a file archiver, in the byte order of the file. Sizes are those of the
// C++ type on this platform: use int / std::int32_t for stored 32-bit fields (long is
// 64-bit here, the same type as std::int64_t).
#include <QString>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "file_archiver.h"

class CBinFileArchiver : public CFileArchiver {
 public:
  template <class T>
    requires std::is_arithmetic_v<T>
  void SaveValue(T value) {
    T copy = value;
    if (!GetIntel()) swapBytes(copy);
    save(&copy, sizeof copy);
  }

  template <class T>
    requires std::is_arithmetic_v<T>
  void LoadValue(T& value) {
    load(&value, sizeof value);
    if (!GetIntel()) swapBytes(value);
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
  if (count <= 0) return;
  if (GetIntel()) return save(values, sizeof(T) * static_cast<std::size_t>(count));
  constexpr int kChunk = 4096;
  T chunk[kChunk];
  for (int done = 0; done < count;) {
    const int n = std::min(kChunk, count - done);
    for (int i = 0; i < n; ++i) {
      chunk[i] = values[done + i];
      swapBytes(chunk[i]);
    }
    save(chunk, sizeof(T) * static_cast<std::size_t>(n));
    done += n;
  }
}

template <class T>
  requires std::is_arithmetic_v<T>
void CBinFileArchiver::LoadValueA(T* values, int count) {
  if (count <= 0) return;
  load(values, sizeof(T) * static_cast<std::size_t>(count));
  if (!GetIntel())
    for (int i = 0; i < count; ++i) swapBytes(values[i]);
}
