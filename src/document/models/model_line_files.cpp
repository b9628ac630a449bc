// What a model stores in files: its line tables, its line data, the lines that leave the
// cache for the temporary companion, and the reading of one line back. Nothing read from
// a file is trusted: positions and lengths are checked against the file and the model
// before a byte is read. The line's form is not checked here: every line operation refuses
// a damaged line (4242), so a damaged line fails where it is read, not the open of its
// design. The line check runs when lines are written, under the check-lines setting.
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include "error_numbers.h"
#include "framework/interfaces/image_model_container_header.h"
#include "funclib/colour_conversion/packed_pixels.h"
#include "geometry/lines/line_heap.h"
#include "geometry/lines/stored_line.h"
#include "image_model_impl_p.h"
#include "tagfile/bin_archiver.h"
#include "tagfile/error_numbers.h"

namespace veyra::models {

namespace {
constexpr std::uint64_t kTmpBit = 0x8000000000000000ull;
constexpr std::uint32_t kLegacyTmpMark = 0x7FFFFFFFu;
// A save gathers its bytes in chunks that stay in the processor's cache and whose pages
// are touched once: a buffer the size of a model costs a page fault per 4 KiB on every save.
constexpr std::size_t kSaveChunk = 2u << 20;
constexpr std::uint64_t kWriteBackStretch = 32u << 20;
}  // namespace

template <class T>
void CImageModel<T>::damaged(int line, const char* what) const {
  throw CVeyraException(err::DamagedLine, VEYRA_SOURCE_FILE, __LINE__,
                        QStringLiteral("line %1 of model %2: %3").arg(line).arg(index_).arg(QLatin1String(what)))
      .setAdditionalInfo(0, line)
      .setAdditionalInfo(1, index_);
}

template <class T>
void CImageModel<T>::checkLine(ILineData* line) const {
  if (!checkLines_) return;
  unsigned int mem = 0, size = 0, runs = 0;
  std::uint64_t illegal = 0;
  VEYRA_CHECK(line->Check(0, 0, &mem, &size, &runs, &illegal, nullptr), line);
}

// The bytes of a stored line, once its length fits the model and it lies inside its file.
template <class T>
std::uint64_t CImageModel<T>::checkedStoredBytes(const _LineInfo& li, int line, std::uint64_t length,
                                                 bool compressed) const {
  const std::uint64_t n = li.ui64StoredLength;
  if (compressed ? (n < 2 || n > 2ull * lineLength_ + 2) : n != lineLength_)
    damaged(line, "the stored length does not fit the model");
  const std::uint64_t bytes = n * kBpp;
  if (li.ui64Position > length || bytes > length - li.ui64Position) damaged(line, "the line lies beyond the file");
  return bytes;
}

// Reads the n stored elements of a line into target, shaped for them first.
template <class T>
void CImageModel<T>::readStored(const _LineInfo& li, int line, CBinFileArchiver* a, ILineData* target, bool values) {
  const bool compressed = (converting_ && li.byInTmpFile) ? li.byCompressed != 0 : compressedType();
  if (a == s_->design) s_->directBatch.flush(a);
  const std::uint64_t n = li.ui64StoredLength;
  const std::uint64_t bytes = checkedStoredBytes(li, line, a->GetLength(), compressed);
  // The line is shaped in one step and keeps a buffer of its size class (stored_line.h): a
  // new buffer for every line read cost an allocation and a free.
  void* data = veyra::lines::shapeStoredLine<T>(target, n, lineLength_, compressed);
  a->Seek(static_cast<std::int64_t>(li.ui64Position), 0);
  if (values)
    a->LoadValueA(static_cast<T*>(data), static_cast<int>(n));
  else if (a->LoadBuffer(static_cast<char*>(data), static_cast<UINT>(bytes)) != bytes)
    damaged(line, "the file ends inside the line");
  // A line stored in the other representation (a conversion broke off) comes in canonical.
  if (!converting_ && compressed != compressedType()) canonical(target);
}

// One place for where a line's data is: the temporary companion holds every line that left
// the cache, in the current layout, for containers of either record form. The target is
// shaped here: by the read, or as a line of the model before it takes the fill colour.
template <class T>
void CImageModel<T>::loadLineFromFile(int L, ILineData* target) {
  const _LineInfo& li = info_[wrap(L)];
  const bool inTmp = li.byInTmpFile && li.ui64Position != 0;
  CBinFileArchiver* a = inTmp ? s_->tmp : s_->design;
  if (inTmp || li.ui64Position != 0) {
    if (!a || !a->IsOpen()) VEYRA_THROW(veyra::tagfile::err::OpenFailed);
  }
  if (inTmp) return readStored(li, L, a, target, false);
  if (!legacy()) {
    if (li.ui64Position == 0) {
      initLine(target);
      VEYRA_CHECK(target->FillLine(fillColor_), target);
      return;
    }
    return readStored(li, L, a, target, false);
  }
  // The one-model record of an older file.
  if (!compressedType() && s_->legacyBitmapStart != 0) {
    _LineInfo at = li;
    at.ui64Position = s_->legacyBitmapStart + static_cast<std::uint64_t>(wrap(L)) * lineLength_ * kBpp;
    at.ui64StoredLength = lineLength_;
    readStored(at, L, a, target, true);
  } else {
    readStored(li, L, a, target, true);
  }
  if constexpr (sizeof(T) == 4) legacyColour(target);
}

// Older colour lines hold their colour 8 bits higher; in colour information 30 that colour
// is XYZ, one byte per component, which the display's BGRA replaces.
template <class T>
void CImageModel<T>::legacyColour(ILineData* target) {
  if (s_->colorInfoType != 20 && s_->colorInfoType != 30) VEYRA_THROW(err::UnknownColorInfoType);
  char wasCompressed = 0;
  VEYRA_CHECK(target->IsCompressed(&wasCompressed), target);
  VEYRA_CHECK(target->Uncompress(), target);
  void* data = nullptr;
  VEYRA_CHECK(target->GetLine(&data), target);
  auto* px = static_cast<std::uint32_t*>(data);
  for (unsigned i = 0; i < lineLength_; ++i) px[i] >>= 8;
  if (s_->colorInfoType == 30) {
    std::vector<unsigned short> xyz(std::size_t{lineLength_} * 3);
    for (std::size_t i = 0; i < lineLength_; ++i) {
      xyz[3 * i] = static_cast<unsigned short>(((px[i] >> 16) & 0xFF) * 32768 / 255);
      xyz[3 * i + 1] = static_cast<unsigned short>(((px[i] >> 8) & 0xFF) * 32768 / 255);
      xyz[3 * i + 2] = static_cast<unsigned short>((px[i] & 0xFF) * 32768 / 255);
    }
    XYZToBGRA(xyz.data(), static_cast<unsigned char*>(data), static_cast<int>(lineLength_));
  }
  if (wasCompressed) VEYRA_CHECK(target->Compress(), target);
}

template <class T>
void CImageModel<T>::saveLineToTmp(int L, ILineData* source) {
  _LineInfo& li = info_[wrap(L)];
  if (compressedType() || converting_) {
    checkLine(source);
    unsigned int size = 0;
    VEYRA_CHECK(source->GetUncompressedSize(&size), source);
    VEYRA_CHECK(source->Optimize(OptimizeMode_UniColored, 0, size), source);
  }
  checkLine(source);
  unsigned int used = 0;
  VEYRA_CHECK(source->GetUsedSize(&used), source);
  li.ui64CurrentLength = used;
  if (!s_->tmp || !s_->tmp->IsOpen()) VEYRA_THROW(veyra::tagfile::err::OpenFailed);
  if (!s_->freeList) VEYRA_THROW(CVeyraException::NullPointer);
  const std::uint64_t bytes = std::uint64_t{used} * kBpp;
  const auto region = s_->freeList->take(bytes);
  if (!region) VEYRA_THROW(veyra::tagfile::err::WriteFailed);
  void* data = nullptr;
  VEYRA_CHECK(source->GetLine(&data), source);
  try {
    s_->tmp->Seek(static_cast<std::int64_t>(*region), 0, true);
    s_->tmp->SaveBuffer(static_cast<const char*>(data), static_cast<UINT>(bytes));
  } catch (...) {
    s_->freeList->giveBack(*region, bytes);
    throw;
  }
  if (li.byInTmpFile && li.ui64Position != 0 && li.ui64Position != ~std::uint64_t{0})
    s_->freeList->giveBack(li.ui64Position, li.ui64StoredLength * kBpp);
  char compressed = 0;
  VEYRA_CHECK(source->IsCompressed(&compressed), source);
  li.byInTmpFile = 1;
  li.ui64Position = *region;
  li.ui64StoredLength = used;
  li.ui64SavedLength = 0;
  li.byCompressed = compressed ? 1 : 0;
}

template <class T>
bool CImageModel<T>::standsInPackage(int L) const {
  const _LineInfo& li = info_[wrap(L)];
  return s_->directOpen && !li.byInTmpFile && li.ui64Position >= s_->directDataStart && li.ui64Position < s_->directEnd;
}

template <class T>
void CImageModel<T>::writeDirect(int L, ILineData* source, _LineState* st) {
  // Until the line is in the batch it counts as changed: a failed write loses nothing.
  if (st) st->boModified = true;
  CBinFileArchiver* a = s_->design;
  if (!a || !a->IsOpen()) VEYRA_THROW(veyra::tagfile::err::OpenFailed);
  checkLine(source);
  unsigned int used = 0;
  VEYRA_CHECK(source->GetUsedSize(&used), source);
  char empty = 0;
  if constexpr (sizeof(T) != 4) VEYRA_CHECK(source->IsEmptyLine(&empty), source);
  void* data = nullptr;
  VEYRA_CHECK(source->GetLine(&data), source);
  _LineInfo& li = info_[wrap(L)];
  // A line of the package's own that keeps its length goes over its old copy: each line
  // stands in the file once, however often it is drawn.
  const bool over = standsInPackage(L) && li.ui64StoredLength == used;
  const std::uint64_t at = over ? li.ui64Position : s_->directEnd;
  const std::uint64_t bytes = std::uint64_t{used} * kBpp;
  // The batch keeps the bytes until they stand in the file, so the line is no longer
  // changed once they are in it.
  if (over)
    s_->directBatch.overwrite(a, at, data, static_cast<std::size_t>(bytes));
  else
    s_->directBatch.add(a, at, data, static_cast<std::size_t>(bytes));
  if (li.byInTmpFile && li.ui64Position != 0 && li.ui64Position != ~std::uint64_t{0} && s_->freeList)
    s_->freeList->giveBack(li.ui64Position, li.ui64StoredLength * kBpp);
  li.ui64Position = at;
  li.byInTmpFile = 0;
  li.byCompressed = compressedType() ? 1 : 0;
  li.ui64StoredLength = li.ui64CurrentLength = used;
  li.ui64SavedLength = empty ? 0 : used;
  if (st) st->boModified = false;
  if (over) return;
  s_->directEnd = at + bytes;
  // The save's sync then waits for the last stretch only, not for everything written.
  const std::uint64_t written = s_->directBatch.writtenEnd();
  if (written > s_->directWrittenBack && written - s_->directWrittenBack >= kWriteBackStretch) {
    a->StartWriteBack(s_->directWrittenBack, written);
    s_->directWrittenBack = written;
  }
}

template <class T>
void CImageModel<T>::PlaceLinesInDesignFile() {
  if (!props().boNonDeleted || props().boVirtual) return;
  ComPtr<ILineData> scratch;
  const CachedBlocks cached = cachedBlocks();
  for (int L = 0; L < lineCount_; ++L) {
    const _LineInfo& li = info_[L];
    if (const int g = cached.blockOf(L); g >= 0) {
      _LineState& st = blocks_[g].states[L - blocks_[g].inFirstLine];
      if (st.boModified) {
        ComPtr<ILineData> line = sibling(g, L - blocks_[g].inFirstLine);
        canonical(line.Get());
        writeDirect(L, line.Get(), &st);
        continue;
      }
    }
    // A line never stored goes in its fill colour, which the record does not keep.
    if (!li.byInTmpFile && li.ui64Position != 0) continue;
    if (!scratch) scratch = fillLine(lineLength_);
    initLine(scratch.Get());
    loadLineFromFile(L, scratch.Get());
    writeDirect(L, scratch.Get(), nullptr);
  }
}

template <class T>
bool CImageModel<T>::LinesLieInPlace(std::uint64_t from, std::uint64_t to) {
  if (!props().boNonDeleted || props().boVirtual) return true;
  if (legacy() || converting_) return false;
  const CachedBlocks cached = cachedBlocks();
  for (int L = 0; L < lineCount_; ++L) {
    if (const int g = cached.blockOf(L); g >= 0) {
      const _LineState& st = blocks_[g].states[L - blocks_[g].inFirstLine];
      if (st.boModified || st.inLendCount != 0) return false;
    }
    const _LineInfo& li = info_[L];
    if (li.byInTmpFile || li.ui64Position < from || li.ui64Position > to ||
        li.ui64StoredLength != li.ui64CurrentLength || li.ui64StoredLength * kBpp > to - li.ui64Position)
      return false;
  }
  return true;
}

template <class T>
void CImageModel<T>::LoadLineInfo() {
  const bool fromTag = s_->tag && s_->tag->IsOpen() && s_->tag->GetLength() != 0 && !legacy();
  CBinFileArchiver* a = fromTag ? s_->tag : s_->design;
  if (!a || !a->IsOpen() || (s_->tag && !s_->tag->IsOpen() && !legacy())) VEYRA_THROW(veyra::tagfile::err::OpenFailed);
  const std::size_t N = info_.size();
  const std::uint64_t need = N * (legacy() ? 8u : 12u);
  const std::uint64_t pos = a->GetPosition(), length = a->GetLength();
  if (pos > length || need > length - pos) VEYRA_THROW(veyra::tagfile::err::EndOfFile);
  std::vector<std::uint32_t> lengths(N);
  if (!legacy()) {
    std::vector<unsigned long long> positions(N);  // 8-byte fields
    a->LoadValueA(positions.data(), static_cast<int>(N));
    a->LoadValueA(lengths.data(), static_cast<int>(N));
    for (std::size_t i = 0; i < N; ++i) {
      _LineInfo& li = info_[i];
      li = {};
      // Bit 63 marks the temporary companion; the other bits are the position.
      li.byInTmpFile = (positions[i] & kTmpBit) ? 1 : 0;
      li.ui64Position = positions[i] & ~kTmpBit;
      li.ui64StoredLength = lengths[i] ? lengths[i] : (compressedType() ? 2u : lineLength_);
      li.ui64CurrentLength = li.ui64StoredLength;
      li.ui64SavedLength = lengths[i];
      li.uiLineNumber = static_cast<std::uint32_t>(i);
    }
    if (fromTag) takeCompanionPlaces();
    return;
  }
  std::vector<std::uint32_t> positions(N);
  a->LoadValueA(positions.data(), static_cast<int>(N));
  a->LoadValueA(lengths.data(), static_cast<int>(N));
  for (std::size_t i = 0; i < N; ++i) {
    _LineInfo& li = info_[i];
    li = {};
    if (positions[i] < kLegacyTmpMark) {
      li.ui64Position = positions[i] + s_->legacyBitmapStart;
    } else {
      li.byInTmpFile = 1;
      li.ui64Position = std::uint64_t{positions[i] & kLegacyTmpMark} + 1;
    }
    li.ui64StoredLength = li.ui64CurrentLength = li.ui64SavedLength = lengths[i];
    li.uiLineNumber = static_cast<std::uint32_t>(i);
  }
}

// Tables from the tag companion come from a run that ended: each line they name must lie in
// its file, and the places in the temporary companion are not handed out again.
template <class T>
void CImageModel<T>::takeCompanionPlaces() {
  std::uint64_t end = 0;
  for (std::size_t i = 0; i < info_.size(); ++i) {
    const _LineInfo& li = info_[i];
    if (li.ui64Position == 0) continue;
    CBinFileArchiver* a = li.byInTmpFile ? s_->tmp : s_->design;
    const std::uint64_t length = a && a->IsOpen() ? a->GetLength() : 0;
    const std::uint64_t bytes = li.ui64StoredLength * kBpp;
    if (li.ui64Position > length || bytes > length - li.ui64Position)
      damaged(static_cast<int>(i), "the companion's line lies beyond its file");
    if (li.byInTmpFile) end = std::max(end, li.ui64Position + bytes);
  }
  if (end != 0 && s_->freeList) s_->freeList->takeBelow(end);
}

template <class T>
void CImageModel<T>::SaveLineInfo(CBinFileArchiver* a) {
  if (!a || !a->IsOpen()) VEYRA_THROW(veyra::tagfile::err::OpenFailed);
  const std::size_t N = info_.size();
  std::vector<unsigned long long> positions(N);  // 8-byte fields
  std::vector<std::uint32_t> lengths(N);
  for (std::size_t i = 0; i < N; ++i) {
    const _LineInfo& li = info_[i];
    positions[i] = li.ui64Position | (li.byInTmpFile && li.ui64Position != 0 ? kTmpBit : 0);
    lengths[i] = static_cast<std::uint32_t>(s_->savingBitmap ? li.ui64SavedLength : li.ui64StoredLength);
  }
  lineInfoOffset_ = a->GetPosition();
  a->SaveValueA(positions.data(), static_cast<int>(N));
  a->SaveValueA(lengths.data(), static_cast<int>(N));
}

template <class T>
void CImageModel<T>::SaveLineInfoSingle(CBinFileArchiver* a) {
  const std::size_t N = info_.size();
  std::vector<std::uint32_t> positions(N), lengths(N);
  std::uint64_t at = 8ull * N;
  for (std::size_t i = 0; i < N; ++i) {
    positions[i] = static_cast<std::uint32_t>(at);
    lengths[i] = static_cast<std::uint32_t>(info_[i].ui64CurrentLength);
    at += info_[i].ui64CurrentLength * kBpp;
  }
  a->SaveValueA(positions.data(), static_cast<int>(N));
  a->SaveValueA(lengths.data(), static_cast<int>(N));
}

template <class T>
std::uint64_t CImageModel<T>::GetBitmapSize() {
  if (!props().boNonDeleted || props().boVirtual) return 0;
  ComPtr<ILineData> scratch = fillLine(lineLength_);
  unsigned int u = 0;
  VEYRA_CHECK(scratch->GetUsedSize(&u), scratch.Get());
  std::uint64_t sum = 0;
  const CachedBlocks cached = cachedBlocks();
  for (int L = 0; L < lineCount_; ++L) {
    _LineInfo& li = info_[L];
    if (const int g = cached.blockOf(L); g >= 0) {
      // A cached line is measured as it will be written: canonical and optimised. One that
      // nobody holds or changed since it came into the cache is so already.
      ComPtr<ILineData> line = sibling(g, L - blocks_[g].inFirstLine);
      const _LineState& st = blocks_[g].states[L - blocks_[g].inFirstLine];
      char compressed = 0;
      VEYRA_CHECK(line->IsCompressed(&compressed), line.Get());
      if (legacy() || st.boModified || st.inLendCount != 0 || (compressed != 0) != compressedType())
        canonical(line.Get());
      unsigned int used = 0;
      VEYRA_CHECK(line->GetUsedSize(&used), line.Get());
      li.ui64CurrentLength = used;
    } else if (li.ui64CurrentLength == 0) {
      li.ui64StoredLength = li.ui64CurrentLength = u;
      li.ui64SavedLength = 0;
      li.uiLineNumber = static_cast<std::uint32_t>(L);
    }
    sum += li.ui64CurrentLength * kBpp;
  }
  return sum;
}

template <class T>
void CImageModel<T>::SaveBitmap(CBinFileArchiver* a) {
  writeLines(a, nullptr, nullptr);
}

template <class T>
void CImageModel<T>::SaveBitmapCopy(CBinFileArchiver* a, std::vector<unsigned long long>* positions,
                                    std::vector<std::uint32_t>* lengths) {
  VEYRA_REQUIRE_OUT(positions);
  VEYRA_REQUIRE_OUT(lengths);
  positions->assign(info_.size(), 0);
  lengths->assign(info_.size(), 0);
  writeLines(a, positions, lengths);
}

template <class T>
bool CImageModel<T>::liesAsSaved(int L, int block) const {
  const _LineInfo& li = info_[L];
  return block < 0 && !legacy() && !converting_ && !li.byInTmpFile && li.ui64Position != 0 && li.ui64SavedLength != 0 &&
         li.ui64SavedLength == li.ui64StoredLength && li.ui64CurrentLength == li.ui64StoredLength;
}

namespace {
// The bytes a save gathers before they go to the file, and the clean lines that lie one
// after another in the design file, which join the bytes with one read where they lie.
class SaveBuffer {
 public:
  SaveBuffer(CBinFileArchiver* out, CBinFileArchiver* design, std::size_t capacity)
      : out_(out), design_(design), capacity_(capacity), data_(chunk(capacity)) {}
  ~SaveBuffer() {
    if (!own_) chunkInUse() = false;
  }
  SaveBuffer(const SaveBuffer&) = delete;
  SaveBuffer& operator=(const SaveBuffer&) = delete;
  // Room for the next bytes: a full buffer goes to the file first.
  void makeRoom(std::uint64_t bytes) {
    if (filled_ + runBytes_ + bytes <= capacity_) return;
    flush();
  }
  void add(const void* data, std::size_t bytes) {
    takeRun();
    std::memcpy(data_ + filled_, data, bytes);
    filled_ += bytes;
  }
  // Bytes lying at position in the design file, read when the run they continue ends.
  void addStored(std::uint64_t position, std::uint64_t bytes) {
    if (runBytes_ != 0 && position != runFrom_ + runBytes_) takeRun();
    if (runBytes_ == 0) runFrom_ = position;
    runBytes_ += bytes;
  }
  void flush() {
    takeRun();
    if (filled_ != 0) out_->SaveBuffer(data_, static_cast<UINT>(filled_));
    filled_ = 0;
  }

 private:
  void takeRun() {
    if (runBytes_ == 0) return;
    design_->Seek(static_cast<std::int64_t>(runFrom_), 0);
    const auto n = static_cast<UINT>(runBytes_);
    runBytes_ = 0;
    if (design_->LoadBuffer(data_ + filled_, n) != n)
      VEYRA_THROW_TEXT(veyra::tagfile::err::ReadFailed, QStringLiteral("the design file ends inside its lines"));
    filled_ += n;
  }
  // One chunk per saving thread, kept from model to model and save to save: its pages are
  // faulted in once, not on every model.
  // A save begun while another holds the chunk on this thread gets a chunk of its own.
  static bool& chunkInUse() {
    thread_local bool inUse = false;
    return inUse;
  }
  char* chunk(std::size_t capacity) {
    if (chunkInUse()) {
      own_.reset(new char[capacity]);
      return own_.get();
    }
    thread_local std::vector<char> kept;
    if (kept.size() < capacity) {
      kept.clear();
      kept.shrink_to_fit();
      kept.resize(capacity);
    }
    chunkInUse() = true;
    return kept.data();
  }
  CBinFileArchiver* out_;
  CBinFileArchiver* design_;
  std::size_t capacity_;
  std::unique_ptr<char[]> own_;
  char* data_;
  std::size_t filled_ = 0;
  std::uint64_t runFrom_ = 0, runBytes_ = 0;
};
}  // namespace

// A line not cached that lies unchanged in the design file is copied as it lies, without
// being brought into a line first; the others are written from the cache or read one by one.
template <class T>
void CImageModel<T>::writeLines(CBinFileArchiver* a, std::vector<unsigned long long>* positions,
                                std::vector<std::uint32_t>* lengths) {
  const bool copy = positions != nullptr;
  if (a == s_->design)
    VEYRA_THROW_TEXT(veyra::tagfile::err::WriteFailed, QStringLiteral("a design is saved into another file"));
  if (s_->design) s_->directBatch.flush(s_->design);  // lines copied as they lie must lie there
  if (!copy) {
    EndSave(true);  // a save nobody ended stands
    saved_.reserve(info_.size());
    lineInfoOffsetBefore_ = lineInfoOffset_;
  }
  ComPtr<ILineData> scratch = fillLine(lineLength_);
  const std::uint64_t total = GetBitmapSize();
  const std::uint64_t start = a->GetPosition();
  const std::uint64_t largestLine = (2ull * lineLength_ + 2) * kBpp;
  SaveBuffer buffer(a, s_->design,
                    static_cast<std::size_t>(std::max(largestLine, std::min<std::uint64_t>(total, kSaveChunk))));
  std::uint64_t written = 0;
  const CachedBlocks cached = cachedBlocks();
  // Asked once per walk, when the first line is copied from it: the save writes another
  // file, and a read that finds the design file shorter still fails.
  std::optional<std::uint64_t> designLength;
  for (int L = 0; L < lineCount_; ++L) {
    _LineInfo& li = info_[L];
    const int g = cached.blockOf(L);
    unsigned int used = 0;
    char empty = 0;
    if (liesAsSaved(L, g)) {
      if (!designLength) designLength = s_->design->GetLength();
      const std::uint64_t bytes = checkedStoredBytes(li, L, *designLength, compressedType());
      used = static_cast<unsigned>(li.ui64StoredLength);
      buffer.makeRoom(bytes);
      buffer.addStored(li.ui64Position, bytes);
    } else {
      ComPtr<ILineData> source;
      if (g >= 0) {
        source = sibling(g, L - blocks_[g].inFirstLine);
        checkLine(source.Get());
      } else {
        initLine(scratch.Get());
        loadLineFromFile(L, scratch.Get());
        source = scratch;
      }
      VEYRA_CHECK(source->GetUsedSize(&used), source.Get());
      if (used != li.ui64CurrentLength)
        VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("line size changed"));
      if constexpr (sizeof(T) != 4) VEYRA_CHECK(source->IsEmptyLine(&empty), source.Get());
      void* data = nullptr;
      VEYRA_CHECK(source->GetLine(&data), source.Get());
      const std::size_t bytes = std::size_t{used} * kBpp;
      buffer.makeRoom(bytes);
      buffer.add(data, bytes);
    }
    const std::uint64_t bytes = std::uint64_t{used} * kBpp;
    if (copy) {
      (*positions)[L] = start + written;
      (*lengths)[L] = empty ? 0 : used;
      written += bytes;
      continue;
    }
    saved_.push_back(
        {L, g >= 0 && blocks_[g].states[L - blocks_[g].inFirstLine].boModified, li, start + written, used});
    li.ui64Position = start + written;
    li.byInTmpFile = 0;
    li.byCompressed = compressedType() ? 1 : 0;
    li.ui64StoredLength = used;
    li.ui64SavedLength = empty ? 0 : used;
    if (g >= 0) blocks_[g].states[L - blocks_[g].inFirstLine].boModified = false;
    written += bytes;
  }
  buffer.flush();
}

template <class T>
void CImageModel<T>::EndSave(bool kept) {
  for (const SavedLine& e : saved_) {
    _LineInfo& li = info_[e.line];
    // A line stored elsewhere since the save wrote it keeps its newer place.
    const bool untouched = !li.byInTmpFile && li.ui64Position == e.position && li.ui64StoredLength == e.storedLength;
    if (!kept && untouched) {
      li = e.before;
      if (e.wasModified)
        if (_LineState* st = stateOf(e.line)) st->boModified = true;
      continue;
    }
    const _LineInfo& b = e.before;
    if (b.byInTmpFile && b.ui64Position != 0 && b.ui64Position != ~std::uint64_t{0})
      s_->freeList->giveBack(b.ui64Position, b.ui64StoredLength * kBpp);
  }
  if (!kept && !saved_.empty()) lineInfoOffset_ = lineInfoOffsetBefore_;
  saved_.clear();
}

template <class T>
void CImageModel<T>::SaveBitmapSingle(CBinFileArchiver* a) {
  ComPtr<ILineData> scratch = fillLine(lineLength_);
  GetBitmapSize();
  const CachedBlocks cached = cachedBlocks();
  for (int L = 0; L < lineCount_; ++L) {
    const int g = cached.blockOf(L);
    ComPtr<ILineData> source;
    if (g >= 0) {
      source = sibling(g, L - blocks_[g].inFirstLine);
    } else {
      initLine(scratch.Get());
      loadLineFromFile(L, scratch.Get());
      source = scratch;
    }
    unsigned int used = 0;
    VEYRA_CHECK(source->GetUsedSize(&used), source.Get());
    void* data = nullptr;
    VEYRA_CHECK(source->GetLine(&data), source.Get());
    a->SaveValueA(static_cast<const T*>(data), static_cast<int>(used));
  }
}

template <class T>
HRESULT CImageModel<T>::ReadLineBuffer(unsigned int line, void* buffer, unsigned int* length, char forceUncompress) {
  return guarded(__LINE__, [&] {
    std::lock_guard g(*s_->lock);
    VEYRA_REQUIRE_OUT(length);
    if (line >= info_.size()) VEYRA_THROW(veyra::tagfile::err::ReadFailed);
    if (s_->tag && s_->tag->IsOpen() && s_->tag->GetLength() != 0) VEYRA_THROW(veyra::tagfile::err::ReadFailed);
    const _LineInfo& li = info_[line];
    std::uint64_t n = li.ui64SavedLength;
    *length = static_cast<unsigned>(n);
    if (n == 0) return;
    VEYRA_REQUIRE_IN(buffer);
    ComPtr<ILineData> l = newLines(1);
    initLine(l.Get());
    _LineInfo at = li;
    at.byInTmpFile = 0;
    readStored(at, static_cast<int>(line), s_->design, l.Get(), false);
    if (forceUncompress && compressedType()) {
      VEYRA_CHECK(l->Uncompress(), l.Get());
      n = lineLength_;
    }
    void* data = nullptr;
    VEYRA_CHECK(l->GetLine(&data), l.Get());
    std::memcpy(buffer, data, n * kBpp);
    *length = static_cast<unsigned>(n);
  });
}

template <class T>
HRESULT CImageModel<T>::GetLineLengths(unsigned int first, unsigned int count, unsigned int* lengths,
                                       char forceUncompress) {
  return guarded(__LINE__, [&] {
    std::lock_guard g(*s_->lock);
    if (first >= info_.size() || count > info_.size() - first) VEYRA_THROW(veyra::tagfile::err::ReadFailed);
    if (s_->tag && s_->tag->IsOpen() && s_->tag->GetLength() != 0) VEYRA_THROW(veyra::tagfile::err::ReadFailed);
    if (count > 0) VEYRA_REQUIRE_OUT(lengths);
    for (unsigned i = 0; i < count; ++i) {
      const auto saved = info_[first + i].ui64SavedLength;
      lengths[i] = static_cast<unsigned>(forceUncompress ? (saved ? lineLength_ : 0) : saved);
    }
  });
}

// The saved table holds N positions (u64) then N lengths (u32); the saved pixel type is the
// model's entry in the description block. Every place is checked against the file.
// Never saved: the line keeps the fill colour it was given, as a line never stored reads.
template <class T>
void CImageModel<T>::loadSavedLine(int L, ILineData* target) {
  if (lineInfoOffset_ == 0) return;
  const std::uint64_t N = info_.size();
  CBinFileArchiver* a = s_->design;
  if (!a || !a->IsOpen()) VEYRA_THROW(veyra::tagfile::err::OpenFailed);
  const std::uint64_t fileLength = a->GetLength();
  const std::uint64_t typeAt = s_->descriptionOffset + 48 + 18ull * index_;
  if (s_->descriptionOffset == 0 || typeAt > fileLength || fileLength - typeAt < 2 || lineInfoOffset_ > fileLength ||
      fileLength - lineInfoOffset_ < 12 * N)
    damaged(L, "the saved line table lies beyond the file");
  unsigned short type = 0;
  a->Seek(static_cast<std::int64_t>(typeAt), 0);
  a->LoadValueA(&type, 1);
  const bool compressed =
      type == PixmapType_L08Compressed || type == PixmapType_L12Compressed || type == PixmapType_TrCCompressed;
  unsigned long long position = 0;
  a->Seek(static_cast<std::int64_t>(lineInfoOffset_ + 8ull * L), 0);
  a->LoadValueA(&position, 1);
  std::uint32_t saved = 0;
  a->Seek(static_cast<std::int64_t>(lineInfoOffset_ + 8 * N + 4ull * L), 0);
  a->LoadValueA(&saved, 1);
  const std::uint64_t length = saved != 0 ? saved : (compressed ? 2 : lineLength_);
  if (compressed ? (length < 2 || length > 2ull * lineLength_ + 2) : length != lineLength_)
    damaged(L, "the saved length does not fit the model");
  std::vector<char> buffer(static_cast<std::size_t>(length * kBpp), 0);
  if (position > fileLength || buffer.size() > fileLength - position) damaged(L, "the saved line lies beyond the file");
  a->Seek(static_cast<std::int64_t>(position), 0);
  if (a->LoadBuffer(buffer.data(), static_cast<UINT>(buffer.size())) != buffer.size())
    damaged(L, "the file ends inside the line");
  VEYRA_CHECK(target->Expand(static_cast<unsigned>(length), 0, 1), target);
  VEYRA_CHECK(target->SetUsedSize(static_cast<unsigned>(length)), target);
  VEYRA_CHECK(target->SetUncompressedSize(lineLength_), target);
  VEYRA_CHECK(target->SetCompressed(compressed ? 1 : 0), target);
  void* data = nullptr;
  VEYRA_CHECK(target->GetLine(&data), target);
  std::memcpy(data, buffer.data(), buffer.size());
  VEYRA_CHECK(compressedType() ? target->Compress() : target->Uncompress(), target);
}

// Every one of the lines is filled: the siblings too, not only the first.
template <class T>
HRESULT CImageModel<T>::ReadSavedLines(int first, int count, ILineData** out) {
  return guarded(__LINE__, [&] {
    std::lock_guard g(*s_->lock);
    VEYRA_REQUIRE_OUT(out);
    *out = nullptr;
    if (count <= 0) VEYRA_THROW(veyra::tagfile::err::ReadFailed);
    ComPtr<ILineData> lines = newLines(count);
    for (int k = 0; k < count; ++k) {
      ComPtr<ILineData> line;
      VEYRA_CHECK(lines->GetSiblingLine(line.ReleaseAndGetAddressOf(), k), lines.Get());
      initLine(line.Get());
      VEYRA_CHECK(line->FillLine(fillColor_), line.Get());
      const int L = s_->package != 0 ? mapLineToPackage(first + k) : wrap(first + k);
      if (L != -1) loadSavedLine(L, line.Get());
    }
    *out = lines.Detach();
  });
}

template class CImageModel<std::uint8_t>;
template class CImageModel<std::uint16_t>;
template class CImageModel<std::uint32_t>;

}  // namespace veyra::models
