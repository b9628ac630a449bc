// The stand-in for embedded objects of classes that are not installed.
#include "embedded_obj_stored_p.h"

#include <cstring>
#include <vector>

#include "document/models/tag_object_frame.h"
#include "framework/interfaces/observer.h"
#include "tagfile/bin_archiver.h"
#include "tagfile/error_numbers.h"

namespace veyra::designdata {

namespace {

struct IStoredEmbeddedObj : IUnknown {
  VEYRA_INTERFACE(IStoredEmbeddedObj, IUnknown, "{C3A8E51F-6B27-4D90-8E4A-1F5D2B7C9E03}")
};

// Buffers are passed on in pieces because the archiver takes a UINT length while a payload may be
// longer. 2.5 GiB goes as 1, 1 and 0.5 GiB.
constexpr std::size_t kChunk = 1u << 30;

// Keeps the body of the tag as plain bytes and writes them back uninterpreted, so that an object
// survives loading and saving without its class. Just the offset to the next object is read out
// and renewed.
class CStoredEmbeddedObj : public ComObject<CStoredEmbeddedObj, IZizEmbeddedObject, IObserverSink, IStoredEmbeddedObj,
                                            CQVErrorImpl, CTagObjectFrame<CStoredEmbeddedObj>> {
 public:
  explicit CStoredEmbeddedObj(const CLSID& clsid)
      : ComObject(static_cast<short>(0), static_cast<short>(0), static_cast<short>(100)), clsid_(clsid) {
    holdSelf();
  }

  HRESULT GetFinalDestroyUnMshld(int*) override { return E_NOTIMPL; }
  HRESULT GetFinalDestroy(IFinalDestroy** p) override {
    if (!p) return E_POINTER;
    *p = this;
    AddRef();
    return S_OK;
  }
  HRESULT Destroy() override { return S_OK; }
  HRESULT GetCLSID(CLSID* p) override { return put(p, clsid_); }
  // The pattern is accepted and ignored, since nothing in the uninterpreted bytes could make use
  // of it.
  HRESULT SetPattern(IPattern*) override { return S_OK; }
  HRESULT SetOffsetToNext(std::uint64_t v) override {
    next_ = v;
    return S_OK;
  }
  HRESULT GetOffsetToNext(std::uint64_t* p) override { return put(p, next_); }
  HRESULT ChangeFileExt(QString*, unsigned int*) override { return S_OK; }
  HRESULT UseNonThreadSafeArchiver(char* p) override { return put(p, char(0)); }
  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }
  HRESULT GetObserverID(unsigned long* p) override {
    // The address of the sink part serves as the id, so it is unique as long as the object lives.
    return put(p, reinterpret_cast<unsigned long>(static_cast<IObserverSink*>(this)));
  }

  std::uint64_t GetSavedBytes() override {
    // Asking for the size also sets the length of the tag; the 3.00 form below only returns the
    // number.
    SetLength(payload_.size());
    return payload_.size();
  }
  // The stored tag had one form; the 3.00 copy carries it as it is.
  std::uint64_t GetSavedBytes_3_00() override { return payload_.size(); }
  void SaveAsTagObj_3_00(CBinFileArchiver* a) override { SaveAsTagObj(a); }
  void SaveAsTagObj(CBinFileArchiver* a) override {
    // The new offset goes into a copy, so the loaded bytes stay unchanged however often the object
    // is saved.
    std::vector<char> bytes = payload_;
    std::uint64_t next = next_;
    // next_ is held in the machine's order and is swapped when the archive has the other one. The
    // load does the reverse.
    if (!a->GetIntel()) next = __builtin_bswap64(next);
    std::memcpy(bytes.data() + kEmbeddedNextOffsetAt, &next, sizeof next);
    for (std::size_t done = 0; done < bytes.size();) {
      const std::size_t n = std::min(kChunk, bytes.size() - done);
      a->SaveBuffer(bytes.data() + done, static_cast<UINT>(n));
      done += n;
    }
  }
  void LoadAsTagObj(CBinFileArchiver* a) override {
    // The tag's length was checked against the file before this is called.
    if (GetLength() < kEmbeddedFrameBytes) VEYRA_THROW_TEXT(veyra::tagfile::err::TagBeyondFile, a->GetFileName());
    payload_.assign(GetLength(), 0);
    for (std::size_t done = 0; done < payload_.size();) {
      const std::size_t n = std::min(kChunk, payload_.size() - done);
      // A short read is an error and not a shorter object, so a truncated file ends the load here.
      if (a->LoadBuffer(payload_.data() + done, static_cast<UINT>(n)) != n)
        VEYRA_THROW(veyra::tagfile::err::EndOfFile);
      done += n;
    }
    // Copied with memcpy because the offset need not be aligned within the bytes.
    std::memcpy(&next_, payload_.data() + kEmbeddedNextOffsetAt, sizeof next_);
    if (!a->GetIntel()) next_ = __builtin_bswap64(next_);
  }

 private:
  template <class T>
  static HRESULT put(T* p, const T& v) {
    if (!p) return E_POINTER;
    *p = v;
    return S_OK;
  }

  CLSID clsid_;
  std::uint64_t next_ = 0;
  std::vector<char> payload_;
};

}  // namespace

// The caller gets a counted pointer to an object that has no payload until a tag is loaded into
// it.
ComPtr<IZizEmbeddedObject> makeStoredEmbeddedObj(const CLSID& clsid) {
  return ComPtr<IZizEmbeddedObject>(new CStoredEmbeddedObj(clsid));
}

// A null object gives false, and so does an object that does not know the private interface.
bool isStoredEmbeddedObj(IZizEmbeddedObject* obj) {
  ComPtr<IStoredEmbeddedObj> stored;
  return obj && SUCCEEDED(queryInterface(obj, &stored)) && stored;
}

}  // namespace veyra::designdata
