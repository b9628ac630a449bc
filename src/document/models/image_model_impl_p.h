#pragma once
// The model class of the three pixel widths (8-bit, 12-bit in 16-bit elements, colour).
#include <atomic>
#include <cstdint>
#include <vector>

#include "block_index_p.h"
#include "image_model_p.h"

namespace veyra::models {

template <class T>
class CImageModel final : public CImageModelBase {
 public:
  CImageModel(ContainerState& state, bool withLineMemory, _ELoadModelMode mode, unsigned short index,
              unsigned int fillColor);
  ~CImageModel() override;

  // Identity: the container's.
  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override;
  ULONG Release() override;

  HRESULT ReadLines(int u_inStartX, int u_inWidth, ILineData** u_ppLines) override;
  HRESULT ReadLinesFromSecondaryPackages(int u_inStartX, int u_inWidth, ILineData** u_ppLines) override;
  HRESULT WriteLines(int u_inStartX, int u_inWidth) override;
  HRESULT WriteLinesIntoSecondaryPackages(int u_inStartX, int u_inWidth) override;
  HRESULT DiscardLines(int u_inStartX, int u_inWidth) override;
  HRESULT DiscardLinesFromSecondaryPackages(int u_inStartX, int u_inWidth) override;
  HRESULT GetBlockSizeForLine(int u_inLine, int* u_pinFirstLine, int* u_pinBlockLength) override;
  HRESULT GetBytesPerPixel(int* u_pinBytes) override;
  HRESULT GetModelOpacity(unsigned short* u_pusOpacity) override;
  HRESULT SetModelOpacity(unsigned short u_usOpacity) override;
  HRESULT SetModelColor(unsigned int u_uiColor) override;
  HRESULT GetModelColor(unsigned int* u_puiColor) override;
  HRESULT GetColorFromPosition(int u_inX, int u_inY, unsigned int* u_puiColor) override;
  HRESULT GetPixmapType(_EPixmapType* u_pePixmapType) override;
  HRESULT GetModelType(_EModelType* u_peModelType) override;
  HRESULT IsTemporary(char* u_pboTemporary) override;
  HRESULT ReadLineBuffer(unsigned int u_uiLine, void* u_pvBuffer, unsigned int* u_puiLength,
                         char u_boForceUncompress) override;
  HRESULT GetLineLengths(unsigned int u_uiStartLine, unsigned int u_uiCount, unsigned int* u_puiLengths,
                         char u_boForceUncompress) override;
  HRESULT GetLineNrFromSecondaryPackage(int u_inLine, int* u_pinLine) override;
  HRESULT ReadSavedLines(int u_inStartX, int u_inWidth, ILineData** u_ppLine) override;
  HRESULT IsModelLoaded(char* u_pboLoaded) override;
  HRESULT GetVirtualProperty(char* u_pboVirtual) override;
  HRESULT SetVirtualProperty(char u_boVirtual) override;
  HRESULT SetCompressedProperty() override;
  HRESULT SetDecompressedProperty() override;
  void SaveModel() override;
  void LoadModel() override;
  void ReallocMemLineData(unsigned int u_uiWidth, char u_boForceVirtual) override;
  char IsModelLocked() override;
  void CreateBitmapForModel() override;

  void LoadLineInfo() override;
  void SaveLineInfo(CBinFileArchiver* a) override;
  void SaveLineInfoSingle(CBinFileArchiver* a) override;
  void ResetLineInfo() override;
  void FreeLineMemory() override;
  void DropLines() override;
  bool HasLineMemory() const override { return !blocks_.empty(); }
  bool SaveModifiedLines() override;
  void SaveBitmap(CBinFileArchiver* a) override;
  void EndSave(bool kept) override;
  void SaveBitmapCopy(CBinFileArchiver* a, std::vector<unsigned long long>* positions,
                      std::vector<std::uint32_t>* lengths) override;
  void SaveBitmapSingle(CBinFileArchiver* a) override;
  void PlaceLinesInDesignFile() override;
  bool LinesLieInPlace(std::uint64_t from, std::uint64_t to) override;
  void SetModelIndex(unsigned short index) override { index_ = index; }
  unsigned int StoredModelColor() const override { return modelColor_; }
  void SetStoredModelColor(unsigned int colour) override { modelColor_ = colour; }
  // The references callers hold on the model go with it to its new container: they were
  // counted by the old one and are given back to the new one.
  void SetOwnerState(ContainerState& state) override;
  bool IsLineModified(int line) override;
  std::uint64_t GetBitmapSize() override;
  void ToggleCompression() override;
  void SetLineInfoOffset(std::uint64_t offset) override { lineInfoOffset_ = offset; }
  std::uint64_t GetLineInfoOffset() const override { return lineInfoOffset_; }
  bool IsLineInTmpFile(int line) const override { return info_[wrap(line)].byInTmpFile != 0; }
  int BytesPerPixel() const override { return static_cast<int>(sizeof(T)); }
  std::uint64_t CachedBytes() const override;
  const std::vector<_LineInfo>& lineTable() const override { return info_; }

 private:
  static constexpr int kBpp = static_cast<int>(sizeof(T));

  void legacyColour(ILineData* target);
  // Line L as the last full save left it in the design file.
  void loadSavedLine(int L, ILineData* target);
  // Both saves: a copy leaves the line table as it is and fills the two arrays.
  void writeLines(CBinFileArchiver* a, std::vector<unsigned long long>* positions, std::vector<std::uint32_t>* lengths);
  const _ModelProperties& props() const { return s_->props[index_]; }
  _ModelProperties& props() { return s_->props[index_]; }
  bool compressedType() const;
  // Whether the model's screen has two levels; the design is asked, so never under the lock.
  bool showsTwoLevelScreen() const;
  bool legacy() const { return s_->mainID != kContainerMainID; }
  int wrap(long long line) const { return wrapLine(line, lineCount_); }
  bool secondary() const { return s_->package != 0; }
  // The model's failures go into its container's error records.
  template <class Body>
  HRESULT guarded(int line, Body&& body) noexcept {
    return veyra::comGuard(*s_->errors, "ModelContainer", line, std::forward<Body>(body));
  }
  // A getter: E_POINTER without an out-parameter, otherwise the value read under the lock.
  template <class V, class Value>
  HRESULT lockedGet(V* out, Value&& value) {
    if (!out) return E_POINTER;
    std::lock_guard g(*s_->lock);
    *out = value();
    return S_OK;
  }

  // Cache.
  // The block holding each cached line, looked up at once by the walks over every line;
  // valid while the cache does not change.
  struct CachedBlocks {
    int per = 1;
    std::vector<int> block;  // by line / per; -1: not cached
    int blockOf(int line) const {
      const auto b = static_cast<std::size_t>(line / per);
      return b < block.size() ? block[b] : -1;
    }
  };
  CachedBlocks cachedBlocks() const;
  int blockStart(int line) const;
  int findBlock(int line) const;
  // Line k of a block, held by the block (lineAt) or by the caller too (sibling).
  ILineData* lineAt(int block, int k) const;
  ComPtr<ILineData> sibling(int block, int k) const { return ComPtr<ILineData>(lineAt(block, k)); }
  // The block's place among the lines; the only writer of its first line and count, so that
  // the keys the look-up walks stay in step.
  void placeBlock(int block, int first, int count);
  void resetBlocks(std::size_t count);
  _LineState* stateOf(int line);
  ComPtr<ILineData> newLines(int count) const;
  void initLine(ILineData* line) const;
  void buildBlock(_LineBlock& b, int first, bool load);
  void acquire(int line, ILineData** out);
  // Line k of the block to the caller: counted lent, with a reference of the caller's.
  void lend(int block, int k, ILineData** out);
  bool loadLineIntoCache(int line, ILineData** out);
  void unlockLine(int line);
  void unlockLine(int block, int k);
  void flushBlock(_LineBlock& b);
  void saveAllModifiedToTmp();

  // Lines given back.
  void canonical(ILineData* line) const;
  static void canonicalAs(ILineData* line, bool compressed);
  // The cached line L if it is lent, else null.
  ComPtr<ILineData> lentLine(int L) const;
  // The lent lines of a give-back made canonical outside the lock (none in a secondary package).
  std::vector<ComPtr<ILineData>> encodeLent(int first, int count);
  // encoded: the line if it was made canonical already since it was changed.
  void giveBack(int line, bool changed, ILineData* encoded = nullptr);

  // Secondary packages.
  int mapLineToPackage(int line) const;
  int copyOffset(int line) const;
  ComPtr<ILineData> fillLine(unsigned int length) const;

  // Files.
  void loadLineFromFile(int line, ILineData* target);
  void readStored(const _LineInfo& li, int line, CBinFileArchiver* a, ILineData* target, bool values);
  // The line's stored bytes, checked against its model and a file of `length` bytes.
  std::uint64_t checkedStoredBytes(const _LineInfo& li, int line, std::uint64_t length, bool compressed) const;
  // Whether line L, not cached, lies unchanged in the design file as the model stores it.
  bool liesAsSaved(int L, int block) const;
  void takeCompanionPlaces();
  void saveLineToTmp(int line, ILineData* source);
  // Writing directly: the line is appended to the design file, or written over its copy
  // there when it stands in the package at the same length; st (may be null) is the cached
  // line's state, marked changed until the line stands in the file.
  void writeDirect(int line, ILineData* source, _LineState* st);
  // Whether the line's stored copy lies in the package being written directly.
  bool standsInPackage(int line) const;
  void checkLine(ILineData* line) const;
  [[noreturn]] void damaged(int line, const char* what) const;

  ContainerState* s_;                // the owning container's; a model parked in package 0 changes owner
  std::atomic<ULONG> handedOut_{0};  // the references callers hold on this model
  unsigned short index_;
  unsigned int modelColor_;
  unsigned int fillColor_;
  bool checkLines_ = false;
  int lineCount_;
  unsigned int lineLength_;
  std::uint64_t lineInfoOffset_ = 0;
  std::vector<_LineInfo> info_;
  // The lines a save wrote into a new file, until it ends: each line's previous place and
  // the place in the new file. Kept from save to save, so that a save does not fault in
  // fresh pages for it.
  struct SavedLine {
    int line;
    bool wasModified;
    _LineInfo before;
    std::uint64_t position, storedLength;  // in the new file
  };
  std::vector<SavedLine> saved_;
  std::uint64_t lineInfoOffsetBefore_ = 0;
  std::vector<_LineBlock> blocks_;
  // Each block packed, so that the walks over every block (finding a line, choosing a block
  // to take) stay in a few cache lines: its first line while it holds lines (else -1), its
  // first line as placed, and its lines lent now (a block with none may be taken).
  struct BlockSlot {
    int key = -1;
    int first = 0;
    int lent = 0;
  };
  std::vector<BlockSlot> slots_;
  // Per block, what the choice of a block to take walks (farthest_free_p.h): its first line
  // as placed while none of its lines is lent, else -1; kept by syncFree with every change
  // of the slot's first line or lent count.
  std::vector<int> free_;
  void syncFree(int g) { free_[g] = slots_[g].lent != 0 ? -1 : slots_[g].first; }
  BlockIndex blockIndex_;              // the blocks by the key of their slot
  mutable std::size_t lastBlock_ = 0;  // where findBlock found a line last
  // Lent copies of a secondary package: line number, copy; and fill lines by request key.
  std::vector<std::pair<int, ComPtr<ILineData>>> copies_;
  std::vector<std::pair<int, ComPtr<ILineData>>> outside_;
  bool converting_ = false;
};

}  // namespace veyra::models
