/*
 * Builds line sets through the class table and reads their lines back in two views: the stored
 * elements as they lie in the buffer, and the pixels they expand to. Tests make a set, borrow a
 * line by index and compare either view with expected values. Failed lookups and reads are
 * reported as gtest expectations and do not end the test.
 */
#pragma once
// A line set of one width made through the class table, and access to its lines.
#include <gtest/gtest.h>

#include <vector>

#include "framework/interfaces/line_data.h"
#include "framework/interfaces/veyra_create.h"
#include "framework/qv_error.h"
#include "platform/class_table.h"

namespace veyra::test::lines {

// The set is returned even when Create fails, so that a test can still ask the refused object for
// its error number.
inline ComPtr<IQueryLine> makeSet(int bytesPerPixel, int nrOfLines, HRESULT* hr = nullptr) {
  ComPtr<IVeyraCreate> create = createInstance<IVeyraCreate>(CLSID_LineData);
  EXPECT_TRUE(create);
  _LineDataCreateInfo info{bytesPerPixel, nrOfLines};
  const HRESULT r = create->Create(reinterpret_cast<unsigned char*>(&info), sizeof info);
  if (hr) *hr = r;
  return create.As<IQueryLine>();
}

inline ComPtr<ILineData> lineOf(IQueryLine* set, int index) {
  ComPtr<ILineData> line;
  EXPECT_EQ(set->QueryLine(&line, index), S_OK);
  return line;
}

// Gives -1 when the object offers no IQVError.
inline int lastError(IUnknown* obj) {
  ComPtr<IQVError> err;
  if (FAILED(queryInterface(obj, err.ReleaseAndGetAddressOf())) || !err) return -1;
  int n = -1;
  err->GetError(&n);
  return n;
}

// The used size counts elements of T, not bytes, so T must have the set's pixel width.
template <class T>
std::vector<T> bytesOf(ILineData* line) {
  void* b = nullptr;
  unsigned used = 0;
  line->GetLine(&b);
  line->GetUsedSize(&used);
  const T* p = static_cast<const T*>(b);
  return std::vector<T>(p, p + used);
}

template <class T>
std::vector<T> pixelsOf(ILineData* line) {
  unsigned n = 0;
  line->GetUncompressedSize(&n);
  std::vector<T> px(n);
  EXPECT_EQ(line->GetUncompressedPart(0, px.data(), 0, n), S_OK);
  return px;
}

// Puts raw elements into a line as its buffer (allocated from the line heap).
template <class T>
void setRaw(ILineData* line, const std::vector<T>& elems, unsigned uncompressed, char compressed) {
  line->InitLine(uncompressed, compressed);
  line->Expand(static_cast<unsigned>(elems.size()), 0, 0);
  // Fetched only after Expand, which may move the buffer.
  void* b = nullptr;
  line->GetLine(&b);
  std::copy(elems.begin(), elems.end(), static_cast<T*>(b));
  line->SetUsedSize(static_cast<unsigned>(elems.size()));
  line->SetUncompressedSize(uncompressed);
  line->SetCompressed(compressed);
}

}  // namespace veyra::test::lines
