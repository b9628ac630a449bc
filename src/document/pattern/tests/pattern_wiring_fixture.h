#pragma once
// A real design made by class id, with a colour information that keeps one number in both
// file forms (the colour information's own component needs the design interfaces that land later).
#include <gtest/gtest.h>

#include <QString>
#include <atomic>

#include "document/models/tag_object_frame.h"
#include "document/pattern/pattern_parts_p.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/veyra_create.h"
#include "platform/com_object.h"
#include "tagfile/bin_archiver.h"
#include "testsupport/color_info_stub.h"

namespace veyra::pattern::test {

// Set by a test to make the colour information's save fail.
extern std::atomic<bool> g_failColorInfoSave;
// The number of screens of every package, the background among them, that the colour
// information answers (1, the background alone, unless a test sets it).
extern std::atomic<unsigned short> g_colorInfoScreens;

class CFakeColorInfo : public ComObject<CFakeColorInfo, veyra::test::ColorInfoStub, IVeyraCreate, CQVErrorImpl,
                                        CTagObjectFrame<CFakeColorInfo>> {
 public:
  CFakeColorInfo() : ComObject(kColorInfoRecord.mainID, 0, 100) {}
  HRESULT Create(unsigned char*, unsigned int) override { return S_OK; }
  HRESULT GetColorInfoMode(unsigned int* m) override {
    *m = mode;
    return S_OK;
  }
  HRESULT GetCurrentColorway(unsigned short* c) override {
    *c = 0;
    return S_OK;
  }
  HRESULT GetColorwayHeader(unsigned short, IColorwayHeader**) override { return E_NOTIMPL; }
  HRESULT GetNumberOfScreens(unsigned short, unsigned short* n) override {
    *n = g_colorInfoScreens;
    return S_OK;
  }
  HRESULT AddMask(_EModelType, unsigned int, short, char) override { return S_OK; }
  HRESULT RemovePicture(unsigned short, char) override { return S_OK; }
  // No screens or masks of its own.
  HRESULT GetScreenInfoHeader(IScreenInfoHeader** h) override { return *h = nullptr, S_OK; }
  HRESULT GetMaskInfoHeader(IMaskInfoHeader** h) override { return *h = nullptr, S_OK; }
  HRESULT AddScreenAndForceCompressMode(_EHalftoneMode, IBaseColor*, unsigned int, unsigned short, char, unsigned short,
                                        int, char, char, _ECompressMode, _ECMYKProperty, char) override {
    return S_OK;
  }
  void SaveAsTagObj(CBinFileArchiver* a) override;
  void SaveAsTagObj_3_00(CBinFileArchiver* a) override { SaveAsTagObj(a); }
  void LoadAsTagObj(CBinFileArchiver* a) override { a->LoadValue(mode); }
  void ExtractAsTagXML(CXMLFileArchiver* a, unsigned short count, _XMLTagID* ids) override;
  void FastLoadAsTagObj(CBinFileArchiver* a) override { LoadAsTagObj(a); }
  std::uint64_t GetSavedBytes() override {
    SetLength(4);
    return 4;
  }
  std::uint64_t GetSavedBytes_3_00() override { return 4; }
  unsigned int mode = 0;
};

// True once the fake stands behind the colour information's class id.
bool fakeColorInfoRegistered();

// The newest error record of an object, for failure messages.
QString lastError(IUnknown* p);

// A design made by class id (CLSID_Pattern unless told) and ended with Destroy.
struct Design {
  ComPtr<IPattern> p;
  explicit Design(const CLSID& clsid = CLSID_Pattern);
  ~Design();
  Design(const Design&) = delete;
  Design& operator=(const Design&) = delete;
  ComPtr<IImageModelContainer> package0();
  unsigned int colorInfoMode();
  // A new width x height design at path with one 8-bit screen model whose pixel (x, y) is
  // pixelAt(x, y); answers the model's index.
  unsigned short makeWithPixels(const QString& path, unsigned int width = 40, unsigned int height = 30);
};

unsigned int pixelAt(int x, int y);

}  // namespace veyra::pattern::test
