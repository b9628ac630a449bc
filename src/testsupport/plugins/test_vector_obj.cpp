// The test plug-in's vector object.
#include "testsupport/plugins/test_vector_obj.h"

#include <QImage>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "document/models/tag_object_frame.h"
#include "framework/interfaces/cmd_handle.h"
#include "framework/interfaces/coord.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/plugin.h"
#include "framework/interfaces/vector_renderer.h"
#include "platform/memory.h"
#include "platform/plugin_entry.h"
#include "tagfile/bin_archiver.h"

namespace {

template <class T>
T* handOut(const std::vector<T>& v) {
  if (v.empty()) return nullptr;
  auto* out = static_cast<T*>(CoTaskMemAlloc(v.size() * sizeof(T)));
  std::copy(v.begin(), v.end(), out);
  return out;
}

struct Colours {
  std::vector<unsigned short> models;
  std::vector<unsigned int> types, values;

  HRESULT get(unsigned short* n, unsigned short** m, unsigned int** t, unsigned int** v) const {
    if (!n || !m || !t || !v) return E_POINTER;
    *n = static_cast<unsigned short>(models.size());
    *m = handOut(models);
    *t = handOut(types);
    *v = handOut(values);
    return S_OK;
  }
  HRESULT set(unsigned short n, const unsigned short* m, const unsigned int* t, const unsigned int* v) {
    if (n && (!m || !t || !v)) return E_POINTER;
    models.assign(m, m + n);
    types.assign(t, t + n);
    values.assign(v, v + n);
    return S_OK;
  }
};

// The offsets of the design's repeat at which a copy of shape meets the visible rectangle:
// columns move down by the side drop, rows right by the head drop.
std::vector<QPointF> repeatOffsets(const QRectF& shape, const QRectF& visible, int width, int height, unsigned int drop,
                                   _EDropKind kind) {
  if (width <= 0 || height <= 0) return {QPointF(0, 0)};
  const double sideDrop = kind == DropKind_Side ? drop : 0;
  const double headDrop = kind == DropKind_Head ? drop : 0;
  const auto range = [](double from, double to, double step) {
    return std::pair<long long, long long>(static_cast<long long>(std::floor(from / step)) - 1,
                                           static_cast<long long>(std::ceil(to / step)) + 1);
  };
  std::vector<QPointF> out;
  const auto add = [&](long long i, long long j) {
    const QPointF offset(i * width + j * headDrop, j * height + i * sideDrop);
    if (shape.translated(offset).intersects(visible)) out.push_back(offset);
  };
  if (kind == DropKind_Head) {
    const auto [j0, j1] = range(visible.top() - shape.bottom(), visible.bottom() - shape.top(), height);
    for (long long j = j0; j <= j1; ++j) {
      const auto [i0, i1] =
          range(visible.left() - shape.right() - j * headDrop, visible.right() - shape.left() - j * headDrop, width);
      for (long long i = i0; i <= i1; ++i) add(i, j);
    }
  } else {
    const auto [i0, i1] = range(visible.left() - shape.right(), visible.right() - shape.left(), width);
    for (long long i = i0; i <= i1; ++i) {
      const auto [j0, j1] =
          range(visible.top() - shape.bottom() - i * sideDrop, visible.bottom() - shape.top() - i * sideDrop, height);
      for (long long j = j0; j <= j1; ++j) add(i, j);
    }
  }
  return out;
}

HRESULT getModels(const std::vector<unsigned short>& from, unsigned short* n, unsigned short** m) {
  if (!n || !m) return E_POINTER;
  *n = static_cast<unsigned short>(from.size());
  *m = handOut(from);
  return S_OK;
}

HRESULT setModels(std::vector<unsigned short>& to, unsigned short n, const unsigned short* m) {
  if (n && !m) return E_POINTER;
  to.assign(m, m + n);
  return S_OK;
}

std::atomic<unsigned int> g_liveObjects{0};

class CTestVectorObj : public ComObject<CTestVectorObj, IVectorObj, ITestVectorObj, IVectorObjRendering, IPlugIn,
                                        IObserverSink, CQVErrorImpl, CTagObjectFrame<CTestVectorObj>> {
 public:
  CTestVectorObj() : ComObject(static_cast<short>(21884), static_cast<short>(50), static_cast<short>(100)) {
    ++g_liveObjects;
    holdSelf();
  }
  ~CTestVectorObj() override { --g_liveObjects; }

  HRESULT GetObjRenderMode(_EObjRenderMode* p) override { return put(p, mode_); }
  HRESULT SetObjRenderMode(_EObjRenderMode m) override {
    mode_ = m;
    return S_OK;
  }
  HRESULT GetPackageNr(unsigned short* p) override { return put(p, package_); }
  HRESULT SetPackageNr(unsigned short p) override {
    package_ = p;
    return S_OK;
  }
  HRESULT GetCLSID(CLSID* p) override { return put(p, clsid_); }
  HRESULT CloneForList(char force, IVectorObj** out, IPattern*) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!force) return S_OK;
    auto* copy = new CTestVectorObj;
    copy->mode_ = mode_;
    copy->package_ = package_;
    copy->label_ = label_;
    copy->clsid_ = clsid_;
    copy->strokeModels_ = strokeModels_;
    copy->fillModels_ = fillModels_;
    copy->stroke_ = stroke_;
    copy->fill_ = fill_;
    copy->touchFit_ = touchFit_;
    copy->shape_ = shape_;
    copy->rgb_ = rgb_;
    copy->matrix_ = matrix_;
    copy->strokeWidth_ = strokeWidth_;
    copy->planeValue_ = planeValue_;
    copy->planeBytes_ = planeBytes_;
    *out = copy;
    copy->AddRef();
    return S_OK;
  }
  HRESULT SetVectorObjDataForCloneForList(_EVecObjCopyMode mode, IPattern* design, CBinFileArchiver*) override {
    if (mode == VecObjCopyMode_SavedDataAndPtrs) boundTo_.push_back(design);
    return S_OK;
  }
  HRESULT SetOffsetToNext(std::uint64_t v) override {
    next_ = v;
    return S_OK;
  }
  HRESULT GetOffsetToNext(std::uint64_t* p) override { return put(p, next_); }
  HRESULT SetDisplayObject(char d) override {
    display_ = d;
    return S_OK;
  }
  HRESULT GetDisplayObject(char* p) override { return put(p, display_); }

  HRESULT IsThisVectorInModel(unsigned short model, unsigned short package, char* found, char* multiple,
                              char* touchFit) override {
    if (!found || !multiple || !touchFit) return E_POINTER;
    const std::vector<unsigned short> all = models();
    *found = package == package_ && std::find(all.begin(), all.end(), model) != all.end();
    *multiple = *found && all.size() > 1;
    *touchFit = *found && touchFit_;
    return S_OK;
  }
  HRESULT DeselectModel(unsigned short model, char* found, char* multiple) override {
    if (!found || !multiple) return E_POINTER;
    const std::vector<unsigned short> all = models();
    *found = std::find(all.begin(), all.end(), model) != all.end();
    *multiple = *found && all.size() > 1;
    std::erase(strokeModels_, model);
    std::erase(fillModels_, model);
    return S_OK;
  }
  HRESULT GetSelectedModels(unsigned short* n, unsigned short** m) override { return getModels(strokeModels_, n, m); }
  HRESULT SetSelectedModels(unsigned short n, unsigned short* m) override { return setModels(strokeModels_, n, m); }
  HRESULT GetSelectedFillModels(unsigned short* n, unsigned short** m) override { return getModels(fillModels_, n, m); }
  HRESULT SetSelectedFillModels(unsigned short n, unsigned short* m) override { return setModels(fillModels_, n, m); }
  HRESULT GetStrokeColor(unsigned short* n, unsigned short** m, unsigned int** t, unsigned int** v) override {
    return stroke_.get(n, m, t, v);
  }
  HRESULT SetStrokeColor(unsigned short n, unsigned short* m, unsigned int* t, unsigned int* v) override {
    return stroke_.set(n, m, t, v);
  }
  HRESULT GetFillColor(unsigned short* n, unsigned short** m, unsigned int** t, unsigned int** v) override {
    return fill_.get(n, m, t, v);
  }
  HRESULT SetFillColor(unsigned short n, unsigned short* m, unsigned int* t, unsigned int* v) override {
    return fill_.set(n, m, t, v);
  }
  HRESULT GetTransformationMatrixArray(double* m) override {
    if (!m) return E_POINTER;
    std::copy(matrix_.begin(), matrix_.end(), m);
    return S_OK;
  }
  HRESULT SetTransformationMatrix(double m11, double m12, double m21, double m22, double dx, double dy) override {
    matrix_ = {m11, m12, m21, m22, dx, dy};
    return S_OK;
  }
  HRESULT GetVectorStrokeWidth(double* w) override { return put(w, strokeWidth_); }
  HRESULT SetVectorStrokeWidth(double w) override {
    strokeWidth_ = w;
    return S_OK;
  }

  void SetTouchFit(bool touchFit) override { touchFit_ = touchFit; }
  void SetLabel(unsigned int label) override { label_ = label; }
  unsigned int GetLabel() override { return label_; }
  void SetStoredClsid(const CLSID& clsid) override { clsid_ = clsid; }
  bool WasDestroyed() override { return destroyed_; }
  unsigned int GetLiveObjects() override { return g_liveObjects; }
  void SetShape(double x, double y, double w, double h, unsigned int rgb) override {
    shape_ = QRectF(x, y, w, h);
    rgb_ = rgb;
  }
  void SetPlaneValue(unsigned int value, int bytesPerPixel) override {
    planeValue_ = value;
    planeBytes_ = bytesPerPixel == 1 || bytesPerPixel == 2 || bytesPerPixel == 4 ? bytesPerPixel : 0;
  }
  void SetRenderHook(std::function<void(const void*)> hook) override { hook_ = std::move(hook); }
  unsigned int GetRenderCount() override { return renders_; }
  unsigned int GetClippingRegionCount() override { return clipCalls_; }

  void SetToolUndoMode(_EUndoMode mode) override { undoMode_ = mode; }
  void SetReportsUpdateRect(bool rect) override { rectUpdate_ = rect; }
  void SetCommandName(const QString& name) override { name_ = name; }
  unsigned int GetPrepareForUndoCount() override { return undoPrepared_; }
  unsigned int GetRenderIntoModelsCount() override { return intoModels_; }
  std::vector<IPattern*> GetBindings() override { return boundTo_; }
  HRESULT GetUndoMode(_EUndoMode* p) override { return put(p, undoMode_); }
  HRESULT GetUpdateRect(ICoordPair* c1, ICoordPair* c2, _EUpdateMode* mode) override {
    if (!mode) return E_POINTER;
    *mode = rectUpdate_ ? UpdateMode_Rect : UpdateMode_All;
    if (!rectUpdate_) return S_OK;
    if (!c1 || !c2) return E_POINTER;
    const QRect r = shape_.toAlignedRect();
    c1->SetFP(r.left(), r.top());
    c2->SetFP(r.right(), r.bottom());
    return S_OK;
  }
  HRESULT PrepareForUndo() override {
    ++undoPrepared_;
    return S_OK;
  }
  HRESULT GetCommandNameAndID(QString* name, unsigned int* id) override {
    if (name_.isEmpty()) return E_NOTIMPL;
    if (!name || !id) return E_POINTER;
    *name = name_;
    *id = handle_.uiCmdID;
    return S_OK;
  }
  HRESULT InitCommand(_CmdHandle* handle, _EJobKind) override {
    if (handle) handle_ = *handle;
    return S_OK;
  }
  HRESULT RenderIntoModels() override {
    ++intoModels_;
    return S_OK;
  }
  // The destination, an object of this class, becomes this object's twin.
  HRESULT CopyVecObjHandlerDataTo(IVectorObj* dst) override {
    ComPtr<ITestVectorObj> probe;
    if (!dst || FAILED(queryInterface(dst, probe.ReleaseAndGetAddressOf()))) return E_INVALIDARG;
    auto* twin = static_cast<CTestVectorObj*>(probe.Get());
    twin->label_ = label_;
    twin->shape_ = shape_;
    twin->rgb_ = rgb_;
    twin->package_ = package_;
    twin->strokeModels_ = strokeModels_;
    twin->fillModels_ = fillModels_;
    twin->matrix_ = matrix_;
    twin->strokeWidth_ = strokeWidth_;
    return S_OK;
  }
  HRESULT PutGraphicsPathIntoRegion(QPainterPath* region) override {
    if (!region) return E_POINTER;
    region->addRect(shape_);
    return S_OK;
  }
  HRESULT SetClippingRegion(const QPainterPath* region) override {
    ++clipCalls_;
    clip_ = region ? std::optional<QPainterPath>(*region) : std::nullopt;
    return S_OK;
  }
  HRESULT Render(void** planes, int nrOfPlanes, void* result, int posx, int posy, int w, int h, int tileWidth,
                 int tileHeight, int viewStartX, int viewStartY, int, int, int, int, int fileWidth, int fileHeight,
                 unsigned int drop, _EDropKind kind, double zoomX, double zoomY, int, void* data) override {
    ++renders_;
    if (hook_) hook_(data);
    if (!result || tileWidth <= 0 || tileHeight <= 0) return E_POINTER;
    QImage tile(static_cast<uchar*>(result), tileWidth, tileHeight, tileWidth * 4, QImage::Format_RGB32);
    QPainter painter(&tile);
    const QTransform toTile(zoomX, 0, 0, zoomY, -viewStartX, -viewStartY);
    const QRect part(posx, posy, w, h);
    const QRectF visible = toTile.inverted().mapRect(QRectF(part));
    for (const QPointF& offset : repeatOffsets(shape_, visible, fileWidth, fileHeight, drop, kind)) {
      painter.save();
      painter.setClipRect(part);
      if (clip_) painter.setClipPath(toTile.map(clip_->translated(offset)), Qt::IntersectClip);
      painter.fillRect(toTile.mapRect(shape_.translated(offset)), QColor(static_cast<QRgb>(rgb_)));
      painter.restore();
      const QRect covered = toTile.mapRect(shape_.translated(offset)).toAlignedRect() & part;
      for (int k = 0; k < nrOfPlanes; ++k)
        if (drawsIntoPlane(planes, k, static_cast<const _VectorRenderData*>(data)))
          fillPlane(static_cast<unsigned char*>(planes[k]), tileWidth, covered);
    }
    return S_OK;
  }

  HRESULT Destroy() override {
    destroyed_ = true;
    return S_OK;
  }
  HRESULT GetFinalDestroyUnMshld(int*) override { return E_NOTIMPL; }
  HRESULT GetFinalDestroy(IFinalDestroy** p) override {
    if (!p) return E_POINTER;
    *p = this;
    AddRef();
    return S_OK;
  }
  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }
  HRESULT GetObserverID(unsigned long* p) override {
    return put(p, reinterpret_cast<unsigned long>(static_cast<IObserverSink*>(this)));
  }

  std::uint64_t GetSavedBytes() override {
    SetLength(36);
    return 36;
  }
  void SaveAsTagObj(CBinFileArchiver* a) override {
    a->SaveValue(clsid_.Data1);
    a->SaveValue(clsid_.Data2);
    a->SaveValue(clsid_.Data3);
    a->SaveValueA(clsid_.Data4.data(), 8);
    a->SaveValue(package_);
    a->SaveValue(static_cast<std::uint16_t>(mode_));
    a->SaveValue(label_);
    a->SaveValue(std::uint32_t{0});
    a->SaveValue(static_cast<unsigned long long>(next_));
  }
  // The 3.00 form is the same record, for the note annotation's identity (21884/10).
  std::uint64_t GetSavedBytes_3_00() override { return 36; }
  void SaveAsTagObj_3_00(CBinFileArchiver* a) override { SaveAsTagObj(a); }
  void LoadAsTagObj(CBinFileArchiver* a) override {
    a->LoadValue(clsid_.Data1);
    a->LoadValue(clsid_.Data2);
    a->LoadValue(clsid_.Data3);
    a->LoadValueA(clsid_.Data4.data(), 8);
    std::uint16_t mode = 0;
    std::uint32_t reserved = 0;
    a->LoadValue(package_);
    a->LoadValue(mode);
    a->LoadValue(label_);
    a->LoadValue(reserved);
    unsigned long long next = 0;
    a->LoadValue(next);
    next_ = next;
    mode_ = static_cast<_EObjRenderMode>(mode);
  }

 private:
  template <class T>
  static HRESULT put(T* p, const T& v) {
    if (!p) return E_POINTER;
    *p = v;
    return S_OK;
  }

  bool drawsIntoPlane(void** planes, int k, const _VectorRenderData* data) const {
    if (planeBytes_ == 0 || !planes || !planes[k] || !data || !data->pusModelNrs || !data->pusPackageNrs) return false;
    return data->pusPackageNrs[k] == package_ &&
           std::find(strokeModels_.begin(), strokeModels_.end(), data->pusModelNrs[k]) != strokeModels_.end();
  }
  void fillPlane(unsigned char* plane, int tileWidth, const QRect& covered) const {
    for (int y = covered.top(); y <= covered.bottom(); ++y)
      for (int x = covered.left(); x <= covered.right(); ++x)
        std::memcpy(plane + (std::size_t(y) * tileWidth + x) * planeBytes_, &planeValue_, std::size_t(planeBytes_));
  }

  // The distinct models of both lists.
  std::vector<unsigned short> models() const {
    std::vector<unsigned short> all = strokeModels_;
    all.insert(all.end(), fillModels_.begin(), fillModels_.end());
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
  }

  CLSID clsid_ = CLSID_TestVectorObj;
  std::vector<unsigned short> strokeModels_, fillModels_;
  Colours stroke_, fill_;
  bool touchFit_ = false;
  _EObjRenderMode mode_ = ObjRenderMode_Vector;
  unsigned short package_ = 0;
  unsigned int label_ = 0;
  std::uint64_t next_ = 0;
  char display_ = 1;
  bool destroyed_ = false;
  QRectF shape_;
  unsigned int planeValue_ = 0;
  int planeBytes_ = 0;
  unsigned int rgb_ = 0;
  std::array<double, 6> matrix_{1, 0, 0, 1, 0, 0};
  double strokeWidth_ = 1.0;
  std::optional<QPainterPath> clip_;
  std::function<void(const void*)> hook_;
  unsigned int renders_ = 0, clipCalls_ = 0;
  _EUndoMode undoMode_ = UndoMode_AllByHost;
  bool rectUpdate_ = false;
  QString name_;
  _CmdHandle handle_{0xFFFFFFFF, 0};
  unsigned int undoPrepared_ = 0, intoModels_ = 0;
  std::vector<IPattern*> boundTo_;
};

}  // namespace

VEYRA_PLUGIN_CLASSES(VEYRA_PLUGIN_CLASS(CTestVectorObj, "{E3C5B1A8-47D2-4E9B-9A61-0C8F2D7B5E43}", "Test.VectorObj.1",
                                        "Test.VectorObj", "5"))
