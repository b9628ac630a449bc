#pragma once
// The image model container of one package: the models, their properties and the stored
// record of the package (its tag in the design file).
#include <memory>
#include <optional>
#include <vector>

#include <QString>

#include "container_state.h"
#include "framework/interfaces/direct_file_save.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/pattern_save_outcome.h"
#include "framework/interfaces/veyra_create.h"
#include "framework/observer_impl.h"
#include "image_model_p.h"
#include "platform/com_object.h"
#include "tag_object_frame.h"

namespace veyra::models {

class DesignShare;

// Freed line caches from this size on are given back to the system at once (a closed
// package, a cache made smaller); below it the trim would cost more than it gives.
inline constexpr std::uint64_t kReturnedCacheBytes = std::uint64_t(16) << 20;

// The creation record of a container (in memory only, so its pointers are typed).
struct ModelContainerCreateInfo {
  unsigned int uiLinesToCache = 0;
  unsigned int uiOffsetX = 0, uiOffsetY = 0, uiWidth = 0, uiHeight = 0;
  _ELoadModelMode eCreationMode = LoadModelMode_Full;
  IPattern* pPattern = nullptr;                   // outlives the container
  IImageModelContainerHeader* pHeader = nullptr;  // owns the container
  DesignShare* pShare = nullptr;                  // the design lock and the free list
  unsigned short usPackage = 0;
  unsigned char boWriteDirectly = 0;
};

class CImageModelContainer
    : public ComObject<CImageModelContainer, IImageModelContainer, IVeyraCreate, IPatternSaveOutcome, IDirectFileSave,
                       CQVErrorImpl, CObserverImpl<CImageModelContainer>, CTagObjectFrame<CImageModelContainer>> {
 public:
  CImageModelContainer();
  ~CImageModelContainer() override;

  HRESULT Create(unsigned char* u_pbyCreateInfo, unsigned int u_uiBytes) override;
  HRESULT InformedAction(unsigned long u_ulSource, _EObserverEvent u_eEvent, unsigned char* u_pData,
                         int u_inSize) override;

  void IsBitmapModified(char* u_pboModified) override;
  HRESULT GetImageModel(IImageModel** u_ppModel, unsigned short u_usIndex) override;
  HRESULT GetImageModelExt(IImageModelExt** u_ppModel, unsigned short u_usIndex) override;
  HRESULT AddModel(_EPixmapType u_ePixmapType, _EModelType u_eModelType, unsigned int u_uiFillColor,
                   unsigned short* u_pusIndex, char u_boVirtual) override;
  HRESULT AddTemporaryModel(_EPixmapType u_ePixmapType, _EModelType u_eModelType, unsigned short* u_pusIndex) override;
  HRESULT RemoveModel(unsigned short u_usIndex) override;
  HRESULT RemoveTemporaryModel(unsigned short u_usIndex) override;
  HRESULT RemoveAllTemporaryModels() override;
  HRESULT FillModel(unsigned short u_usIndex, unsigned int u_uiColor, char u_boUpdate) override;
  HRESULT CopyModel(unsigned short u_usSource, unsigned short u_usDestination, char u_boUpdate) override;
  HRESULT IsTemporaryModel(unsigned short u_usIndex, char* u_pboTemporary) override;
  HRESULT SetTemporaryModel(unsigned short u_usIndex, char u_boTemporary) override;
  HRESULT ReplaceModel(unsigned short u_usTemporary, unsigned short u_usDestination, char u_boUpdateView) override;
  HRESULT GetNrOfModels(unsigned short* u_pusCount) override;
  HRESULT SetNrOfModels(unsigned short u_usCount) override;
  HRESULT SetNumberAndCreateModels(unsigned short u_usCount) override;
  HRESULT GetNrOfScreens(unsigned short* u_pusCount, char u_boAlsoTemporary) override;
  HRESULT SetNrOfScreens(unsigned short u_usCount) override;
  HRESULT GetNrOfMasks(unsigned short* u_pusCount, char u_boAlsoTemporary) override;
  HRESULT SetNrOfMasks(unsigned short u_usCount) override;
  HRESULT GetNrOfPictures(unsigned short* u_pusCount, char u_boAlsoTemporary) override;
  HRESULT SetNrOfPictures(unsigned short u_usCount) override;
  HRESULT GetModelsProperties(unsigned short* u_pusCount, _ModelProperties** u_ppProperties) override;
  HRESULT SetModelsProperties(unsigned short u_usCount, _ModelProperties* u_pProperties) override;
  HRESULT GetPicturePosition(short* u_pshPosition) override;
  HRESULT GetPictureName(QString* u_pbstrName) override;
  HRESULT SetPictureName(const QString& u_bstrName) override;
  HRESULT SaveAllModels() override;
  HRESULT Destroy() override;
  HRESULT GetFinalDestroyUnMshld(int* u_pinFinalDestroy) override;
  HRESULT GetFinalDestroy(IFinalDestroy** u_ppFinalDestroy) override;
  HRESULT AddPicture(unsigned int u_uiFillColor, _ECompressMode u_eCompressMode, char u_boVirtual) override;
  HRESULT RemovePicture() override;
  HRESULT SetPackageNr(unsigned short u_usPackage) override;
  char CheckAndSetCacheSize(unsigned int u_uiLinesToCache, char u_boFirst) override;
  void GetCacheWidthForModel(unsigned int* u_puiLines) override;
  HRESULT SetShapeOffsetX(unsigned int u_ui) override;
  HRESULT GetShapeOffsetX(unsigned int* u_pui) override;
  HRESULT SetShapeOffsetY(unsigned int u_ui) override;
  HRESULT GetShapeOffsetY(unsigned int* u_pui) override;
  HRESULT SetShapeWidth(unsigned int u_ui) override;
  HRESULT GetShapeWidth(unsigned int* u_pui) override;
  HRESULT SetShapeHeight(unsigned int u_ui) override;
  HRESULT GetShapeHeight(unsigned int* u_pui) override;
  HRESULT SetFirstBitmapOffset(std::uint64_t u_ui64Offset) override;
  void SetUndoRedoFlag(_EdoFlag u_eFlag) override;
  HRESULT SetUndoRedoInformation(unsigned short u_usNrOfModels) override;
  HRESULT SetColorInfoType(short u_shType) override;
  HRESULT GetHistogram(unsigned short u_usIndex, std::uint64_t** u_ppui64Counters, unsigned int* u_puiSize) override;
  HRESULT GetCachedNrOfLines(unsigned int* u_puiLines) override;
  HRESULT UpdateDropPixel(int u_inDrop) override;
  HRESULT GetQuickMask(IImageModel** u_ppModel, short* u_pshIndex) override;
  HRESULT UpdateLength(unsigned short u_usIndex) override;
  HRESULT SetWriteDirectlyIntoFile(char u_boDirectly) override;
  HRESULT GetAlphaMask(IImageModel** u_ppModel, short* u_pshIndex) override;
  HRESULT CreateBitmapForModel(unsigned short u_usIndex) override;
  HRESULT UnloadModel(unsigned short u_usIndex) override;
  HRESULT LoadModel(unsigned short u_usIndex) override;
  HRESULT GetEditProtectionModel(IImageModel** u_ppModel, short* u_pshIndex) override;
  HRESULT TryGetNrOfPictures(unsigned short* u_pusCount, char* u_pboLocked, char* u_pboVirtual) override;
  HRESULT GetModelForChangeColor(IImageModel** u_ppModel, short* u_pshIndex) override;
  HRESULT SetBkgStructure(char u_boBkgStructure) override;
  HRESULT GetBkgStructure(char* u_pboBkgStructure) override;
  HRESULT GetNrOfStoredLineTables(unsigned short* u_pusCount) override;
  HRESULT SetNrOfStoredLineTables(unsigned short u_usCount) override;
  HRESULT GetNrOfModels3_00(unsigned short* u_pusCount) override;
  void TransferModelsToPackageZero() override;
  void AddModelPointerToPackageZero(IImageModelExt* u_pModel, _ModelProperties u_Properties,
                                    std::uint64_t u_ui64LineTableOffset) override;
  void GetModelsFromPackageZero(unsigned short u_usCount) override;
  void RemoveModelPointersFromPackageZero(unsigned short u_usFirst, unsigned short u_usCount,
                                          IImageModelExt** u_ppModels, _ModelProperties* u_pProperties,
                                          std::uint64_t* u_pui64LineTableOffsets) override;
  HRESULT StartProcessingPackage() override;
  HRESULT EndProcessingPackage() override;

  // The stored record (container_format.cpp).
  void SaveAsTagObj(CBinFileArchiver* a) override;
  void LoadAsTagObj(CBinFileArchiver* a) override;
  std::uint64_t GetSavedBytes() override;
  void SaveAsTagObj_3_00(CBinFileArchiver* a) override;
  std::uint64_t GetSavedBytes_3_00() override;
  // A save that wrote the lines into a new file ended (container_format.cpp).
  HRESULT EndSave(char u_boKept) override;
  // The record written directly, saved where it stands (model_container_in_place.cpp).
  HRESULT GetInPlaceRecord(unsigned long long* u_pullStart, unsigned long long* u_pullEnd) override;
  HRESULT SaveInPlace() override;

  // For tests and the memory budget: the model behind an index, or null.
  CImageModelBase* model(unsigned short index) const { return index < models_.size() ? models_[index].get() : nullptr; }
  ContainerState& state() { return s_; }

 private:
  IUnknown* self() { return static_cast<IImageModelContainer*>(this); }
  void requireIndex(unsigned short index) const;
  // A call on one model's place: under the design lock, the index checked, failures recorded.
  template <class F>
  HRESULT onModel(unsigned short index, int line, F&& f);
  unsigned short countOf(std::initializer_list<int> types, bool alsoTemporary) const;
  unsigned short pictureCount() const;
  HRESULT firstOfType(int type, bool loadedOnly, IImageModel** out, short* index);
  void informDesign(_EObserverEvent e, const void* data, int size);
  void releaseFromVectorObjects(unsigned short index);
  void memoryRecalculation(_EPixmapType type, short package);
  std::unique_ptr<CImageModelBase> makeStorage(_EPixmapType type, int modelType, unsigned short index, bool check);
  void loadSingleModel(CBinFileArchiver* a);
  std::vector<bool> twoLevelModels();
  short storedQuickMask();
  short& counterOf(int type);
  void dropDeadTail();
  void restoreFromUndo(const std::vector<_ModelProperties>& stored);
  void saveSingleModel(CBinFileArchiver* a);
  void recount();
  ComPtr<IImageModelContainer> packageZero() const;
  struct Selected3_00 {
    std::size_t index;
    bool standIn;  // an empty 8-bit screen takes the virtual model's place
  };
  class StandIns3_00;
  bool standsIn3_00(std::size_t index) const;
  std::vector<Selected3_00> selection3_00() const;

  std::shared_ptr<DesignShare> share_;
  ContainerState s_;
  std::vector<std::unique_ptr<CImageModelBase>> models_;
  std::vector<std::uint64_t> lineTableOffsets_;
  std::uint64_t firstBitmapOffset_ = 0;
  std::uint64_t descriptionOffset_ = 0;
  std::uint64_t directStart_ = 0;  // where the tag of a write-directly save begins
  // Where the data of that save begins; while placed, the data between it and the direct
  // end stands in the design file and the record only points at it.
  std::uint64_t directDataStart_ = 0;
  bool directPlaced_ = false;
  // Where the record that ended the direct writing ends and its length: a save in place
  // writes it again only when it keeps exactly that length.
  std::uint64_t directRecordEnd_ = 0, directRecordBytes_ = 0;
  // Whether the record being saved only points at the data in place (set with its length).
  bool savingInPlace_ = false;
  // What a save that writes the lines changed, until it ends.
  struct BeforeSave {
    short mainID;
    std::uint64_t legacyBitmapStart, descriptionOffset, firstBitmapOffset;
    std::vector<std::uint64_t> lineTableOffsets;
    _ELoadModelMode creationMode;
  };
  std::optional<BeforeSave> beforeSave_;
  short screens_ = 0, masks_ = 0, pictures_ = 0;
  unsigned short storedLineTables_ = 0;
  _ELoadModelMode creationMode_ = LoadModelMode_Full;
  _EdoFlag doFlag_ = doFlag_None;
  unsigned short undoModelCount_ = 0;
  QString pictureName_;
};

}  // namespace veyra::models
