/*
 * Stands in for the design and colour information that a mask header works on. The design hands
 * out a model container built from its map, one shared repeater, and itself as the raw data. The
 * repeater records its requests and the design counts its modified and overlay calls, so a test
 * can check afterwards what the masks did. The event log, added as an observer, keeps what the
 * design announces.
 */
#pragma once
// A design as its masks see it: its observers, its packages (some virtual), the model
// properties of each package, its size and a repeater that fills each overview with one
// value; and a colour information that is only observed.
#include <array>
#include <map>
#include <set>
#include <vector>

#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/mask_info.h"
#include "framework/interfaces/pattern.h"
#include "framework/observer_impl.h"
#include "platform/com_object.h"
#include "platform/memory.h"
#include "testsupport/color_info_stub.h"
#include "testsupport/image_model_container_stub.h"
#include "testsupport/pattern_stub.h"
#include "testsupport/raw_data_stub.h"
#include "testsupport/repeater_stub.h"

namespace designdata_test {

class CMaskModels : public ComObject<CMaskModels, veyra::test::ImageModelContainerStub> {
 public:
  explicit CMaskModels(std::vector<_ModelProperties> models) : models_(std::move(models)) {}
  // The array comes from CoTaskMemAlloc, so the caller has to release it with CoTaskMemFree.
  HRESULT GetModelsProperties(unsigned short* count, _ModelProperties** out) override {
    *count = static_cast<unsigned short>(models_.size());
    *out = static_cast<_ModelProperties*>(CoTaskMemAlloc(sizeof(_ModelProperties) * models_.size()));
    std::copy(models_.begin(), models_.end(), *out);
    return S_OK;
  }

 private:
  std::vector<_ModelProperties> models_;
};

// What the repeater was asked for.
struct OverviewCall {
  // The four block and buffer offsets of the request are not kept.
  unsigned short package;
  unsigned int model;
  int bufferWidth, bufferHeight, width, height;
  double zoomX, zoomY;
  _EBufferMode mode;
};

class CMaskRepeater : public ComObject<CMaskRepeater, veyra::test::RepeaterStub> {
 public:
  HRESULT CopyBlockToBuffer(unsigned short package, unsigned int model, int, int, unsigned char* buffer, int bw, int bh,
                            int, int, int w, int h, double zx, double zy, _EBufferMode mode) override {
    calls.push_back({package, model, bw, bh, w, h, zx, zy, mode});
    // Model 0 fills with 1 and model 3 with 4, so a filled overview differs from a zeroed one. The
    // fill covers bw * bh bytes, 3481 for a 59 by 59 buffer.
    std::fill(buffer, buffer + bw * bh, static_cast<unsigned char>(model + 1));
    return S_OK;
  }
  std::vector<OverviewCall> calls;
};

class CMaskDesign : public ComObject<CMaskDesign, veyra::test::PatternStub, veyra::test::RawDataStub, CQVErrorImpl,
                                     CObserverImpl<CMaskDesign>> {
 public:
  CMaskDesign() { GetObserver(); }

  HRESULT GetNrOfPackages(unsigned short* n) override {
    *n = packages;
    return S_OK;
  }
  HRESULT IsPackageVirtual(unsigned short p, char* v) override {
    *v = virtualPackages.count(p) ? 1 : 0;
    return S_OK;
  }
  // Each call makes a new container with its own copy of the list, so later changes to models
  // don't reach one already handed out. A package without an entry gets an empty list.
  HRESULT GetImageModelContainer(unsigned short p, IImageModelContainer** c) override {
    *c = new CMaskModels(models[p]);
    (*c)->AddRef();
    return S_OK;
  }
  // The same repeater is given out each time, so its calls add up over a whole test.
  HRESULT GetRepeater(IRepeater** r) override {
    *r = repeater.Get();
    (*r)->AddRef();
    return S_OK;
  }
  HRESULT GetRawData(IRawData** r) override {
    *r = this;
    // The caller gets a reference of its own to the design, as it would to a separate raw data
    // object.
    AddRef();
    return S_OK;
  }
  HRESULT GetWidthPixel(unsigned* w) override {
    *w = width;
    return S_OK;
  }
  HRESULT GetHeightPixel(unsigned* h) override {
    *h = height;
    return S_OK;
  }
  HRESULT SetModifiedFlag(char m) override {
    // Adds the flag instead of storing it: with 1 it counts the calls, and a call with 0 leaves
    // the sum as it was.
    modified += m;
    return S_OK;
  }
  HRESULT UpdateStructForOverlayCalc(char) override {
    ++overlayUpdates;
    return S_OK;
  }
  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }

  unsigned short packages = 1;
  std::set<unsigned short> virtualPackages;
  std::map<unsigned short, std::vector<_ModelProperties>> models;
  // Ten times and twice 59, so the overview's zooms are 0.1 and 0.5 and a mix-up of the two axes
  // would show.
  unsigned width = 590, height = 118;
  int modified = 0, overlayUpdates = 0;
  ComPtr<CMaskRepeater> repeater = makeComObject<CMaskRepeater>();

  // The rest of the interfaces.
  HRESULT GetDropPixel(int, int*) override { return E_NOTIMPL; }
  HRESULT GetColorInfo(IColorInfo**) override { return E_NOTIMPL; }
  HRESULT GetScreenInfoHeader(IScreenInfoHeader**) override { return E_NOTIMPL; }
  HRESULT GetScreenInfo(IScreenInfo**) override { return E_NOTIMPL; }
  HRESULT HalftoneInitialize() override { return E_NOTIMPL; }
  HRESULT SelectScreen(unsigned short, unsigned short, _ESelectStatus, char) override { return E_NOTIMPL; }
  HRESULT IsScreenVirtual(unsigned short, unsigned short, char*) override { return E_NOTIMPL; }
};

class CMaskColorInfo
    : public ComObject<CMaskColorInfo, veyra::test::ColorInfoStub, CQVErrorImpl, CObserverImpl<CMaskColorInfo>> {
 public:
  CMaskColorInfo() { GetObserver(); }
  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }
};

// The events a design's observers receive, with their data.
class CMaskEventLog : public ComObject<CMaskEventLog, IObserverSink> {
 public:
  HRESULT InformedAction(unsigned long, _EObserverEvent e, unsigned char* data, int size) override {
    events.push_back(e);
    // The bytes are copied, since the sender's buffer need not outlive the call. Null data or a
    // size of 0 or less gives an empty payload, which keeps events and payloads at the same index.
    payloads.emplace_back(data, data + (data && size > 0 ? size : 0));
    return S_OK;
  }
  HRESULT GetObserverID(unsigned long* id) override {
    *id = reinterpret_cast<unsigned long>(static_cast<IObserverSink*>(this));
    return S_OK;
  }
  std::vector<_EObserverEvent> events;
  std::vector<std::vector<unsigned char>> payloads;
};

}  // namespace designdata_test
