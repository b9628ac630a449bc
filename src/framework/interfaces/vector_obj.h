#pragma once
// A vector object as the vector object lists hold it: its render mode, its package, the
// copy the list keeps of it, and the next-object offset inside its stored record.
//
// Stored record of every vector object: the payload starts with the class id (16 bytes),
// two 16-bit and two 32-bit values of the vector object frame, and holds at payload
// offset 28 the 64-bit absolute file offset of the next object's record (0 for the last).
// Objects answer ITagObject, IObserverSink (their identity) and IPlugIn (their end) too.
#include <QString>
#include <cstdint>

#include "framework/interfaces/cmd_types.h"
#include "framework/interfaces/drop_kind.h"
#include "framework/interfaces/edit_settings.h"
#include "platform/unknown.h"

class QPainter;
struct ICommandMgrForVecObjs;
struct ICoordPair;
struct IEditBasicDialog;
struct IEditBasicModule;
struct IEventHandler;
struct IPattern;
struct IPolygonHandler;
struct IUndoRedoStorage;
struct IVeyraView;
struct ObjectHandlerPoint;
struct _EventMSG;
class CBinFileArchiver;

// The in-memory stream through which an object hands its state to another of its class
// (CopyVecObjHandlerDataTo). Interfaces travel as cookies of the interface table: the reader
// takes and revokes each, and a stream destroyed before it was read revokes what is left.
struct IVecObjDataStream : IUnknown {
  VEYRA_INTERFACE(IVecObjDataStream, IUnknown, "{5C3E8A71-2F94-4B0D-8E6A-91D7B2C4F053}")
  // Fewer bytes read than asked is a failure: the stream ends there.
  virtual HRESULT Read(void* u_pv, std::uint64_t u_ui64Bytes) = 0;
  virtual HRESULT Write(const void* u_pv, std::uint64_t u_ui64Bytes) = 0;
  // To an absolute position.
  virtual HRESULT Seek(std::uint64_t u_ui64Position) = 0;
  virtual HRESULT GetRemaining(std::uint64_t* u_pui64Bytes) = 0;
  // A null interface writes cookie 0.
  virtual HRESULT WriteInterface(IUnknown* u_pUnk, REFIID u_riid) = 0;
  virtual HRESULT ReadInterface(REFIID u_riid, void** u_ppv) = 0;
};

enum _EObjRenderMode : int {
  ObjRenderMode_Bitmap = 0,
  ObjRenderMode_Vector = 1,
  ObjRenderMode_TemporaryBitmap = 2,
  ObjRenderMode_Annotation = 3,
};

enum _EVecObjCopyMode : int {
  VecObjCopyMode_SavedData = 0,
  VecObjCopyMode_SavedDataAndPtrs = 1,
};

struct IVectorObj : IUnknown {
  VEYRA_INTERFACE(IVectorObj, IUnknown, "{3B8E1D55-6A2C-4E07-9F1B-8C0D4A6E2B71}")
  virtual HRESULT GetObjRenderMode(_EObjRenderMode* u_peMode) = 0;
  virtual HRESULT SetObjRenderMode(_EObjRenderMode u_eMode) = 0;
  virtual HRESULT GetPackageNr(unsigned short* u_pusPackage) = 0;
  virtual HRESULT SetPackageNr(unsigned short u_usPackage) = 0;
  virtual HRESULT GetCLSID(CLSID* u_pClsid) = 0;
  // With u_boForcePatternSTA false: S_OK and no copy. Otherwise a new object of the same
  // class bound to u_pPattern, holding this object's data.
  virtual HRESULT CloneForList(char u_boForcePatternSTA, IVectorObj** u_ppClone, IPattern* u_pPattern) = 0;
  // Binds the object to the design (view, storage and command manager are not used by the
  // lists and stay outside this interface); with an archiver, loads the object from it.
  virtual HRESULT SetVectorObjDataForCloneForList(_EVecObjCopyMode u_eMode, IPattern* u_pPattern,
                                                  CBinFileArchiver* u_pArchiver) = 0;
  virtual HRESULT SetOffsetToNext(std::uint64_t u_ui64Offset) = 0;
  virtual HRESULT GetOffsetToNext(std::uint64_t* u_pui64Offset) = 0;
  virtual HRESULT SetDisplayObject(char u_boDisplay) = 0;
  virtual HRESULT GetDisplayObject(char* u_pboDisplay) = 0;
  // Whether the object lies in the model of the package: more than one model (multiple),
  // and the model touches it only by its fit.
  virtual HRESULT IsThisVectorInModel(unsigned short u_usModel, unsigned short u_usPackage, char* u_pboFound,
                                      char* u_pboMultiple, char* u_pboTouchFit) = 0;
  // Takes the model out of the object's models; multiple: the object had other models too.
  virtual HRESULT DeselectModel(unsigned short u_usModel, char* u_pboFound, char* u_pboMultiple) = 0;
  // Model lists and colour lists come and go in COM task memory, freed by the caller;
  // an empty list is a count of 0 and null buffers.
  virtual HRESULT GetSelectedModels(unsigned short* u_pusCount, unsigned short** u_ppusModels) = 0;
  virtual HRESULT SetSelectedModels(unsigned short u_usCount, unsigned short* u_pusModels) = 0;
  virtual HRESULT GetSelectedFillModels(unsigned short* u_pusCount, unsigned short** u_ppusModels) = 0;
  virtual HRESULT SetSelectedFillModels(unsigned short u_usCount, unsigned short* u_pusModels) = 0;
  // One entry per colour: its model number, pixel type and value.
  virtual HRESULT GetStrokeColor(unsigned short* u_pusCount, unsigned short** u_ppusModels,
                                 unsigned int** u_ppuiPixmapTypes, unsigned int** u_ppuiValues) = 0;
  virtual HRESULT SetStrokeColor(unsigned short u_usCount, unsigned short* u_pusModels, unsigned int* u_puiPixmapTypes,
                                 unsigned int* u_puiValues) = 0;
  virtual HRESULT GetFillColor(unsigned short* u_pusCount, unsigned short** u_ppusModels,
                               unsigned int** u_ppuiPixmapTypes, unsigned int** u_ppuiValues) = 0;
  virtual HRESULT SetFillColor(unsigned short u_usCount, unsigned short* u_pusModels, unsigned int* u_puiPixmapTypes,
                               unsigned int* u_puiValues) = 0;
  // The object's transformation, six values m11, m12, m21, m22, dx, dy: a point (x, y) of its
  // outline lies at x' = m11·x + m21·y + dx, y' = m12·x + m22·y + dy design millimetres.
  virtual HRESULT GetTransformationMatrixArray(double* u_adbMatrix) = 0;
  virtual HRESULT SetTransformationMatrix(double u_dbM11, double u_dbM12, double u_dbM21, double u_dbM22, double u_dbDx,
                                          double u_dbDy) = 0;
  // The width of the object's stroke in design millimetres.
  virtual HRESULT GetVectorStrokeWidth(double* u_pdbWidth) = 0;
  virtual HRESULT SetVectorStrokeWidth(double u_dbWidth) = 0;

  // The rest of a vector tool's contract. They answer E_NOTIMPL unless the object
  // overrides them (the list's stand-ins and the tests' fakes do not).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
  // The host of editing hands the tool its interfaces; the cursor manager is not used.
  virtual HRESULT SetCallBackInterfaces(IVeyraView* u_pView, IPattern* u_pPattern, IUnknown* u_pCursorMgr,
                                        IPolygonHandler* u_pPolygonHandler, IEventHandler* u_pEventHandler,
                                        IEditBasicDialog* u_pEditBasicDialog, IEditBasicModule* u_pEditBasicModule,
                                        IUndoRedoStorage* u_pStorage, ICommandMgrForVecObjs* u_pVecCmdMgr) {
    return E_NOTIMPL;
  }
  // The target (an object of the same class) takes this object's record, with the mode's pointers.
  virtual HRESULT CopyForList(IVectorObj* u_pTarget, _EVecObjCopyMode u_eMode) { return E_NOTIMPL; }
  // The pointers a clone or a copy takes besides the design (SetVectorObjDataForCloneForList).
  virtual HRESULT BindHostForList(IVeyraView* u_pView, IUndoRedoStorage* u_pStorage,
                                  ICommandMgrForVecObjs* u_pVecCmdMgr) {
    return E_NOTIMPL;
  }
  // The tool takes over the object at the list index to edit it.
  virtual HRESULT ModifyObject(unsigned int u_uiIndex) { return E_NOTIMPL; }
  virtual HRESULT ReInitVectorObject(unsigned int u_uiIndex, const float* u_pMatrix,
                                     const ObjectHandlerPoint* u_pPoints, unsigned int u_uiNrOfPoints) {
    return E_NOTIMPL;
  }
  virtual HRESULT GetObjectRect(ICoordPair* u_pLowerLeft, ICoordPair* u_pUpperRight) { return E_NOTIMPL; }
  virtual HRESULT SetVectorJoiningMode(_EVectorJoiningMode u_eMode) { return E_NOTIMPL; }
  virtual HRESULT GetVectorJoiningMode(_EVectorJoiningMode* u_peMode) { return E_NOTIMPL; }
  // Both caps at once.
  virtual HRESULT SetVectorLineCap(_EVectorLineCap u_eStart, _EVectorLineCap u_eEnd) { return E_NOTIMPL; }
  virtual HRESULT GetVectorLineCap(_EVectorLineCap* u_peStart, _EVectorLineCap* u_peEnd) { return E_NOTIMPL; }
  virtual HRESULT SetVectorDashCap(_EVectorDashCap u_eCap) { return E_NOTIMPL; }
  virtual HRESULT GetVectorDashCap(_EVectorDashCap* u_peCap) { return E_NOTIMPL; }
  virtual HRESULT SetVectorMiterLimit(double u_dbLimit) { return E_NOTIMPL; }
  virtual HRESULT GetVectorMiterLimit(double* u_pdbLimit) { return E_NOTIMPL; }
  virtual HRESULT SetVectorFillMode(_EVectorFillMode u_eMode) { return E_NOTIMPL; }
  virtual HRESULT GetVectorFillMode(_EVectorFillMode* u_peMode) { return E_NOTIMPL; }
  // Percent.
  virtual HRESULT SetOpacity(unsigned int u_uiOpacity) { return E_NOTIMPL; }
  virtual HRESULT GetOpacity(unsigned int* u_puiOpacity) { return E_NOTIMPL; }
  virtual HRESULT SetObjectSelected(char u_boSelected) { return E_NOTIMPL; }
  virtual HRESULT IsObjectSelected(char* u_pboSelected) { return E_NOTIMPL; }
  // The outline in object coordinates; handed out as two arrays of doubles in COM task memory.
  virtual HRESULT SetVectorPolygon(const double* u_pdbX, const double* u_pdbY, unsigned int u_uiCount) {
    return E_NOTIMPL;
  }
  virtual HRESULT GetVectorPolygon(double** u_ppdbX, double** u_ppdbY, unsigned int* u_puiCount) { return E_NOTIMPL; }
  // The pattern ends at the first length 0.
  virtual HRESULT SetDashPattern(float u_flOffset, const float* u_pflLengths, int u_inLength) { return E_NOTIMPL; }
  virtual HRESULT GetDashPattern(float* u_pflOffset, float** u_ppflLengths, int* u_pinLength) { return E_NOTIMPL; }
  virtual HRESULT SetStrokeModelsForAddList(IPattern* u_pPattern, unsigned short u_usCount,
                                            const unsigned short* u_pusModels) {
    return E_NOTIMPL;
  }
  virtual HRESULT SetFillModelsForAddList(IPattern* u_pPattern, unsigned short u_usCount,
                                          const unsigned short* u_pusModels) {
    return E_NOTIMPL;
  }
  // -2: no touch-fit screen.
  virtual HRESULT GetTouchFitScreen(short* u_pshFill, short* u_pshStroke) { return E_NOTIMPL; }
  virtual HRESULT SetTouchFitScreen(short u_shFill, short u_shStroke) { return E_NOTIMPL; }
  virtual HRESULT SetParameterToUI() { return E_NOTIMPL; }
  // The window messages the tool wants from the view's event handler, in COM task memory.
  virtual HRESULT GetEventMask(unsigned int** u_ppuiMessages, unsigned int* u_puiCount) { return E_NOTIMPL; }
  virtual HRESULT OnEvent(_EventMSG* u_pEvent) { return E_NOTIMPL; }
  // The object's state (common block, then the class's own part) as raw memory images.
  virtual HRESULT SetVecObjHandlerDataIntoStream(IVecObjDataStream* u_pStream) { return E_NOTIMPL; }
  virtual HRESULT GetVecObjHandlerDataFromStream(IVecObjDataStream* u_pStream) { return E_NOTIMPL; }
#pragma GCC diagnostic pop

  // What an edit tool answers about its own changes. The defaults suit objects that leave
  // undo to the host and tell no area of their own: the host stores the undo data, the
  // whole view is redrawn, and the change's own text names the command.
  virtual HRESULT GetUndoMode(_EUndoMode* u_peUndoMode) {
    if (!u_peUndoMode) return E_POINTER;
    *u_peUndoMode = UndoMode_AllByHost;
    return S_OK;
  }
  virtual HRESULT SetUndoMode(_EUndoMode) { return S_OK; }
  // Both corners get the design's resolution and the object's bounds (file pixels).
  virtual HRESULT GetUpdateRect(ICoordPair*, ICoordPair*, _EUpdateMode* u_peUpdateMode) {
    if (!u_peUpdateMode) return E_POINTER;
    *u_peUpdateMode = UpdateMode_All;
    return S_OK;
  }
  // An object that does its own undo stores and restores its data through the undo storage.
  virtual HRESULT PrepareForUndo() { return E_NOTIMPL; }
  virtual HRESULT PrepareForRedo() { return E_NOTIMPL; }
  virtual HRESULT UndoRender() { return E_NOTIMPL; }
  virtual HRESULT RedoRender() { return E_NOTIMPL; }
  // The name of the entry in the undo and redo lists and the command id of the change.
  virtual HRESULT GetCommandNameAndID(QString*, unsigned int*) { return E_NOTIMPL; }
  // The destination (an object of the same class) takes this object's handler data.
  virtual HRESULT CopyVecObjHandlerDataTo(IVectorObj*) { return E_NOTIMPL; }
  // Draws the object into the design's pixel models.
  virtual HRESULT RenderIntoModels() { return E_NOTIMPL; }
  // Draws the object (an annotation) into the tile's ResultBuffer: the arguments of
  // IRenderer::Render, the design's drop kind after FileDrop, extra data (null) last. An
  // object that draws nothing answers E_NOTIMPL, which is no failure.
  virtual HRESULT Render(void** /*BlendBuffers*/, int /*NrOfBuffers*/, void* /*ResultBuffer*/, int /*posx*/,
                         int /*posy*/, int /*w*/, int /*h*/, int /*TileWidth*/, int /*TileHeight*/, int /*ViewStartX*/,
                         int /*u_inViewStartY*/, int /*ViewWidth*/, int /*ViewHeight*/, int /*FileStartX*/,
                         int /*FileStartY*/, int /*FileWidth*/, int /*FileHeight*/, unsigned int /*FileDrop*/,
                         _EDropKind /*u_eDropKind*/, double /*ZoomX*/, double /*ZoomY*/, int /*DibNr*/,
                         void* /*pvData*/) {
    return E_NOTIMPL;
  }
  // Draws the bare outline with the current matrix into the caller's painter (a rubber band,
  // the selection under a drag), in the colour (COLORREF) and pen style, for the view start,
  // size and effective zoom.
  virtual HRESULT RenderForPreview(QPainter* /*u_pGraphics*/, unsigned int /*u_crRubberBandColor*/,
                                   int /*u_inDashStyle*/, int /*u_inViewStartX*/, int /*u_inViewStartY*/,
                                   int /*u_inViewWidth*/, int /*u_inViewHeight*/, double /*u_dbZoomX*/,
                                   double /*u_dbZoomY*/) {
    return E_NOTIMPL;
  }
};
