// The stand-in for vector objects of classes that are not available.
#include "stored_vector_obj_p.h"

#include "document/models/tag_object_frame.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/plugin.h"
#include "framework/out_param.h"
#include "platform/com_object.h"
#include "stored_form_p.h"
#include "tagfile/stored_payload.h"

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
    copy->payload_.setNext(0);  // the list places the copy itself
    copy->SetMainID(GetMainID());
    copy->SetSubID(GetSubID());
    copy->SetVersion(GetVersion());
    *out = keep.Detach();
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }
  HRESULT SetVectorObjDataForCloneForList(_EVecObjCopyMode, IPattern*, CBinFileArchiver*) override { return S_OK; }
  HRESULT SetOffsetToNext(std::uint64_t v) override {
    payload_.setNext(v);
    return S_OK;
  }
  HRESULT GetOffsetToNext(std::uint64_t* p) override { return put(p, payload_.next()); }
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
  // Its transformation and stroke lie in those bytes too: it cannot be moved or scaled, and
  // says so, so that a preview leaves it as it was stored.
  HRESULT GetTransformationMatrixArray(double*) override { return E_NOTIMPL; }
  HRESULT SetTransformationMatrix(double, double, double, double, double, double) override { return E_NOTIMPL; }
  HRESULT GetVectorStrokeWidth(double*) override { return E_NOTIMPL; }
  HRESULT SetVectorStrokeWidth(double) override { return E_NOTIMPL; }

  HRESULT Destroy() override { return S_OK; }
  // GetFinalDestroy always answers, so its unmarshalled fallback has nothing to give.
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
  void SaveAsTagObj(CBinFileArchiver* a) override { payload_.save(a); }
  void LoadAsTagObj(CBinFileArchiver* a) override { payload_.load(a, GetLength()); }

 private:
  template <class T>
  static HRESULT put(T* p, const T& v) {
    return putOrPointer(p, v);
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
  CLSID clsid_;
  _EObjRenderMode mode_;
  unsigned short package_ = 0;
  char display_ = 1;
  veyra::tagfile::StoredPayload payload_{stored::kNextOffsetInPayload, stored::kObjectFrameBytes};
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
