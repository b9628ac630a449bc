#pragma once
// The line storage of one model: a table of every line, a bounded cache of line blocks,
// and lines brought in from the design file, its temporary companion or the fill colour.
// Every operation runs under the design lock; borrowers of a lent line wait on it.
#include <cstdint>
#include <memory>
#include <vector>

#include "container_state.h"
#include "framework/interfaces/image_model.h"
#include "platform/com_ptr.h"

namespace veyra::models {

struct _LineInfo {
  std::uint64_t ui64Position = ~std::uint64_t{0};
  std::uint64_t ui64StoredLength = 0;
  std::uint64_t ui64SavedLength = 0;
  std::uint64_t ui64CurrentLength = 0;
  std::uint32_t uiLineNumber = 0;
  std::uint8_t byInTmpFile = 0;
  std::uint8_t byCompressed = 0;
};

struct _LineState {
  int inLendCount = 0;
  bool boModified = false;
};

struct _LineBlock {
  int inFirstLine = 0;
  int inLineCount = 0;
  std::vector<_LineState> states;
  ComPtr<ILineData> lines;  // line k of the block is sibling k
  // The siblings themselves, asked once when the block is made: `lines` keeps them alive.
  std::vector<ILineData*> siblings;
};

// The operations the container runs on its models, always under the design lock.
class CImageModelBase : public IImageModelExt {
 public:
  virtual ~CImageModelBase() = default;
  // The line table at the tag companion's position when it holds data, else the design file's.
  virtual void LoadLineInfo() = 0;
  virtual void SaveLineInfo(CBinFileArchiver* a) = 0;
  virtual void SaveLineInfoSingle(CBinFileArchiver* a) = 0;
  virtual void ResetLineInfo() = 0;
  virtual void FreeLineMemory() = 0;
  // Takes the lines out of memory; changed ones go to the temporary file first.
  virtual void DropLines() = 0;
  virtual bool HasLineMemory() const = 0;
  virtual bool SaveModifiedLines() = 0;
  // Writes every line at the archiver's position; the lines then point there until EndSave
  // tells whether the new file was kept. Dropped, they point back where they were and the
  // changed ones are changed again; the temporary file's regions are given back only then.
  virtual void SaveBitmap(CBinFileArchiver* a) = 0;
  virtual void EndSave(bool kept) = 0;
  // Writes every line at the archiver's position as a copy for another file: the lines stay
  // where they are; the copy's line table (positions and saved lengths) is filled instead.
  virtual void SaveBitmapCopy(CBinFileArchiver* a, std::vector<unsigned long long>* positions,
                              std::vector<std::uint32_t>* lengths) = 0;
  // Writes the data in the one-model record's form (values in the file's byte order).
  virtual void SaveBitmapSingle(CBinFileArchiver* a) = 0;
  // Writing directly: appends every line not yet in the design file (changed in the cache,
  // in the temporary file, or never stored) at the container's direct end.
  virtual void PlaceLinesInDesignFile() = 0;
  // Whether every line stands unchanged in the design file between from and to, where the
  // direct writing put it: nothing changed in the cache, lent, or moved to the temporary file.
  virtual bool LinesLieInPlace(std::uint64_t from, std::uint64_t to) = 0;
  virtual void SetModelIndex(unsigned short index) = 0;
  // The model colour as set, before the rules of the model's screen apply.
  virtual unsigned int StoredModelColor() const = 0;
  virtual void SetStoredModelColor(unsigned int colour) = 0;
  // The model moves to another container of the same design (package 0 and back).
  virtual void SetOwnerState(ContainerState& state) = 0;
  virtual bool IsLineModified(int line) = 0;
  virtual std::uint64_t GetBitmapSize() = 0;
  virtual void ToggleCompression() = 0;
  virtual void SetLineInfoOffset(std::uint64_t offset) = 0;
  virtual std::uint64_t GetLineInfoOffset() const = 0;
  virtual bool IsLineInTmpFile(int line) const = 0;
  virtual int BytesPerPixel() const = 0;
  // Bytes the line cache holds now (the memory the budget accounts for).
  virtual std::uint64_t CachedBytes() const = 0;
  // Every line's stored place, for checks of the temporary file's use.
  virtual const std::vector<_LineInfo>& lineTable() const = 0;
};

// Creates the storage of a pixel type (1..6): an 8-bit, 12-bit or colour model.
std::unique_ptr<CImageModelBase> createModel(ContainerState& state, _EPixmapType type, bool withLineMemory,
                                             _ELoadModelMode mode, unsigned short index, unsigned int fillColor);

}  // namespace veyra::models
