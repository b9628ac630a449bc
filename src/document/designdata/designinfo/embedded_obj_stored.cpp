// The stand-in for embedded objects of classes that are not installed.
#include "embedded_obj_stored_p.h"

#include "document/models/tag_object_frame.h"
#include "framework/interfaces/observer.h"
#include "framework/out_param.h"
#include "platform/com_object.h"
#include "tagfile/stored_payload.h"

namespace veyra::designdata {

namespace {

struct IStoredEmbeddedObj : IUnknown {
  VEYRA_INTERFACE(IStoredEmbeddedObj, IUnknown, "{C3A8E51F-6B27-4D90-8E4A-1F5D2B7C9E03}")
};

class CStoredEmbeddedObj : public ComObject<CStoredEmbeddedObj, IZizEmbeddedObject, IObserverSink, IStoredEmbeddedObj,
                                            CQVErrorImpl, CTagObjectFrame<CStoredEmbeddedObj>> {
 public:
  explicit CStoredEmbeddedObj(const CLSID& clsid)
      : ComObject(static_cast<short>(0), static_cast<short>(0), static_cast<short>(100)), clsid_(clsid) {
    holdSelf();
  }

  // GetFinalDestroy always answers, so its unmarshalled fallback has nothing to give.
  HRESULT GetFinalDestroyUnMshld(int*) override { return E_NOTIMPL; }
  HRESULT GetFinalDestroy(IFinalDestroy** p) override {
    if (!p) return E_POINTER;
    *p = this;
    // The caller gets this same object as a counted reference and has to release it.
    AddRef();
    return S_OK;
  }
  HRESULT Destroy() override { return S_OK; }
  HRESULT GetCLSID(CLSID* p) override { return put(p, clsid_); }
  HRESULT SetPattern(IPattern*) override { return S_OK; }
  HRESULT SetOffsetToNext(std::uint64_t v) override {
    payload_.setNext(v);
    return S_OK;
  }
  HRESULT GetOffsetToNext(std::uint64_t* p) override { return put(p, payload_.next()); }
  HRESULT ChangeFileExt(QString*, unsigned int*) override { return S_OK; }
  HRESULT UseNonThreadSafeArchiver(char* p) override { return put(p, char(0)); }
  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }
  HRESULT GetObserverID(unsigned long* p) override {
    return put(p, reinterpret_cast<unsigned long>(static_cast<IObserverSink*>(this)));
  }

  // Besides returning the size, this stores it as the tag's length, which GetSavedBytes_3_00
  // leaves alone.
  std::uint64_t GetSavedBytes() override {
    SetLength(payload_.size());
    return payload_.size();
  }
  // The stored tag had one form; the 3.00 copy carries it as it is.
  std::uint64_t GetSavedBytes_3_00() override { return payload_.size(); }
  void SaveAsTagObj_3_00(CBinFileArchiver* a) override { SaveAsTagObj(a); }
  void SaveAsTagObj(CBinFileArchiver* a) override { payload_.save(a); }
  // The payload is told how much to read by the tag's length, so the length must be set before
  // loading.
  void LoadAsTagObj(CBinFileArchiver* a) override { payload_.load(a, GetLength()); }

 private:
  template <class T>
  static HRESULT put(T* p, const T& v) {
    return putOrPointer(p, v);
  }

  CLSID clsid_;
  // The offset comes right after the 16-byte class id and takes 8 bytes, so it fills bytes 16 to
  // 23 and the fixed part ends at 24.
  veyra::tagfile::StoredPayload payload_{kEmbeddedNextOffsetAt, kEmbeddedFrameBytes};
};

}  // namespace

ComPtr<IZizEmbeddedObject> makeStoredEmbeddedObj(const CLSID& clsid) {
  return ComPtr<IZizEmbeddedObject>(new CStoredEmbeddedObj(clsid));
}

bool isStoredEmbeddedObj(IZizEmbeddedObject* obj) {
  ComPtr<IStoredEmbeddedObj> stored;
  // A null object gives false, and so does an object that does not answer for the marker
  // interface.
  return obj && SUCCEEDED(queryInterface(obj, &stored)) && stored;
}

}  // namespace veyra::designdata
