#pragma once
// A texture-mapping scene for tests, standing in for the outside plug-in: an embedded object
// of the scene's class id with two name lists, one aspect ratio, and a render that fills the
// picture with one colour and reports its progress; and a design's list of embedded objects.
#include <QString>

#include <vector>

#include "framework/interfaces/embedded_obj.h"
#include "framework/interfaces/texmap_scene.h"
#include "platform/com_object.h"
#include "testsupport/embedded_obj_list_stub.h"

namespace veyra::test {

class TestScene : public ComObject<TestScene, IZizEmbeddedObject, ITexMapScene> {
 public:
  double ratio = 2.0;
  unsigned int colour = 0x00336699;
  int renders = 0;
  int lastWidth = 0, lastHeight = 0;
  QString lastFirst, lastSecond;

  HRESULT GetFinalDestroyUnMshld(int*) override { return E_NOTIMPL; }
  HRESULT GetFinalDestroy(IFinalDestroy**) override { return E_NOTIMPL; }
  HRESULT Destroy() override { return S_OK; }
  HRESULT GetCLSID(CLSID* out) override {
    *out = CLSID_TexMapScene;
    return S_OK;
  }
  HRESULT SetPattern(IPattern*) override { return S_OK; }
  HRESULT SetOffsetToNext(std::uint64_t) override { return S_OK; }
  HRESULT GetOffsetToNext(std::uint64_t* out) override {
    *out = 0;
    return S_OK;
  }
  HRESULT ChangeFileExt(QString*, unsigned int*) override { return S_FALSE; }
  HRESULT UseNonThreadSafeArchiver(char* out) override {
    *out = 0;
    return S_OK;
  }

  HRESULT GetFirstCount(unsigned int* n) override {
    *n = 2;
    return S_OK;
  }
  HRESULT GetFirstName(unsigned int i, QString* out) override {
    *out = QStringLiteral("Fabric %1").arg(i);
    return S_OK;
  }
  HRESULT GetSecondCount(unsigned int* n) override {
    *n = 2;
    return S_OK;
  }
  HRESULT GetSecondName(unsigned int i, QString* out) override {
    *out = QStringLiteral("View %1").arg(i);
    return S_OK;
  }
  HRESULT GetAspectRatio(const QString&, double* out) override {
    *out = ratio;
    return S_OK;
  }
  HRESULT Render(const QString& first, const QString& second, void* pixels, int bw, int bh, int, int, int, int, int,
                 int, int, int, ITexMapProgress* progress) override {
    ++renders;
    lastFirst = first, lastSecond = second, lastWidth = bw, lastHeight = bh;
    auto* p = static_cast<unsigned int*>(pixels);
    for (long long i = 0; i < static_cast<long long>(bw) * bh; ++i) p[i] = 0xFF000000u | colour;
    if (progress) {
      progress->Progress(50, 0);
      progress->Progress(100, 0);
    }
    return S_OK;
  }
};

// A design's embedded objects, in order.
class TestEmbeddedList : public ComObject<TestEmbeddedList, EmbeddedObjListStub> {
 public:
  std::vector<ComPtr<IZizEmbeddedObject>> objects;
  HRESULT GetNrOfObjects(unsigned int* n) override {
    *n = static_cast<unsigned int>(objects.size());
    return S_OK;
  }
  HRESULT GetObject(unsigned int i, IZizEmbeddedObject** out) override {
    if (i >= objects.size()) return E_INVALIDARG;
    *out = objects[i].Get();
    (*out)->AddRef();
    return S_OK;
  }
};

}  // namespace veyra::test
