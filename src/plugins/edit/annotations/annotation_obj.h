#pragma once
// CAnnotationObjImpl: the body the note and the line share. It is the vector object of the
// shared framework reduced to what an annotation needs: it lives in the design's annotation
// list, answers neither the edit parameters nor hit testing, leaves every style, colour,
// model and matrix operation unsupported, hears only the view's input events, and draws
// only when the annotation stage of a view asks it to (never into the design's pixels).
// Undo and redo are the host's: the classes tell its command manager what they did.
#include <array>
#include <cstdint>

#include "framework/interfaces/repeater.h"
#include "plugins/edit/vectorbase/vector_object.h"

namespace veyra::annotations {

// The render arguments of one tile, as IVectorObj::Render passes them (without DibNr).
struct AnnotationTile {
  void** blendBuffers;
  int nrOfBuffers;
  void* result;
  int posx, posy, w, h, tileWidth, tileHeight;
  int viewStartX, viewStartY, viewWidth, viewHeight;
  int fileStartX, fileStartY, fileWidth, fileHeight;
  unsigned int fileDrop;
  _EDropKind dropKind;
  double zoomX, zoomY;
  void* data;
};

class CAnnotationObjImpl;

// The sink handed to the polygon handler: a part of the annotation (its references are the
// object's) that the object's own QueryInterface does not answer.
class CPolygonSinkPart final : public IPolygonHandlerSink {
 public:
  explicit CPolygonSinkPart(CAnnotationObjImpl& owner) : owner_(owner) {}
  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT OnPolygonReady(ICoordPolygon* u_pPolygon) override;
  HRESULT OnPolygonAborted() override;
  HRESULT OnPolygonChanged(ICoordPolygon* u_pPolygon) override;
  HRESULT OnFetchingStart(_EPolyHdlMode) override { return S_OK; }
  HRESULT OnPolygonModified(ICoordPolygon*) override { return S_OK; }
  HRESULT OnSinkChanged() override { return S_OK; }
  HRESULT OnRotateCenterChanged(ICoordPair*) override { return S_OK; }

 private:
  CAnnotationObjImpl& owner_;
};

class CAnnotationObjImpl : public vector::CVectorObject {
 public:
  explicit CAnnotationObjImpl(const vector::VectorClassInfo& info);
  ~CAnnotationObjImpl() override;

  // IPlugIn, IVectorObj, ITagObject, IObserverSink, IObserving, IQVError, IFinalDestroy (and
  // the module description the host's tool bar reads); nothing else.
  HRESULT QueryInterface(REFIID riid, void** ppv) override;

  HRESULT InitCommand(_CmdHandle* u_pCmdHandle, _EJobKind u_eJobKind) override;
  HRESULT SetCallBackInterfaces(IVeyraView* u_pView, IPattern* u_pPattern, IUnknown* u_pCursorMgr,
                                IPolygonHandler* u_pPolygonHandler, IEventHandler* u_pEventHandler,
                                IEditBasicDialog* u_pEditBasicDialog, IEditBasicModule* u_pEditBasicModule,
                                IUndoRedoStorage* u_pStorage, ICommandMgrForVecObjs* u_pVecCmdMgr) override;
  HRESULT Destroy() override;
  HRESULT OnEvent(_EventMSG* u_pEvent) override;
  HRESULT Render(void** BlendBuffers, int NrOfBuffers, void* ResultBuffer, int posx, int posy, int w, int h,
                 int TileWidth, int TileHeight, int ViewStartX, int u_inViewStartY, int ViewWidth, int ViewHeight,
                 int FileStartX, int FileStartY, int FileWidth, int FileHeight, unsigned int FileDrop,
                 _EDropKind u_eDropKind, double ZoomX, double ZoomY, int DibNr, void* pvData) override;
  // An annotation lies above the design and is never painted into its models.
  HRESULT RenderIntoModels() override { return E_NOTIMPL; }
  HRESULT IsThreadsafe(char* u_pboThreadsafe) override;
  HRESULT GetUndoMode(_EUndoMode* u_peUndoMode) override;
  HRESULT PrepareForUndo() override { return S_OK; }
  HRESULT PrepareForRedo() override { return S_OK; }
  HRESULT UndoRender() override { return S_OK; }
  HRESULT RedoRender() override { return S_OK; }
  HRESULT SetParameterToUI() override { return S_OK; }
  HRESULT GetEventMask(unsigned int** u_ppuiMessages, unsigned int* u_puiCount) override;
  // The menu name of the tool (its accelerator mark dropped) and the tool's command id.
  HRESULT GetCommandNameAndID(QString* u_pbstrName, unsigned int* u_puiID) override;

  // Unsupported: E_NOTIMPL, the outputs named in each written.
  HRESULT SetVectorJoiningMode(_EVectorJoiningMode) override { return E_NOTIMPL; }
  HRESULT GetVectorJoiningMode(_EVectorJoiningMode* u_peMode) override;
  HRESULT SetVectorLineCap(_EVectorLineCap, _EVectorLineCap) override { return E_NOTIMPL; }
  HRESULT GetVectorLineCap(_EVectorLineCap* u_peStart, _EVectorLineCap* u_peEnd) override;
  HRESULT SetVectorDashCap(_EVectorDashCap) override { return E_NOTIMPL; }
  HRESULT GetVectorDashCap(_EVectorDashCap* u_peCap) override;
  HRESULT SetVectorStrokeWidth(double) override { return E_NOTIMPL; }
  HRESULT GetVectorStrokeWidth(double* u_pdbWidth) override;
  HRESULT SetVectorMiterLimit(double) override { return E_NOTIMPL; }
  HRESULT GetVectorMiterLimit(double* u_pdbLimit) override;
  HRESULT SetVectorFillMode(_EVectorFillMode) override { return E_NOTIMPL; }
  HRESULT GetVectorFillMode(_EVectorFillMode* u_peMode) override;
  HRESULT SetOpacity(unsigned int) override { return E_NOTIMPL; }
  HRESULT GetOpacity(unsigned int*) override { return E_NOTIMPL; }
  HRESULT SetObjectSelected(char) override { return E_NOTIMPL; }
  HRESULT IsObjectSelected(char* u_pboSelected) override;
  HRESULT GetTransformationMatrixArray(double* u_adbMatrix) override;
  HRESULT SetTransformationMatrix(double, double, double, double, double, double) override { return E_NOTIMPL; }
  HRESULT GetTouchFitScreen(short*, short*) override { return E_NOTIMPL; }
  HRESULT SetTouchFitScreen(short, short) override { return E_NOTIMPL; }
  HRESULT GetPackageNr(unsigned short*) override { return E_NOTIMPL; }
  HRESULT SetPackageNr(unsigned short) override { return E_NOTIMPL; }
  HRESULT SetVectorPolygon(const double*, const double*, unsigned int) override { return E_NOTIMPL; }
  HRESULT GetVectorPolygon(double** u_ppdbX, double** u_ppdbY, unsigned int* u_puiCount) override;
  HRESULT GetSelectedModels(unsigned short* u_pusCount, unsigned short** u_ppusModels) override;
  HRESULT SetSelectedModels(unsigned short, unsigned short*) override { return E_NOTIMPL; }
  HRESULT GetSelectedFillModels(unsigned short* u_pusCount, unsigned short** u_ppusModels) override;
  HRESULT SetSelectedFillModels(unsigned short, unsigned short*) override { return E_NOTIMPL; }
  HRESULT GetStrokeColor(unsigned short* u_pusCount, unsigned short**, unsigned int**, unsigned int**) override;
  HRESULT SetStrokeColor(unsigned short, unsigned short*, unsigned int*, unsigned int*) override { return E_NOTIMPL; }
  HRESULT GetFillColor(unsigned short* u_pusCount, unsigned short**, unsigned int**, unsigned int**) override;
  HRESULT SetFillColor(unsigned short, unsigned short*, unsigned int*, unsigned int*) override { return E_NOTIMPL; }
  HRESULT SetDashPattern(float, const float*, int) override { return E_NOTIMPL; }
  HRESULT GetDashPattern(float*, float**, int*) override { return E_NOTIMPL; }
  HRESULT DeselectModel(unsigned short, char*, char*) override { return E_NOTIMPL; }
  HRESULT IsThisVectorInModel(unsigned short, unsigned short, char*, char*, char*) override { return E_NOTIMPL; }
  HRESULT SetStrokeModelsForAddList(IPattern*, unsigned short, const unsigned short*) override { return E_NOTIMPL; }
  HRESULT SetFillModelsForAddList(IPattern*, unsigned short, const unsigned short*) override { return E_NOTIMPL; }
  HRESULT ReInitVectorObject(unsigned int, const float*, const ObjectHandlerPoint*, unsigned int) override {
    return E_NOTIMPL;
  }
  HRESULT RenderForPreview(QPainter*, unsigned int, int, int, int, int, int, double, double) override {
    return E_NOTIMPL;
  }

  // The object rectangle as stored (file pixels): an annotation has no outline to measure.
  HRESULT GetObjectRect(ICoordPair* u_pLowerLeft, ICoordPair* u_pUpperRight) override;

  // A negative version other than -1 is refused with the object's record 4130 and E_FAIL.
  HRESULT SetVersion_COM(short u_shVersion) override;

  // The payload: the two chunks every annotation writes, then the class's body.
  std::uint64_t GetSavedBytes() override;
  void SaveAsTagObj(CBinFileArchiver* a) override;
  void LoadAsTagObj(CBinFileArchiver* a) override;
  std::uint64_t GetSavedBytes_3_00() override;
  void SaveAsTagObj_3_00(CBinFileArchiver* a) override;

 protected:
  // The class's hooks.
  friend class CPolygonSinkPart;
  virtual void OnPolygonReadyImpl(ICoordPolygon*) {}
  virtual void OnPolygonAbortedImpl() {}
  virtual void OnPolygonChangedImpl(ICoordPolygon*) {}
  std::vector<unsigned int> EventMask() override = 0;
  virtual void OnEventImpl(const _EventMSG& event) = 0;
  virtual void RenderImpl(const AnnotationTile& tile) = 0;
  virtual void ModifyObjectImpl(unsigned int index) = 0;
  virtual std::uint64_t BodyBytes() = 0;
  virtual void SaveBody(CBinFileArchiver* a) = 0;
  // The payload's end bounds every count the body reads.
  virtual void LoadBody(CBinFileArchiver* a, std::uint64_t payloadEnd) = 0;

  ComPtr<IVectorObjList> FetchObjectList(IPattern* design) override;
  void OnObserverEvent(unsigned long source, _EObserverEvent reason, const QByteArray& data) override;
  void StartModification(unsigned int index) override { ModifyObjectImpl(index); }

  // The object rectangle (file pixels: left, bottom, right, top), shared with the stored form.
  void setObjectRect(const std::array<std::int32_t, 4>& rect);
  std::array<std::int32_t, 4> objectRect();
  IPolygonHandler* polygonHandler() const { return polygonHandler_.Get(); }
  IPolygonHandlerSink* polygonSink() { return &sink_; }
  // Lets go of the handler: its drawing leaves the renderer and this object stops being its sink.
  void dropPolygonHandler();
  unsigned int commandId() const { return commandId_; }
  int moduleNr() const { return classInfo().moduleNr; }

  // The list-edit reports to the host's command manager: one object, no array, the tool's
  // command id, plug-in index -1 and the module number.
  void ReportAddObject();
  void ReportModifyObject(unsigned int index);
  void ReportRemoveObject(unsigned int index);
  // The stored object at the index shown again and its part of the view redrawn.
  void ShowStoredObject(unsigned int index);

 private:
  void insertVectorEditStage(IVeyraView* view, IPattern* design);

  CPolygonSinkPart sink_{*this};
  ComPtr<IPolygonHandler> polygonHandler_;
  ComPtr<IRepeater> repeater_;
  unsigned int commandId_ = 0xFFFFFFFF;
};

}  // namespace veyra::annotations
