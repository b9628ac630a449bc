#pragma once
// A design for the container header tests: a design document that records the events sent
// through it and keeps package names unique, with its design file in a fresh folder, and a
// header created on it.
#include <QString>
#include <memory>
#include <vector>

#include "document/models/container_header_p.h"
#include "document/models/final_destroy_ptr.h"
#include "framework/interfaces/model_header_peers.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/pattern.h"
#include "tagfile/bin_archiver.h"

namespace veyra::models::test {

struct SentEvent {
  _EObserverEvent event;
  std::vector<unsigned char> data;
};

class CHeaderPattern
    : public ComObject<CHeaderPattern, IPattern, IRawData, IObserving, IPatternPackagePeers> {
 public:
  CHeaderPattern(unsigned w, unsigned h) : w_(w), h_(h) {}
  HRESULT GetArchiver(CBinFileArchiver** a) override { *a = design.get(); return S_OK; }
  HRESULT GetTmpArchiver(CBinFileArchiver** a) override { *a = &tmp; return S_OK; }
  HRESULT GetTagArchiver(CBinFileArchiver** a) override { *a = &tag; return S_OK; }
  HRESULT GetRawData(IRawData** r) override { *r = this; AddRef(); return S_OK; }
  HRESULT GetImageModelContainerHeader(IImageModelContainerHeader** h) override {
    *h = header;
    if (header) header->AddRef();
    return S_OK;
  }
  HRESULT GetImageModelContainer(unsigned short p, IImageModelContainer** c) override {
    return header ? header->GetImageModelContainer(p, c) : E_FAIL;
  }
  HRESULT GetNrOfPackages(unsigned short* n) override { *n = packages; return S_OK; }
  HRESULT SetNrOfPackages(unsigned short n) override { packages = n; return S_OK; }
  HRESULT GetCurrentPackage(unsigned short* p) override { *p = 0; return S_OK; }
  HRESULT SetCurrentPackage(unsigned short, char) override { return S_OK; }
  HRESULT SetModifiedFlag(char m) override { modified = m; return S_OK; }
  HRESULT SetPointerOfBitmapFlag(long* f) override { bitmapFlag = f; return S_OK; }
  HRESULT SetFullModelInMemory(char f) override { fullInMemory = f; return S_OK; }
  HRESULT UpdateStructForOverlayCalc(char) override { return S_OK; }
  HRESULT IsValid(char* v) override { *v = 1; return S_OK; }
  HRESULT GetWidthPixel(unsigned* w) override { *w = w_; return S_OK; }
  HRESULT GetHeightPixel(unsigned* h) override { *h = h_; return S_OK; }
  HRESULT GetDropPixel(int, int* d) override { *d = 0; return S_OK; }

  HRESULT AddObserver(IObserverSink*) override { return S_OK; }
  HRESULT RemoveObserver(IObserverSink*) override { return S_OK; }
  HRESULT InformObservers(_EObserverEvent e, unsigned char* data, int size) override {
    events.push_back({e, std::vector<unsigned char>(data, data + (data ? size : 0))});
    return S_OK;
  }
  HRESULT EnableObserver() override { return S_OK; }
  HRESULT DisableObserver() override { return S_OK; }
  HRESULT ActivateArming() override { return S_OK; }
  HRESULT Disarm(_EObserverEvent, char*, int) override { return S_OK; }
  HRESULT RemoveAllObservers() override { return S_OK; }
  HRESULT TryRemoveObserver(IObserverSink*) override { return S_OK; }
  HRESULT CopyObservers(IUnknown*) override { return S_OK; }

  HRESULT GetMaskInfoHeader(IMaskInfoPackages** m) override { *m = nullptr; return S_OK; }
  // Trimmed and cut; a taken name gets the lowest free " (n)" behind it.
  HRESULT CheckPackageName(const QString& name, short exclude, QString* out) override;
  HRESULT GetHalftoneMode(unsigned short, unsigned short, _EHalftoneMode* h) override {
    *h = HalftoneMode_256;
    return S_OK;
  }

  int count(_EObserverEvent e) const;

  std::unique_ptr<CBinFileArchiver> design = std::make_unique<CBinFileArchiver>();
  CBinFileArchiver tmp, tag;
  IImageModelContainerHeader* header = nullptr;  // not held: the test's header
  unsigned short packages = 1;
  char modified = 0;
  char fullInMemory = 1;
  long* bitmapFlag = nullptr;
  std::vector<SentEvent> events;

 private:
  unsigned w_, h_;
};

class HeaderDesign {
 public:
  HeaderDesign(unsigned width, unsigned height);
  ~HeaderDesign();
  // A header on this design; the first one made becomes the design's own.
  CFinalDestroyPtr<IImageModelContainerHeader> makeHeader(_ELoadModelMode mode = LoadModelMode_Full,
                                                          bool writeDirectly = false);
  static CImageModelContainerHeader* impl(IImageModelContainerHeader* h) {
    return static_cast<CImageModelContainerHeader*>(h);
  }
  // Saves the header with the pixel data into a new file, which then becomes the design file.
  QString saveAsNewDesignFile(IImageModelContainerHeader* h, _EVersionToSave v = VersionToSave_Current);
  void openDesignFile(const QString& path);

  QString dir;
  ComPtr<CHeaderPattern> pattern;

 private:
  int files_ = 0;
};

ComPtr<IImageModelContainer> containerOf(IImageModelContainerHeader* h, unsigned short p);
QString nameOf(IImageModelContainerHeader* h, unsigned short p);  // without the padding

}  // namespace veyra::models::test
