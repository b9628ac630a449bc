#pragma once
// The shared body of every vector class: at once a tag object of the design file (the
// common record, then the class's own fields), an observable and observing component, an
// edit plug-in the module manager lists and the host of editing drives, and a vector object
// of the design's list. A class completes it through the hooks at the end, numbered as the
// shared layers number them; each has a default.
//
// Locking: one recursive mutex per object guards its data; observer informs and calls into
// the host or the command manager run outside it.
#include <QByteArray>
#include <QImage>
#include <QPainterPath>
#include <QThread>
#include <map>
#include <mutex>

#include "document/models/tag_object_frame.h"
#include "framework/interfaces/admin_cmd_mgr.h"
#include "framework/interfaces/edit_basic_dialog.h"
#include "framework/interfaces/edit_basic_module.h"
#include "framework/interfaces/edit_plugin.h"
#include "framework/interfaces/input_handlers.h"
#include "framework/interfaces/object_handler.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/storage.h"
#include "framework/interfaces/vector_obj.h"
#include "framework/interfaces/vector_obj_list.h"
#include "framework/interfaces/vector_renderer.h"
#include "framework/interfaces/veyra_command.h"
#include "framework/interfaces/veyra_view.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "plugins/edit/vectorbase/vector_class.h"
#include "plugins/edit/vectorbase/vector_data.h"
#include "plugins/edit/vectorbase/vector_render_p.h"

namespace veyra::dialogs {
class CEditPlugInDlg;
}

namespace veyra::vector {

// The design's geometry, cached whenever a design is set.
struct DesignGeometry {
  unsigned int width = 0;
  unsigned int height = 0;
  int drop = 0;  // of repeat 1, pixels
  double dropMM = 0.0;
  _EDropKind dropKind = DropKind_None;
  double resX = 0.0;  // pixels per millimetre
  double resY = 0.0;
};

class CVectorObject : public ComObject<CVectorObject, IVectorObj, IPlugInModule, IEditPlugIn, IVectorObjUIHelper,
                                       IObjectHandlerSink, IVectorObjRendering, CQVErrorImpl,
                                       CObserverImpl<CVectorObject>, CTagObjectFrame<CVectorObject>> {
 public:
  explicit CVectorObject(const VectorClassInfo& info);
  ~CVectorObject() override;

  HRESULT QueryInterface(REFIID riid, void** ppv) override;

  // IPlugIn, IPlugInModule
  HRESULT Destroy() override;
  // GetFinalDestroy always answers, so its unmarshalled fallback has nothing to give.
  HRESULT GetFinalDestroyUnMshld(int*) override { return E_NOTIMPL; }
  HRESULT GetFinalDestroy(IFinalDestroy** u_ppFinalDestroy) override;
  HRESULT InitCommand(_CmdHandle* u_pCmdHandle, _EJobKind u_eJobKind) override;
  HRESULT SetParentHwnd(QWidget* u_pParent) override;
  char IsVisible() override { return 0; }
  HRESULT PreDoCommandUIThread() override { return S_OK; }
  // No page on the setup sheet: null, 0 and null.
  HRESULT GetModuleSetupDlg(QString* u_pbstrTabName, unsigned int* u_puiResourceID,
                            void** u_phResourceInstance) override;
  HRESULT GetModuleNr(int* u_pinModuleNr) override;
  HRESULT GetModuleDesc(QImage* u_pIcon, QString* u_pbstrMenuName, QString* u_pbstrToolbarName, QString* u_pbstrToolTip,
                        QString* u_pbstrStatusText, int* u_pinSequenceNr) override;
  HRESULT GetModuleContextMenu(QMenu** u_ppMenu) override;
  HRESULT FinalDestroy() override;

  // IVectorObj: identity and plain accessors
  HRESULT GetObjRenderMode(_EObjRenderMode* u_peMode) override;
  HRESULT SetObjRenderMode(_EObjRenderMode u_eMode) override;
  HRESULT GetPackageNr(unsigned short* u_pusPackage) override;
  HRESULT SetPackageNr(unsigned short u_usPackage) override;
  HRESULT GetCLSID(CLSID* u_pClsid) override;
  HRESULT SetOffsetToNext(std::uint64_t u_ui64Offset) override;
  HRESULT GetOffsetToNext(std::uint64_t* u_pui64Offset) override;
  HRESULT SetDisplayObject(char u_boDisplay) override;
  HRESULT GetDisplayObject(char* u_pboDisplay) override;
  HRESULT GetUndoMode(_EUndoMode* u_peUndoMode) override;
  HRESULT SetVectorJoiningMode(_EVectorJoiningMode u_eMode) override;
  HRESULT GetVectorJoiningMode(_EVectorJoiningMode* u_peMode) override;
  HRESULT SetVectorLineCap(_EVectorLineCap u_eStart, _EVectorLineCap u_eEnd) override;
  HRESULT GetVectorLineCap(_EVectorLineCap* u_peStart, _EVectorLineCap* u_peEnd) override;
  HRESULT SetVectorDashCap(_EVectorDashCap u_eCap) override;
  HRESULT GetVectorDashCap(_EVectorDashCap* u_peCap) override;
  HRESULT SetVectorStrokeWidth(double u_dbWidth) override;
  HRESULT GetVectorStrokeWidth(double* u_pdbWidth) override;
  HRESULT SetVectorMiterLimit(double u_dbLimit) override;
  HRESULT GetVectorMiterLimit(double* u_pdbLimit) override;
  HRESULT SetVectorFillMode(_EVectorFillMode u_eMode) override;
  HRESULT GetVectorFillMode(_EVectorFillMode* u_peMode) override;
  HRESULT SetOpacity(unsigned int u_uiOpacity) override;
  HRESULT GetOpacity(unsigned int* u_puiOpacity) override;
  HRESULT SetObjectSelected(char u_boSelected) override;
  HRESULT IsObjectSelected(char* u_pboSelected) override;
  HRESULT GetTransformationMatrixArray(double* u_adbMatrix) override;
  HRESULT SetTransformationMatrix(double u_dbM11, double u_dbM12, double u_dbM21, double u_dbM22, double u_dbDx,
                                  double u_dbDy) override;
  HRESULT GetTouchFitScreen(short* u_pshFill, short* u_pshStroke) override;
  HRESULT SetTouchFitScreen(short u_shFill, short u_shStroke) override;

  // IVectorObj: lists
  HRESULT SetVectorPolygon(const double* u_pdbX, const double* u_pdbY, unsigned int u_uiCount) override;
  HRESULT GetVectorPolygon(double** u_ppdbX, double** u_ppdbY, unsigned int* u_puiCount) override;
  HRESULT GetSelectedModels(unsigned short* u_pusCount, unsigned short** u_ppusModels) override;
  HRESULT SetSelectedModels(unsigned short u_usCount, unsigned short* u_pusModels) override;
  HRESULT GetSelectedFillModels(unsigned short* u_pusCount, unsigned short** u_ppusModels) override;
  HRESULT SetSelectedFillModels(unsigned short u_usCount, unsigned short* u_pusModels) override;
  HRESULT GetStrokeColor(unsigned short* u_pusCount, unsigned short** u_ppusModels, unsigned int** u_ppuiPixmapTypes,
                         unsigned int** u_ppuiValues) override;
  HRESULT SetStrokeColor(unsigned short u_usCount, unsigned short* u_pusModels, unsigned int* u_puiPixmapTypes,
                         unsigned int* u_puiValues) override;
  HRESULT GetFillColor(unsigned short* u_pusCount, unsigned short** u_ppusModels, unsigned int** u_ppuiPixmapTypes,
                       unsigned int** u_ppuiValues) override;
  HRESULT SetFillColor(unsigned short u_usCount, unsigned short* u_pusModels, unsigned int* u_puiPixmapTypes,
                       unsigned int* u_puiValues) override;
  HRESULT SetDashPattern(float u_flOffset, const float* u_pflLengths, int u_inLength) override;
  HRESULT GetDashPattern(float* u_pflOffset, float** u_ppflLengths, int* u_pinLength) override;
  HRESULT DeselectModel(unsigned short u_usModel, char* u_pboFound, char* u_pboMultiple) override;
  HRESULT IsThisVectorInModel(unsigned short u_usModel, unsigned short u_usPackage, char* u_pboFound,
                              char* u_pboMultiple, char* u_pboTouchFit) override;
  HRESULT SetStrokeModelsForAddList(IPattern* u_pPattern, unsigned short u_usCount,
                                    const unsigned short* u_pusModels) override;
  HRESULT SetFillModelsForAddList(IPattern* u_pPattern, unsigned short u_usCount,
                                  const unsigned short* u_pusModels) override;

  // IVectorObj: object life and the host
  HRESULT SetCallBackInterfaces(IVeyraView* u_pView, IPattern* u_pPattern, IUnknown* u_pCursorMgr,
                                IPolygonHandler* u_pPolygonHandler, IEventHandler* u_pEventHandler,
                                IEditBasicDialog* u_pEditBasicDialog, IEditBasicModule* u_pEditBasicModule,
                                IUndoRedoStorage* u_pStorage, ICommandMgrForVecObjs* u_pVecCmdMgr) override;
  HRESULT CloneForList(char u_boForcePatternSTA, IVectorObj** u_ppClone, IPattern* u_pPattern) override;
  HRESULT CopyForList(IVectorObj* u_pTarget, _EVecObjCopyMode u_eMode) override;
  HRESULT SetVectorObjDataForCloneForList(_EVecObjCopyMode u_eMode, IPattern* u_pPattern,
                                          CBinFileArchiver* u_pArchiver) override;
  HRESULT BindHostForList(IVeyraView* u_pView, IUndoRedoStorage* u_pStorage,
                          ICommandMgrForVecObjs* u_pVecCmdMgr) override;
  HRESULT GetUpdateRect(ICoordPair* u_pCorner1, ICoordPair* u_pCorner2, _EUpdateMode* u_peUpdateMode) override;
  HRESULT GetObjectRect(ICoordPair* u_pLowerLeft, ICoordPair* u_pUpperRight) override;
  HRESULT ModifyObject(unsigned int u_uiIndex) override;
  HRESULT ReInitVectorObject(unsigned int u_uiIndex, const float* u_pMatrix, const ObjectHandlerPoint* u_pPoints,
                             unsigned int u_uiNrOfPoints) override;
  HRESULT GetCommandNameAndID(QString* u_pbstrName, unsigned int* u_puiID) override;
  HRESULT GetEventMask(unsigned int** u_ppuiMessages, unsigned int* u_puiCount) override;
  HRESULT SetVecObjHandlerDataIntoStream(IVecObjDataStream* u_pStream) override;
  HRESULT GetVecObjHandlerDataFromStream(IVecObjDataStream* u_pStream) override;
  HRESULT CopyVecObjHandlerDataTo(IVectorObj* u_pTarget) override;

  // IEditPlugIn
  HRESULT SetTempModelIndexForProtection(unsigned short u_usModel) override;
  HRESULT SetAlgorithm(_EEditAlgorithm u_eAlgorithm) override;
  HRESULT SetAlgorithmName(const QString& u_bstrName) override;
  HRESULT SetEdgeToEdge(char u_boOn) override;
  HRESULT SetModifyAlphaMask(char u_boModify) override;
  HRESULT GetValidModes(char* u_paboModes, int u_inCount) override;
  HRESULT GetLButtonStatus(char* u_pboDown) override;
  HRESULT GetAlgorithm(_EEditAlgorithm* u_peAlgorithm) override;
  HRESULT GetEdgeToEdge(char* u_pboOn) override;
  HRESULT GetModifyAlphaMask(char* u_pboModify) override;

  // IVectorObjUIHelper: the outline (the points through the matrix) in design millimetres.
  HRESULT GetTransformedVectorBoundingRect(ICoordPolygon** u_ppPolygon) override;
  HRESULT HitObject(double u_dbXMM, double u_dbYMM, double u_dbZoomX, double u_dbZoomY, char* u_pboHit) override;
  HRESULT GetGraphicsPath(QPainterPath* u_pPath) override;
  HRESULT GetBoundingRect(double* u_pdbX, double* u_pdbY, double* u_pdbWidth, double* u_pdbHeight) override;
  HRESULT GetBoundingRectWithoutPen(double* u_pdbX, double* u_pdbY, double* u_pdbWidth, double* u_pdbHeight) override;
  // The bare outline under the object handler's drag.
  HRESULT RenderForPreview(QPainter* u_pGraphics, unsigned int u_crRubberBandColor, int u_inDashStyle,
                           int u_inViewStartX, int u_inViewStartY, int u_inViewWidth, int u_inViewHeight,
                           double u_dbZoomX, double u_dbZoomY) override;

  // IVectorObjRendering: the object drawn into the blend buffers of a tile, in every copy the
  // repeat places there (vector_object_render.cpp).
  HRESULT PutGraphicsPathIntoRegion(QPainterPath* u_pRegion) override;
  HRESULT SetClippingRegion(const QPainterPath* u_pRegion) override;
  HRESULT Render(void** BlendBuffers, int NrOfBuffers, void* ResultBuffer, int posx, int posy, int w, int h,
                 int TileWidth, int TileHeight, int ViewStartX, int u_inViewStartY, int ViewWidth, int ViewHeight,
                 int FileStartX, int FileStartY, int FileWidth, int FileHeight, unsigned int FileDrop,
                 _EDropKind u_eDropKind, double ZoomX, double ZoomY, int DibNr, void* pvData) override;

  // IObjectHandlerSink and the view's events: the editing of the object (vector_object_events.cpp).
  HRESULT OnObjectReady(const float* u_pMatrix, const ObjectHandlerPoint* u_pPoints, unsigned int u_uiCount) override;
  HRESULT OnObjectAborted() override;
  HRESULT OnObjectChanged(const float* u_pMatrix, const ObjectHandlerPoint* u_pPoints, unsigned int u_uiCount) override;
  HRESULT OnObjectModified(const float* u_pMatrix, const ObjectHandlerPoint* u_pPoints,
                           unsigned int u_uiCount) override;
  HRESULT OnObjectDeleted() override;
  HRESULT OnEvent(_EventMSG* u_pEvent) override;
  // Undo: in the vector render mode the command manager keeps the list's records.
  HRESULT PrepareForUndo() override;
  HRESULT PrepareForRedo() override;
  HRESULT UndoRender() override;
  HRESULT RedoRender() override;
  // The tool's dialog, when it is open, takes over the tool's parameters.
  HRESULT SetParameterToUI() override;

  // IObserverSink
  HRESULT InformedAction(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, unsigned char* u_pvData,
                         int u_inDataSize) override;

  // CTagFileObject
  std::uint64_t GetSavedBytes() override;
  void SaveAsTagObj(CBinFileArchiver* a) override;
  void LoadAsTagObj(CBinFileArchiver* a) override;
  std::uint64_t GetSavedBytes_3_00() override;
  void SaveAsTagObj_3_00(CBinFileArchiver* a) override;

  const VectorClassInfo& classInfo() const { return info_; }

 protected:
  // The hooks (the numbers are the shared layers' order).
  // 6: an observer event, after the nested-event check; the default is the common table.
  virtual void OnObserverEvent(unsigned long source, _EObserverEvent reason, const QByteArray& data);
  // 11: start modifying the object at a list index, once ModifyObject loaded its record; the
  // default hands the tool its own outline back in the modifying state (vector_object_events.cpp).
  virtual void StartModification(unsigned int index);
  // 14: refresh the model lists from the design's selection by the brush group mode;
  // true when anything changed.
  virtual bool RefreshModelsFromSelection();
  // 18: every setter calls it after it stored a changed value: the change goes to the command
  // manager unless a command holds the design.
  virtual void OnChanged();
  // 19: the algorithm changed.
  virtual void OnAlgorithmChanged() {}
  // 21: redraw after a model or touch-fit change.
  virtual void RequestRedraw() { OnChanged(); }
  // The outline in object coordinates (before the matrix); the default joins the points and
  // closes three and more.
  virtual void AddShapeToPath(QPainterPath& path);
  // The bounds with and without the pen and the pixel bounds, when they are not current.
  void UpdateBounds();
  // The bounds UpdateBounds keeps, millimetres; the default is the outline's, with the pen
  // only when the object has stroke models. Called under the object's lock.
  virtual void PathBounds(QRectF& withPen, QRectF& withoutPen);
  // One Render call's drawing once the object is known to meet the block: s.copies holds the
  // copies the repeat (or the block alone) places there, filled and stroked into the buffers.
  // The default draws nothing without models.
  virtual void RenderCopies(const RenderTarget& target, const RepeatBlock& block, RenderState& s);
  // Whether Render's state carries the object's whole outline (a class drawing its own parts
  // need not build it).
  virtual bool WantsShapeForRender() { return true; }
  // A copy of what a Render call reads, taken under the lock.
  RenderState renderState(bool withShape = true);
  // The class's handling of a view event; the default hands it to the object handler, then
  // to the framework's flow.
  virtual void HandleEvent(_EventMSG& e);
  void handleEditEvent(_EventMSG& e);
  // Before the handler sees a press: a plain left press inside the finished shape the handler
  // keeps for editing or beyond its rotation margin (not on its handles, pivot, points, outline
  // or margin; F not held, which makes the handler move it) gives that shape up, as an abort
  // does, so the press starts the next one. Each drag of a drawing tool makes a new object.
  void newShapeOnPress(const _EventMSG& e);
  // Ctrl+A: the host selects all with its transformer; true when it took the key.
  bool selectAllKey(const _EventMSG& e);
  // The outline handler's steps, for a class that adds its own before or after.
  void objectReady(const float* matrix, const ObjectHandlerPoint* points, unsigned int count);
  void objectAborted();
  void setEventReceiver(dialogs::CEditPlugInDlg* dialog);
  void setObjectHandler(ComPtr<IObjectHandler> handler);
  ComPtr<IObjectHandler> objectHandler();
  bool objectPresent();
  // Modifying an object of the design's list (ReInitVectorObject), not drawing a new one.
  bool modifyingObject();
  // The tool leaves the object of the list it picked (hiding its user interface): the object
  // is shown and deselected again, and a modification ends.
  void releasePicked();
  // A class that built its outline from typed values: the object exists.
  void markPresent();
  // The first completion: the object goes to the command manager when it has models.
  void finishObject();
  // Return's completion: an object that is present takes its bounds anew and, when it is not
  // added yet, is finished.
  void finishOnReturn();
  void sendModification();
  // The object moved by whole repeats so that its centre lies in the design's own repeat.
  void foldIntoRepeat();
  // The class's own fields behind the common record. The default keeps the stored bytes as
  // they are, so a class whose fields are not read here writes them back unchanged.
  virtual std::uint64_t ClassFieldBytes() { return static_cast<std::uint64_t>(classTail_.size()); }
  virtual void SaveClassFields(CBinFileArchiver* a);
  virtual void LoadClassFields(CBinFileArchiver* a, std::uint64_t recordEnd);
  // The window messages the class wants; the shared mask has eight.
  virtual std::vector<unsigned int> EventMask();
  // The design's list the object lives in: the vector list (annotations: their own list).
  virtual ComPtr<IVectorObjList> FetchObjectList(IPattern* design);

  VectorCommonData& data() { return data_; }
  std::recursive_mutex& lock() { return lock_; }
  IPattern* pattern() const { return pattern_.Get(); }
  // What the host of editing handed over (SetCallBackInterfaces), for a tool's own work.
  ComPtr<IVeyraView> hostView();
  ComPtr<IEditBasicDialog> hostDialog();
  ComPtr<IEventHandler> hostEventHandler();
  ComPtr<ICommandMgrForVecObjs> hostCommands();
  ComPtr<IVectorObjList> objectList();
  DesignGeometry designGeometry();

 private:
  bool moveKeyHeld_ = false;  // the F key, which makes the handler's press a move
  bool controlHeld_ = false;  // from the view's key messages
  template <class T, class V>
  HRESULT setField(T& field, V value);
  template <class F>
  HRESULT getter(F&& f);
  HRESULT getModels(const ModelList& list, unsigned short* u_pusCount, unsigned short** u_ppusModels);
  HRESULT getColours(const ModelList& list, unsigned short* u_pusCount, unsigned short** u_ppusModels,
                     unsigned int** u_ppuiPixmapTypes, unsigned int** u_ppuiValues);
  HRESULT setColours(ModelList& list, unsigned short u_usCount, const unsigned short* u_pusModels,
                     const unsigned int* u_puiPixmapTypes, const unsigned int* u_puiValues);
  void bindPattern(IPattern* pattern);
  QPainterPath outline();
  void readGeometry();
  void followDesignGeometry();
  void loadDescription();
  // The touch-fit screens after the model left the object; false when no model of its own is left.
  bool deselectTouchFit(unsigned short model);
  bool modelOfTouchFitScreen(short screen, unsigned short model);
  void followTouchFitFocus();
  // An event on the object's own thread.
  void handleEvent(unsigned long source, _EObserverEvent reason, const QByteArray& payload);
  void onDestroyEvent(unsigned long source);
  void onRemoveModel(const QByteArray& data);
  void onCurrentPackageChanged();
  // The models whose state in the design is off leave both lists.
  void dropHiddenModels();
  ComPtr<IVectorObj> cloneInto(IPattern* owner);
  void copyRecordTo(IVectorObj* target, _EVecObjCopyMode mode, IPattern* pattern, bool withHost);

  const VectorClassInfo& info_;
  QThread* const thread_;
  std::recursive_mutex lock_;
  VectorCommonData data_;
  QByteArray classTail_;
  std::atomic<bool> finalDestroyed_{false};
  bool destroyed_ = false;
  _CmdHandle cmdHandle_{};
  _EJobKind jobKind_{};
  QWidget* parent_ = nullptr;
  QImage toolbar_;
  QString algorithmName_;
  _EBrushGroupMode brushGroupMode_ = BrushGroupMode_Both;
  DesignGeometry geometry_;
  ComPtr<IVeyraView> view_;
  ComPtr<IPattern> pattern_;
  ComPtr<IVectorObjList> list_;
  ComPtr<IEventHandler> eventHandler_;
  ComPtr<IPolygonHandler> polygonHandler_;
  ComPtr<IEditBasicDialog> editDialog_;
  ComPtr<IEditBasicModule> editModule_;
  ComPtr<IUndoRedoStorage> storage_;
  ComPtr<ICommandMgrForVecObjs> vecCmdMgr_;
  ComPtr<IPattern> addPattern_;
  std::vector<unsigned short> addStrokeModels_;
  std::vector<unsigned short> addFillModels_;
  // The editing state.
  struct EditState {
    bool present = false;  // an outline exists
    bool added = false;    // the command manager has been told
    bool adding = false;   // the add notification runs
    bool modifying = false;
    bool locked = false;  // the last change found the design locked by a command
    bool lButtonDown = false;
    std::int32_t index = -1;    // in the design's list
    bool indexGuessed = false;  // the list grew by the object but did not name its place
    bool following = false;     // the tool takes its listed copy back after an undo: nothing is sent
  };
  EditState edit_;
  // The object of the list being modified, selected while the tool edits it.
  ComPtr<IVectorObj> picked_;
  // The list's copy of the object the tool edits (drawn or taken over), which an undo or redo
  // changes or takes out.
  ComPtr<IVectorObj> listed_;
  void holdListed();
  // After an undo or redo: the tool takes its listed copy's state back, or ends the edit when
  // the copy left the list (vector_object_modify.cpp).
  void followListedObject();
  void retakeListed(IVectorObj* listed, unsigned int index);
  void listedObjectGone();
  bool following();
  // The listed object's record into this one (ModifyObject, an undo followed).
  void loadRecordFrom(IVectorObj* listed);
  // The outline as the object handler takes it: single-precision matrix and points.
  struct HandlerOutline {
    std::array<double, 6> exact{};
    std::array<float, 6> matrix{};
    std::vector<ObjectHandlerPoint> points;
  };
  HandlerOutline handlerOutline();
  // The handler's float matrix elements back to the exact doubles they came from.
  void restoreExactMatrix(const HandlerOutline& o);
  void pickListed(IVectorObj* listed);
  void announceSelection();
  dialogs::CEditPlugInDlg* receiver_ = nullptr;
  ComPtr<IObjectHandler> objectHandler_;
  void takeOutline(const float* matrix, const ObjectHandlerPoint* points, unsigned int count, bool withPoints);
  void sendAdd();
  void sendRemove();
  bool hasModels();
  void noModels();
  void colourInfoMode(bool on);
  bool designLocked();
  void onLockChanged();
  // Millimetres; with the pen only when the object has stroke models.
  QRectF boundsWithPen_;
  QRectF boundsWithoutPen_;
  // The region each rendering thread lent for its next Render: several tiles render at once.
  std::map<Qt::HANDLE, QPainterPath> clips_;
};

}  // namespace veyra::vector
