/*
 * Stands in for a design: one object hands out the colour information, screens and raw data it
 * holds and answers from public members that a test sets beforehand. Calls that would change a
 * design are just counted or listed for the test to read afterwards. The design and its colour
 * information each have their own observer list, where events sent are recorded and not delivered;
 * only the destroy event reaches the sinks. COM objects go out with a reference added for the
 * caller, lists as memory the caller has to free.
 */
#pragma once
// A design as its colorways and output parameters see it: observers that keep the events
// sent through them, a colour information, screens by package, virtual screens and
// packages, a raw data of a given size. What the objects do not ask answers E_NOTIMPL.
#include <map>
#include <set>
#include <vector>

#include "framework/interfaces/colorway.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/pattern.h"
#include "platform/com_object.h"
#include "platform/memory.h"
#include "testsupport/color_info_stub.h"
#include "testsupport/pattern_stub.h"
#include "testsupport/raw_data_stub.h"
#include "testsupport/screen_info_header_stub.h"
#include "testsupport/screen_info_stub.h"

namespace designdata_test {

// Holds a copy of the event's bytes, so a test can examine them after the sender's buffer is gone.
struct SentEvent {
  _EObserverEvent event;
  std::vector<unsigned char> data;
};

// IObserving that keeps its sinks and the events sent through it.
class RecordingObserving : public IObserving, public IObserverSink {
 public:
  using com_interfaces = veyra::Interfaces<IObserving, IObserverSink>;
  std::vector<SentEvent> sent;
  // Plain pointers without a reference: a sink has to remove itself before it dies, or sendDestroy
  // would call into a dead object. A sink added twice is listed, and informed, twice.
  std::vector<IObserverSink*> sinks;
  // Set to a failure code to make AddObserver refuse; the sink is then not listed.
  HRESULT addResult = S_OK;

  HRESULT AddObserver(IObserverSink* s) override {
    if (FAILED(addResult)) return addResult;
    sinks.push_back(s);
    return S_OK;
  }
  HRESULT RemoveObserver(IObserverSink* s) override {
    // Drops each entry of this sink, and succeeds as well when there is none.
    std::erase(sinks, s);
    return S_OK;
  }
  HRESULT InformObservers(_EObserverEvent e, unsigned char* d, int n) override {
    // Just records. A null pointer or a length of zero or less gives an event without data instead
    // of reading from the pointer.
    sent.push_back({e, std::vector<unsigned char>(d, d + (d && n > 0 ? n : 0))});
    return S_OK;
  }
  HRESULT EnableObserver() override { return S_OK; }
  HRESULT DisableObserver() override { return S_OK; }
  HRESULT ActivateArming() override { return S_OK; }
  HRESULT Disarm(_EObserverEvent, char*, int) override { return S_OK; }
  HRESULT RemoveAllObservers() override { return S_OK; }
  HRESULT TryRemoveObserver(IObserverSink* s) override { return RemoveObserver(s); }
  HRESULT CopyObservers(IUnknown*) override { return S_OK; }
  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }
  // The ID is the address of the IObserving part. The cast fixes which base is meant, so the
  // number is the same whichever interface the call came through.
  HRESULT GetObserverID(unsigned long* id) override {
    *id = reinterpret_cast<unsigned long>(static_cast<IObserving*>(this));
    return S_OK;
  }
  unsigned long id() {
    unsigned long v = 0;
    GetObserverID(&v);
    return v;
  }
  // Sends a destroy event with this object as its source to every sink.
  void sendDestroy() {
    // Works on a copy because a sink may remove itself while it handles the event, which would
    // change the list under the loop.
    const std::vector<IObserverSink*> now = sinks;
    for (IObserverSink* s : now) s->InformedAction(id(), ObserverEvent_Destroy, nullptr, 0);
  }
  std::vector<_EObserverEvent> events() const {
    std::vector<_EObserverEvent> v;
    for (const auto& s : sent) v.push_back(s.event);
    return v;
  }
};

// Copies a list into CoTaskMemAlloc memory, which the receiver releases with CoTaskMemFree. An
// empty list gives null, so the count has to be looked at first. The memory is raw, so T should be
// a plain type such as a number.
template <class T>
T* handOut(const std::vector<T>& v) {
  if (v.empty()) return nullptr;
  auto* p = static_cast<T*>(CoTaskMemAlloc(v.size() * sizeof(T)));
  std::copy(v.begin(), v.end(), p);
  return p;
}

class FakeColorInfo : public ComObject<FakeColorInfo, veyra::test::ColorInfoStub, RecordingObserving> {
 public:
  unsigned int mode = ColorInfoMode_None;
  unsigned short current = 0;
  HRESULT GetColorInfoMode(unsigned int* m) override {
    *m = mode;
    return S_OK;
  }
  HRESULT GetCurrentColorway(unsigned short* c) override {
    *c = current;
    return S_OK;
  }
  // Not owned: the test keeps the header alive for as long as it is set here.
  IColorwayHeader* header = nullptr;  // the one colorway it answers for any number
  HRESULT GetColorwayHeader(unsigned short, IColorwayHeader** h) override {
    *h = header;
    // The output is already null at this point, so a caller that ignores the failure does not see
    // a stale pointer.
    if (!header) return E_NOTIMPL;
    header->AddRef();
    return S_OK;
  }
};

class FakeScreens : public ComObject<FakeScreens, veyra::test::ScreenInfoHeaderStub, veyra::test::ScreenInfoStub> {
 public:
  std::map<unsigned short, std::vector<unsigned short>> screensOfPackage;  // packages other than 0
  std::vector<unsigned short> cmyk;
  unsigned short shades = 256;
  HRESULT GetAllCMYKProperties(unsigned short* n, unsigned short s[4]) override {
    *n = static_cast<unsigned short>(std::min<std::size_t>(cmyk.size(), 4));
    std::copy(cmyk.begin(), cmyk.begin() + *n, s);
    return S_OK;
  }
  HRESULT GetScreensFromSecondaryPackage(unsigned short p, unsigned short* n, unsigned short** list) override {
    // Looking up an unknown package adds it with an empty list, so the answer is success with
    // count 0 and a null list, not an error.
    const auto& v = screensOfPackage[p];
    *n = static_cast<unsigned short>(v.size());
    *list = handOut(v);
    return S_OK;
  }
  HRESULT GetNrOfShades(unsigned short, unsigned short* s) override {
    *s = shades;
    return S_OK;
  }
  std::vector<unsigned short> involved{0};  // the packages of every screen
  HRESULT GetInvolvedPackages(unsigned short, unsigned short* n, unsigned short** list) override {
    *n = static_cast<unsigned short>(involved.size());
    *list = handOut(involved);
    return S_OK;
  }
};

class FakeRawData : public ComObject<FakeRawData, veyra::test::RawDataStub> {
 public:
  // Sizes in millimetres and resolution in pixels per millimetre: the defaults give 200 * 10 =
  // 2000 by 64 * 10 = 640 pixels. The conversion to a whole number drops any fraction.
  double widthmm = 200, heightmm = 64, dropmm = 0, resX = 10, resY = 10;
  _EDropKind dropKind = DropKind_None;
  HRESULT checkResult = S_OK;
  HRESULT GetWidthPixel(unsigned int* w) override {
    *w = unsigned(widthmm * resX);
    return S_OK;
  }
  HRESULT GetHeightPixel(unsigned int* h) override {
    *h = unsigned(heightmm * resY);
    return S_OK;
  }
  // Answers 0 whatever dropmm holds, so a test that sets a drop sees it in millimetres only.
  HRESULT GetDropPixel(int, int* d) override {
    *d = 0;
    return S_OK;
  }
  HRESULT GetWidthmm(double* v) override { return put(v, widthmm); }
  HRESULT GetHeightmm(double* v) override { return put(v, heightmm); }
  HRESULT GetDropmm(double* v) override { return put(v, dropmm); }
  HRESULT GetDropKind(_EDropKind* v) override {
    *v = dropKind;
    return S_OK;
  }
  HRESULT GetResX(double* v) override { return put(v, resX); }
  HRESULT GetResY(double* v) override { return put(v, resY); }
  HRESULT Check(_EPatternAccess) override { return checkResult; }

 private:
  static HRESULT put(double* out, double v) {
    *out = v;
    return S_OK;
  }
};

class FakeDesign : public ComObject<FakeDesign, veyra::test::PatternStub, RecordingObserving> {
 public:
  ComPtr<FakeColorInfo> colorInfo{new FakeColorInfo};
  ComPtr<FakeScreens> screens{new FakeScreens};
  ComPtr<FakeRawData> raw{new FakeRawData};
  // When false, GetColorInfo still succeeds but hands out null, which lets a test take the path of
  // a design without colour information.
  bool withColorInfo = true;
  unsigned short packages = 1;
  std::set<unsigned short> virtualPackages;
  std::set<std::pair<unsigned short, unsigned short>> virtualScreens;  // (package, screen)
  // One entry per call in call order: package, screen and status. The last argument of the call is
  // not kept.
  std::vector<std::vector<unsigned short>> selections;                 // SelectScreen calls
  int modified = 0, halftoneInits = 0, overlayUpdates = 0;
  // Null until a test sets it, and GetArchiver reports success even then. The design does not own
  // it.
  CBinFileArchiver* mainArchiver = nullptr;

  HRESULT GetArchiver(CBinFileArchiver** a) override {
    *a = mainArchiver;
    return S_OK;
  }
  HRESULT GetRawData(IRawData** r) override {
    *r = raw.Get();
    raw->AddRef();
    return S_OK;
  }
  HRESULT GetNrOfPackages(unsigned short* n) override {
    *n = packages;
    return S_OK;
  }
  HRESULT SetModifiedFlag(char) override {
    ++modified;
    return S_OK;
  }
  HRESULT UpdateStructForOverlayCalc(char) override {
    ++overlayUpdates;
    return S_OK;
  }
  HRESULT GetColorInfo(IColorInfo** c) override {
    *c = withColorInfo ? colorInfo.Get() : nullptr;
    // The reference is added only when there is an object to hand out.
    if (*c) (*c)->AddRef();
    return S_OK;
  }
  HRESULT GetScreenInfoHeader(IScreenInfoHeader** h) override {
    *h = screens.Get();
    screens->AddRef();
    return S_OK;
  }
  HRESULT GetScreenInfo(IScreenInfo** s) override {
    *s = screens.Get();
    screens->AddRef();
    return S_OK;
  }
  HRESULT GetPatternAccess(_EPatternAccess* a) override {
    *a = PatternAccess_ReadWrite;
    return S_OK;
  }
  HRESULT HalftoneInitialize() override {
    ++halftoneInits;
    return S_OK;
  }
  HRESULT SelectScreen(unsigned short p, unsigned short s, _ESelectStatus st, char) override {
    selections.push_back({p, s, static_cast<unsigned short>(st)});
    return S_OK;
  }
  HRESULT IsScreenVirtual(unsigned short p, unsigned short s, char* v) override {
    *v = virtualScreens.count({p, s}) ? 1 : 0;
    return S_OK;
  }
  HRESULT IsPackageVirtual(unsigned short p, char* v) override {
    *v = virtualPackages.count(p) ? 1 : 0;
    return S_OK;
  }

  // The rest of the interface.
};

}  // namespace designdata_test
