// The vector object and its hosts: the interfaces the host of editing hands it, its end,
// clones and copies through the record, taking over a listed object, and the events it
// follows.
#include <QByteArray>
#include <QCoreApplication>
#include <QThread>
#include <array>
#include <cmath>
#include <cstring>

#include "framework/catching.h"
#include "framework/interfaces/coord.h"
#include "framework/interfaces/raw_data.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "plugins/base/plugin_services.h"
#include "tagfile/bin_archiver.h"
#include "vector_object.h"
#include "vector_render_p.h"

namespace veyra::vector {

namespace {

// A binary archiver in memory for one record.
struct MemoryRecord {
  CBinFileArchiver archiver;
  MemoryRecord() { archiver.Open(QStringLiteral("VectorObjectRecord"), FileService_Memory, CFile::modeCreate); }
  ~MemoryRecord() {
    // nothing of a memory file can be lost
    veyra::bestEffort(VEYRA_SOURCE_FILE, __LINE__,
                      QStringLiteral("The memory record of a vector object could not be closed"),
                      [&] { archiver.Close(); });
  }
};

// Unregisters the object from watched. A sink that was never registered there is a plain
// S_FALSE: the clones a list keeps are bound to their design without registering, and
// ending each of them must not throw and catch an error. Real failures still throw.
void removeObserverIfRegistered(IObserverSink* self, IUnknown* watched) {
  // Null is accepted so that Destroy can pass on hosts that were not set.
  if (!watched) return;
  ComPtr<IObserving> observing;
  const HRESULT hr = queryInterface(watched, &observing);
  // A query can also succeed with a null pointer; that case has no failure code of its own and is
  // reported as E_NOINTERFACE.
  if (FAILED(hr) || !observing) MakeException(FAILED(hr) ? hr : E_NOINTERFACE, watched, VEYRA_SOURCE_FILE, __LINE__);
  VEYRA_CHECK(observing->TryRemoveObserver(self), observing.Get());
}

}  // namespace

namespace {

// Any failed read throws before a geometry is returned, so the callers, which assign the result as
// a whole, keep their old geometry rather than a half-read one.
DesignGeometry geometryOf(IPattern* design) {
  ComPtr<IRawData> raw;
  VEYRA_CHECK(design->GetRawData(raw.ReleaseAndGetAddressOf()), design);
  DesignGeometry g;
  VEYRA_CHECK(raw->GetWidthPixel(&g.width), raw.Get());
  VEYRA_CHECK(raw->GetHeightPixel(&g.height), raw.Get());
  VEYRA_CHECK(raw->GetDropPixel(1, &g.drop), raw.Get());
  VEYRA_CHECK(raw->GetDropmm(&g.dropMM), raw.Get());
  VEYRA_CHECK(raw->GetDropKind(&g.dropKind), raw.Get());
  VEYRA_CHECK(raw->GetResX(&g.resX), raw.Get());
  VEYRA_CHECK(raw->GetResY(&g.resY), raw.Get());
  return g;
}

}  // namespace

// Without a design the last geometry stays in place, so an object whose design was taken away can
// still be measured with it.
void CVectorObject::readGeometry() {
  if (pattern_) geometry_ = geometryOf(pattern_.Get());
}

// A tool's object hears the design's geometry changes itself; it is read outside the object's
// lock, since the design sends them with its own held.
void CVectorObject::followDesignGeometry() {
  ComPtr<IPattern> design;
  {
    std::lock_guard g(lock_);
    design = pattern_;
  }
  if (!design) return;
  const DesignGeometry geometry = geometryOf(design.Get());
  std::lock_guard g(lock_);
  // The design may have been exchanged or released while the lock was open. A geometry read from
  // the former design is then thrown away, because bindPattern has read the one that counts.
  if (pattern_ == design) geometry_ = geometry;
}

// The callers hold lock_. The old list is dropped before the new one is fetched: if the fetch
// throws, the object has no list instead of one that belongs to another design.
void CVectorObject::bindPattern(IPattern* pattern) {
  pattern_ = pattern;
  list_.Reset();
  if (pattern_) list_ = FetchObjectList(pattern_.Get());
  readGeometry();
}

ComPtr<IVectorObjList> CVectorObject::FetchObjectList(IPattern* design) {
  ComPtr<IVectorObjList> list;
  VEYRA_CHECK(design->GetVectorObjList(list.ReleaseAndGetAddressOf()), design);
  return list;
}

// Each host may be null and is then skipped. The pointers are stored under the lock, but the
// object registers as observer only after the lock is released, since that calls into the hosts.
HRESULT CVectorObject::SetCallBackInterfaces(IVeyraView* view, IPattern* pattern, IUnknown*,
                                             IPolygonHandler* polygonHandler, IEventHandler* eventHandler,
                                             IEditBasicDialog* editDialog, IEditBasicModule* editModule,
                                             IUndoRedoStorage* storage, ICommandMgrForVecObjs* vecCmdMgr) {
  VEYRA_COM_TRY {
    std::lock_guard g(lock_);
    view_ = view;
    bindPattern(pattern);
    polygonHandler_ = polygonHandler;
    eventHandler_ = eventHandler;
    storage_ = storage;
    vecCmdMgr_ = vecCmdMgr;
    editDialog_ = editDialog;
    editModule_ = editModule;
    if (pattern_) VEYRA_CHECK(pattern_->GetCurrentPackage(&data_.packageNr), pattern_.Get());
    if (pattern_) VEYRA_CHECK(pattern_->GetBrushGroupMode(&brushGroupMode_), pattern_.Get());
  }
  // The event mask reaches the event handler, which sends the view's events back as observer
  // events.
  if (eventHandler) {
    AddObserverTo(eventHandler, 1);
    // The old mask is cleared even when the class wants no events, so nothing of an earlier mask
    // stays in force.
    std::vector<unsigned int> mask = EventMask();
    VEYRA_CHECK(eventHandler->ClearEventMask(), eventHandler);
    if (!mask.empty())
      VEYRA_CHECK(eventHandler->SetEventMask(mask.data(), static_cast<unsigned short>(mask.size())), eventHandler);
  }
  if (editModule) AddObserverTo(editModule, 1);
  if (pattern) {
    AddObserverTo(pattern, 1);
    ComPtr<IColorInfo> colours;
    VEYRA_CHECK(pattern->GetColorInfo(colours.ReleaseAndGetAddressOf()), pattern);
    if (colours) AddObserverTo(colours.Get(), 1);
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The host pointers are moved out under the lock and the calls to them follow without it, so a
// host that calls back in the meantime finds the object already without design and list. A second
// call finds null pointers and has nothing left to unregister.
HRESULT CVectorObject::Destroy() {
  VEYRA_COM_TRY
  ComPtr<IPattern> design;
  ComPtr<IEventHandler> events;
  ComPtr<IPolygonHandler> polygons;
  ComPtr<IEditBasicModule> module;
  {
    std::lock_guard g(lock_);
    data_.points.clear();
    design = std::move(pattern_);
    events = std::move(eventHandler_);
    polygons = std::move(polygonHandler_);
    module = std::move(editModule_);
    list_.Reset();
    listed_.Reset();
    addPattern_.Reset();
    view_.Reset();
    destroyed_ = true;
  }
  if (design) {
    ComPtr<IColorInfo> colours;
    // The end goes on when the design can no longer hand out its colour information; only the
    // unregistering there is skipped.
    if (SUCCEEDED(design->GetColorInfo(colours.ReleaseAndGetAddressOf())) && colours)
      removeObserverIfRegistered(this, colours.Get());
    removeObserverIfRegistered(this, design.Get());
  }
  removeObserverIfRegistered(this, events.Get());
  removeObserverIfRegistered(this, module.Get());
  if (polygons) {
    VEYRA_CHECK(polygons->RemoveVisualizeObjFromRenderer(), polygons.Get());
    VEYRA_CHECK(polygons->ReleaseSink(), polygons.Get());
  }
  // The observers are told before they are removed, or nobody would hear of the end. Both steps
  // run whatever the first returns, and a failed removal is the result reported first.
  const HRESULT informed = InformObservers(ObserverEvent_Destroy, nullptr, 0);
  const HRESULT removed = RemoveAllObservers();
  return FAILED(removed) ? removed : informed;
  VEYRA_COM_CATCH(*this)
}

// The record is written under this object's lock and given to the target after it is released, so
// this function does not hold the lock while it calls another object. With withHost the target
// gets view, storage and command manager before it reads the record.
void CVectorObject::copyRecordTo(IVectorObj* target, _EVecObjCopyMode mode, IPattern* pattern, bool withHost) {
  MemoryRecord record;
  {
    std::lock_guard g(lock_);
    SaveTagObj(&record.archiver, VersionToSave_Current);
  }
  if (withHost) VEYRA_CHECK(target->BindHostForList(view_.Get(), storage_.Get(), vecCmdMgr_.Get()), target);
  VEYRA_CHECK(target->SetVectorObjDataForCloneForList(mode, pattern, &record.archiver), target);
}

// The class id is that of the concrete object, so a derived class is cloned as its own kind. The
// design creates the clone; one without IVectorObj throws here and is released with created.
ComPtr<IVectorObj> CVectorObject::cloneInto(IPattern* owner) {
  ComPtr<IUnknown> created;
  VEYRA_CHECK(owner->CreateObjInPatternSTA(info_.clsid, created.ReleaseAndGetAddressOf()), owner);
  ComPtr<IVectorObj> clone;
  const HRESULT hr = queryInterface(created.Get(), &clone);
  if (FAILED(hr) || !clone) MakeException(FAILED(hr) ? hr : E_NOINTERFACE, created.Get(), VEYRA_SOURCE_FILE, __LINE__);
  return clone;
}

HRESULT CVectorObject::CloneForList(char force, IVectorObj** out, IPattern* target) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  // Without force the call succeeds and makes no clone, so a caller cannot take S_OK alone as
  // proof of an object.
  if (!force) return S_OK;
  ComPtr<IPattern> own;
  {
    std::lock_guard g(lock_);
    own = pattern_;
  }
  // Without a design of its own the object makes its clone by its class id.
  ComPtr<IVectorObj> clone;
  if (own) {
    clone = cloneInto(own.Get());
  } else {
    VEYRA_CHECK(CoCreateInstance(info_.clsid, nullptr, CLSCTX_INPROC_SERVER, iid_of<IVectorObj>(),
                                 reinterpret_cast<void**>(clone.ReleaseAndGetAddressOf())),
                nullptr);
  }
  // The clone shares view, storage and command manager only when it goes to the same design. With
  // no design and a null target the comparison also holds, and the hosts are passed on.
  const bool samePattern = target == own.Get();
  // The clone is handed out only after its record was copied. If the copy throws, the ComPtr still
  // owns the clone and releases it.
  copyRecordTo(clone.Get(), VecObjCopyMode_SavedDataAndPtrs, target, samePattern);
  *out = clone.Detach();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObject::CopyForList(IVectorObj* target, _EVecObjCopyMode mode) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(target);
  ComPtr<IPattern> own;
  {
    std::lock_guard g(lock_);
    own = pattern_;
  }
  // The hosts are passed on in every mode, but the target takes over this object's design only
  // with VecObjCopyMode_SavedDataAndPtrs. If this object has no design, that mode leaves the
  // target without one too.
  copyRecordTo(target, mode, own.Get(), true);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// This only stores the pointers and registers no observer, unlike SetCallBackInterfaces; events do
// not start to flow to a listed clone through this call.
HRESULT CVectorObject::BindHostForList(IVeyraView* view, IUndoRedoStorage* storage, ICommandMgrForVecObjs* vecCmdMgr) {
  std::lock_guard g(lock_);
  view_ = view;
  storage_ = storage;
  vecCmdMgr_ = vecCmdMgr;
  return S_OK;
}

HRESULT CVectorObject::SetVectorObjDataForCloneForList(_EVecObjCopyMode mode, IPattern* pattern,
                                                       CBinFileArchiver* archiver) {
  VEYRA_COM_TRY
  std::lock_guard g(lock_);
  // In the other modes the object keeps the design, list and geometry it has, and only its data is
  // replaced by the record.
  if (mode == VecObjCopyMode_SavedDataAndPtrs) bindPattern(pattern);
  if (archiver) {
    // The writer leaves the archiver at the end of what it saved, so reading has to go back to the
    // start first.
    archiver->Seek(0, 0);
    LoadTagObj(archiver);
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

namespace {

void putCorner(ICoordPair* corner, double resX, double resY, int x, int y) {
  VEYRA_CHECK(corner->SetRes(resX, resY), corner);
  VEYRA_CHECK(corner->SetFP(x, y), corner);
}

}  // namespace

HRESULT CVectorObject::GetObjectRect(ICoordPair* lowerLeft, ICoordPair* upperRight) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(lowerLeft);
  VEYRA_REQUIRE_IN(upperRight);
  std::lock_guard g(lock_);
  // The stored rectangle is the last drawing's: an object changed since (a tool's working copy,
  // an undone edit) is measured afresh, or the view would repaint only where it was. What is
  // stored stays as it is.
  std::array<std::int32_t, 4> r = data_.rect;
  if (!data_.pathValid) {
    // Both rectangles are measured, but the one with the pen is used: a repaint by the bare path
    // would cut off half the width of a thick outline.
    QRectF withPen, withoutPen;
    PathBounds(withPen, withoutPen);
    r = pixelRectOf(withPen, geometry_.resX, geometry_.resY);
  }
  putCorner(lowerLeft, geometry_.resX, geometry_.resY, r[0], r[1]);
  putCorner(upperRight, geometry_.resX, geometry_.resY, r[2], r[3]);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The mode is required, the corners are optional and are filled only when both are given. Without
// a design multiply stays 0 and the mode is UpdateMode_Rect.
HRESULT CVectorObject::GetUpdateRect(ICoordPair* corner1, ICoordPair* corner2, _EUpdateMode* mode) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(mode);
  char multiply = 0;
  ComPtr<IPattern> design;
  {
    std::lock_guard g(lock_);
    design = pattern_;
  }
  if (design) VEYRA_CHECK(design->GetMultiplyVectorObjs(&multiply), design.Get());
  *mode = multiply ? UpdateMode_All : UpdateMode_Rect;
  if (corner1 && corner2) {
    // GetObjectRect catches its own errors and returns them as a result, so the failure has to be
    // passed on by hand here.
    const HRESULT hr = GetObjectRect(corner1, corner2);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The listed object writes its record before this object's lock is taken, so the foreign call runs
// without it. The record replaces this object's data but not its hosts or its design.
void CVectorObject::loadRecordFrom(IVectorObj* listed) {
  ComPtr<ITagObject> tag;
  VEYRA_CHECK(queryInterface(listed, &tag), listed);
  MemoryRecord record;
  VEYRA_CHECK(tag->SaveTagObj_COM_NonThreadSafe(&record.archiver, VersionToSave_Current), tag.Get());
  std::lock_guard g(lock_);
  record.archiver.Seek(0, 0);
  LoadTagObj(&record.archiver);
}

// The steps depend on their order: load the record, hide the listed object, repaint its place,
// then start the edit. StartModification looks the object up again by the same index, so the list
// must not change in between.
HRESULT CVectorObject::ModifyObject(unsigned int index) {
  VEYRA_COM_TRY
  ComPtr<IVectorObjList> list;
  ComPtr<IVeyraView> view;
  {
    std::lock_guard g(lock_);
    list = list_;
    view = view_;
  }
  VEYRA_REQUIRE_IN(list.Get());
  ComPtr<IVectorObj> listed;
  VEYRA_CHECK(list->GetObject(index, listed.ReleaseAndGetAddressOf()), list.Get());
  VEYRA_REQUIRE_IN(listed.Get());
  loadRecordFrom(listed.Get());
  // The listed object is hidden only after its record was loaded. The tool's displayObject thus
  // keeps the value from before, which releasePicked gives back to the listed object when the edit
  // ends.
  VEYRA_CHECK(listed->SetDisplayObject(0), listed.Get());
  if (view) {
    std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    _EObjRenderMode renderMode = ObjRenderMode_Vector;
    VEYRA_CHECK(listed->GetObjRenderMode(&renderMode), listed.Get());
    {
      std::lock_guard g(lock_);
      x0 = data_.rect[0], y0 = data_.rect[1], x1 = data_.rect[2], y1 = data_.rect[3];
    }
    // An annotation is repainted in view coordinates, worked out from the rectangle just loaded;
    // other objects name their own update rectangle in file coordinates.
    if (renderMode == ObjRenderMode_Annotation) {
      int vx0 = 0, vy0 = 0, vx1 = 0, vy1 = 0;
      VEYRA_CHECK(view->FPToVP(x0, y0, &vx0, &vy0, 0), view.Get());
      VEYRA_CHECK(view->FPToVP(x1, y1, &vx1, &vy1, 0), view.Get());
      // Both corners belong to the area, hence the added 1: from vx0 = 10 to vx1 = 19 the width is
      // 10.
      VEYRA_CHECK(view->UpdateViewPart(vx0, vy0, static_cast<unsigned int>(vx1 - vx0 + 1),
                                       static_cast<unsigned int>(vy1 - vy0 + 1)),
                  view.Get());
    } else {
      const ComPtr<ICoordPair> c1 = plugin::coordPair(), c2 = plugin::coordPair();
      // GetUpdateRect demands a mode, but here only the corners are used: the place is repainted
      // whatever mode comes back.
      _EUpdateMode mode = UpdateMode_Rect;
      VEYRA_CHECK(listed->GetUpdateRect(c1.Get(), c2.Get(), &mode), listed.Get());
      VEYRA_CHECK(view->UpdateViewForFilePart(c1.Get(), c2.Get()), view.Get());
    }
  }
  StartModification(index);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObject::InformedAction(unsigned long source, _EObserverEvent reason, unsigned char* data, int size) {
  VEYRA_COM_TRY
  const QByteArray payload = data && size > 0 ? QByteArray(reinterpret_cast<const char*>(data), size) : QByteArray();
  // The object lives on the thread that made it (the user interface's): an event from another
  // thread reaches it there, later, with its own copy of the data.
  if (QThread::currentThread() != thread_ && QCoreApplication::instance()) {
    // The reference held by the queued call keeps the object alive until the event has run, even
    // if the sender lets go of it at once.
    ComPtr<CVectorObject> self(this);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self, source, reason, payload] {
          // Nobody waits for this answer: a failure stays in the object's error records.
          veyra::comGuard(*self, VEYRA_SOURCE_FILE, __LINE__, [&] { self->handleEvent(source, reason, payload); });
        },
        Qt::QueuedConnection);
    // The sender gets S_OK before the event was handled, so it must not rely on the object having
    // reacted yet. On the object's own thread the call below is finished, and its failure
    // returned, before the sender goes on.
    return S_OK;
  }
  handleEvent(source, reason, payload);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CVectorObject::handleEvent(unsigned long source, _EObserverEvent reason, const QByteArray& payload) {
  // Nested events are dropped, except the end of a watched object and the index the list
  // names while an addition runs (the addition may run inside a view's event).
  InformedActionGuard guard(*this);
  // ReInitVectorObject and retakeListed hold the same guard around their Ready step and rely on
  // this test to keep the design's colour events away from the tool.
  if (!guard.entered() && reason != ObserverEvent_Destroy && reason != ObserverEvent_VectorObjIdxChanged) return;
  OnObserverEvent(source, reason, payload);
}

void CVectorObject::onDestroyEvent(unsigned long source) {
  ComPtr<IEditBasicModule> module;
  {
    std::lock_guard g(lock_);
    module = editModule_;
  }
  // Only the end of the edit module matters here. The end of the design or of the event handler
  // also arrives as ObserverEvent_Destroy and is ignored.
  if (!module || !IsSameObserver(source, module.Get())) return;
  removeObserverIfRegistered(this, module.Get());
  {
    std::lock_guard g(lock_);
    editModule_.Reset();
  }
  // The object passes the news on to its own observers but does not call Destroy, so its design
  // and view stay bound.
  InformObservers(ObserverEvent_Destroy, nullptr, 0);
}

void CVectorObject::onRemoveModel(const QByteArray& data) {
  // The model number is the second 16-bit value.
  if (data.size() < 4) return;
  std::uint16_t model = 0;
  // The value is copied out byte by byte because the payload promises no alignment; it takes bytes
  // 2 and 3, which is why a payload under 4 bytes is dropped.
  std::memcpy(&model, data.constData() + 2, sizeof model);
  char found = 0, multiple = 0;
  VEYRA_CHECK(DeselectModel(model, &found, &multiple), static_cast<IVectorObj*>(this));
}

void CVectorObject::onCurrentPackageChanged() {
  ComPtr<IPattern> design;
  {
    std::lock_guard g(lock_);
    design = pattern_;
  }
  if (!design) return;
  char valid = 0;
  VEYRA_CHECK(design->IsValid(&valid), design.Get());
  // Models are refreshed, and the design's observers told, only while the design is valid. The
  // package number below is taken over in either case.
  if (valid) {
    if (RefreshModelsFromSelection()) RequestRedraw();
    ComPtr<IObserving> observing;
    if (SUCCEEDED(queryInterface(design.Get(), &observing)) && observing)
      VEYRA_CHECK(observing->InformObservers(ObserverEvent_VectorObjSelectionChanged, nullptr, 0), observing.Get());
  }
  unsigned short package = 0;
  VEYRA_CHECK(design->GetCurrentPackage(&package), design.Get());
  std::lock_guard g(lock_);
  data_.packageNr = package;
}

void CVectorObject::dropHiddenModels() {
  ComPtr<IPattern> design;
  unsigned short package = 0;
  {
    std::lock_guard g(lock_);
    design = pattern_;
    package = data_.packageNr;
  }
  if (!design) return;
  unsigned short count = 0;
  char* states = nullptr;
  VEYRA_CHECK(design->GetUIStates(package, &count, &states), design.Get());
  // The array belongs to the caller and is freed on every way out, including a throw from the loop
  // below.
  const std::unique_ptr<char, decltype(&CoTaskMemFree)> owned(states, &CoTaskMemFree);
  // A model without a state counts as hidden. With count = 3 and states 1, 0, 1 the models 0 and 2
  // stay, while 1 (state 0) and 5 (beyond count) are dropped.
  const auto hidden = [&](std::uint16_t model) { return !states || model >= count || states[model] == 0; };
  bool dropped = false;
  {
    std::lock_guard g(lock_);
    for (ModelList* list : {&data_.strokeModels, &data_.fillModels}) {
      ModelList kept;
      // Numbers, colours and pixmap types are parallel arrays: an entry must be kept or left out
      // in all three, or later models would get their neighbour's colour.
      for (std::size_t i = 0; i < list->numbers.size(); ++i) {
        if (hidden(list->numbers[i])) continue;
        kept.numbers.push_back(list->numbers[i]);
        kept.colours.push_back(list->colours[i]);
        kept.pixmapTypes.push_back(list->pixmapTypes[i]);
      }
      kept.selected = kept.count();
      // A list that lost nothing is left untouched, including its selected count, and causes no
      // redraw.
      if (kept.count() != list->count()) {
        *list = std::move(kept);
        dropped = true;
      }
    }
  }
  if (dropped) RequestRedraw();
}

void CVectorObject::OnObserverEvent(unsigned long source, _EObserverEvent reason, const QByteArray& data) {
  switch (reason) {
    case ObserverEvent_Destroy: onDestroyEvent(source); break;
    case ObserverEvent_CurrentPackageChanged: onCurrentPackageChanged(); break;
    case ObserverEvent_DropChanged:
    case ObserverEvent_RawDataChanged: followDesignGeometry(); break;
    case ObserverEvent_PictureEditColorChanged:
    case ObserverEvent_ScreenShadingChanged:
    case ObserverEvent_MultipleSelectModel:
      if (RefreshModelsFromSelection()) RequestRedraw();
      break;
    case ObserverEvent_RemoveModel: onRemoveModel(data); break;
    case ObserverEvent_MultipleToggleModel: dropHiddenModels(); break;
    case ObserverEvent_BrushGroupChanged: {
      ComPtr<IPattern> design;
      {
        std::lock_guard g(lock_);
        design = pattern_;
      }
      if (!design) break;
      _EBrushGroupMode mode = BrushGroupMode_Both;
      VEYRA_CHECK(design->GetBrushGroupMode(&mode), design.Get());
      std::lock_guard g(lock_);
      brushGroupMode_ = mode;
      break;
    }
    case ObserverEvent_TouchFitFocusChanged: followTouchFitFocus(); break;
    case ObserverEvent_PatternLockChanged: onLockChanged(); break;
    case ObserverEvent_EditUndo:
      // Only an undo announced by the object's own design is followed; another source says nothing
      // about the list this object is in.
      if (pattern() && IsSameObserver(source, pattern())) followListedObject();
      break;
    case ObserverEvent_SendEventFromHandler: {
      _EventMSG e;
      // A payload shorter than the message is ignored, as copying it would read past its end.
      if (data.size() < static_cast<int>(sizeof e)) break;
      std::memcpy(&e, data.constData(), sizeof e);
      if (e.inParam == 0 && !selectAllKey(e)) HandleEvent(e);
      break;
    }
    case ObserverEvent_VectorObjIdxChanged: {
      // The list names the new object's place while the add notification runs; from the
      // design's thread the news arrives later, the first after the addition is the object's.
      std::lock_guard g(lock_);
      // After an addition only the first news is taken. With index -1 the news 4 sets index to 4
      // and clears indexGuessed; a following 5 finds waiting false and belongs to another object.
      const bool waiting = edit_.adding || (edit_.added && (edit_.index < 0 || edit_.indexGuessed));
      if (waiting && data.size() >= 4) {
        std::memcpy(&edit_.index, data.constData(), sizeof edit_.index);
        edit_.indexGuessed = false;
        // The copy at the place guessed may be another object's: it is looked up again.
        if (!edit_.adding) listed_.Reset();
      }
      break;
    }
    default: break;
  }
}

}  // namespace veyra::vector
