/*
 * Lets a test stand between the pipeline and its stages: the test owns a StageRecord, and the
 * stages write the arguments of their calls into it while answering S_OK. ScopedStageClass
 * registers a factory under a stage's CLSID, so code that creates the stage through the class
 * table receives a probe bound to that record. The factory also keeps a reference to each probe,
 * which lets the test read the probe after the pipeline has let go of it. The record is held by
 * reference throughout, so it has to outlive the stages, and the scope object has to exist before
 * the stages are created.
 */
#pragma once
// Renderer stages for the pipeline's tests: a probe that records what the pipeline hands it,
// an end stage that records its tiles and blits, and the class registration that puts them
// in the place of a stage class for one test.
#include <functional>
#include <optional>
#include <vector>

#include "framework/interfaces/end_renderer.h"
#include "framework/interfaces/renderer.h"
#include "platform/class_table.h"
#include "platform/com_object.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace veyra::test {

// The arguments of one IRenderer::Render.
struct RenderCall {
  // Only the pointer is kept, not the pixels behind it. A test that wants the contents of a tile
  // has to read them in onRender, while the call is still running.
  void** buffers;
  int nrOfBuffers;
  void* result;
  // From here on the fields are mostly neighbouring ints, so two of them swapped here but not in
  // VEYRA_RENDER_CALL_VALUES would still compile and record wrong values.
  int posx, posy, w, h, tileWidth, tileHeight, viewStartX, viewStartY, viewWidth, viewHeight;
  int fileStartX, fileStartY, fileWidth, fileHeight;
  unsigned int fileDrop;
  double zoomX, zoomY;
  int dibNr;
};

// The arguments of one SetPattern, without the model positions. The pattern is a plain pointer
// that holds no reference, so it serves for comparing identity and may be followed only while
// something else keeps the pattern alive.
struct StageBinding {
  IPattern* pattern;
  short colorway;
  unsigned short nrOfModels;
};

// What every probe stage shares: its records, and a hook run inside each Render.
struct StageRecord {
  // What ProbeStage::GetType answers, to be set before the pipeline asks. ProbeEndStage does not
  // read it.
  _ERenderType type = RenderType_Texture;
  // In call order. Stages that share one record write into the same list, so their calls appear
  // interleaved.
  std::vector<RenderCall> renders;
  std::vector<StageBinding> bindings;
  // Filled by ProbeStage alone; ProbeEndStage accepts a new tile size without noting it.
  std::vector<std::pair<int, int>> tileSizes;
  int releaseAll = 0;
  // May stay empty. It can write into the result buffer to play the part of a stage that produces
  // pixels, since the probes themselves write none.
  std::function<void(const RenderCall&)> onRender;
};

// The parameter names matter: VEYRA_RENDER_CALL_VALUES picks the arguments up by these names, so
// it works only inside a function declared with this list.
#define VEYRA_RENDER_CALL_ARGS                                                                                       \
  void **BlendBuffers, int NrOfBuffers, void *ResultBuffer, int posx, int posy, int w, int h, int TileWidth,         \
      int TileHeight, int ViewStartX, int ViewStartY, int ViewWidth, int ViewHeight, int FileStartX, int FileStartY, \
      int FileWidth, int FileHeight, unsigned int FileDrop, double ZoomX, double ZoomY, int DibNr
// Initialises the aggregate by position, so the order here has to follow the fields of RenderCall
// and not just the parameter list.
#define VEYRA_RENDER_CALL_VALUES                                                                              \
  RenderCall {                                                                                                \
    BlendBuffers, NrOfBuffers, ResultBuffer, posx, posy, w, h, TileWidth, TileHeight, ViewStartX, ViewStartY, \
        ViewWidth, ViewHeight, FileStartX, FileStartY, FileWidth, FileHeight, FileDrop, ZoomX, ZoomY, DibNr   \
  }

// Both Render methods pass a temporary, so c stays valid even if the hook causes another Render
// and the vector moves its elements.
inline void recordRender(StageRecord& r, const RenderCall& c) {
  // Stored before the hook runs, so the hook finds the current call in renders.back() and
  // renders.size() already counts it: 1 during the first call.
  r.renders.push_back(c);
  if (r.onRender) r.onRender(c);
}

// An inner stage that succeeds at everything, so that the pipeline carries on past it. Calls that
// leave no trace in the record are accepted and forgotten.
class ProbeStage : public ComObject<ProbeStage, IInnerRenderer> {
 public:
  explicit ProbeStage(StageRecord& r) : record(r) {}
  // A reference, so a test sees new entries at once in its own record. The record must live until
  // the last reference to the stage is gone, including the one held in
  // ScopedStageClass::created().
  StageRecord& record;
  // Leaves the result buffer as it was unless the hook writes to it.
  HRESULT Render(VEYRA_RENDER_CALL_ARGS) override {
    recordRender(record, VEYRA_RENDER_CALL_VALUES);
    return S_OK;
  }
  // Succeeds without touching the coordinates, which makes this stage an identity mapping.
  HRESULT Transform(int*, int*, int, int, int, int, int, int, unsigned int, double, double, char) override {
    return S_OK;
  }
  HRESULT ReleaseAll() override {
    // Counts the calls and frees nothing; earlier renders and bindings stay in the record.
    ++record.releaseAll;
    return S_OK;
  }
  HRESULT SetUse(_ERenderUse) override { return S_OK; }
  HRESULT GetType(_ERenderType* t) override {
    *t = record.type;
    return S_OK;
  }
  HRESULT TileBufferSizeChanged(int w, int h) override {
    record.tileSizes.emplace_back(w, h);
    return S_OK;
  }
  HRESULT TransformEx(int*, int*, int*, int*, int, int, int, int, int, int, unsigned int, double, double) override {
    return S_OK;
  }
  HRESULT SetPattern(IPattern* p, short c, unsigned short n, _ModelPosition*) override {
    record.bindings.push_back({p, c, n});
    return S_OK;
  }
  // Goes through SetPattern and so leaves the same kind of binding. The drop kind is lost, and the
  // record cannot tell which of the two methods was called.
  HRESULT SetPatternAndUseSpecialRepeater(IPattern* p, short c, unsigned short n, _ModelPosition* m,
                                          _EDropKind) override {
    return SetPattern(p, c, n, m);
  }
  HRESULT UpdateOverlayStruct(short, unsigned short, _ModelPosition*) override { return S_OK; }
  HRESULT UpdateBlendOpacity() override { return S_OK; }
  HRESULT UpdateMarkColor() override { return S_OK; }
  HRESULT UpdateDisplayMode() override { return S_OK; }
  HRESULT UpdateForEvent(_EObserverEvent) override { return S_OK; }
};

// IEndRenderer answering E_NOTIMPL everywhere; fakes override what a test needs.
class EndRendererStub : public IEndRenderer {
 public:
  using com_interfaces = veyra::Interfaces<IEndRenderer>;
  // Like the other methods here, it fails without touching its arguments, so a call that a fake
  // did not expect reaches the caller as a failed HRESULT.
  HRESULT Render(VEYRA_RENDER_CALL_ARGS) override { return E_NOTIMPL; }
  HRESULT Transform(int*, int*, int, int, int, int, int, int, unsigned int, double, double, char) override {
    return E_NOTIMPL;
  }
  HRESULT ReleaseAll() override { return E_NOTIMPL; }
  HRESULT SetUse(_ERenderUse) override { return E_NOTIMPL; }
  HRESULT GetType(_ERenderType*) override { return E_NOTIMPL; }
  HRESULT TileBufferSizeChanged(int, int) override { return E_NOTIMPL; }
  HRESULT TransformEx(int*, int*, int*, int*, int, int, int, int, int, int, unsigned int, double, double) override {
    return E_NOTIMPL;
  }
  HRESULT SetViewWnd(IViewWnd*) override { return E_NOTIMPL; }
  HRESULT SetMemObject(IMemObject*) override { return E_NOTIMPL; }
  HRESULT SetPattern(IPattern*, short, unsigned short, _ModelPosition*) override { return E_NOTIMPL; }
  HRESULT AddVisualizeObject(IVisualize*) override { return E_NOTIMPL; }
  HRESULT RemoveVisualizeObject(IVisualize*) override { return E_NOTIMPL; }
  HRESULT AddDIBVisualizeObject(IDIBVisualize*) override { return E_NOTIMPL; }
  HRESULT RemoveDIBVisualizeObject(IDIBVisualize*) override { return E_NOTIMPL; }
  HRESULT Draw(int, int, int, int, int, int, int, int, int, int, double, double, int) override { return E_NOTIMPL; }
  HRESULT SimpleDraw(int, int, int, int, int, int, int, int, int, int, double, double, int) override {
    return E_NOTIMPL;
  }
  HRESULT MoveDIB(int, int, int, int, int, int, int) override { return E_NOTIMPL; }
  HRESULT DestroyDIB(int) override { return E_NOTIMPL; }
  // The count is not written, so a caller has to look at the HRESULT before it uses the value. The
  // same goes for the two sizes of GetAllocDibSize.
  HRESULT GetNrOfDIBs(int*) override { return E_NOTIMPL; }
  HRESULT CopyBitmapTo(QImage*, int) override { return E_NOTIMPL; }
  HRESULT CopyBitmapToBuffer(void*, int, int, int) override { return E_NOTIMPL; }
  HRESULT ToggleJoining() override { return E_NOTIMPL; }
  HRESULT SetJoining(unsigned int, char) override { return E_NOTIMPL; }
  HRESULT SetMousePosition(int, int, int, int, int, int, int, int, double, double, int) override { return E_NOTIMPL; }
  HRESULT DrawVertex(int, int, int, int, int, int, double, double, _ETactrelDrawMode, unsigned int, char) override {
    return E_NOTIMPL;
  }
  HRESULT DrawLine(int, int, int, int, int, int, int, double, double, _ETactrelDrawMode, unsigned int, int, int, char,
                   char, int) override {
    return E_NOTIMPL;
  }
  HRESULT DrawRect(int, int, int, int, int, int, int, double, double, _ETactrelDrawMode, unsigned int, char, int, int,
                   char, char, int) override {
    return E_NOTIMPL;
  }
  HRESULT DrawEllipse(int, int, int, int, int, int, int, double, double, _ETactrelDrawMode, unsigned int, char, int,
                      int, char) override {
    return E_NOTIMPL;
  }
  HRESULT DrawCLine(ICoordPolygon*, int, int, int, double, double, _ETactrelDrawMode, unsigned int, int, int, char,
                    char, int, int) override {
    return E_NOTIMPL;
  }
  HRESULT DrawPolygon(ICoordPolygon*, int, int, int, double, double, _ETactrelDrawMode, unsigned int, char, int, int,
                      char, char, int, int) override {
    return E_NOTIMPL;
  }
  HRESULT DrawText(const QString&, int, int, int, int, int, double, double, _ETactrelDrawMode, unsigned int, int,
                   const QFont*) override {
    return E_NOTIMPL;
  }
  HRESULT DrawPenLine(int, int, int, int, int, int, int, double, double, _ETactrelDrawMode, const QPen*,
                      char) override {
    return E_NOTIMPL;
  }
  HRESULT DrawPenRect(int, int, int, int, int, int, int, double, double, _ETactrelDrawMode, const QPen*,
                      char) override {
    return E_NOTIMPL;
  }
  HRESULT DrawPenEllipse(int, int, int, int, int, int, int, double, double, _ETactrelDrawMode, const QPen*,
                         char) override {
    return E_NOTIMPL;
  }
  HRESULT DrawPenCLine(ICoordPolygon*, int, int, int, double, double, _ETactrelDrawMode, const QPen*, char) override {
    return E_NOTIMPL;
  }
  HRESULT DrawPenPolygon(ICoordPolygon*, int, int, int, double, double, _ETactrelDrawMode, const QPen*, char) override {
    return E_NOTIMPL;
  }
  HRESULT DrawPolygonWithHooks(ICoordPolygon*, char*, int, int, int, double, double, _ETactrelDrawMode, unsigned int,
                               char, int, int, char, char, int, int) override {
    return E_NOTIMPL;
  }
  HRESULT SetCursorText(const QString&) override { return E_NOTIMPL; }
  HRESULT GetAllocDibSize(int*, int*) override { return E_NOTIMPL; }
  HRESULT SetGridLines(const std::vector<int>*, const std::vector<int>*, char) override { return E_NOTIMPL; }
  HRESULT DrawGridLines(char) override { return E_NOTIMPL; }
  HRESULT ShowOnlyOneRepeatActive(char) override { return E_NOTIMPL; }
  HRESULT UpdateDisplayMode() override { return E_NOTIMPL; }
  HRESULT UpdateOverlayStruct(short, unsigned short, _ModelPosition*) override { return E_NOTIMPL; }
  HRESULT SetJobSizeDisplayMode(char) override { return E_NOTIMPL; }
  HRESULT SetFlashDisplayMode(char) override { return E_NOTIMPL; }
};

// A display stage that keeps the tiles it is given (from the result buffer) and its blits.
class ProbeEndStage : public ComObject<ProbeEndStage, EndRendererStub> {
 public:
  // Overrides the calls that should succeed; what it leaves alone, such as SetViewWnd or MoveDIB,
  // still answers E_NOTIMPL from the stub.
  explicit ProbeEndStage(StageRecord& r) : record(r) {}
  StageRecord& record;
  // This list and the next two belong to the stage and not to the StageRecord, so a test reaches
  // them through the probe itself, for instance from ScopedStageClass::created().
  std::vector<std::vector<int>> blits;              // posx, posy, w, h of each SimpleDraw
  std::vector<std::vector<int>> draws;              // posx, posy, w, h, DibNr of each Draw
  std::vector<std::pair<int, unsigned int>> lines;  // x and colour of each vertical DrawLine
  // Set it to a failure code to see how the caller copes with a line that fails.
  HRESULT lineAnswer = S_OK;                        // what each DrawLine answers
  HRESULT Draw(int x, int y, int w, int h, int, int, int, int, int, int, double, double, int dib) override {
    draws.push_back({x, y, w, h, dib});
    return S_OK;
  }
  // Keeps the start x and the colour only. The line is stored before the answer is given, so a
  // call answered with a failure is in the list too.
  HRESULT DrawLine(int sx, int, int, int, int, int, int, double, double, _ETactrelDrawMode, unsigned int colour, int,
                   int, char, char, int) override {
    lines.emplace_back(sx, colour);
    return lineAnswer;
  }
  HRESULT Render(VEYRA_RENDER_CALL_ARGS) override {
    // Shares recordRender with ProbeStage, so the hook and the order of recording are the same for
    // both kinds of stage.
    recordRender(record, VEYRA_RENDER_CALL_VALUES);
    return S_OK;
  }
  // Window rows count from the top, the block's from the bottom.
  HRESULT Transform(int*, int* sy, int, int, int, int ViewHeight, int, int, unsigned int, double, double,
                    char) override {
    *sy = ViewHeight - *sy - 1;
    // With a ViewHeight of 32, row 0 becomes 31 and row 31 becomes 0; a second pass gives the
    // first value back. The x coordinate is left as it came.
    return S_OK;
  }
  HRESULT ReleaseAll() override {
    ++record.releaseAll;
    return S_OK;
  }
  HRESULT SetUse(_ERenderUse) override { return S_OK; }
  // Fixed, whatever record.type says, so one record can serve an inner probe and the end stage
  // while each reports its own type.
  HRESULT GetType(_ERenderType* t) override {
    *t = RenderType_GDI;
    return S_OK;
  }
  HRESULT TileBufferSizeChanged(int, int) override { return S_OK; }
  HRESULT SetPattern(IPattern* p, short c, unsigned short n, _ModelPosition*) override {
    record.bindings.push_back({p, c, n});
    return S_OK;
  }
  // The view, file and zoom arguments are dropped; only the target rectangle is kept, one entry
  // for each call.
  HRESULT SimpleDraw(int x, int y, int w, int h, int, int, int, int, int, int, double, double, int) override {
    blits.push_back({x, y, w, h});
    return S_OK;
  }
  // Overridden, like UpdateOverlayStruct below, because the stub's E_NOTIMPL would tell the caller
  // that the call had failed.
  HRESULT SetJobSizeDisplayMode(char) override { return S_OK; }
  HRESULT UpdateOverlayStruct(short, unsigned short, _ModelPosition*) override { return S_OK; }
};

// Puts a probe in the place of a stage class for the life of the object; the class's own
// registration, if any, comes back afterwards.
template <class Probe, int Tag = 0>
class ScopedStageClass {
 public:
  ScopedStageClass(const CLSID& clsid, StageRecord& record)
      : clsid_(clsid), previous_(ClassTable::instance().find(clsid)) {
    // Set before the class is registered, because the factory dereferences this pointer whenever
    // it makes a probe.
    slot() = &record;
    // previous_ was looked up in the initialiser list, before this call; a lookup made afterwards
    // could find the probe's own registration and the real one would be lost.
    ClassTable::instance().registerClass({clsid,
                                          QStringLiteral("Test.Stage.1"),
                                          QStringLiteral("Test.Stage"),
                                          {},
                                          [](REFIID riid, void** ppv) {
                                            // The lambda captures nothing and reads slot() at the
                                            // time of creation, so a probe gets the record set
                                            // last for this Probe and Tag.
                                            ComPtr<Probe> p = makeComObject<Probe>(*slot());
                                            // This reference keeps the probe alive after the
                                            // pipeline releases it. Probes stand in order of
                                            // creation, and one whose QueryInterface fails below
                                            // stays in the list as well.
                                            created().push_back(p);
                                            return p->QueryInterface(riid, ppv);
                                          },
                                          {}});
  }
  // Nested scopes for one CLSID have to end in reverse order, since the inner one's previous_ is
  // the outer one's probe registration.
  ~ScopedStageClass() {
    if (previous_)
      ClassTable::instance().registerClass(*previous_);
    else
      ClassTable::instance().unregisterClass(clsid_);
    // Drops the list's references only. A probe still held elsewhere lives on and still refers to
    // the record.
    created().clear();
  }
  // One list for each pair of Probe and Tag, not for each object. Two scopes alive together with
  // the same Probe need different Tags, or they would share the list and the record, and the first
  // to end would clear both scopes' probes.
  static std::vector<ComPtr<Probe>>& created() {
    static std::vector<ComPtr<Probe>> all;
    return all;
  }

 private:
  // Returns a reference to the static pointer so that the constructor can assign through it. It is
  // null until the first scope of this Probe and Tag is made.
  static StageRecord*& slot() {
    static StageRecord* r = nullptr;
    return r;
  }
  CLSID clsid_;
  // Empty when the CLSID had no registration; the destructor then removes the probe's entry
  // instead of restoring one.
  std::optional<ClassInfo> previous_;
};

}  // namespace veyra::test

#pragma GCC diagnostic pop
