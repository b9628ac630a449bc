#pragma once
// A polygon of the design with its handling mode, and its tag.
#include "document/models/tag_object_frame.h"
#include "framework/interfaces/coord.h"
#include "framework/interfaces/polygon_tag.h"
#include "platform/com_object.h"
#include "platform/com_ptr.h"

namespace veyra::designdata {

class CPolygonTag : public ComObject<CPolygonTag, IPolygonTag, CQVErrorImpl, CTagObjectFrame<CPolygonTag>> {
 public:
  static constexpr short kMainID = 17884;
  static constexpr std::uint64_t kFixedBytes = 28;

  CPolygonTag() : ComObject(kMainID, static_cast<short>(0), static_cast<short>(100)) {}
  HRESULT QueryInterface(REFIID riid, void** ppv) override;

  // Not offered: a polygon tag only carries the polygon it is handed; a copy takes the
  // polygon itself (GetPolygon, SetPolygon).
  HRESULT CopyTo(IPolygonTag*) override { return E_NOTIMPL; }
  HRESULT SetPolygon(ICoordPolygon* p) override;
  HRESULT GetPolygon(ICoordPolygon** out) override;
  HRESULT SetPolyHdlMode(_EPolyHdlMode m) override;
  HRESULT GetPolyHdlMode(_EPolyHdlMode* out) override;

  // The body exists only in the 64-bit form, and there is no 3.00 form. A tag without a
  // polygon is refused (error 7) rather than written with made-up resolutions.
  void SaveAsTagObj(CBinFileArchiver* a) override;
  void LoadAsTagObj(CBinFileArchiver* a) override;
  std::uint64_t GetSavedBytes() override;

 private:
  bool wideForm() const { return GetMainID() & kLength64Flag; }
  int pointCount() const;

  ComPtr<ICoordPolygon> polygon_;
  _EPolyHdlMode mode_ = PolyHdlMode_Polygon;
};

}  // namespace veyra::designdata
