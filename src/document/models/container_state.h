#pragma once
// What a container shares with its models: the design lock, the properties of every
// model, the cache geometry, the shape of the package and the design's files. The
// container owns it; its models keep a reference to it and change it only under the lock.
#include <atomic>
#include <cstdint>
#include <vector>

#include "design_lock.h"
#include "direct_batch.h"
#include "framework/interfaces/image_model.h"
#include "framework/qv_error.h"
#include "tmp_free_list.h"

class CBinFileArchiver;
struct IPattern;
struct IImageModelContainerHeader;

namespace veyra::models {

inline constexpr short kContainerMainID = 16894;  // 0x41FE
inline constexpr short kSingleModelMainID = 500;  // the one-model record of older files

struct ContainerState {
  DesignLock* lock = nullptr;
  TmpFreeList* freeList = nullptr;
  CQVErrorImpl* errors = nullptr;  // the container's error records
  IUnknown* identity = nullptr;    // the container: models answer its interfaces
  IPattern* pattern = nullptr;
  IImageModelContainerHeader* header = nullptr;
  CBinFileArchiver* design = nullptr;
  CBinFileArchiver* tmp = nullptr;
  CBinFileArchiver* tag = nullptr;

  std::vector<_ModelProperties> props;

  // Line cache geometry shared by the models (at most 64 blocks).
  unsigned int blocks = 1;
  unsigned int previousBlocks = 1;
  unsigned int linesPerBlock = 1;
  unsigned int cachedLines = 1;
  unsigned int previousCachedLines = 1;

  unsigned short package = 0;
  bool bkgStructure = false;
  unsigned int designWidth = 0;
  unsigned int designHeight = 0;
  int drop = 0;
  unsigned int offsetX = 0, offsetY = 0, width = 0, height = 0;  // the package's shape
  bool writeDirectly = false;
  // A package being written directly into the design file: while open, a line given back
  // changed is appended at directEnd, the end of the data written so far, the first time;
  // a line that already stands in the package (from directDataStart on) at its length is
  // written again over itself when it leaves the cache or the package ends.
  bool directOpen = false;
  std::uint64_t directDataStart = 0;
  std::uint64_t directEnd = 0;
  std::uint64_t directWrittenBack = 0;  // how far the disk was asked to take the data already
  // The lines appended last, not yet written: whoever reads the design file flushes them first.
  DirectBatch directBatch;
  std::atomic<int> patternModified{0};
  short colorInfoType = 20;
  short mainID = kContainerMainID;  // 500 after an older file was imported
  // Where an older file's one-model data begins (0: none).
  std::uint64_t legacyBitmapStart = 0;
  // Where the description block of the last full save or load is in the design file.
  std::uint64_t descriptionOffset = 0;
  // Whether the running save writes the pixel data (the header's save-bitmap flag).
  bool savingBitmap = true;
};

// n reduced into 0 .. c - 1 by floor modulo; 0 when c is 0.
inline int wrapLine(long long n, long long c) {
  if (n >= 0 && n < c) return static_cast<int>(n);  // the common case, without a division
  if (c <= 0) return 0;
  long long r = n % c;
  if (r < 0) r += c;
  return static_cast<int>(r);
}

}  // namespace veyra::models
