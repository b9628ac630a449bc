// The stand-in for vector objects of classes that are not available.
#include "stored_vector_obj_p.h"

#include <vector>

#include "document/models/tag_object_frame.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/plugin.h"
#include "stored_form_p.h"
#include "tagfile/bin_archiver.h"
#include "tagfile/error_numbers.h"

namespace veyra::vectorlist {

namespace {

struct IStoredVectorObj : IUnknown {
  VEYRA_INTERFACE(IStoredVectorObj, IUnknown, "{9D41E6A0-2B7C-4F18-A35E-60C8B1F4D29A}")
};

class CStoredVectorObj : public ComObject<CStoredVectorObj, IVectorObj, IPlugIn, IObserverSink, IStoredVectorObj,
                                          CQVErrorImpl, CTagObjectFrame<CStoredVectorObj>> {
 public:
  CStoredVectorObj(const CLSID& clsid, _EObjRenderMode mode)
      : ComObject(stored::kVectorListMain, static_cast<short>(0), static_cast<short>(100)), clsid_(clsid), mode_(mode) {
    holdSelf();
  }

  HRESULT GetObjRenderMode(_EObjRenderMode* p) override { return put(p, mode_); }
  HRESULT SetObjRenderMode(_EObjRenderMode m) override {
    mode_ = m;
    return S_OK;
  }
  HRESULT GetPackageNr(unsigned short* p) override { return put(p, package_); }
  HRESULT SetPackageNr(unsigned short p) override {
    package_ = p;
    return S_OK;
  }
  HRESULT GetCLSID(CLSID* p) override { return put(p, clsid_); }
  HRESULT CloneForList(char force, IVectorObj** out, IPattern*) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!force) return S_OK;
    VEYRA_COM_TRY
    auto* copy = new CStoredVectorObj(clsid_, mode_);
    ComPtr<IVectorObj> keep(copy);
    copy->package_ = package_;
    copy->payload_ = payload_;
    copy->SetMainID(GetMainID());
    copy->SetSubID(GetSubID());
    copy->SetVersion(GetVersion());
    *out = keep.Detach();
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }
  HRESULT SetVectorObjDataForCloneForList(_EVecObjCopyMode, IPattern*, CBinFileArchiver*) override { return S_OK; }
  HRESULT SetOffsetToNext(std::uint64_t v) override {
    next_ = v;
    return S_OK;
  }
  HRESULT GetOffsetToNext(std::uint64_t* p) override { return put(p, next_); }
  HRESULT SetDisplayObject(char d) override {
    display_ = d;
    return S_OK;
  }
  HRESULT GetDisplayObject(char* p) override { return put(p, display_); }
  // Its models and colours lie in bytes it cannot read: it lies in no model and has
  // empty lists, and what is written to them is not kept.
  HRESULT IsThisVectorInModel(unsigned short, unsigned short, char* found, char* multiple, char* touchFit) override {
    if (!found || !multiple || !touchFit) return E_POINTER;
    *found = *multiple = *touchFit = 0;
    return S_OK;
  }
  HRESULT DeselectModel(unsigned short, char* found, char* multiple) override {
    if (!found || !multiple) return E_POINTER;
    *found = *multiple = 0;
    return S_OK;
  }
  HRESULT GetSelectedModels(unsigned short* n, unsigned short** m) override { return noModels(n, m); }
  HRESULT SetSelectedModels(unsigned short, unsigned short*) override { return S_OK; }
  HRESULT GetSelectedFillModels(unsigned short* n, unsigned short** m) override { return noModels(n, m); }
  HRESULT SetSelectedFillModels(unsigned short, unsigned short*) override { return S_OK; }
  HRESULT GetStrokeColor(unsigned short* n, unsigned short** m, unsigned int** t, unsigned int** v) override {
    return noColours(n, m, t, v);
  }
  HRESULT SetStrokeColor(unsigned short, unsigned short*, unsigned int*, unsigned int*) override { return S_OK; }
  HRESULT GetFillColor(unsigned short* n, unsigned short** m, unsigned int** t, unsigned int** v) override {
    return noColours(n, m, t, v);
  }
  HRESULT SetFillColor(unsigned short, unsigned short*, unsigned int*, unsigned int*) override { return S_OK; }

  HRESULT Destroy() override { return S_OK; }
  HRESULT GetFinalDestroyUnMshld(int*) override { return E_NOTIMPL; }
  HRESULT GetFinalDestroy(IFinalDestroy** p) override {
    if (!p) return E_POINTER;
    *p = this;
    AddRef();
    return S_OK;
  }
  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }
  HRESULT GetObserverID(unsigned long* p) override {
    return put(p, reinterpret_cast<unsigned long>(static_cast<IObserverSink*>(this)));
  }

  std::uint64_t GetSavedBytes() override {
    SetLength(payload_.size());
    return payload_.size();
  }
  void SaveAsTagObj(CBinFileArchiver* a) override {
    std::vector<char> bytes = payload_;
    // The offset is written in the file's byte order, as the object itself would.
    std::uint64_t next = next_;
    if (!a->GetIntel()) next = swap64(next);
    std::memcpy(bytes.data() + stored::kNextOffsetInPayload, &next, sizeof next);
    writeAll(a, bytes);
  }
  void LoadAsTagObj(CBinFileArchiver* a) override {
    // The record's length was checked against the file before this is called.
    if (GetLength() < stored::kObjectFrameBytes) VEYRA_THROW_TEXT(veyra::tagfile::err::TagBeyondFile, a->GetFileName());
    payload_.assign(GetLength(), 0);
    readAll(a, payload_);
    std::memcpy(&next_, payload_.data() + stored::kNextOffsetInPayload, sizeof next_);
    if (!a->GetIntel()) next_ = swap64(next_);
  }

 private:
  template <class T>
  static HRESULT put(T* p, const T& v) {
    if (!p) return E_POINTER;
    *p = v;
    return S_OK;
  }
  static HRESULT noModels(unsigned short* n, unsigned short** m) {
    if (!n || !m) return E_POINTER;
    *n = 0;
    *m = nullptr;
    return S_OK;
  }
  static HRESULT noColours(unsigned short* n, unsigned short** m, unsigned int** t, unsigned int** v) {
    if (!t || !v) return E_POINTER;
    *t = nullptr;
    *v = nullptr;
    return noModels(n, m);
  }
  static std::uint64_t swap64(std::uint64_t v) { return __builtin_bswap64(v); }
  static void writeAll(CBinFileArchiver* a, const std::vector<char>& bytes) {
    constexpr std::size_t kChunk = 1u << 30;
    for (std::size_t done = 0; done < bytes.size();) {
      const std::size_t n = std::min(kChunk, bytes.size() - done);
      a->SaveBuffer(bytes.data() + done, static_cast<UINT>(n));
      done += n;
    }
  }
  static void readAll(CBinFileArchiver* a, std::vector<char>& bytes) {
    constexpr std::size_t kChunk = 1u << 30;
    for (std::size_t done = 0; done < bytes.size();) {
      const std::size_t n = std::min(kChunk, bytes.size() - done);
      if (a->LoadBuffer(bytes.data() + done, static_cast<UINT>(n)) != n) VEYRA_THROW(veyra::tagfile::err::EndOfFile);
      done += n;
    }
  }

  CLSID clsid_;
  _EObjRenderMode mode_;
  unsigned short package_ = 0;
  std::uint64_t next_ = 0;
  char display_ = 1;
  std::vector<char> payload_;
};

}  // namespace

ComPtr<IVectorObj> makeStoredVectorObj(const CLSID& clsid, _EObjRenderMode mode) {
  return ComPtr<IVectorObj>(new CStoredVectorObj(clsid, mode));
}

bool isStoredVectorObj(IVectorObj* obj) {
  ComPtr<IStoredVectorObj> stored;
  return obj && SUCCEEDED(queryInterface(obj, &stored)) && stored;
}

}  // namespace veyra::vectorlist
