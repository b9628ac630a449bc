#pragma once
// A small design whose models hold their tiles as real lines in memory, each pixel a value
// of its position: for the repeater's tests and benchmark. Package 0 has one model of each
// pixel type 1 .. 6 (index = type - 1); a background structure with a repeat of its own
// can be added as package 1. The design answers its own raw data and an observer id.
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "framework/interfaces/image_model.h"
#include "framework/interfaces/line_data.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/veyra_create.h"
#include "platform/class_table.h"
#include "testsupport/image_model_container_header_stub.h"
#include "testsupport/image_model_container_stub.h"
#include "testsupport/pattern_stub.h"
#include "testsupport/raw_data_stub.h"

namespace veyra::test {

inline std::int64_t linePosMod(std::int64_t v, std::int64_t n) { return ((v % n) + n) % n; }
inline int bytesOfPixmapType(int type) { return type <= 2 ? 1 : type <= 4 ? 2 : 4; }

// The value of tile pixel (x, y) for a pixel type; inside the type's range.
using TileValue = std::function<unsigned int(int type, std::int64_t x, std::int64_t y)>;

inline unsigned int defaultTileValue(int type, std::int64_t x, std::int64_t y) {
  const unsigned v = static_cast<unsigned>(x * 37 + y * 11 + 5);
  if (type <= 2) return v & 0xFF;
  if (type <= 4) return (v * 13) & 0xFFF;
  return 0xFF000000u | (static_cast<unsigned>(x) << 12) | static_cast<unsigned>(y);
}

inline ComPtr<ILineData> newLineOf(int bytes, unsigned int length = 0) {
  ComPtr<IVeyraCreate> c = createInstance<IVeyraCreate>(CLSID_LineData);
  std::int32_t rec[2] = {bytes, 1};
  c->Create(reinterpret_cast<unsigned char*>(rec), sizeof rec);
  ComPtr<ILineData> l = c.As<ILineData>();
  if (length) l->InitLine(length, 0);
  return l;
}

inline unsigned int pixelOfLine(ILineData* l, unsigned int i) {
  unsigned v = 0;
  l->GetPixel(i, &v);
  short bytes = 0;
  l->GetBytesPerPixel(&bytes);
  return bytes == 1 ? (v & 0xFF) : bytes == 2 ? (v & 0xFFFF) : v;
}

// A model of W lines of H pixels, compressed for the odd pixel types.
class LineModel : public ComObject<LineModel, IImageModel> {
 public:
  LineModel(int type, unsigned W, unsigned H, const TileValue& value) : type_(type), H_(H) {
    for (unsigned x = 0; x < W; ++x) {
      ComPtr<ILineData> l = newLineOf(bytesOfPixmapType(type), H);
      for (unsigned y = 0; y < H; ++y) l->SetPixel(y, value(type, x, y));
      if (type % 2 == 1) l->Compress();
      cols.push_back(l);
    }
  }
  unsigned at(std::int64_t x, std::int64_t y) {
    return pixelOfLine(cols[static_cast<std::size_t>(linePosMod(x, static_cast<std::int64_t>(cols.size())))].Get(),
                       static_cast<unsigned>(linePosMod(y, H_)));
  }

  HRESULT ReadLines(int x, int n, ILineData** l) override {
    if (n != 1 || cols.empty()) return E_INVALIDARG;
    // Lent as the design's models lend: with a reference the borrower drops.
    *l = cols[static_cast<std::size_t>(linePosMod(x, static_cast<std::int64_t>(cols.size())))].Get();
    (*l)->AddRef();
    ++lent;
    ++reads;
    return S_OK;
  }
  HRESULT ReadLinesFromSecondaryPackages(int x, int n, ILineData** l) override {
    ++secondaryCalls;
    return ReadLines(x, n, l);
  }
  HRESULT WriteLines(int, int) override {
    --lent;
    ++writes;
    return S_OK;
  }
  HRESULT WriteLinesIntoSecondaryPackages(int x, int n) override {
    ++secondaryCalls;
    return WriteLines(x, n);
  }
  HRESULT DiscardLines(int, int) override {
    --lent;
    return S_OK;
  }
  HRESULT DiscardLinesFromSecondaryPackages(int x, int n) override {
    ++secondaryCalls;
    return DiscardLines(x, n);
  }
  HRESULT GetBlockSizeForLine(int, int*, int*) override { return E_NOTIMPL; }
  HRESULT GetBytesPerPixel(int* b) override {
    *b = bytesOfPixmapType(type_);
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
  // A shape's line of file column x; -1 where the shape does not cover it.
  HRESULT GetLineNrFromSecondaryPackage(int x, int* n) override {
    if (!shapeOf) return E_NOTIMPL;
    const std::int64_t line = linePosMod(x - shapeX, shapeOf);
    *n = line < static_cast<std::int64_t>(cols.size()) ? static_cast<int>(line) : -1;
    return S_OK;
  }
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

  // References on the lines beyond the model's own.
  int strayReferences() const {
    int stray = 0;
    for (const auto& l : cols) {
      l->AddRef();
      stray += static_cast<int>(l->Release()) - 1;
    }
    return stray;
  }
  // Every line's stored bytes, form and length, for comparing a model with an earlier self.
  std::vector<std::vector<unsigned char>> bytes() const {
    std::vector<std::vector<unsigned char>> all;
    for (const auto& l : cols) {
      void* p = nullptr;
      unsigned used = 0, size = 0;
      char compressed = 0;
      short width = 0;
      l->GetLine(&p);
      l->GetUsedSize(&used);  // in elements of the pixel width
      l->GetBytesPerPixel(&width);
      used *= static_cast<unsigned>(width);
      l->GetUncompressedSize(&size);
      l->IsCompressed(&compressed);
      std::vector<unsigned char> b(static_cast<const unsigned char*>(p), static_cast<const unsigned char*>(p) + used);
      b.push_back(static_cast<unsigned char>(compressed));
      for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(size >> (8 * i)));
      all.push_back(std::move(b));
    }
    return all;
  }

  std::vector<ComPtr<ILineData>> cols;
  // Counted by every borrower: the pipeline renders tiles on several threads at once.
  std::atomic<int> lent{0}, reads{0}, writes{0}, secondaryCalls{0};
  char isVirtual = 0;
  // For the model of a shape: the design's width and the shape's first column.
  std::int64_t shapeOf = 0, shapeX = 0;

 private:
  int type_;
  unsigned H_;
};

class LineContainer : public ComObject<LineContainer, ImageModelContainerStub> {
 public:
  LineContainer(unsigned W, unsigned H, const TileValue& value) {
    for (int t = 1; t <= 6; ++t) models.push_back(makeComObject<LineModel>(t, W, H, value));
  }
  HRESULT GetImageModel(IImageModel** m, unsigned short i) override {
    if (i >= models.size()) return E_INVALIDARG;
    *m = models[i].Get();
    (*m)->AddRef();
    return S_OK;
  }
  HRESULT GetShapeOffsetX(unsigned* v) override {
    *v = shapeX;
    return S_OK;
  }
  HRESULT GetShapeOffsetY(unsigned* v) override {
    *v = shapeY;
    return S_OK;
  }
  HRESULT GetShapeHeight(unsigned* v) override {
    *v = shapeH;
    return S_OK;
  }
  std::vector<ComPtr<LineModel>> models;
  unsigned shapeX = 0, shapeY = 0, shapeH = 0;
};

// A repeat: W x H pixels, a drop in millimetres at 2 pixels per mm on both axes.
class LineRepeat : public ComObject<LineRepeat, RawDataStub> {
 public:
  LineRepeat(unsigned W, unsigned H, double dropPixels, _EDropKind kind)
      : W_(W), H_(H), dropMm_(dropPixels / 2), kind_(kind) {}
  HRESULT GetWidthPixel(unsigned* w) override {
    *w = W_;
    return S_OK;
  }
  HRESULT GetHeightPixel(unsigned* h) override {
    *h = H_;
    return S_OK;
  }
  HRESULT GetDropmm(double* d) override {
    *d = dropMm_;
    return S_OK;
  }
  HRESULT GetResX(double* r) override {
    *r = 2;
    return S_OK;
  }
  HRESULT GetResY(double* r) override {
    *r = 2;
    return S_OK;
  }
  HRESULT GetDropPixel(int n, int* d) override {
    const double v = n * dropMm_ * 2;
    *d = static_cast<int>(v >= 0 ? std::trunc(v + 0.5) : std::trunc(v - 0.5));
    return S_OK;
  }
  HRESULT GetDropKind(_EDropKind* k) override {
    *k = kind_;
    return S_OK;
  }

 private:
  unsigned W_, H_;
  double dropMm_;
  _EDropKind kind_;
};

class LineHeader : public ComObject<LineHeader, ImageModelContainerHeaderStub> {
 public:
  HRESULT GetPackageNrForBkgStructure(short* p) override {
    *p = bkgPackage;
    return S_OK;
  }
  HRESULT GetBkgStructRawData(IRawData** r) override {
    *r = bkgRepeat.Get();
    if (*r) (*r)->AddRef();
    return S_OK;
  }
  short bkgPackage = -1;
  ComPtr<LineRepeat> bkgRepeat;
};

class LineDesign : public ComObject<LineDesign, PatternStub, IObserverSink> {
 public:
  static constexpr unsigned long kObserverId = 0x5EED;

  LineDesign(unsigned W, unsigned H, double dropPixels, _EDropKind kind = DropKind_Side,
             const TileValue& value = defaultTileValue)
      : repeat(makeComObject<LineRepeat>(W, H, dropPixels, kind)),
        header(makeComObject<LineHeader>()),
        packages{makeComObject<LineContainer>(W, H, value)} {}

  // Package 1 becomes the background structure, with a repeat of its own.
  void addBackground(unsigned W, unsigned H, double dropPixels, const TileValue& value = defaultTileValue) {
    packages.push_back(makeComObject<LineContainer>(W, H, value));
    header->bkgPackage = 1;
    header->bkgRepeat = makeComObject<LineRepeat>(W, H, dropPixels, repeatKind());
  }

  // A package whose shape of W x H pixels lies at (x, y) of the tile, the design W wide.
  void addShape(unsigned designW, unsigned x, unsigned y, unsigned W, unsigned H,
                const TileValue& value = defaultTileValue) {
    auto c = makeComObject<LineContainer>(W, H, value);
    c->shapeX = x;
    c->shapeY = y;
    c->shapeH = H;
    for (auto& m : c->models) {
      m->shapeOf = designW;
      m->shapeX = x;
    }
    packages.push_back(c);
  }

  HRESULT GetRawData(IRawData** r) override {
    *r = repeat.Get();
    (*r)->AddRef();
    return S_OK;
  }
  HRESULT GetImageModelContainerHeader(IImageModelContainerHeader** h) override {
    *h = header.Get();
    (*h)->AddRef();
    return S_OK;
  }
  HRESULT GetImageModelContainer(unsigned short p, IImageModelContainer** c) override {
    ++containerRequests;
    if (p >= packages.size()) return E_INVALIDARG;
    *c = packages[p].Get();
    (*c)->AddRef();
    return S_OK;
  }
  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }
  HRESULT GetObserverID(unsigned long* id) override {
    *id = kObserverId;
    return S_OK;
  }

  LineModel* model(int type, unsigned short package = 0) {
    return packages[package]->models[static_cast<std::size_t>(type - 1)].Get();
  }
  _EDropKind repeatKind() {
    _EDropKind k = DropKind_None;
    repeat->GetDropKind(&k);
    return k;
  }

  ComPtr<LineRepeat> repeat;
  ComPtr<LineHeader> header;
  std::vector<ComPtr<LineContainer>> packages;
  std::atomic<int> containerRequests{0};
};

}  // namespace veyra::test
