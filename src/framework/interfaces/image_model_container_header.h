#pragma once
// The package structure of one design: the package table, one image model container per
// package, the free list of the temporary companion and the design's memory budget.
#include <cstdint>

#include <QString>

#include "framework/interfaces/final_destroy.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/update_cb.h"
#include "platform/unknown.h"

struct IBaseColor;
struct IImageModelContainer;
struct IPattern;
struct IRawData;
enum _ECMYKProperty : int;
namespace veyra::models {
class TmpFreeList;
}

// The creation record of a header (in memory only, so the design is a typed pointer).
struct HeaderCreateInfo {
  IPattern* pPattern = nullptr;  // used during Create only; the header then holds its own reference
  _ELoadModelMode eLoadModelMode = LoadModelMode_MatchToMemory;
  int inMinFileLines = -1;  // -1: not given
  unsigned char boWriteDirectly = 0;
};

struct IImageModelContainerHeader : IUnknown {
  VEYRA_INTERFACE(IImageModelContainerHeader, IUnknown, "{49FBA991-03D0-11D4-ABC1-00902788CDDD}")
  virtual HRESULT RemoveImageModelContainer(unsigned short u_usPackage) = 0;
  // Both width and height 0: the package covers the design.
  virtual HRESULT AddImageModelContainer(const QString& u_bstrPackageName, const QString& u_bstrPictureName,
                                         unsigned int u_uiOffsetX, unsigned int u_uiOffsetY, unsigned int u_uiWidth,
                                         unsigned int u_uiHeight, unsigned int u_uiAlphaFillColor, char u_boVirtual,
                                         _ECompressMode u_eCompressMode) = 0;
  virtual HRESULT RemoveAllTemporaryModels() = 0;
  virtual HRESULT GetNrOfPackages(unsigned short* u_pusCount) = 0;
  virtual HRESULT GetPackageFromPosition(unsigned short u_usPosition, unsigned short* u_pusPackage) = 0;
  virtual HRESULT GetPackagePosition(unsigned short u_usPackage, unsigned short* u_pusPosition) = 0;
  virtual HRESULT ChangePackageSequence(unsigned short u_usOldPosition, unsigned short u_usNewPosition) = 0;
  virtual void SetNrOfPackages(unsigned short u_usCount) = 0;
  virtual void SetPackagePosition(unsigned short u_usPackage, unsigned short u_usPosition) = 0;
  virtual HRESULT SetPackageOffset(unsigned short u_usPackage, std::uint64_t u_ui64Offset) = 0;
  virtual HRESULT GetPackageOffset(unsigned short u_usPackage, std::uint64_t* u_pui64Offset) = 0;
  virtual HRESULT SetPackageName(unsigned short u_usPackage, const QString& u_bstrName) = 0;
  // Exactly 20 characters: the name followed by zero characters.
  virtual HRESULT GetPackageName(unsigned short u_usPackage, QString* u_pbstrName) = 0;
  virtual HRESULT GetImageModelContainer(unsigned short u_usPackage, IImageModelContainer** u_ppContainer) = 0;
  virtual HRESULT SetImageModelContainer(unsigned short u_usPackage, IImageModelContainer* u_pContainer) = 0;
  virtual HRESULT SetNumberOfModels(unsigned short u_usPackage, unsigned short u_usCount) = 0;
  virtual HRESULT GetNumberOfModels(unsigned short u_usPackage, unsigned short* u_pusCount) = 0;
  virtual HRESULT Destroy() = 0;
  virtual HRESULT GetFinalDestroyUnMshld(int* u_pinFinalDestroy) = 0;
  virtual HRESULT GetFinalDestroy(IFinalDestroy** u_ppFinalDestroy) = 0;
  virtual HRESULT GetFreeListInTmpFile(veyra::models::TmpFreeList** u_ppFreeList) = 0;
  virtual HRESULT ResetFreeListInTmpFile() = 0;
  virtual HRESULT GetSaveBitmapFlag(long* u_plFlag) = 0;
  virtual HRESULT SetUndoRedoFlag(_EdoFlag u_eFlag) = 0;
  virtual void RecalcMemCacheSize(unsigned int* u_puiMemCacheSize, _EPixmapType u_eType, short u_shPackage) = 0;
  virtual void ReallocAllModels(unsigned int u_uiMemCacheSize) = 0;
  virtual HRESULT SetMinRequiredNrOfFileLines(int u_inLines) = 0;
  virtual HRESULT SetBackgroundFlag(unsigned short u_usPackage, char u_boFlag, char u_boUpdate) = 0;
  virtual HRESULT GetBackgroundFlag(unsigned short u_usPackage, char* u_pboFlag) = 0;
  virtual HRESULT IsBitmapModified(char* u_pboModified) = 0;
  virtual HRESULT GetLoadModelMode(_ELoadModelMode* u_peMode) = 0;
  virtual HRESULT SetLoadModelMode(_ELoadModelMode u_eMode) = 0;
  virtual HRESULT SetModifiedExceptBitmap(char u_boModified) = 0;
  virtual void SetShapeCoordinates(unsigned short u_usPackage, unsigned int u_uiOffsetX, unsigned int u_uiOffsetY,
                                   unsigned int u_uiWidth, unsigned int u_uiHeight) = 0;
  virtual unsigned short GetUndoModelBegin() = 0;
  virtual unsigned int GetMemCacheSize() = 0;
  virtual void SetMemCacheSize(unsigned int u_uiLines) = 0;
  virtual HRESULT FreezeMemCacheSize(char u_boFreeze) = 0;
  virtual HRESULT SetWriteDirectlyIntoFile(char u_boDirectly) = 0;
  virtual HRESULT GetPackageNrForBkgStructure(short* u_pshPackage) = 0;
  virtual HRESULT GetFileVersion(short* u_pshVersion) = 0;
  virtual HRESULT DisplayProgress(char u_boDisplay) = 0;
  // Added later than the methods above: an implementation without them answers E_NOTIMPL.
  virtual HRESULT AddImageModelContainerWithOneScreen(const QString& /*u_bstrPackageName*/,
                                                      unsigned int /*u_uiOffsetX*/, unsigned int /*u_uiOffsetY*/,
                                                      unsigned int /*u_uiWidth*/, unsigned int /*u_uiHeight*/,
                                                      _EHalftoneMode /*u_eHalftoneMode*/, IBaseColor* /*u_pBaseColor*/,
                                                      char /*u_boIntoColorInfo*/, unsigned short /*u_usScreenNr*/,
                                                      unsigned int /*u_uiAlphaFillColor*/,
                                                      _ECMYKProperty /*u_eCMYKProperty*/, char /*u_boVirtual*/) {
    return E_NOTIMPL;
  }
  // Writing the design directly into its file: the header tag before the containers, and
  // again, with their final places, after them.
  virtual HRESULT StartProcessingAllPackages() { return E_NOTIMPL; }
  virtual HRESULT EndProcessingAllPackages() { return E_NOTIMPL; }
  virtual HRESULT AddPackageForBkgStructure(IRawData* /*u_pRawData*/, char /*u_boCompressed*/,
                                            unsigned short /*u_usOpacity*/, char /*u_boUpdateOverlay*/) {
    return E_NOTIMPL;
  }
  virtual HRESULT RemovePackageForBkgStructure() { return E_NOTIMPL; }
  virtual HRESULT GetBkgStructRawData(IRawData** /*u_ppRawData*/) { return E_NOTIMPL; }
  // 0xFFFF without a background package.
  virtual HRESULT GetBkgStructureOpacity(unsigned short* /*u_pusOpacity*/) { return E_NOTIMPL; }
  // S_FALSE without a background package.
  virtual HRESULT SetBkgStructureOpacity(unsigned short /*u_usOpacity*/) { return E_NOTIMPL; }
  virtual HRESULT GetBkgStructureToggleStatus(char* /*u_pboStatus*/) { return E_NOTIMPL; }
  virtual HRESULT SetBkgStructureToggleStatus(char /*u_boStatus*/) { return E_NOTIMPL; }
  virtual HRESULT GetBkgStructureLoadStatus(char* /*u_pboLoaded*/) { return E_NOTIMPL; }
  // A header for another design with the same packages and empty models; minimum lines -1: none.
  virtual HRESULT CloneWithEmptyModels(IImageModelContainerHeader** /*u_ppClone*/, IPattern* /*u_pDestination*/,
                                       int /*u_inMinLines*/, char /*u_boWriteDirectly*/) {
    return E_NOTIMPL;
  }
  // A header for a preview design, its models filled with the area of this design that starts
  // at the file start and has the given width (fifth) and height (sixth), scaled to the
  // preview's size.
  virtual HRESULT PreviewClone(IImageModelContainerHeader** /*u_ppClone*/, IPattern* /*u_pDestination*/,
                               int /*u_inFileStartX*/, int /*u_inFileStartY*/, unsigned int /*u_uiWidthInFile*/,
                               unsigned int /*u_uiHeightInFile*/) {
    return E_NOTIMPL;
  }
  // A package number above 0, or -2 when the last package was replaced; the next load resets it.
  virtual HRESULT SetUndoRedoInfoForTransformPackage(short /*u_shPackage*/) { return E_NOTIMPL; }
};

constexpr CLSID CLSID_ImageModelContainerHeader = GUID::parse("{AB17CD81-03CF-11D4-ABC1-00902788CDDD}");
