/*
 * Holds a design's packages in memory and moves them between the file and the memory budget.
 * Package p is both table_.entries[p] and containers_[p], and a background structure takes the
 * last index. A save computes every offset in writeTable and then writes the tags in writeNested;
 * a load checks the stored table before it replaces containers. Direct writing needs
 * StartProcessingAllPackages, then EndProcessingAllPackages, and only after both can the packages
 * be saved in place. While budget_.freeze is above zero, the line caches are not resized.
 */
#pragma once
// The container header of one design: its package table, one container per package, the
// background structure, the package history and the design's place with the memory manager.
#include <memory>
#include <vector>

#include "final_destroy_ptr.h"
#include "framework/interfaces/direct_file_save.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/mem_mgr.h"
#include "framework/interfaces/model_header_peers.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/pattern_save_outcome.h"
#include "framework/interfaces/progress.h"
#include "framework/interfaces/veyra_create.h"
#include "framework/observer_impl.h"
#include "memory_budget.h"
#include "package_history.h"
#include "package_table.h"
#include "platform/com_object.h"
#include "tag_object_frame.h"

namespace veyra::models {

class DesignShare;
struct ModelContainerCreateInfo;

// The save, load and memory helpers report failure by throwing, so the HRESULT methods that use
// them do so between VEYRA_COM_TRY and VEYRA_COM_CATCH. A new caller from outside needs the same
// frame.
class CImageModelContainerHeader
    : public ComObject<CImageModelContainerHeader, IImageModelContainerHeader, IVeyraCreate, IMemObject, IUpdateCB,
                       IPatternSaveOutcome, IDirectFileSave, CQVErrorImpl, CObserverImpl<CImageModelContainerHeader>,
                       CTagObjectFrame<CImageModelContainerHeader>> {
 public:
  CImageModelContainerHeader();
  ~CImageModelContainerHeader() override;

  // IVeyraCreate, IObserverSink
  HRESULT Create(unsigned char* u_pbyCreateInfo, unsigned int u_uiBytes) override;
  HRESULT InformedAction(unsigned long u_ulSource, _EObserverEvent u_eEvent, unsigned char* u_pData,
                         int u_inSize) override;

  // Packages (container_header_packages.cpp)
  HRESULT RemoveImageModelContainer(unsigned short u_usPackage) override;
  HRESULT AddImageModelContainer(const QString& u_bstrPackageName, const QString& u_bstrPictureName,
                                 unsigned int u_uiOffsetX, unsigned int u_uiOffsetY, unsigned int u_uiWidth,
                                 unsigned int u_uiHeight, unsigned int u_uiAlphaFillColor, char u_boVirtual,
                                 _ECompressMode u_eCompressMode) override;
  HRESULT AddImageModelContainerWithOneScreen(const QString& u_bstrPackageName, unsigned int u_uiOffsetX,
                                              unsigned int u_uiOffsetY, unsigned int u_uiWidth, unsigned int u_uiHeight,
                                              _EHalftoneMode u_eHalftoneMode, IBaseColor* u_pBaseColor,
                                              char u_boIntoColorInfo, unsigned short u_usScreenNr,
                                              unsigned int u_uiAlphaFillColor, _ECMYKProperty u_eCMYKProperty,
                                              char u_boVirtual) override;
  HRESULT ChangePackageSequence(unsigned short u_usOldPosition, unsigned short u_usNewPosition) override;
  HRESULT SetPackageName(unsigned short u_usPackage, const QString& u_bstrName) override;
  HRESULT SetBackgroundFlag(unsigned short u_usPackage, char u_boFlag, char u_boUpdate) override;
  HRESULT AddPackageForBkgStructure(IRawData* u_pRawData, char u_boCompressed, unsigned short u_usOpacity,
                                    char u_boUpdateOverlay) override;
  HRESULT RemovePackageForBkgStructure() override;
  HRESULT SetBkgStructureToggleStatus(char u_boStatus) override;
  HRESULT GetBkgStructureOpacity(unsigned short* u_pusOpacity) override;
  HRESULT SetBkgStructureOpacity(unsigned short u_usOpacity) override;
  HRESULT GetBkgStructureLoadStatus(char* u_pboLoaded) override;
  HRESULT CloneWithEmptyModels(IImageModelContainerHeader** u_ppClone, IPattern* u_pDestination, int u_inMinLines,
                               char u_boWriteDirectly) override;
  // container_header_preview.cpp
  HRESULT PreviewClone(IImageModelContainerHeader** u_ppClone, IPattern* u_pDestination, int u_inFileStartX,
                       int u_inFileStartY, unsigned int u_uiWidthInFile, unsigned int u_uiHeightInFile) override;

  // Table access and plain state (container_header.cpp)
  HRESULT RemoveAllTemporaryModels() override;
  HRESULT GetNrOfPackages(unsigned short* u_pusCount) override;
  HRESULT GetPackageFromPosition(unsigned short u_usPosition, unsigned short* u_pusPackage) override;
  HRESULT GetPackagePosition(unsigned short u_usPackage, unsigned short* u_pusPosition) override;
  void SetNrOfPackages(unsigned short u_usCount) override;
  void SetPackagePosition(unsigned short u_usPackage, unsigned short u_usPosition) override;
  HRESULT SetPackageOffset(unsigned short u_usPackage, std::uint64_t u_ui64Offset) override;
  HRESULT GetPackageOffset(unsigned short u_usPackage, std::uint64_t* u_pui64Offset) override;
  HRESULT GetPackageName(unsigned short u_usPackage, QString* u_pbstrName) override;
  HRESULT GetImageModelContainer(unsigned short u_usPackage, IImageModelContainer** u_ppContainer) override;
  HRESULT SetImageModelContainer(unsigned short u_usPackage, IImageModelContainer* u_pContainer) override;
  HRESULT SetNumberOfModels(unsigned short u_usPackage, unsigned short u_usCount) override;
  HRESULT GetNumberOfModels(unsigned short u_usPackage, unsigned short* u_pusCount) override;
  HRESULT Destroy() override;
  HRESULT GetFinalDestroyUnMshld(int* u_pinFinalDestroy) override;
  HRESULT GetFinalDestroy(IFinalDestroy** u_ppFinalDestroy) override;
  HRESULT GetFreeListInTmpFile(TmpFreeList** u_ppFreeList) override;
  HRESULT ResetFreeListInTmpFile() override;
  HRESULT GetSaveBitmapFlag(long* u_plFlag) override;
  HRESULT SetUndoRedoFlag(_EdoFlag u_eFlag) override;
  HRESULT GetBackgroundFlag(unsigned short u_usPackage, char* u_pboFlag) override;
  HRESULT IsBitmapModified(char* u_pboModified) override;
  HRESULT GetLoadModelMode(_ELoadModelMode* u_peMode) override;
  HRESULT SetModifiedExceptBitmap(char u_boModified) override;
  void SetShapeCoordinates(unsigned short u_usPackage, unsigned int u_uiOffsetX, unsigned int u_uiOffsetY,
                           unsigned int u_uiWidth, unsigned int u_uiHeight) override;
  unsigned short GetUndoModelBegin() override;
  unsigned int GetMemCacheSize() override;
  void SetMemCacheSize(unsigned int u_uiLines) override;
  HRESULT FreezeMemCacheSize(char u_boFreeze) override;
  HRESULT SetWriteDirectlyIntoFile(char u_boDirectly) override;
  HRESULT GetPackageNrForBkgStructure(short* u_pshPackage) override;
  HRESULT GetBkgStructRawData(IRawData** u_ppRawData) override;
  HRESULT GetBkgStructureToggleStatus(char* u_pboStatus) override;
  HRESULT GetFileVersion(short* u_pshVersion) override;
  HRESULT SetUndoRedoInfoForTransformPackage(short u_shPackage) override;
  HRESULT DisplayProgress(char u_boDisplay) override;
  HRESULT IsUpdateUsed(char* u_pboUsed) override;
  HRESULT UpdateProgressValue(int u_inPercent) override;

  // Memory budget (container_header_memory.cpp)
  void RecalcMemCacheSize(unsigned int* u_puiMemCacheSize, _EPixmapType u_eType, short u_shPackage) override;
  // Does nothing when the budget is frozen or a model is locked, and does not report it; compare
  // GetMemCacheSize afterwards to learn whether the size was taken.
  void ReallocAllModels(unsigned int u_uiMemCacheSize) override;
  HRESULT SetMinRequiredNrOfFileLines(int u_inLines) override;
  HRESULT SetLoadModelMode(_ELoadModelMode u_eMode) override;
  HRESULT GetPriority(_EPriorityLevel* u_pePriorityLevel) override;
  HRESULT SetPriority(_EPriorityLevel u_ePriorityLevel) override;
  HRESULT GetMaxMemDemand(unsigned int* u_puiMaxMem) override;
  HRESULT GetLowMemDemand(unsigned int* u_puiLowMem) override;
  HRESULT GetMemoryAmount(unsigned int* u_puiMemAmount) override;
  HRESULT ChangeToLowMemDemand() override;
  // Another size is applied to all models at once. The second parameter may be null.
  HRESULT UpdateMemoryDemand(unsigned int u_uiMemDemand, long long* u_pllExtraMem) override;

  // The stored record (container_header_format.cpp)
  HRESULT SaveTagObj_COM(CBinFileArchiver* a, _EVersionToSave v) override;
  // Seeks first and then saves as SaveTagObj_COM does; a position beyond the end of the file
  // appends.
  HRESULT SaveTagObjAt_COM(CBinFileArchiver* a, std::uint64_t position, _EVersionToSave v) override;
  // Writes the table only. The background data and the packages are separate tags behind it, so
  // calling this alone leaves offsets that point at nothing yet.
  void SaveAsTagObj(CBinFileArchiver* a) override;
  void LoadAsTagObj(CBinFileArchiver* a) override;
  void SaveAsTagObj_3_00(CBinFileArchiver* a) override;
  std::uint64_t GetSavedBytes() override;
  std::uint64_t GetSavedBytes_3_00() override;
  // Tells every package how the save that wrote its lines ended.
  HRESULT EndSave(char u_boKept) override;
  // Body plus background tag, without the header's own head and without the packages. Added to the
  // position where the body starts, it gives the place of the first package.
  std::uint64_t GetDeepSavedBytes() override;
  std::uint64_t GetDeepSavedBytes_3_00() override;
  HRESULT StartProcessingAllPackages() override;
  HRESULT EndProcessingAllPackages() override;
  // The packages written directly, saved where they stand (container_header_in_place.cpp).
  HRESULT GetInPlaceRecord(unsigned long long* u_pullStart, unsigned long long* u_pullEnd) override;
  // Call it only after GetInPlaceRecord gave an end other than 0, as this method checks no places
  // itself. If the header's record ends at 1000 and the packages cover 1000 to 1400 and 1400 to
  // 1900, the reported end is 1900; if the second began at 1410, both values would be 0.
  HRESULT SaveInPlace() override;

  // For tests.
  const PackageTable& table() const { return table_; }
  const PackageHistory& history() const { return history_; }
  const MemoryBudget& budget() const { return budget_; }

 private:
  // The class inherits IUnknown through several interfaces, so a plain conversion would be
  // ambiguous; going through one fixed interface settles it.
  IUnknown* self() { return static_cast<IImageModelContainerHeader*>(this); }
  // Includes the background package. Use ordinaryCount() where only the design's own packages are
  // meant: a count of 5 with a background gives 4.
  unsigned short count() const { return table_.count; }
  bool hasBkgPackage() const { return table_.bkgCount != 0; }
  unsigned short ordinaryCount() const { return static_cast<unsigned short>(table_.count - table_.bkgCount); }
  void requirePackage(unsigned int p) const;
  IImageModelContainer* container(unsigned int p) const;
  void informDesign(_EObserverEvent e, const void* data = nullptr, int size = 0);
  void setModified();
  ModelContainerCreateInfo createRecord(unsigned short p, unsigned int lines, _ELoadModelMode mode) const;
  CFinalDestroyPtr<IImageModelContainer> makeContainer(const ModelContainerCreateInfo& ci);
  void renumberContainers();
  // Undo and redo loads (container_header_undo.cpp).
  const PackageHistoryEntry& historyStep(int index) const;
  // Called before a load changes anything, so a history that does not fit the stored count stops
  // it with the design still whole.
  void requireUndoSteps(unsigned short storedCount) const;
  void restorePackage(CBinFileArchiver* a, unsigned short p);
  void parkPackage(unsigned short p);
  void reloadFromUndo(CBinFileArchiver* a, unsigned short p);
  // Runs when table_ already holds the stored entries but the containers are still the old ones,
  // and before loadContainers asks for container(i) of every stored package.
  void adjustPackagesForUndo(CBinFileArchiver* a, unsigned short storedCount);
  void undoTransform(CBinFileArchiver* a);
  void redoTransform(CBinFileArchiver* a);
  void replaceLastPackage(CBinFileArchiver* a);
  void destroyAllContainers();
  void dropBkgRaw();
  unsigned short growForNewPackage();
  QString checkedName(const QString& name, short exclude);
  void addOrdinaryPackage(const QString& name, unsigned int x, unsigned int y, unsigned int w, unsigned int h,
                          bool picturesLines);
  void letPeersGo(unsigned short p);
  void renumberVectorObjects(unsigned short p);
  void copyStructureInto(CImageModelContainerHeader& n, IPattern* destination);
  static CFinalDestroyPtr<IImageModelContainerHeader> newHeaderFor(const HeaderCreateInfo& info);
  static void handOut(CFinalDestroyPtr<IImageModelContainerHeader>& made, IImageModelContainerHeader** out);
  void fillPreviewModels(CImageModelContainerHeader& n, IPattern* destination, int startX, int startY,
                         unsigned int widthInFile, unsigned int heightInFile);

  // Memory budget helpers.
  std::vector<ModelMemoryItem> currentItems();
  BudgetGeometry geometry() const;
  void updateMemCache();
  void registerWithMemMgr();
  void unregisterFromMemMgr();
  void setFullModelInMemory();

  // Save and load helpers.
  void prepareSave();
  void saveWhole(CBinFileArchiver* a, _EVersionToSave v);
  // Fills table_.entries[i].offset, which writeNested compares with the archiver's position, so
  // the table has to be written first.
  void writeTable(CBinFileArchiver* a);
  void writeNested(CBinFileArchiver* a, bool withContainers);
  void writeNested3_00(CBinFileArchiver* a);
  // In a full load containers_ must already have t.count slots. In an undo or redo load the
  // containers themselves must exist, and lines is not used.
  void loadContainers(CBinFileArchiver* a, const PackageTable& t, unsigned int lines);
  void refreshOverview();
  void startProgress();
  void endProgress();
  void progressFrame(unsigned int i, unsigned int n);

  _ELoadModelMode loadModelMode_ = LoadModelMode_MatchToMemory;
  int minFileLines_ = -1;
  // Turns StartProcessingAllPackages and EndProcessingAllPackages on; otherwise they return S_OK
  // without doing anything. With saveBitmap_ at 0 it also makes a save leave out the container
  // tags.
  bool writeDirectly_ = false;
  ComPtr<IPattern> pattern_;
  // Its lock is held for one package at a time while that package's models are saved and given new
  // line data.
  std::shared_ptr<DesignShare> share_;
  ComPtr<IProgress> progress_;
  int commandId_ = -1;
  // Decided anew by each save in the current form and by each load; an undo or redo load always
  // turns it off.
  bool progressInUse_ = false;
  bool displayProgress_ = true;
  // The version of the file last loaded in full. A save in the current form with saveBitmap_ set
  // raises it to kHeaderVersion.
  short fileVersion_ = kHeaderVersion;
  unsigned int designWidth_ = 0, designHeight_ = 0;
  // May be shorter than the table or hold empty slots. writeTable throws PackageOutOfRange when it
  // is shorter, and GetInPlaceRecord then reports no range.
  std::vector<CFinalDestroyPtr<IImageModelContainer>> containers_;
  PackageTable table_;
  long saveBitmap_ = 0;
  _EdoFlag doFlag_ = doFlag_None;
  // Where the header's tag, head included, begins in the directly written file. Both the closing
  // rewrite and SaveInPlace seek back to it.
  std::uint64_t directPosition_ = 0;
  bool directEnded_ = false;  // the packages stand where the direct writing put them
  bool modifiedExceptBitmap_ = false;
  PackageHistory history_;
  // -1 means that no package is marked. Each finished load resets it, so the mark serves one load
  // only.
  short transformPackage_ = -1;
  // Counts for a save only together with a background package in table_. A load that finds no such
  // package in the file drops it.
  ComPtr<IRawData> bkgRaw_;
  // Its memCacheSize should state what the models really hold, which is why the old value is put
  // back after a fit until ReallocAllModels applies the new one.
  MemoryBudget budget_;
  bool registered_ = false;
  std::vector<unsigned short> written3_00_;  // the packages of the running 3.00 save
};

// Raises the freeze counter for a save, a load or write-directly processing and lowers it
// again however that ends, so a failed save never leaves the budget frozen.
class HeaderFreeze {
 public:
  // A counter instead of a flag lets freezes nest: direct writing raises it to 1, a save inside
  // raises it to 2, and the end of that save leaves it at 1, still frozen.
  explicit HeaderFreeze(MemoryBudget& b) : b_(b) { ++b_.freeze; }
  ~HeaderFreeze() { --b_.freeze; }
  // A copy would lower the counter a second time for a single raise.
  HeaderFreeze(const HeaderFreeze&) = delete;
  HeaderFreeze& operator=(const HeaderFreeze&) = delete;

 private:
  MemoryBudget& b_;
};

}  // namespace veyra::models
