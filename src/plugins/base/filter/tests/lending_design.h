/*
 * Supplies an in-memory design that tests walk like a real one: from LendingDesign to its
 * container, to model 0, and on to ReadLines with a column number. The container, header and
 * repeat are built once and kept, so the getters hand out the same objects whose public counters a
 * test reads afterwards. Lent flags and counters are atomic, so several threads may borrow and
 * return lines at once. Object pointers leave through Detach and carry a reference that the caller
 * must release.
 */
#pragma once
// A one-model design whose lines are lent as the design's models lend them, counting every
// line lent twice or given back unlent, and whose header answers a set memory demand: for
// the filter run's stress table.
#include <atomic>
#include <memory>
#include <vector>

#include "framework/interfaces/mem_mgr.h"
#include "framework/interfaces/veyra_create.h"
#include "platform/class_table.h"
#include "testsupport/image_model_container_header_stub.h"
#include "testsupport/image_model_container_stub.h"
#include "testsupport/image_model_stub.h"
#include "testsupport/pattern_stub.h"
#include "testsupport/raw_data_stub.h"
#include "testsupport/vector_obj_list_stub.h"

namespace veyra::filtertest {

// A line here is a column: index x runs over the width and the line holds height pixels. Borrowers
// get the model's own line object, so what they write into it stays there without WriteLines
// copying anything.
class LendingModel final : public ComObject<LendingModel, veyra::test::ImageModelStub> {
 public:
  // lent_ gets its full size here because a vector of atomics cannot grow later: its elements can
  // be neither copied nor moved.
  LendingModel(unsigned int width, unsigned int height) : lent_(width) {
    for (unsigned int x = 0; x < width; ++x) {
      const ComPtr<IVeyraCreate> create = createInstance<IVeyraCreate>(CLSID_LineData);
      _LineDataCreateInfo info{1, 1};
      create->Create(reinterpret_cast<unsigned char*>(&info), sizeof info);
      ComPtr<ILineData> line = create.As<ILineData>();
      line->InitLine(height, 0);
      // The pattern varies along both axes and wraps at 256: x = 1, y = 2 gives 13, while x = 40,
      // y = 0 gives 280 & 0xFF = 24.
      for (unsigned int y = 0; y < height; ++y) line->SetPixel(y, (x * 7 + y * 3) & 0xFF);
      lines_.push_back(line);
    }
  }
  HRESULT ReadLines(int x, int, ILineData** l) override {
    if (x < 0 || std::size_t(x) >= lines_.size()) return E_INVALIDARG;
    // exchange sets the flag and returns its old state in one step, so when two threads ask for
    // the same free line at once, exactly one sees true and is counted. The line is still lent and
    // the answer is still S_OK; the double loan shows only in faults.
    if (lent_[std::size_t(x)].exchange(true)) ++faults;
    *l = ComPtr<ILineData>(lines_[std::size_t(x)]).Detach();
    return S_OK;
  }
  HRESULT WriteLines(int x, int) override { return back(x); }
  HRESULT DiscardLines(int x, int) override { return back(x); }
  HRESULT GetBytesPerPixel(int* b) override {
    *b = 1;
    return S_OK;
  }
  // Line x's first pixel, read while nobody holds it.
  unsigned int firstPixel(unsigned int x) {
    unsigned int v = 0;
    lines_[x]->GetPixel(0, &v);
    return v & 0xFF;
  }
  // Zero after a run means every loan was ended. The flags are read one after another, so the
  // count is exact only while no thread borrows or returns lines.
  int stillLent() const {
    int n = 0;
    for (const auto& l : lent_) n += l.load() ? 1 : 0;
    return n;
  }
  std::atomic<int> faults{0};

 private:
  // Ends a loan for WriteLines and DiscardLines alike. A flag that is already false means the line
  // was not out, which counts as a fault; an index outside the model is refused without being
  // counted.
  HRESULT back(int x) {
    if (x < 0 || std::size_t(x) >= lines_.size()) return E_INVALIDARG;
    if (!lent_[std::size_t(x)].exchange(false)) ++faults;
    return S_OK;
  }
  std::vector<ComPtr<ILineData>> lines_;
  std::vector<std::atomic<bool>> lent_;
};

class LendingContainer final : public ComObject<LendingContainer, veyra::test::ImageModelContainerStub> {
 public:
  LendingContainer(unsigned int width, unsigned int height)
      : model(makeComObject<LendingModel>(width, height)), width_(width) {}
  HRESULT GetImageModel(IImageModel** m, unsigned short i) override {
    if (i != 0) return E_INVALIDARG;
    *m = ComPtr<IImageModel>(model).Detach();
    return S_OK;
  }
  HRESULT GetNrOfModels(unsigned short* n) override {
    *n = 1;
    return S_OK;
  }
  HRESULT GetShapeWidth(unsigned int* w) override {
    *w = width_;
    return S_OK;
  }
  HRESULT StartProcessingPackage() override {
    ++started;
    return S_OK;
  }
  HRESULT EndProcessingPackage() override {
    ++ended;
    return S_OK;
  }
  ComPtr<LendingModel> model;
  // A run that closes each package it opens leaves these two equal.
  std::atomic<int> started{0}, ended{0};

 private:
  unsigned int width_;
};

class LendingHeader final : public ComObject<LendingHeader, veyra::test::ImageModelContainerHeaderStub, IMemObject> {
 public:
  HRESULT GetPackageNrForBkgStructure(short* p) override {
    *p = -1;
    return S_OK;
  }
  HRESULT GetPriority(_EPriorityLevel*) override { return E_NOTIMPL; }
  HRESULT SetPriority(_EPriorityLevel) override { return E_NOTIMPL; }
  HRESULT GetMaxMemDemand(unsigned int*) override { return E_NOTIMPL; }
  HRESULT GetLowMemDemand(unsigned int*) override { return E_NOTIMPL; }
  HRESULT GetMemoryAmount(unsigned int*) override { return E_NOTIMPL; }
  HRESULT ChangeToLowMemDemand() override { return E_NOTIMPL; }
  // Answers the demand set last, 0 by default, whatever the first argument is, and counts the
  // question.
  HRESULT UpdateMemoryDemand(unsigned int, long long* extra) override {
    ++queries;
    *extra = demand;
    return S_OK;
  }
  HRESULT StartProcessingAllPackages() override {
    ++startedAll;
    return S_OK;
  }
  HRESULT EndProcessingAllPackages() override {
    ++endedAll;
    return S_OK;
  }
  std::atomic<long long> demand{0};
  std::atomic<int> queries{0}, startedAll{0}, endedAll{0};
};

class NoObjects final : public ComObject<NoObjects, veyra::test::VectorObjListStub> {
 public:
  HRESULT GetNrOfObjects(unsigned int* n) override {
    *n = 0;
    return S_OK;
  }
};

class LendingRepeat final : public ComObject<LendingRepeat, veyra::test::RawDataStub> {
 public:
  LendingRepeat(unsigned int width, unsigned int height) : width_(width), height_(height) {}
  HRESULT GetWidthPixel(unsigned int* w) override {
    *w = width_;
    return S_OK;
  }
  HRESULT GetHeightPixel(unsigned int* h) override {
    *h = height_;
    return S_OK;
  }
  HRESULT GetDropmm(double* d) override {
    *d = 0;
    return S_OK;
  }
  HRESULT GetDropKind(_EDropKind* k) override {
    *k = DropKind_Side;
    return S_OK;
  }
  HRESULT GetDropPixel(int, int* d) override {
    *d = 0;
    return S_OK;
  }
  // The clone is a separate object of the same size, not another reference to this one.
  HRESULT Clone(IRawData** r) override {
    *r = makeComObject<LendingRepeat>(width_, height_).Detach();
    return S_OK;
  }

 private:
  unsigned int width_, height_;
};

class LendingDesign final : public ComObject<LendingDesign, veyra::test::PatternStub> {
 public:
  LendingDesign(unsigned int width, unsigned int height)
      : container(makeComObject<LendingContainer>(width, height)),
        header(makeComObject<LendingHeader>()),
        repeat(makeComObject<LendingRepeat>(width, height)) {}
  static inline const QString kName = QStringLiteral("/designs/L.ziz");
  HRESULT GetName(QString* n) override {
    *n = kName;
    return S_OK;
  }
  HRESULT GetRawData(IRawData** r) override {
    *r = ComPtr<IRawData>(repeat).Detach();
    return S_OK;
  }
  HRESULT GetImageModelContainer(unsigned short p, IImageModelContainer** c) override {
    if (p != 0) return E_INVALIDARG;
    *c = ComPtr<IImageModelContainer>(container).Detach();
    return S_OK;
  }
  HRESULT GetImageModelContainerHeader(IImageModelContainerHeader** h) override {
    *h = ComPtr<IImageModelContainerHeader>(header).Detach();
    return S_OK;
  }
  HRESULT GetCurrentPackage(unsigned short* p) override {
    *p = 0;
    return S_OK;
  }
  HRESULT GetNrOfPackages(unsigned short* n) override {
    *n = 1;
    return S_OK;
  }
  HRESULT IsVirtualModel(unsigned short, unsigned short, char* v) override {
    *v = 0;
    return S_OK;
  }
  HRESULT GetVectorObjList(IVectorObjList** l) override {
    *l = makeComObject<NoObjects>().Detach();
    return S_OK;
  }
  ComPtr<LendingContainer> container;
  ComPtr<LendingHeader> header;
  ComPtr<LendingRepeat> repeat;
};

}  // namespace veyra::filtertest
