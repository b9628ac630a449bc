/*
 * Lets the tests drive a real storage object against fakes that keep everything in memory except
 * the scratch files. The storage asks the fake command manager for a command's archives and design
 * by command id, and the design leads it to the models, the drop data and the repeater. The
 * repeater moves pixels between the models' grids and the storage's line buffers, so a test can
 * fill a grid, store a block, change the grid and compare after copying back. The settings must be
 * registered before the storage is created, and the storage must be initialised with the manager
 * before a command is used.
 */
#pragma once
// A small design (one package of models held as pixel grids), a repeater over it and a
// command manager that hands out real scratch archives, for the storage object's tests.
#include <gtest/gtest.h>

#include <QFile>
#include <map>
#include <vector>

#include "framework/interfaces/storage.h"
#include "framework/observer_impl.h"
#include "host/storage/scratch_files.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/image_model_container_stub.h"
#include "testsupport/pattern_stub.h"
#include "testsupport/raw_data_stub.h"
#include "testsupport/repeater_stub.h"
#include "testsupport/settings_stubs.h"
#include "testsupport/temp_env.h"

namespace veyra::storage::test {

// Hands out p (possibly null) with a reference, as an out parameter.
template <class From, class To>
HRESULT hand(From* p, To** out) {
  *out = p;
  // A null pointer still ends in S_OK, so callers have to test the pointer and not only the
  // result. That is how the fakes say "not there" without an error.
  if (p) p->AddRef();
  return S_OK;
}

class FakeSettings : public ComObject<FakeSettings, veyra::test::GeneralSettingsStub, veyra::test::MemorySettingsStub> {
 public:
  // Kept small so that ordinary test blocks need several strips: a block 7 lines wide is cut into
  // 3, 3 and 1.
  unsigned int blockWidth = 3;
  HRESULT GetUndoRedoStorageBlockWidth(unsigned int* w) override {
    *w = blockWidth;
    return S_OK;
  }
};

// One pixel plane: column x holds the pixels of line x.
class FakeModel : public ComObject<FakeModel, IImageModel> {
 public:
  FakeModel(_EPixmapType t, int w, int h) : type(t), width(w), height(h), pixels(std::size_t(w * h)) {}
  _EPixmapType type;
  int width, height;
  std::vector<std::uint32_t> pixels;
  // The pixels of one line lie next to each other: with a height of 6, pixel (2, 1) is at 2 * 6 +
  // 1 = 13. Both coordinates must lie inside the model, as nothing is checked here.
  std::uint32_t& at(int x, int y) { return pixels[std::size_t(x * height + y)]; }
  void fill(std::uint32_t seed) {
    const std::uint32_t mask = bytesPerPixelOf(type) == 1 ? 0xFF : bytesPerPixelOf(type) == 2 ? 0xFFF : 0xFFFFFF;
    for (int x = 0; x < width; ++x)
      for (int y = 0; y < height; ++y) at(x, y) = ((y / 2) * 7 + x * 13 + seed) & mask;  // runs for the codec
  }

  HRESULT GetPixmapType(_EPixmapType* t) override {
    *t = type;
    return S_OK;
  }
  HRESULT GetBytesPerPixel(int* b) override {
    *b = bytesPerPixelOf(type);
    return S_OK;
  }
  // From here on every call fails: the storage has to manage with the pixmap type and the pixel
  // size, and the pixels themselves travel through the repeater.
  HRESULT ReadLines(int, int, ILineData**) override { return E_NOTIMPL; }
  HRESULT ReadLinesFromSecondaryPackages(int, int, ILineData**) override { return E_NOTIMPL; }
  HRESULT WriteLines(int, int) override { return E_NOTIMPL; }
  HRESULT WriteLinesIntoSecondaryPackages(int, int) override { return E_NOTIMPL; }
  HRESULT DiscardLines(int, int) override { return E_NOTIMPL; }
  HRESULT DiscardLinesFromSecondaryPackages(int, int) override { return E_NOTIMPL; }
  HRESULT GetBlockSizeForLine(int, int*, int*) override { return E_NOTIMPL; }
  HRESULT GetModelOpacity(unsigned short*) override { return E_NOTIMPL; }
  HRESULT SetModelOpacity(unsigned short) override { return E_NOTIMPL; }
  HRESULT SetModelColor(unsigned int) override { return E_NOTIMPL; }
  HRESULT GetModelColor(unsigned int*) override { return E_NOTIMPL; }
  HRESULT GetColorFromPosition(int, int, unsigned int*) override { return E_NOTIMPL; }
  HRESULT GetModelType(_EModelType*) override { return E_NOTIMPL; }
  HRESULT IsTemporary(char*) override { return E_NOTIMPL; }
  HRESULT ReadLineBuffer(unsigned int, void*, unsigned int*, char) override { return E_NOTIMPL; }
  HRESULT GetLineLengths(unsigned int, unsigned int, unsigned int*, char) override { return E_NOTIMPL; }
  HRESULT GetLineNrFromSecondaryPackage(int, int*) override { return E_NOTIMPL; }
  HRESULT ReadSavedLines(int, int, ILineData**) override { return E_NOTIMPL; }
  HRESULT IsModelLoaded(char*) override { return E_NOTIMPL; }
  HRESULT GetVirtualProperty(char*) override { return E_NOTIMPL; }
  HRESULT SetVirtualProperty(char) override { return E_NOTIMPL; }
  HRESULT SetCompressedProperty() override { return E_NOTIMPL; }
  HRESULT SetDecompressedProperty() override { return E_NOTIMPL; }
};

// Package 1; a null entry is a removed model.
class FakeContainer : public ComObject<FakeContainer, veyra::test::ImageModelContainerStub> {
 public:
  std::vector<ComPtr<FakeModel>> models;
  HRESULT GetImageModel(IImageModel** out, unsigned short index) override {
    // There are two ways for a model to be missing: an index past the end is an error, while a
    // removed model gives S_OK with a null pointer.
    if (index >= models.size()) return E_INVALIDARG;
    return hand(models[index].Get(), out);
  }
};

class FakeRawData : public ComObject<FakeRawData, veyra::test::RawDataStub> {
 public:
  _EDropKind drop = DropKind_None;
  unsigned int heightPixel = 0;
  HRESULT GetDropKind(_EDropKind* k) override {
    *k = drop;
    return S_OK;
  }
  HRESULT GetHeightPixel(unsigned int* h) override {
    *h = heightPixel;
    return S_OK;
  }
};

class FakeRepeater : public ComObject<FakeRepeater, veyra::test::RepeaterStub> {
 public:
  // Not counted as a reference: the design that owns both objects sets it, so the repeater must
  // not be used after its design is gone.
  FakeContainer* container = nullptr;
  // Goes up by one for each strip copied back into a model, which lets tests count strips and see
  // that nothing was written.
  int writes = 0;
  HRESULT CopyBlockToLines(unsigned short, unsigned int model, int x0, int y0, ILineData** lines, int, int, int bx,
                           int by, int w, int h, char, double, double) override {
    FakeModel& m = *container->models[model];
    // Line bx + i takes model line x0 + i, and by shifts the rows inside the line buffer. The
    // package number is ignored, because there is only one container.
    for (int i = 0; i < w; ++i)
      for (int r = 0; r < h; ++r)
        if (HRESULT hr = lines[bx + i]->SetPixel(unsigned(by + r), m.at(x0 + i, y0 + r)); FAILED(hr)) return hr;
    return S_OK;
  }
  HRESULT CopyBlockFromLines(ILineData** lines, int, int, int bx, int by, unsigned short, unsigned int model, int x0,
                             int y0, int w, int h, char) override {
    ++writes;
    FakeModel& m = *container->models[model];
    // The line is unpacked from row 0, so the buffer needs room for the by rows in front of the
    // block as well. With by = 1 and h = 4 five rows are read and the first is skipped.
    std::vector<std::uint32_t> column(std::size_t(h) + std::size_t(by));
    const int bytes = bytesPerPixelOf(m.type);
    std::vector<unsigned char> raw(column.size() * std::size_t(bytes));
    for (int i = 0; i < w; ++i) {
      if (HRESULT hr = lines[bx + i]->GetUncompressedPart(0, raw.data(), 0, unsigned(h + by)); FAILED(hr)) return hr;
      for (int r = 0; r < h; ++r) {
        // Starts at zero because only one pixel's bytes are copied in. They land in the low end of
        // the value, which relies on a little-endian machine.
        std::uint32_t v = 0;
        std::memcpy(&v, &raw[std::size_t(by + r) * std::size_t(bytes)], std::size_t(bytes));
        m.at(x0 + i, y0 + r) = v;
      }
    }
    return S_OK;
  }
};

class FakeDesign : public ComObject<FakeDesign, veyra::test::PatternStub> {
 public:
  // The member initialisers below have run by the time this body does, so the container already
  // exists.
  FakeDesign() { repeater->container = container.Get(); }
  ComPtr<FakeContainer> container = makeComObject<FakeContainer>();
  ComPtr<FakeRawData> raw = makeComObject<FakeRawData>();
  ComPtr<FakeRepeater> repeater = makeComObject<FakeRepeater>();

  FakeModel& addModel(_EPixmapType type, int w, int h) {
    container->models.push_back(makeComObject<FakeModel>(type, w, h));
    // The design's height follows the model added last. The returned reference survives later
    // additions, since the list holds pointers, but not the removal of the model from the list.
    raw->heightPixel = unsigned(h);
    return *container->models.back();
  }
  HRESULT GetRawData(IRawData** out) override { return hand(raw.Get(), out); }
  HRESULT GetRepeater(IRepeater** out) override { return hand(repeater.Get(), out); }
  HRESULT GetImageModelContainer(unsigned short package, IImageModelContainer** out) override {
    if (package != 1) return E_INVALIDARG;
    return hand(container.Get(), out);
  }
};

class FakeCmdMgr : public ComObject<FakeCmdMgr, ICommandMgrStorageAccess, CQVErrorImpl, CObserverImpl<FakeCmdMgr>> {
 public:
  FakeCmdMgr() : ComObject(true) {}
  std::map<unsigned int, ComPtr<CBinFileArchiver>> parameters, undos;
  ComPtr<FakeDesign> design = makeComObject<FakeDesign>();

  HRESULT GetParameterArchive(unsigned int id, CBinFileArchiver** out) override {
    *out = nullptr;
    // An unknown id leaves the result null and still returns S_OK. CopyTo adds a reference, so an
    // archive handed out outlives its removal from the map.
    if (auto it = parameters.find(id); it != parameters.end()) it->second.CopyTo(out);
    return S_OK;
  }
  HRESULT GetUndoStorageArchive(unsigned int id, CBinFileArchiver** out) override {
    *out = nullptr;
    if (auto it = undos.find(id); it != undos.end()) it->second.CopyTo(out);
    return S_OK;
  }
  HRESULT GetPatternOfCmd(_CmdHandle* h, IPattern** out) override {
    *out = nullptr;
    // A command has a design only while it has an undo archive, so open() is what makes block
    // copies possible.
    return undos.count(h->uiCmdID) ? hand(design.Get(), out) : S_OK;
  }
  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }
};

// A storage object initialised with a fake command manager whose commands have real
// scratch files in a fresh folder.
class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DllSetVeyraRegistry(settings.Get());
    dir = veyra::test::freshDir(QStringLiteral("storage")) + QLatin1Char('/');
    ASSERT_EQ(createInstance<IParameterStorage>(CLSID_Storage, params.ReleaseAndGetAddressOf()), S_OK);
    // The parameter, undo and admin interfaces all belong to the one object created above, so they
    // share its cache and its last error.
    ASSERT_EQ(params.As(&undo), S_OK);
    ComPtr<IStorageAdmin> admin;
    ASSERT_EQ(params.As(&admin), S_OK);
    ASSERT_EQ(admin->Init(cmdMgr.Get()), S_OK);
  }
  void TearDown() override {
    // Cuts the link between manager and storage while both still exist; the members are destroyed
    // only after this function.
    cmdMgr->RemoveAllObservers();
    DllReleaseVeyraRegistry();
  }

  // Opens parameter and undo storage files for the command id.
  _CmdHandle open(unsigned int id) {
    cmdMgr->parameters[id] = createParameterArchive(dir, id);
    cmdMgr->undos[id] = createUndoStorageArchive(dir, id);
    return _CmdHandle{id, 0};
  }
  int lastError() {
    ComPtr<IQVError> e;
    int n = 0;
    if (SUCCEEDED(params.As(&e))) e->GetError(&n);
    return n;
  }

  // Declared first and therefore destroyed last, after the storage and the manager.
  ComPtr<FakeSettings> settings = makeComObject<FakeSettings>();
  ComPtr<FakeCmdMgr> cmdMgr = makeComObject<FakeCmdMgr>();
  ComPtr<IParameterStorage> params;
  ComPtr<IUndoRedoStorage> undo;
  QString dir;
};

}  // namespace veyra::storage::test

namespace veyra::storage::test {

// The bytes of a scratch archive as they stand in its file.
inline QByteArray archiveBytes(CBinFileArchiver& a) {
  // This also leaves the archive positioned at its start, so code that goes on writing to it
  // directly must seek first.
  a.Seek(0, 0);  // writes what is pending
  QFile f(a.GetFilePath());
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace veyra::storage::test
