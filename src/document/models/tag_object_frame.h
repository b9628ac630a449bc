#pragma once
// The frame every stored design data object shares: its tag record behind ITagObject,
// and the explicit end (IFinalDestroy) that the five references it holds on itself make
// necessary. Derived lists CTagObjectFrame<Derived> among its ComObject bases, together
// with CQVErrorImpl, and calls holdSelf() once at the end of its constructor.
//
// The ITagObject calls take no lock: a class whose save or load needs one takes it in its
// own overrides of the record's hooks.
#include <cstring>
#include <utility>

#include "framework/interfaces/final_destroy.h"
#include "framework/interfaces/tag_object.h"
#include "framework/qv_error.h"
#include "tagfile/tag_file_object.h"

template <class Derived>
class CTagObjectFrame : public ITagObject, public IFinalDestroy, public CTagFileObject {
 public:
  using com_interfaces = veyra::Interfaces<ITagObject, IFinalDestroy>;
  static constexpr int kSelfReferences = 5;

  CTagObjectFrame(short mainID, short subID, short version) : CTagFileObject(mainID, subID, version) {}

  HRESULT SetMainID_COM(short u_shMainID) override {
    return plain([&] { SetMainID(u_shMainID); });
  }
  HRESULT UpdateMainID_COM(short u_shFlag) override {
    return plain([&] { UpdateMainID(u_shFlag); });
  }
  HRESULT SetSubID_COM(short u_shSubID) override {
    return plain([&] { SetSubID(u_shSubID); });
  }
  // Without an envelope: a refused version leaves the record unchanged and answers E_INVALIDARG.
  HRESULT SetVersion_COM(short u_shVersion) override {
    try {
      SetVersion(u_shVersion);
      return S_OK;
    } catch (const CVeyraException&) {
      return E_INVALIDARG;
    }
  }
  HRESULT SetLength_COM(std::uint64_t u_ui64Length) override {
    return plain([&] { SetLength(u_ui64Length); });
  }
  HRESULT GetMainID_COM(short* p) override { return get(p, GetMainID()); }
  HRESULT GetSubID_COM(short* p) override { return get(p, GetSubID()); }
  HRESULT GetVersion_COM(short* p) override { return get(p, GetVersion()); }
  HRESULT GetLength_COM(std::uint64_t* p) override { return get(p, GetLength()); }
  HRESULT GetTagLength_COM(unsigned int* p) override { return get(p, GetTagLength()); }

  HRESULT SaveTagObj_COM(CBinFileArchiver* a, _EVersionToSave v) override {
    return body(__LINE__, [&] { SaveTagObj(requireArchiver(a), v); });
  }
  HRESULT LoadTagObj_COM(CBinFileArchiver* a) override {
    return body(__LINE__, [&] { LoadTagObj(requireArchiver(a)); });
  }
  HRESULT GetDeepSavedBytes_COM(std::uint64_t* u_pui64Bytes, _EVersionToSave v) override {
    // Read as a plain number: callers pass values outside the enumeration.
    int form = 0;
    std::memcpy(&form, &v, sizeof form);
    return body(__LINE__, [&] {
      if (form != VersionToSave_Current && form != VersionToSave_3_00) return;
      VEYRA_REQUIRE_OUT(u_pui64Bytes);
      *u_pui64Bytes = form == VersionToSave_Current ? GetDeepSavedBytes() : GetDeepSavedBytes_3_00();
    });
  }
  HRESULT LoadTagObjFrom_COM(CBinFileArchiver* a, std::uint64_t position) override {
    return body(__LINE__, [&] { LoadTagObjFrom(requireArchiver(a), position); });
  }
  HRESULT SaveTagObjAt_COM(CBinFileArchiver* a, std::uint64_t position, _EVersionToSave v) override {
    return body(__LINE__, [&] { SaveTagObjAt(requireArchiver(a), position, v); });
  }
  HRESULT LookFor_COM(CBinFileArchiver* a, char before) override {
    return body(__LINE__, [&] { LookFor(requireArchiver(a), static_cast<unsigned char>(before)); });
  }
  HRESULT LookFor_COM_NonThreadSafe(CBinFileArchiver* a, char before) override { return LookFor_COM(a, before); }
  HRESULT LookForAndLoad_COM(CBinFileArchiver* a, short mainID, short subID, short version) override {
    return body(__LINE__, [&] { LookForAndLoad(requireArchiver(a), mainID, subID, version); });
  }
  HRESULT LookForAndLoad_COM_NonThreadSafe(CBinFileArchiver* a, short mainID, short subID, short version) override {
    return LookForAndLoad_COM(a, mainID, subID, version);
  }
  HRESULT SaveTagObj_COM_NonThreadSafe(CBinFileArchiver* a, _EVersionToSave v) override { return SaveTagObj_COM(a, v); }
  HRESULT LoadTagObj_COM_NonThreadSafe(CBinFileArchiver* a) override { return LoadTagObj_COM(a); }
  HRESULT SaveTag_COM(CBinFileArchiver* a) override {
    return body(__LINE__, [&] { SaveTag(requireArchiver(a)); });
  }
  HRESULT FastLoadTagObj_COM(CBinFileArchiver* a) override {
    return body(__LINE__, [&] { FastLoadTagObj(requireArchiver(a)); });
  }
  HRESULT ExtractAsTagXML_COM(CXMLFileArchiver* a, unsigned short count, _XMLTagID* ids) override {
    return body(__LINE__, [&] { ExtractAsTagXML(a, count, ids); });
  }

  // Gives back the references taken by holdSelf; the last one may delete the object, so
  // nothing of it is read after that one (Release throws nothing: no error to record).
  HRESULT FinalDestroy() override {
    Derived& object = self();
    for (int n = std::exchange(selfReferences_, 0); n > 0; --n) object.Release();
    return S_OK;
  }

 protected:
  // The end of construction: from here on only FinalDestroy can end the object.
  void holdSelf() {
    for (; selfReferences_ < kSelfReferences; ++selfReferences_) self().AddRef();
  }

 private:
  Derived& self() { return static_cast<Derived&>(*this); }
  CQVErrorImpl& store() { return static_cast<Derived&>(*this); }

  static CBinFileArchiver* requireArchiver(CBinFileArchiver* a) {
    VEYRA_REQUIRE_IN(a);
    return a;
  }
  template <class F>
  static HRESULT plain(F&& f) {
    f();
    return S_OK;
  }
  template <class T, class V>
  static HRESULT get(T* out, V value) {
    if (!out) return E_POINTER;
    *out = static_cast<T>(value);
    return S_OK;
  }
  template <class Body>
  HRESULT body(int line, Body&& b) noexcept {
    return veyra::comGuard(store(), VEYRA_SOURCE_FILE, line, std::forward<Body>(b));
  }

  int selfReferences_ = 0;
};
