#pragma once
// A design for the colour information tests: packages whose containers record the models
// added and removed, the design's observing, and a log of the events of the design and of
// the colour information. The colour information's children are the real components.
#include <QString>
#include <vector>

#include "document/designdata/colorinfo/color_info.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/observer_impl.h"
#include "platform/class_table.h"
#include "testsupport/image_model_container_stub.h"
#include "testsupport/pattern_stub.h"
#include "testsupport/raw_data_stub.h"

namespace hueledger_test {

// The last error record of object, for failure messages.
std::string describe(IUnknown* object);

// One model a container holds; a removed one keeps its place so numbers stay stable.
struct FakeModel {
  _EPixmapType pixmap;
  _EModelType type;
  bool isVirtual;
  bool removed = false;
};

class CInfoContainer : public ComObject<CInfoContainer, veyra::test::ImageModelContainerStub> {
 public:
  HRESULT AddModel(_EPixmapType pixmap, _EModelType type, unsigned int, unsigned short* index, char isVirtual) override;
  HRESULT RemoveModel(unsigned short index) override;
  HRESULT GetNrOfPictures(unsigned short* n, char) override;
  HRESULT GetPicturePosition(short* p) override;
  // Live models of a type.
  int count(_EModelType type) const;

  std::vector<FakeModel> models;
  bool picture = false;
};

// An event as a sink received it: which object told it, and its data.
struct SeenEvent {
  bool fromDesign;
  _EObserverEvent event;
  std::vector<unsigned char> data;
};

// The design's size as its screens' output parameter sets read it: 200 x 64 mm at 10 pixels
// per millimetre, no drop.
class CInfoRawData : public ComObject<CInfoRawData, veyra::test::RawDataStub> {
 public:
  HRESULT GetWidthmm(double* v) override { return *v = 200, S_OK; }
  HRESULT GetHeightmm(double* v) override { return *v = 64, S_OK; }
  HRESULT GetDropmm(double* v) override { return *v = 0, S_OK; }
  HRESULT GetDropKind(_EDropKind* v) override { return *v = DropKind_None, S_OK; }
  HRESULT GetResX(double* v) override { return *v = 10, S_OK; }
  HRESULT GetResY(double* v) override { return *v = 10, S_OK; }
};

class CInfoDesign;

class CEventLog : public ComObject<CEventLog, IObserverSink> {
 public:
  HRESULT InformedAction(unsigned long source, _EObserverEvent e, unsigned char* data, int size) override;
  HRESULT GetObserverID(unsigned long* id) override;
  // How often the event arrived.
  int count(_EObserverEvent e, bool fromDesign) const;
  const SeenEvent* last(_EObserverEvent e) const;

  unsigned long designId = 0;
  std::vector<SeenEvent> events;
};

class CInfoDesign : public ComObject<CInfoDesign, veyra::test::PatternStub, CQVErrorImpl, CObserverImpl<CInfoDesign>> {
 public:
  CInfoDesign();
  ~CInfoDesign() override;

  HRESULT GetNrOfPackages(unsigned short* n) override;
  HRESULT SetNrOfPackages(unsigned short n) override;
  HRESULT GetImageModelContainer(unsigned short p, IImageModelContainer** c) override;
  HRESULT GetCurrentPackage(unsigned short* p) override { return *p = 0, S_OK; }
  HRESULT SetModifiedFlag(char m) override;
  HRESULT UpdateStructForOverlayCalc(char) override { return ++overlayUpdates, S_OK; }
  HRESULT GetArchiver(CBinFileArchiver** a) override { return *a = mainArchiver, S_OK; }
  HRESULT GetColorInfo(IColorInfo** c) override;
  HRESULT GetScreenInfoHeader(IScreenInfoHeader** h) override;
  HRESULT GetScreenInfo(IScreenInfo** s) override;
  HRESULT GetPatternAccess(_EPatternAccess* a) override { return *a = PatternAccess_Create, S_OK; }
  HRESULT HalftoneInitialize() override { return ++halftoneInits, S_OK; }
  HRESULT SelectScreen(unsigned short p, unsigned short s, _ESelectStatus status, char update) override;
  HRESULT IsScreenVirtual(unsigned short p, unsigned short s, char* v) override {
    *v = 0;
    for (const auto& [vp, vs] : virtualScreens) *v |= vp == p && vs == s;
    return S_OK;
  }
  HRESULT IsPackageVirtual(unsigned short, char* v) override { return *v = 0, S_OK; }
  HRESULT OverlayInitialize(char) override { return ++overlayInits, S_OK; }
  HRESULT RemovePackage(unsigned short p) override;
  HRESULT GetProfile(IZizEmbeddedProfile** p) override { return *p = nullptr, S_OK; }
  HRESULT GetRawData(IRawData** r) override {
    *r = raw.Get();
    raw->AddRef();
    return S_OK;
  }
  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }

  // Makes the colour information of this design, observed by `log`.
  void createColorInfo();
  // The design's own end: its observers learn of it.
  void announceDestroy();
  void addPackages(unsigned short n);

  std::vector<ComPtr<CInfoContainer>> containers;
  std::vector<unsigned short> removedPackages;
  std::vector<std::pair<unsigned short, unsigned short>> virtualScreens;  // package, screen
  CBinFileArchiver* mainArchiver = nullptr;
  ComPtr<IColorInfo> colorInfo;
  ComPtr<CEventLog> log = makeComObject<CEventLog>();
  ComPtr<CInfoRawData> raw = makeComObject<CInfoRawData>();
  int modified = 0, overlayUpdates = 0, overlayInits = 0, halftoneInits = 0;
};

}  // namespace hueledger_test
