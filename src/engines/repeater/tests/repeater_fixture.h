#pragma once
// A small design for the repeater tests: one package of models whose tiles are real
// lines, each pixel a value of its position, and the repeater created on it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/interfaces/image_model.h"
#include "framework/interfaces/repeater.h"
#include "framework/interfaces/veyra_create.h"
#include "framework/qv_error.h"
#include "platform/class_table.h"
#include "testsupport/image_model_container_stub.h"
#include "testsupport/pattern_stub.h"
#include "testsupport/raw_data_stub.h"

namespace veyra::test::repeater {

inline std::int64_t posMod(std::int64_t v, std::int64_t n) { return ((v % n) + n) % n; }

// The tile's value at (x, y) for a pixel type, inside the type's range.
inline unsigned tileValue(int type, std::int64_t x, std::int64_t y) {
  const unsigned v = static_cast<unsigned>(x * 37 + y * 11 + 5);
  if (type <= 2) return v & 0xFF;
  if (type <= 4) return (v * 13) & 0xFFF;
  return 0xFF000000u | (static_cast<unsigned>(x) << 12) | static_cast<unsigned>(y);
}

inline int bytesOf(int type) { return type <= 2 ? 1 : type <= 4 ? 2 : 4; }

inline ComPtr<ILineData> newLine(int bytes) {
  ComPtr<IVeyraCreate> c = createInstance<IVeyraCreate>(CLSID_LineData);
  std::int32_t rec[2] = {bytes, 1};
  EXPECT_EQ(c->Create(reinterpret_cast<unsigned char*>(rec), sizeof rec), S_OK);
  return c.As<ILineData>();
}

inline unsigned pixelOf(ILineData* l, unsigned i) {
  unsigned v = 0;
  EXPECT_EQ(l->GetPixel(i, &v), S_OK);
  short bytes = 0;
  l->GetBytesPerPixel(&bytes);
  return bytes == 1 ? (v & 0xFF) : bytes == 2 ? (v & 0xFFFF) : v;
}

class FakeModel : public ComObject<FakeModel, IImageModel> {
 public:
  FakeModel(int type, unsigned W, unsigned H) : type_(type), H_(H) {
    for (unsigned x = 0; x < W; ++x) {
      ComPtr<ILineData> l = newLine(bytesOf(type));
      EXPECT_EQ(l->InitLine(H, 0), S_OK);
      for (unsigned y = 0; y < H; ++y) l->SetPixel(y, tileValue(type, x, y));
      if (type % 2 == 1) {
        EXPECT_EQ(l->Compress(), S_OK);
      }
      cols.push_back(l);
    }
  }
  unsigned at(std::int64_t x, std::int64_t y) {
    return pixelOf(cols[static_cast<std::size_t>(posMod(x, cols.size()))].Get(), static_cast<unsigned>(posMod(y, H_)));
  }

  HRESULT ReadLines(int x, int n, ILineData** l) override {
    if (n != 1) return E_INVALIDARG;
    // Lent as the design's models lend: with a reference the borrower drops.
    *l = cols[static_cast<std::size_t>(posMod(x, cols.size()))].Get();
    (*l)->AddRef();
    ++lent;
    ++reads;
    return S_OK;
  }
  HRESULT ReadLinesFromSecondaryPackages(int x, int n, ILineData** l) override { return ReadLines(x, n, l); }
  HRESULT WriteLines(int, int) override {
    --lent;
    ++writes;
    return S_OK;
  }
  HRESULT WriteLinesIntoSecondaryPackages(int x, int n) override { return WriteLines(x, n); }
  HRESULT DiscardLines(int, int) override {
    --lent;
    return S_OK;
  }
  HRESULT DiscardLinesFromSecondaryPackages(int x, int n) override { return DiscardLines(x, n); }
  HRESULT GetBlockSizeForLine(int, int*, int*) override { return E_NOTIMPL; }
  HRESULT GetBytesPerPixel(int* b) override {
    *b = bytesOf(type_);
    return S_OK;
  }
  HRESULT GetModelOpacity(unsigned short*) override { return E_NOTIMPL; }
  HRESULT SetModelOpacity(unsigned short) override { return E_NOTIMPL; }
  HRESULT SetModelColor(unsigned int) override { return E_NOTIMPL; }
  HRESULT GetModelColor(unsigned int*) override { return E_NOTIMPL; }
  HRESULT GetColorFromPosition(int, int, unsigned int*) override { return E_NOTIMPL; }
  HRESULT GetPixmapType(_EPixmapType* t) override {
    *t = static_cast<_EPixmapType>(type_);
    return S_OK;
  }
  HRESULT GetModelType(_EModelType*) override { return E_NOTIMPL; }
  HRESULT IsTemporary(char*) override { return E_NOTIMPL; }
  HRESULT ReadLineBuffer(unsigned int, void*, unsigned int*, char) override { return E_NOTIMPL; }
  HRESULT GetLineLengths(unsigned int, unsigned int, unsigned int*, char) override { return E_NOTIMPL; }
  HRESULT GetLineNrFromSecondaryPackage(int, int*) override { return E_NOTIMPL; }
  HRESULT ReadSavedLines(int, int, ILineData**) override { return E_NOTIMPL; }
  HRESULT IsModelLoaded(char*) override { return E_NOTIMPL; }
  HRESULT GetVirtualProperty(char* v) override {
    *v = isVirtual;
    return S_OK;
  }
  HRESULT SetVirtualProperty(char v) override {
    isVirtual = v;
    return S_OK;
  }
  HRESULT SetCompressedProperty() override { return E_NOTIMPL; }
  HRESULT SetDecompressedProperty() override { return E_NOTIMPL; }

  // References on the columns beyond the model's own.
  int strayReferences() const {
    int stray = 0;
    for (const auto& l : cols) {
      l->AddRef();
      stray += static_cast<int>(l->Release()) - 1;
    }
    return stray;
  }

  std::vector<ComPtr<ILineData>> cols;
  int lent = 0, reads = 0, writes = 0;
  char isVirtual = 0;

 private:
  int type_;
  unsigned H_;
};

class FakeContainer : public ComObject<FakeContainer, veyra::test::ImageModelContainerStub> {
 public:
  HRESULT GetImageModel(IImageModel** m, unsigned short i) override {
    if (i >= models.size()) return E_INVALIDARG;
    *m = models[i].Get();
    (*m)->AddRef();
    return S_OK;
  }
  std::vector<ComPtr<FakeModel>> models;
};

// A design of W x H with models of the pixel types 1 .. 6 at indexes 0 .. 5.
class FakeDesign : public ComObject<FakeDesign, veyra::test::PatternStub, veyra::test::RawDataStub> {
 public:
  FakeDesign(unsigned W, unsigned H, double drop) : W_(W), H_(H), drop_(drop) {
    package = makeComObject<FakeContainer>();
    for (int t = 1; t <= 6; ++t) package->models.push_back(makeComObject<FakeModel>(t, W, H));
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
  HRESULT GetImageModelContainer(unsigned short p, IImageModelContainer** c) override {
    if (p != 0) return E_INVALIDARG;
    *c = package.Get();
    (*c)->AddRef();
    return S_OK;
  }
  HRESULT GetWidthPixel(unsigned* w) override {
    *w = W_;
    return S_OK;
  }
  HRESULT GetHeightPixel(unsigned* h) override {
    *h = H_;
    return S_OK;
  }
  HRESULT GetDropmm(double* d) override {
    *d = drop_ / 2;
    return S_OK;
  }
  HRESULT GetResY(double* r) override {
    *r = 2;
    return S_OK;
  }
  HRESULT GetDropPixel(int, int* d) override {
    *d = static_cast<int>(drop_);
    return S_OK;
  }

  FakeModel* model(int type) { return package->models[static_cast<std::size_t>(type - 1)].Get(); }
  ComPtr<FakeContainer> package;

 private:
  unsigned W_, H_;
  double drop_;
};

inline HRESULT createRepeater(IPattern* design, int dropKind, ComPtr<IRepeater>& out) {
  ComPtr<IVeyraCreate> c = createInstance<IVeyraCreate>(CLSID_Repeater);
  EXPECT_TRUE(c);
  _RepeaterCreateInfo info;
  info.eDropKind = dropKind;
  info.pPattern = design;
  info.boNoObserver = 1;
  const HRESULT hr = c->Create(reinterpret_cast<unsigned char*>(&info), sizeof info);
  out = c.As<IRepeater>();
  return hr;
}

inline int lastError(IUnknown* obj) {
  ComPtr<IQVError> err = ComPtr<IUnknown>(obj).As<IQVError>();
  int n = -1;
  if (err) err->GetError(&n);
  return n;
}

}  // namespace veyra::test::repeater
