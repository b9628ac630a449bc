/*
 * Holds three measures behind plain getters and setters, and describes their tag to the frame base
 * class. The saved form depends on the main id: wideForm() decides whether there is a body at all.
 * The 3.00 save skips that test and its size is fixed.
 */
#pragma once
// The automatic cut of a design (width, height and drop in mm) and its tag.
#include "document/models/tag_object_frame.h"
#include "framework/interfaces/auto_cut_tag.h"
#include "framework/out_param.h"
#include "platform/com_object.h"

namespace veyra::designdata {

class CAutoCutTag : public ComObject<CAutoCutTag, IAutoCutTag, CQVErrorImpl, CTagObjectFrame<CAutoCutTag>> {
 public:
  static constexpr short kMainID = 17384;
  // Three doubles of 8 bytes each: 3 * 8 = 24. A further stored value must be added here, in the
  // save and in the load together.
  static constexpr std::uint64_t kBodyBytes = 24;

  CAutoCutTag() : ComObject(kMainID, static_cast<short>(0), static_cast<short>(100)) {}
  HRESULT QueryInterface(REFIID riid, void** ppv) override;

  HRESULT GetWidthmm(double* p) override { return get(p, width_); }
  HRESULT SetWidthmm(double v) override { return set(width_, v); }
  HRESULT GetHeightmm(double* p) override { return get(p, height_); }
  HRESULT SetHeightmm(double v) override { return set(height_, v); }
  HRESULT GetDropmm(double* p) override { return get(p, drop_); }
  HRESULT SetDropmm(double v) override { return set(drop_, v); }

  // The body exists only in the 64-bit form; the 32-bit form stores nothing.
  void SaveAsTagObj(CBinFileArchiver* a) override;
  void LoadAsTagObj(CBinFileArchiver* a) override;
  void SaveAsTagObj_3_00(CBinFileArchiver* a) override;
  std::uint64_t GetSavedBytes() override;
  std::uint64_t GetSavedBytes_3_00() override { return kBodyBytes; }

 private:
  static HRESULT get(double* p, double v) { return putOrPointer(p, v); }
  // Any value is accepted, zero and negative ones included.
  static HRESULT set(double& field, double v) {
    field = v;
    return S_OK;
  }
  bool wideForm() const { return GetMainID() & kLength64Flag; }

  double width_ = 0.0, height_ = 0.0, drop_ = 0.0;
};

}  // namespace veyra::designdata
