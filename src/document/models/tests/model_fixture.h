#pragma once
// A design for the model tests: a design document of the size asked for, with its design
// file and companions in a fresh folder, and containers made on it.
#include <QByteArray>
#include <QString>
#include <memory>

#include "document/models/design_share.h"
#include "document/models/final_destroy_ptr.h"
#include "document/models/model_container_p.h"
#include "framework/interfaces/mem_mgr.h"
#include "framework/interfaces/pattern.h"
#include "platform/com_object.h"
#include "tagfile/bin_archiver.h"
#include "testsupport/fake_mem_mgr.h"
#include "testsupport/pattern_stub.h"
#include "testsupport/raw_data_stub.h"

namespace veyra::models::test {

using veyra::test::CFakeMemMgr;

class CFakePattern : public ComObject<CFakePattern, veyra::test::PatternStub, veyra::test::RawDataStub> {
 public:
  CFakePattern(unsigned w, unsigned h) : w_(w), h_(h) {}
  HRESULT GetArchiver(CBinFileArchiver** a) override {
    *a = design.get();
    return S_OK;
  }
  HRESULT GetTmpArchiver(CBinFileArchiver** a) override {
    *a = &tmp;
    return S_OK;
  }
  HRESULT GetTagArchiver(CBinFileArchiver** a) override {
    *a = &tag;
    return S_OK;
  }
  HRESULT GetRawData(IRawData** r) override {
    *r = this;
    AddRef();
    return S_OK;
  }
  HRESULT GetImageModelContainerHeader(IImageModelContainerHeader** h) override {
    *h = nullptr;
    return S_OK;
  }
  HRESULT GetImageModelContainer(unsigned short, IImageModelContainer** c) override {
    *c = nullptr;
    return E_FAIL;
  }
  HRESULT GetNrOfPackages(unsigned short* n) override {
    *n = packages;
    return S_OK;
  }
  HRESULT SetNrOfPackages(unsigned short n) override {
    packages = n;
    return S_OK;
  }
  HRESULT GetCurrentPackage(unsigned short* p) override {
    *p = 0;
    return S_OK;
  }
  HRESULT SetCurrentPackage(unsigned short, char) override { return S_OK; }
  HRESULT SetModifiedFlag(char m) override {
    modified = m;
    return S_OK;
  }
  HRESULT SetPointerOfBitmapFlag(long* f) override {
    bitmapFlag = f;
    return S_OK;
  }
  HRESULT SetFullModelInMemory(char f) override {
    fullInMemory = f;
    return S_OK;
  }
  HRESULT UpdateStructForOverlayCalc(char) override { return S_OK; }
  HRESULT IsValid(char* v) override {
    *v = 1;
    return S_OK;
  }
  HRESULT GetWidthPixel(unsigned* w) override {
    *w = w_;
    return S_OK;
  }
  HRESULT GetHeightPixel(unsigned* h) override {
    *h = h_;
    return S_OK;
  }
  HRESULT GetDropPixel(int, int* d) override {
    *d = 0;
    return S_OK;
  }

  std::unique_ptr<CBinFileArchiver> design = std::make_unique<CBinFileArchiver>();
  CBinFileArchiver tmp, tag;
  unsigned short packages = 1;
  char modified = 0;
  char fullInMemory = 1;
  long* bitmapFlag = nullptr;

 private:
  unsigned w_, h_;
};

ComPtr<ITagObject> tagOf(IUnknown* o);
// The number of the object's last error record, 0 without one.
int lastError(IUnknown* o, QString* text = nullptr);
QByteArray fileBytes(const QString& path);
void writeFile(const QString& path, const QByteArray& bytes);
unsigned pixel(IImageModelContainer* c, unsigned short model, int x, int y);
void stamp(IImageModelContainer* c, unsigned short model, int x, int y, unsigned value);

class Design {
 public:
  Design(unsigned width, unsigned height);
  ~Design();
  // A container of package 0 covering the design, caching the given number of lines.
  CFinalDestroyPtr<IImageModelContainer> container(unsigned linesToCache, _ELoadModelMode mode = LoadModelMode_Full);
  // The container object behind the interface.
  static CImageModelContainer* impl(IImageModelContainer* c) { return static_cast<CImageModelContainer*>(c); }
  // Saves the container as a tag into a new file, which then becomes the design file.
  QString saveAsNewDesignFile(IImageModelContainer* c);
  // Opens an existing file as the design file.
  void openDesignFile(const QString& path);

  QString dir;
  ComPtr<CFakePattern> pattern;
  std::shared_ptr<DesignShare> share = std::make_shared<DesignShare>();
  unsigned width, height;

 private:
  int files_ = 0;
};

}  // namespace veyra::models::test
