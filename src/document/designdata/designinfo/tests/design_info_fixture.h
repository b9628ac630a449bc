#pragma once
// A design as the design information objects see it: its modified flag, its observers
// (through the real observer service), and screens carrying the four-colour properties.
// Events the design sends reach an event log registered as its observer.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "framework/interfaces/pattern.h"
#include "framework/observer_impl.h"
#include "testsupport/pattern_stub.h"
#include "testsupport/screen_info_header_stub.h"
#include "testsupport/screen_info_stub.h"

namespace designdata_test {
using namespace veyra::test;

class CEventLog : public ComObject<CEventLog, IObserverSink> {
 public:
  HRESULT InformedAction(unsigned long, _EObserverEvent e, unsigned char*, int) override {
    events.push_back(e);
    return S_OK;
  }
  HRESULT GetObserverID(unsigned long* id) override {
    *id = reinterpret_cast<unsigned long>(static_cast<IObserverSink*>(this));
    return S_OK;
  }
  int count(_EObserverEvent e) const { return int(std::count(events.begin(), events.end(), e)); }
  std::vector<_EObserverEvent> events;
};

struct CMYKCall {
  unsigned short screen;
  _ECMYKProperty property;
  char sendEvent;
  bool operator==(const CMYKCall&) const = default;
};

// inks[i]: the screen holding cyan, magenta, yellow, black (-1 none).
class CFakeScreens : public ComObject<CFakeScreens, veyra::test::ScreenInfoHeaderStub, veyra::test::ScreenInfoStub> {
 public:
  std::array<short, 4> inks{-1, -1, -1, -1};
  std::vector<CMYKCall> calls;

  HRESULT GetScreenNrForCMYKProperty(_ECMYKProperty p, short* screen) override {
    *screen = p >= CMYKProperty_Cyan && p <= CMYKProperty_Black ? inks[p - 1] : -1;
    return S_OK;
  }
  HRESULT SetCMYKProperty(unsigned short screen, _ECMYKProperty p, char send, char) override {
    calls.push_back({screen, p, send});
    return S_OK;
  }
  HRESULT GetAllCMYKProperties(unsigned short*, unsigned short[4]) override { return E_NOTIMPL; }
  HRESULT GetScreensFromSecondaryPackage(unsigned short, unsigned short*, unsigned short**) override {
    return E_NOTIMPL;
  }
  HRESULT GetNrOfShades(unsigned short, unsigned short*) override { return E_NOTIMPL; }
  HRESULT GetInvolvedPackages(unsigned short, unsigned short*, unsigned short**) override { return E_NOTIMPL; }
};

class CFakeDesign : public ComObject<CFakeDesign, veyra::test::PatternStub, CQVErrorImpl, CObserverImpl<CFakeDesign>> {
 public:
  CFakeDesign() : screens(new CFakeScreens) { GetObserver(); }

  int modified = 0;
  HRESULT modifiedResult = S_OK;
  ComPtr<CFakeScreens> screens;

  HRESULT SetModifiedFlag(char) override {
    ++modified;
    return modifiedResult;
  }
  HRESULT GetScreenInfoHeader(IScreenInfoHeader** out) override {
    *out = screens.Get();
    screens->AddRef();
    return S_OK;
  }
  HRESULT GetScreenInfo(IScreenInfo** out) override {
    *out = screens.Get();
    screens->AddRef();
    return S_OK;
  }
  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }

  // The rest of the interfaces.
  HRESULT GetColorInfo(IColorInfo**) override { return E_NOTIMPL; }
  HRESULT HalftoneInitialize() override { return E_NOTIMPL; }
  HRESULT SelectScreen(unsigned short, unsigned short, _ESelectStatus, char) override { return E_NOTIMPL; }
  HRESULT IsScreenVirtual(unsigned short, unsigned short, char*) override { return E_NOTIMPL; }
  HRESULT IsPackageVirtual(unsigned short, char*) override { return E_NOTIMPL; }
};

// A design whose events reach the returned log.
struct ObservedDesign {
  ObservedDesign() : design(new CFakeDesign), log(new CEventLog) { EXPECT_EQ(design->AddObserver(log.Get()), S_OK); }
  ~ObservedDesign() { design->TryRemoveObserver(log.Get()); }
  ComPtr<CFakeDesign> design;
  ComPtr<CEventLog> log;
};

}  // namespace designdata_test

#include "framework/interfaces/tag_object.h"
#include "platform/com_object.h"
#include "testsupport/record_bytes.h"

namespace designdata_test {

// The tag the object writes, head included; form 0 selects the 32-bit lengths.
template <class T>
QByteArray savedTag(T* object, bool intel, _EVersionToSave v = VersionToSave_Current, int wide = 1) {
  ComPtr<ITagObject> tag;
  EXPECT_EQ(queryInterface(object, &tag), S_OK);
  EXPECT_EQ(tag->UpdateMainID_COM(static_cast<short>(wide)), S_OK);
  HRESULT hr = E_FAIL;
  const QByteArray bytes = written(intel, [&](CBinFileArchiver* a) { hr = tag->SaveTagObj_COM(a, v); });
  EXPECT_EQ(hr, S_OK);
  return bytes;
}

// Loads the tag from the bytes; 0 on success, else the error record's number. at, when
// given, receives the archiver's position afterwards.
template <class T>
int loadTag(T* object, const QByteArray& bytes, bool intel, std::uint64_t* at = nullptr) {
  ComPtr<ITagObject> tag;
  EXPECT_EQ(queryInterface(object, &tag), S_OK);
  HRESULT hr = E_FAIL;
  reading(bytes, intel, [&](CBinFileArchiver* a) {
    hr = tag->LoadTagObj_COM(a);
    if (at) *at = a->GetPosition();
  });
  return SUCCEEDED(hr) ? 0 : lastError(object);
}

}  // namespace designdata_test
