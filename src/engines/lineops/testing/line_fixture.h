#pragma once
// Test helpers of the line operators: lines made through the class table, pixels put in
// and read out, engines created by their record, and codec-made lines of every form.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <random>
#include <vector>

#include "framework/interfaces/line_data.h"
#include "framework/interfaces/veyra_create.h"
#include "framework/qv_error.h"
#include "geometry/lines/line_codec.h"
#include "platform/class_table.h"

namespace veyra::test::lineops {

template <class T>
constexpr int widthOf() {
  return static_cast<int>(sizeof(T));
}

// A line of its own set; the line holds the set.
inline ComPtr<ILineData> makeLine(int bytesPerPixel) {
  ComPtr<IVeyraCreate> create = createInstance<IVeyraCreate>(CLSID_LineData);
  _LineDataCreateInfo info{bytesPerPixel, 1};
  EXPECT_EQ(create->Create(reinterpret_cast<unsigned char*>(&info), sizeof info), S_OK);
  return create.As<ILineData>();
}

// An expanded line of these pixels, compressed by the codec when asked.
template <class T>
ComPtr<ILineData> lineOf(const std::vector<T>& px, bool compressed) {
  ComPtr<ILineData> line = makeLine(widthOf<T>());
  line->InitLine(static_cast<unsigned>(px.size()), 0);
  void* b = nullptr;
  line->GetLine(&b);
  if (!px.empty()) std::memcpy(b, px.data(), px.size() * sizeof(T));
  if (compressed) {
    EXPECT_EQ(line->Compress(), S_OK);
  }
  return line;
}

// Raw elements as the line's buffer, for hand-made and damaged segment streams.
template <class T>
void setRaw(ILineData* line, const std::vector<T>& elems, unsigned length, bool compressed) {
  line->InitLine(length, compressed);
  line->Expand(static_cast<unsigned>(elems.size() ? elems.size() : 1), 0, 1);
  void* b = nullptr;
  line->GetLine(&b);
  if (!elems.empty()) std::memcpy(b, elems.data(), elems.size() * sizeof(T));
  line->SetUsedSize(static_cast<unsigned>(elems.size()));
  line->SetUncompressedSize(length);
  line->SetCompressed(compressed);
}
template <class T>
ComPtr<ILineData> rawLine(const std::vector<T>& elems, unsigned length, bool compressed = true) {
  ComPtr<ILineData> line = makeLine(widthOf<T>());
  setRaw(line.Get(), elems, length, compressed);
  return line;
}

// An empty compressed line, as builders append to.
inline ComPtr<ILineData> emptyCompressed(int bytesPerPixel) {
  ComPtr<ILineData> line = makeLine(bytesPerPixel);
  line->SetCompressed(1);
  line->SetUsedSize(0);
  line->SetUncompressedSize(0);
  return line;
}

template <class T>
std::vector<T> pixelsOf(ILineData* line) {
  unsigned n = 0;
  line->GetUncompressedSize(&n);
  std::vector<T> px(n);
  if (n) {
    EXPECT_EQ(line->GetUncompressedPart(0, px.data(), 0, n), S_OK);
  }
  return px;
}

template <class T>
std::vector<T> elementsOf(ILineData* line) {
  void* b = nullptr;
  unsigned used = 0;
  line->GetLine(&b);
  line->GetUsedSize(&used);
  const T* p = static_cast<const T*>(b);
  return std::vector<T>(p, p + used);
}

inline bool compressedOf(ILineData* line) {
  char c = 0;
  line->IsCompressed(&c);
  return c != 0;
}

inline int lastError(IUnknown* obj) {
  ComPtr<IQVError> err;
  if (FAILED(queryInterface(obj, err.ReleaseAndGetAddressOf())) || !err) return -1;
  int n = -1;
  err->GetError(&n);
  return n;
}

// Creates a component and runs Create with the record; the result of Create in *hr.
inline ComPtr<IVeyraCreate> created(REFCLSID clsid, std::initializer_list<std::int32_t> record, HRESULT* hr) {
  ComPtr<IVeyraCreate> create = createInstance<IVeyraCreate>(clsid);
  EXPECT_TRUE(create);
  std::vector<std::int32_t> rec(record);
  *hr = create->Create(reinterpret_cast<unsigned char*>(rec.data()), static_cast<unsigned>(rec.size() * 4));
  return create;
}

template <ComInterface I>
ComPtr<I> engine(REFCLSID clsid, std::initializer_list<std::int32_t> record) {
  HRESULT hr = E_FAIL;
  ComPtr<IVeyraCreate> c = created(clsid, record, &hr);
  EXPECT_EQ(hr, S_OK);
  return c.As<I>();
}

// Codec-made pixel lines of every form: uniform, without neighbours alike (whole
// literal), and runs and literals of the largest segment count and around it, at lengths
// from 1 to three times that count (the count capped at cap).
template <class T>
std::vector<std::vector<T>> lineFamilies(std::uint64_t cap = 300, unsigned seed = 7) {
  const std::uint64_t L = std::min<std::uint64_t>(lines::CompressedForm<T>::largestCount, cap);
  std::mt19937 rng(seed);
  std::vector<std::vector<T>> out;
  for (std::uint64_t n : {std::uint64_t{1}, std::uint64_t{2}, std::uint64_t{3}, L - 1, L, L + 1, 2 * L, 3 * L}) {
    out.push_back(std::vector<T>(n, static_cast<T>(0x5A)));
    std::vector<T> lit(n);
    for (std::uint64_t i = 0; i < n; ++i) lit[i] = static_cast<T>(i % 2 ? 3 + i % 11 : 200 - i % 7);
    out.push_back(lit);
    std::vector<T> mix;
    while (mix.size() < n) {
      const std::uint64_t kind = rng() % 4;
      const std::uint64_t len = kind == 0 ? L : kind == 1 ? 1 + rng() % 5 : 1 + rng() % (L + 2);
      const T v = static_cast<T>(rng() % 4 * 0x01010101u);
      for (std::uint64_t i = 0; i < len && mix.size() < n; ++i) mix.push_back(kind == 3 ? static_cast<T>(rng()) : v);
    }
    out.push_back(mix);
  }
  return out;
}

}  // namespace veyra::test::lineops
