#pragma once
// A raster engine that records what the blend stage hands it, registered in the place of
// the real one for the life of the object. Its halftone is a fixed pattern of the working
// buffer's positions, so that the way back to the tile shows.
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "framework/interfaces/raster2_applier.h"
#include "framework/interfaces/veyra_create.h"
#include "platform/class_table.h"
#include "platform/com_object.h"

namespace veyra::test {

struct RasterRecord {
  struct Simulation {
    int startX, startY, width, height;
    std::vector<unsigned short> dark, light;
    bool graph;
    std::vector<unsigned char> in;
  };
  int creations = 0;
  std::vector<_Raster2ApplierCreateInfo> records;
  std::vector<Simulation> simulations;
  // The halftone written for working pixel (x, y) of the buffer at (startX, startY).
  std::function<unsigned char(int x, int y)> halftone = [](int x, int y) {
    return static_cast<unsigned char>((x * 7 + y * 13) & 0xFF);
  };
  // The halftone of the printer's positions (the buffer's start added), as a real engine's,
  // which does not depend on how the view is cut into tiles.
  bool atPrinterPositions = false;
};

class RecordingRaster : public ComObject<RecordingRaster, IRaster2Applier, IVeyraCreate> {
 public:
  explicit RecordingRaster(RasterRecord& r) : r_(r) {}
  HRESULT Create(unsigned char* info, unsigned int bytes) override {
    if (bytes != sizeof(_Raster2ApplierCreateInfo)) return E_INVALIDARG;
    const std::lock_guard g(lock());
    ++r_.creations;
    r_.records.push_back(*reinterpret_cast<_Raster2ApplierCreateInfo*>(info));
    return S_OK;
  }
  HRESULT CorrectParametersAndCalcSizes(int, int, double, double, double, unsigned int* w, unsigned int* h, double*,
                                        double*, char) override {
    *w = *h = 1;
    return S_OK;
  }
  HRESULT Do(unsigned int, ILineData*, ILineData*, unsigned int, unsigned int, const unsigned short*,
             unsigned int*) override {
    return E_NOTIMPL;
  }
  HRESULT Do2(int, int, const unsigned char*, unsigned char*, unsigned int, unsigned int, const unsigned short*,
              unsigned int*) override {
    return E_NOTIMPL;
  }
  HRESULT DoSimulate(int x, int y, unsigned char* buffer, int w, int h, const unsigned short* dark,
                     const unsigned short* light, const unsigned short* graph) override {
    const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    const std::lock_guard g(lock());
    r_.simulations.push_back(
        {x, y, w, h, {dark, dark + 4096}, {light, light + 4096}, graph != nullptr, {buffer, buffer + n}});
    for (int row = 0; row < h; ++row)
      for (int col = 0; col < w; ++col)
        buffer[static_cast<std::size_t>(row) * w + col] =
            r_.atPrinterPositions ? r_.halftone(x + col, y + row) : r_.halftone(col, row);
    return S_OK;
  }
  void CopyTo(IRaster2Applier*, char) override {}
  void GetCellBuffer(unsigned short*) override {}
  void SetCellBuffer(char, const unsigned short*) override {}
  unsigned int GetCellMemorySize() override { return 0; }

 private:
  // The record is shared by the engines of tiles rendering at once.
  static std::mutex& lock() {
    static std::mutex m;
    return m;
  }
  RasterRecord& r_;
};

class ScopedRecordingRaster {
 public:
  explicit ScopedRecordingRaster(RasterRecord& record) : previous_(ClassTable::instance().find(CLSID_Raster2Applier)) {
    slot() = &record;
    ClassTable::instance().registerClass({CLSID_Raster2Applier,
                                          QStringLiteral("Test.Raster.1"),
                                          QStringLiteral("Test.Raster"),
                                          {},
                                          [](REFIID riid, void** ppv) {
                                            ComPtr<RecordingRaster> p = makeComObject<RecordingRaster>(*slot());
                                            return p->QueryInterface(riid, ppv);
                                          },
                                          {}});
  }
  ~ScopedRecordingRaster() {
    if (previous_)
      ClassTable::instance().registerClass(*previous_);
    else
      ClassTable::instance().unregisterClass(CLSID_Raster2Applier);
  }
  ScopedRecordingRaster(const ScopedRecordingRaster&) = delete;
  ScopedRecordingRaster& operator=(const ScopedRecordingRaster&) = delete;

 private:
  static RasterRecord*& slot() {
    static RasterRecord* r = nullptr;
    return r;
  }
  std::optional<ClassInfo> previous_;
};

}  // namespace veyra::test
