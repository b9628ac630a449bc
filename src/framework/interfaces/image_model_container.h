#pragma once
// The models of one package: their properties, their line storage, the package's shape
// in the design and the line cache its models share. Owned by the container header.
#include <cstdint>

#include <QString>

#include "framework/error_numbers.h"
#include "framework/interfaces/final_destroy.h"
#include "framework/interfaces/image_model.h"
#include "framework/veyra_exception.h"
#include "platform/unknown.h"

struct IImageModelContainer : IUnknown {
  VEYRA_INTERFACE(IImageModelContainer, IUnknown, "{E47B878D-9535-4F08-9F07-63A957F14E34}")
  // 1 when the temporary file holds lines or any present model has a changed line.
  virtual void IsBitmapModified(char* u_pboModified) = 0;
  // The model with a reference on the container (models share its count); null for an
  // empty entry.
  virtual HRESULT GetImageModel(IImageModel** u_ppModel, unsigned short u_usIndex) = 0;
  virtual HRESULT GetImageModelExt(IImageModelExt** u_ppModel, unsigned short u_usIndex) = 0;
  virtual HRESULT AddModel(_EPixmapType u_ePixmapType, _EModelType u_eModelType, unsigned int u_uiFillColor,
                           unsigned short* u_pusIndex, char u_boVirtual) = 0;
  virtual HRESULT AddTemporaryModel(_EPixmapType u_ePixmapType, _EModelType u_eModelType,
                                    unsigned short* u_pusIndex) = 0;
  virtual HRESULT RemoveModel(unsigned short u_usIndex) = 0;
  virtual HRESULT RemoveTemporaryModel(unsigned short u_usIndex) = 0;
  virtual HRESULT RemoveAllTemporaryModels() = 0;
  virtual HRESULT FillModel(unsigned short u_usIndex, unsigned int u_uiColor, char u_boUpdate) = 0;
  virtual HRESULT CopyModel(unsigned short u_usSource, unsigned short u_usDestination, char u_boUpdate) = 0;
  virtual HRESULT IsTemporaryModel(unsigned short u_usIndex, char* u_pboTemporary) = 0;
  virtual HRESULT SetTemporaryModel(unsigned short u_usIndex, char u_boTemporary) = 0;
  virtual HRESULT ReplaceModel(unsigned short u_usTemporary, unsigned short u_usDestination, char u_boUpdateView) = 0;
  virtual HRESULT GetNrOfModels(unsigned short* u_pusCount) = 0;
  virtual HRESULT SetNrOfModels(unsigned short u_usCount) = 0;
  virtual HRESULT SetNumberAndCreateModels(unsigned short u_usCount) = 0;
  virtual HRESULT GetNrOfScreens(unsigned short* u_pusCount, char u_boAlsoTemporary) = 0;
  virtual HRESULT SetNrOfScreens(unsigned short u_usCount) = 0;
  virtual HRESULT GetNrOfMasks(unsigned short* u_pusCount, char u_boAlsoTemporary) = 0;
  virtual HRESULT SetNrOfMasks(unsigned short u_usCount) = 0;
  virtual HRESULT GetNrOfPictures(unsigned short* u_pusCount, char u_boAlsoTemporary) = 0;
  virtual HRESULT SetNrOfPictures(unsigned short u_usCount) = 0;
  // A copy from CoTaskMemAlloc that the caller frees; null when there are no models.
  virtual HRESULT GetModelsProperties(unsigned short* u_pusCount, _ModelProperties** u_ppProperties) = 0;
  virtual HRESULT SetModelsProperties(unsigned short u_usCount, _ModelProperties* u_pProperties) = 0;
  virtual HRESULT GetPicturePosition(short* u_pshPosition) = 0;
  virtual HRESULT GetPictureName(QString* u_pbstrName) = 0;
  virtual HRESULT SetPictureName(const QString& u_bstrName) = 0;
  virtual HRESULT SaveAllModels() = 0;
  virtual HRESULT Destroy() = 0;
  virtual HRESULT GetFinalDestroyUnMshld(int* u_pinFinalDestroy) = 0;
  virtual HRESULT GetFinalDestroy(IFinalDestroy** u_ppFinalDestroy) = 0;
  virtual HRESULT AddPicture(unsigned int u_uiFillColor, _ECompressMode u_eCompressMode, char u_boVirtual) = 0;
  virtual HRESULT RemovePicture() = 0;
  virtual HRESULT SetPackageNr(unsigned short u_usPackage) = 0;
  // The line cache of the models; answers 1 when its size changed.
  virtual char CheckAndSetCacheSize(unsigned int u_uiLinesToCache, char u_boFirst) = 0;
  virtual void GetCacheWidthForModel(unsigned int* u_puiLines) = 0;
  virtual HRESULT SetShapeOffsetX(unsigned int u_ui) = 0;
  virtual HRESULT GetShapeOffsetX(unsigned int* u_pui) = 0;
  virtual HRESULT SetShapeOffsetY(unsigned int u_ui) = 0;
  virtual HRESULT GetShapeOffsetY(unsigned int* u_pui) = 0;
  virtual HRESULT SetShapeWidth(unsigned int u_ui) = 0;
  virtual HRESULT GetShapeWidth(unsigned int* u_pui) = 0;
  virtual HRESULT SetShapeHeight(unsigned int u_ui) = 0;
  virtual HRESULT GetShapeHeight(unsigned int* u_pui) = 0;
  virtual HRESULT SetFirstBitmapOffset(std::uint64_t u_ui64Offset) = 0;
  virtual void SetUndoRedoFlag(_EdoFlag u_eFlag) = 0;
  virtual HRESULT SetUndoRedoInformation(unsigned short u_usNrOfModels) = 0;
  virtual HRESULT SetColorInfoType(short u_shType) = 0;
  // CoTaskMemAlloc'ed counters (256 or 4096; 0 for colour models) that the caller frees.
  virtual HRESULT GetHistogram(unsigned short u_usIndex, std::uint64_t** u_ppui64Counters, unsigned int* u_puiSize) = 0;
  virtual HRESULT GetCachedNrOfLines(unsigned int* u_puiLines) = 0;
  virtual HRESULT UpdateDropPixel(int u_inDrop) = 0;
  virtual HRESULT GetQuickMask(IImageModel** u_ppModel, short* u_pshIndex) = 0;
  virtual HRESULT UpdateLength(unsigned short u_usIndex) = 0;
  virtual HRESULT SetWriteDirectlyIntoFile(char u_boDirectly) = 0;
  virtual HRESULT GetAlphaMask(IImageModel** u_ppModel, short* u_pshIndex) = 0;
  virtual HRESULT CreateBitmapForModel(unsigned short u_usIndex) = 0;
  virtual HRESULT UnloadModel(unsigned short u_usIndex) = 0;
  virtual HRESULT LoadModel(unsigned short u_usIndex) = 0;
  virtual HRESULT GetEditProtectionModel(IImageModel** u_ppModel, short* u_pshIndex) = 0;
  // Never waits: locked 1 when another thread holds the container.
  virtual HRESULT TryGetNrOfPictures(unsigned short* u_pusCount, char* u_pboLocked, char* u_pboVirtual) = 0;
  virtual HRESULT GetModelForChangeColor(IImageModel** u_ppModel, short* u_pshIndex) = 0;
  virtual HRESULT SetBkgStructure(char u_boBkgStructure) = 0;
  virtual HRESULT GetBkgStructure(char* u_pboBkgStructure) = 0;
  // The models whose line tables the stored body holds (present and not virtual).
  virtual HRESULT GetNrOfStoredLineTables(unsigned short* u_pusCount) = 0;
  virtual HRESULT SetNrOfStoredLineTables(unsigned short u_usCount) = 0;
  // The models the form of release 3.00 holds: present, not virtual, not temporary and no
  // ordinary mask.
  virtual HRESULT GetNrOfModels3_00(unsigned short* u_pusCount) = 0;
  // Added later than the methods above; an implementation without them refuses them.
  // Package zero parks the models of a removed package so that undoing the removal brings
  // them back. These let their exceptions pass to the caller.
  // Hands every model of this container to package zero; this container is then empty.
  virtual void TransferModelsToPackageZero() { VEYRA_THROW(veyra::framework::err::Unexpected); }
  // Only on package zero: appends a model, which package zero then owns.
  virtual void AddModelPointerToPackageZero(IImageModelExt* /*u_pModel*/, _ModelProperties /*u_Properties*/,
                                            std::uint64_t /*u_ui64LineTableOffset*/) {
    VEYRA_THROW(veyra::framework::err::Unexpected);
  }
  // Only on a package other than zero: takes back the models parked last in package zero.
  virtual void GetModelsFromPackageZero(unsigned short /*u_usCount*/) {
    VEYRA_THROW(veyra::framework::err::Unexpected);
  }
  // Only on package zero: moves entries first .. first + count - 1 out into the caller's
  // arrays of count elements (the caller owns the models then); their slots stay empty.
  virtual void RemoveModelPointersFromPackageZero(unsigned short /*u_usFirst*/, unsigned short /*u_usCount*/,
                                                  IImageModelExt** /*u_ppModels*/, _ModelProperties* /*u_pProperties*/,
                                                  std::uint64_t* /*u_pui64LineTableOffsets*/) {
    VEYRA_THROW(veyra::framework::err::Unexpected);
  }
  // Writing the package directly into the design file: the head and the place of the
  // description before the models' data, then the head again and the description after it.
  virtual HRESULT StartProcessingPackage() { return E_NOTIMPL; }
  virtual HRESULT EndProcessingPackage() { return E_NOTIMPL; }
};

constexpr CLSID CLSID_ImageModelContainer = GUID::parse("{FFAFA97F-B130-11D3-A326-0008C799819E}");
