#pragma once
// The creation protocol of template components: create by class id asking for
// IVeyraCreate, Create with the record, then ask for the engine interface. A failed step
// throws a CVeyraException built from the failing object's record.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "framework/interfaces/line_data.h"
#include "framework/interfaces/veyra_create.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"

namespace veyra::lineops {

ComPtr<IVeyraCreate> createAndConfigure(REFCLSID clsid, std::initializer_list<std::int32_t> record);

template <ComInterface I>
ComPtr<I> createEngine(REFCLSID clsid, std::initializer_list<std::int32_t> record) {
  ComPtr<IVeyraCreate> create = createAndConfigure(clsid, record);
  ComPtr<I> engine;
  VEYRA_CHECK(create.As(engine.ReleaseAndGetAddressOf()), create.Get());
  return engine;
}

// A line set of `lines` lines of one pixel width; its first line is its own ILineData.
inline ComPtr<IQueryLine> createLineSet(int bytesPerPixel, int lines) {
  return createEngine<IQueryLine>(CLSID_LineData, {bytesPerPixel, lines});
}

// Gives a borrowed line back when the scope ends, on failure as on success.
template <class Reader>
class ReleasesLine {
 public:
  explicit ReleasesLine(Reader* r) : r_(r) {}
  ReleasesLine(const ReleasesLine&) = delete;
  ReleasesLine& operator=(const ReleasesLine&) = delete;
  ~ReleasesLine() { r_->ReleaseLine(); }

 private:
  Reader* r_;
};

}  // namespace veyra::lineops
