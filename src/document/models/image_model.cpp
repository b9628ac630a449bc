// The cache and the lending of a model's lines.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "error_numbers.h"
#include "farthest_free_p.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/veyra_create.h"
#include "framework/scope_exit.h"
#include "image_model_impl_p.h"
#include "model_design_rules_p.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"

namespace veyra::models {

namespace {
constexpr const char* kRecordFile = "ModelContainer";

// A missing settings object and a failed query both end in false, so line checking is on only when
// the settings say so.
bool readCheckLineSetting() {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
  char check = 0;
  if (settings && FAILED(settings->GetCheckLine(&check))) return false;
  return check != 0;
}
}  // namespace

// A line is one column of the picture: the package's width gives the number of lines and its
// height the length of each. Without line memory, or in another mode than full, blocks_ stays
// empty and acquire refuses to lend until a later call builds the cache.
template <class T>
CImageModel<T>::CImageModel(ContainerState& state, bool withLineMemory, _ELoadModelMode mode, unsigned short index,
                            unsigned int fillColor)
    : s_(&state),
      index_(index),
      modelColor_(sizeof(T) == 1   ? 255u
                  : sizeof(T) == 2 ? 4095u
                                   : 0xFFFFFFu),
      fillColor_(fillColor),
      lineCount_(static_cast<int>(state.width)),
      lineLength_(state.height) {
  checkLines_ = readCheckLineSetting();
  info_.resize(static_cast<std::size_t>(std::max(lineCount_, 0)));
  if (withLineMemory && mode == LoadModelMode_Full) {
    ResetLineInfo();
    resetBlocks(s_->blocks);
    for (unsigned int g = 0; g < s_->blocks; ++g) {
      buildBlock(blocks_[g], static_cast<int>(g * s_->linesPerBlock), false);
      // The fill colour exists only in memory at this point. Marking the lines modified makes
      // flushBlock save them when their block is taken for others; with direct writing they start
      // unmarked.
      for (auto& st : blocks_[g].states) st.boModified = !s_->writeDirectly;
    }
  }
}

template <class T>
CImageModel<T>::~CImageModel() = default;

// A model has no identity of its own: all other interfaces are answered by the container, and the
// two model interfaces are refused here.
template <class T>
HRESULT CImageModel<T>::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == iid_of<IImageModel>() || riid == iid_of<IImageModelExt>()) {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  return s_->identity->QueryInterface(riid, ppv);
}
// References to a model are counted on the container, which therefore lives as long as any of its
// models is in use. handedOut_ keeps this model's share of that count, so that SetOwnerState can
// move it to another container.
template <class T>
ULONG CImageModel<T>::AddRef() {
  ++handedOut_;
  return s_->identity->AddRef();
}
// Counted down first: the container's last release deletes the model.
template <class T>
ULONG CImageModel<T>::Release() {
  --handedOut_;
  return s_->identity->Release();
}
// Called under the design lock while both containers live.
template <class T>
void CImageModel<T>::SetOwnerState(ContainerState& state) {
  ContainerState* const was = s_;
  s_ = &state;
  if (!was || was == s_ || !was->identity || !s_->identity) return;
  // With three references handed out, the new container gains three and the old one loses three.
  // Each is added before its counterpart is released, so the callers' later Release calls balance
  // on the new container.
  for (ULONG k = handedOut_.load(); k > 0; --k) {
    s_->identity->AddRef();
    was->identity->Release();
  }
}

template <class T>
bool CImageModel<T>::compressedType() const {
  const auto t = props().usPixmapType;
  return t == PixmapType_L08Compressed || t == PixmapType_L12Compressed || t == PixmapType_TrCCompressed;
}

// ---- cache ---------------------------------------------------------------------------

template <class T>
int CImageModel<T>::blockStart(int line) const {
  const int w = wrap(line);
  const int per = static_cast<int>(std::max(1u, s_->linesPerBlock));
  return w - w % per;
}

// Answers the cache block that holds the line, or a negative number when none does. The result
// holds only while the design lock is kept, since another thread may refill the block afterwards.
template <class T>
int CImageModel<T>::findBlock(int line) const {
  const int start = blockStart(line);
  // Borrowers mostly stay in one block: the one found last is looked at first.
  const std::size_t n = slots_.size();
  // lastBlock_ is only a hint. The size and key tests catch one left over from before the cache
  // was rebuilt or the block was placed elsewhere.
  if (lastBlock_ < n && slots_[lastBlock_].key == start) return static_cast<int>(lastBlock_);
  const int found = blockIndex_.find(start);
  if (found >= 0) lastBlock_ = static_cast<std::size_t>(found);
  return found;
}

// The one place where a block's position changes, so that the block, its slot, the free list of
// blocks and the index agree. A count of zero or less gives key -1: lookups no longer find the
// block, yet its position stays in the slot.
template <class T>
void CImageModel<T>::placeBlock(int g, int first, int count) {
  _LineBlock& b = blocks_[g];
  b.inFirstLine = first;
  b.inLineCount = count;
  // The old key has to leave the index before it is overwritten, or lookups of the old lines would
  // still lead to this block.
  if (slots_[g].key >= 0) blockIndex_.erase(slots_[g].key);
  slots_[g].key = count > 0 ? first : -1;
  slots_[g].first = first;
  syncFree(g);
  if (slots_[g].key >= 0) blockIndex_.insert(first, g);
}

// Throws the whole cache away without saving anything. Modified lines have to be flushed before,
// and no line may be lent.
template <class T>
void CImageModel<T>::resetBlocks(std::size_t count) {
  blocks_.clear();
  blocks_.resize(count);
  slots_.assign(count, {});
  free_.assign(count, 0);
  blockIndex_.reset(count);
}

template <class T>
typename CImageModel<T>::CachedBlocks CImageModel<T>::cachedBlocks() const {
  CachedBlocks c;
  c.per = static_cast<int>(std::max(1u, s_->linesPerBlock));
  if (!props().boLoaded) return c;
  c.block.assign(static_cast<std::size_t>(lineCount_ / c.per + 1), -1);
  for (std::size_t g = 0; g < blocks_.size(); ++g)
    if (blocks_[g].inLineCount > 0 && blocks_[g].inFirstLine >= 0 && blocks_[g].inFirstLine < lineCount_ &&
        c.block[static_cast<std::size_t>(blocks_[g].inFirstLine / c.per)] < 0)
      c.block[static_cast<std::size_t>(blocks_[g].inFirstLine / c.per)] = static_cast<int>(g);
  return c;
}

// Hands out a bare pointer without a reference of its own; it stays usable only while the block
// keeps its line set.
template <class T>
ILineData* CImageModel<T>::lineAt(int block, int k) const {
  const std::vector<ILineData*>& lines = blocks_[block].siblings;
  if (k < 0 || static_cast<std::size_t>(k) >= lines.size()) VEYRA_THROW(err::LineNotCached);
  return lines[static_cast<std::size_t>(k)];
}

// GetAllocSize counts in pixels, hence the factor kBpp. Every line of a built block counts,
// including those past the picture's end, because their memory is allocated too.
template <class T>
std::uint64_t CImageModel<T>::CachedBytes() const {
  std::uint64_t bytes = 0;
  for (std::size_t g = 0; g < blocks_.size(); ++g) {
    if (!blocks_[g].lines) continue;
    for (int k = 0; k < static_cast<int>(blocks_[g].states.size()); ++k) {
      unsigned int alloc = 0;
      lineAt(static_cast<int>(g), k)->GetAllocSize(&alloc);
      bytes += std::uint64_t{alloc} * kBpp;
    }
  }
  return bytes;
}

// Answers null for a line that is not cached. The pointer goes stale as soon as the blocks are
// rebuilt.
template <class T>
_LineState* CImageModel<T>::stateOf(int line) {
  const int g = findBlock(line);
  if (g < 0) return nullptr;
  return &blocks_[g].states[wrap(line) - blocks_[g].inFirstLine];
}

// Creates one object holding count sibling lines of this model's pixel size. They have no shape
// yet: initLine or a read from a file has to follow before they are used.
template <class T>
ComPtr<ILineData> CImageModel<T>::newLines(int count) const {
  ComPtr<IVeyraCreate> create;
  VEYRA_CHECK(createInstance<IVeyraCreate>(CLSID_LineData, create.ReleaseAndGetAddressOf()), nullptr);
  _LineDataCreateInfo info{kBpp, count};
  VEYRA_CHECK(create->Create(reinterpret_cast<unsigned char*>(&info), sizeof info), create.Get());
  ComPtr<ILineData> lines;
  VEYRA_CHECK(create->QueryInterface(iid_of<ILineData>(), reinterpret_cast<void**>(lines.ReleaseAndGetAddressOf())),
              create.Get());
  return lines;
}

template <class T>
void CImageModel<T>::initLine(ILineData* line) const {
  VEYRA_CHECK(line->InitLine(lineLength_, compressedType() ? 1 : 0), line);
}

// Gives a block its place and fresh line objects, then fills them from the file or with the fill
// colour. b must be an element of blocks_, because its number is computed from its address.
template <class T>
void CImageModel<T>::buildBlock(_LineBlock& b, int first, bool load) {
  const int per = static_cast<int>(std::max(1u, s_->linesPerBlock));
  const int g = static_cast<int>(&b - blocks_.data());
  // The last block may be short: with 100 lines and blocks of eight, the block at 96 counts four
  // lines. All eight line objects are still built, since the block may later be moved to a full
  // stretch.
  placeBlock(g, first, std::min(lineCount_ - first, per));
  b.states.assign(static_cast<std::size_t>(per), {});
  slots_[g].lent = 0;
  syncFree(g);
  // The old pointers go before the line set they point into is replaced, so none is left dangling
  // if creating the new set throws.
  b.siblings.clear();
  b.lines = newLines(per);
  b.siblings.resize(static_cast<std::size_t>(per));
  for (int k = 0; k < per; ++k) {
    ComPtr<ILineData> line;
    VEYRA_CHECK(b.lines->GetSiblingLine(line.ReleaseAndGetAddressOf(), k), b.lines.Get());
    b.siblings[static_cast<std::size_t>(k)] = line.Get();
    // A line read from a file is shaped by the read.
    if (load && k < b.inLineCount) {
      loadLineFromFile(first + k, line.Get());
    } else {
      initLine(line.Get());
      VEYRA_CHECK(line->FillLine(fillColor_), line.Get());
    }
  }
}

// Lends one line to one borrower at a time, loading its block when needed and sleeping while that
// is impossible. The lend count does not record who borrowed, so a thread that asks again for a
// line it still holds waits as well.
template <class T>
void CImageModel<T>::acquire(int line, ILineData** out) {
  const int L = wrap(line);
  // A model without a cache (a virtual one) never gets a line back to wait for.
  if (blocks_.empty()) VEYRA_THROW(err::LineNotCached);
  for (;;) {
    // Looked up anew on each round: the wait lets the design lock go completely, and meanwhile the
    // block may have been refilled with other lines.
    const int g = findBlock(L);
    if (g >= 0) {
      const int k = L - blocks_[g].inFirstLine;
      if (blocks_[g].states[k].inLendCount == 0) {
        lend(g, k, out);
        return;
      }
    } else if (loadLineIntoCache(L, out)) {
      return;
    }
    // Lent elsewhere, or every block holds a lent line: wait for a line to come back.
    s_->lock->waitForReturnedLine();
  }
}

// Counts the loan on the line, which makes it exclusive, and on the block, which keeps it from
// being taken for other lines. The reference added here belongs to the borrower.
template <class T>
void CImageModel<T>::lend(int g, int k, ILineData** out) {
  // Fetched before the counts change, so a throw for a bad index leaves no loan behind.
  ILineData* line = lineAt(g, k);
  ++blocks_[g].states[k].inLendCount;
  ++slots_[g].lent;
  syncFree(g);
  line->AddRef();
  *out = line;
}

// Takes over a block for the line's stretch and lends the line. False means that every block has a
// line lent, and the caller has to wait.
template <class T>
bool CImageModel<T>::loadLineIntoCache(int line, ILineData** out) {
  if (!out) VEYRA_THROW(err::NullLineTarget);
  const int start = blockStart(line);
  const int victim = farthestFreeBlock(free_, start);
  if (victim < 0) return false;
  _LineBlock& b = blocks_[victim];
  // Must come before placeBlock: flushing takes the line numbers from the block's present place,
  // and after the move the old pixels would be saved as other lines.
  flushBlock(b);
  const int per = static_cast<int>(std::max(1u, s_->linesPerBlock));
  placeBlock(victim, start, std::min(lineCount_ - start, per));
  // A block that could not be filled holds no line: it is taken again later.
  ScopeExit unfilled([&]() noexcept { placeBlock(victim, start, 0); });
  for (int k = 0; k < b.inLineCount; ++k) {
    ILineData* l = lineAt(victim, k);
    // The state belonged to the line that was here before; the newly read one starts unmodified
    // and not lent.
    b.states[k] = {};
    loadLineFromFile(start + k, l);
  }
  unfilled.dismiss();
  lend(victim, wrap(line) - start, out);
  return true;
}

// Saves the modified lines of a block and leaves them in the cache. It relies on the block's own
// first line and count, not on the shared geometry, so it also works after that geometry has
// changed. b must be an element of blocks_.
template <class T>
void CImageModel<T>::flushBlock(_LineBlock& b) {
  const int g = static_cast<int>(&b - blocks_.data());
  for (int k = 0; k < b.inLineCount; ++k) {
    if (!b.states[k].boModified) continue;
    const int L = b.inFirstLine + k;
    // A line with a place in the package being written goes back over that place, in the model's
    // form, and not to the temporary file.
    if (standsInPackage(L)) {
      ILineData* line = lineAt(g, k);
      canonical(line);
      writeDirect(L, line, &b.states[k]);
      continue;
    }
    saveLineToTmp(L, lineAt(g, k));
    // Cleared only after the save has returned: if it throws, the line still counts as modified
    // and the next flush tries again.
    b.states[k].boModified = false;
  }
}

// Despite the name, a line that already stands in an open package is written there by flushBlock.
template <class T>
void CImageModel<T>::saveAllModifiedToTmp() {
  for (auto& b : blocks_) flushBlock(b);
}

// Takes back a loan by line number. Even when the line is not cached the waiters are woken, so
// that they look again.
template <class T>
void CImageModel<T>::unlockLine(int line) {
  if (const int g = findBlock(line); g >= 0) return unlockLine(g, wrap(line) - blocks_[g].inFirstLine);
  s_->lock->lineReturned();
}

// The test keeps the counts from going below zero. They change before the wake-up, so a woken
// borrower finds the line or the block free.
template <class T>
void CImageModel<T>::unlockLine(int g, int k) {
  _LineState& st = blocks_[g].states[k];
  if (st.inLendCount > 0) {
    --st.inLendCount;
    --slots_[g].lent;
    syncFree(g);
  }
  s_->lock->lineReturned();
}

template <class T>
void CImageModel<T>::canonical(ILineData* line) const {
  canonicalAs(line, compressedType());
}

// Brings a line into the form in which the cache keeps it: compressed and then optimized over its
// full length, or expanded. It takes the form as an argument and reads no shared state, so
// encodeLent can call it without the design lock.
template <class T>
void CImageModel<T>::canonicalAs(ILineData* line, bool compressed) {
  if (compressed) {
    VEYRA_CHECK(line->Compress(), line);
    unsigned int size = 0;
    VEYRA_CHECK(line->GetUncompressedSize(&size), line);
    VEYRA_CHECK(line->Optimize(OptimizeMode_UniColored, 0, size), line);
  } else {
    VEYRA_CHECK(line->Uncompress(), line);
  }
}

// ---- secondary packages ---------------------------------------------------------------

template <class T>
int CImageModel<T>::mapLineToPackage(int line) const {
  if (s_->bkgStructure) return wrap(line);
  const long long W = s_->designWidth;
  const long long a = wrapLine(line, W);
  const long long o = s_->offsetX;
  const long long e = o + lineCount_;
  if (e < W) return (a >= o && a < e) ? static_cast<int>(a - o) : -1;
  if (a >= o || a < e - W) return static_cast<int>(((W + a - o) % W));
  return -1;
}

// Tells where in a line of the design the package's line begins. The argument is a line of the
// package, not of the design.
template <class T>
int CImageModel<T>::copyOffset(int line) const {
  const long long H = s_->designHeight;
  long long c = s_->offsetY;
  // Lines beyond the design's right edge continue at its left, moved up by the drop. With an
  // offset of 100, a drop of 150 and a height of 800, the start is -50, wrapped to 750.
  if (static_cast<long long>(s_->offsetX) + line >= static_cast<long long>(s_->designWidth))
    c = wrapLine(static_cast<long long>(s_->offsetY) - s_->drop, H);
  return static_cast<int>(c);
}

template <class T>
ComPtr<ILineData> CImageModel<T>::fillLine(unsigned int length) const {
  ComPtr<ILineData> l = newLines(1);
  VEYRA_CHECK(l->InitLine(length, compressedType() ? 1 : 0), l.Get());
  VEYRA_CHECK(l->FillLine(fillColor_), l.Get());
  return l;
}

// ---- lending ----------------------------------------------------------------------------

template <class T>
HRESULT CImageModel<T>::ReadLines(int first, int count, ILineData** lines) {
  return guarded(__LINE__, [&] {
    std::lock_guard g(*s_->lock);
    if (!props().boLoaded) VEYRA_THROW(err::ModelNotLoaded);
    if (count > 0) VEYRA_REQUIRE_OUT(lines);
    for (int i = 0; i < count; ++i) {
      int L = first + i;
      if (secondary()) {
        const int mapped = mapLineToPackage(L);
        if (mapped < 0) {
          ComPtr<ILineData> outside = fillLine(s_->designHeight);
          // Recorded under the first line of the call, not under its own number, so the lines have
          // to be given back with the same first as they were read.
          outside_.emplace_back(first, outside);
          lines[i] = outside.Detach();
          continue;
        }
        L = mapped;
      }
      ILineData* cached = nullptr;
      // In a secondary package the cached line is lent as well, although the borrower sees only
      // the copy: it keeps the block in place until the copy comes back.
      acquire(L, &cached);
      if (!secondary()) {
        lines[i] = cached;
        continue;
      }
      ComPtr<ILineData> held(cached);
      cached->Release();  // the cache keeps it; the lend count guards it
      const unsigned H = s_->designHeight;
      ComPtr<ILineData> copy = fillLine(H);
      const unsigned c = static_cast<unsigned>(copyOffset(L));
      const unsigned n = std::min(lineLength_, H);
      // The package's part goes over in one piece when it ends before the design's height.
      // Otherwise it wraps: with a height of 800, a start of 700 and 200 pixels, 100 go to 700 and
      // the other 100 to 0.
      if (c + n < H || c >= H) {
        VEYRA_CHECK(cached->CopyPart(0, copy.Get(), std::min(c, H - n), n, OptimizeMode_None), cached);
      } else {
        VEYRA_CHECK(cached->CopyPart(0, copy.Get(), c, H - c, OptimizeMode_None), cached);
        VEYRA_CHECK(cached->CopyPart(H - c, copy.Get(), 0, n - (H - c), OptimizeMode_None), cached);
      }
      copies_.emplace_back(L, copy);
      lines[i] = copy.Detach();
    }
  });
}

// Lends the package's own lines directly: the numbers count within the package and nothing is
// mapped or copied. These loans are given back through the two matching methods for secondary
// packages.
template <class T>
HRESULT CImageModel<T>::ReadLinesFromSecondaryPackages(int first, int count, ILineData** lines) {
  return guarded(__LINE__, [&] {
    std::lock_guard g(*s_->lock);
    if (!secondary()) VEYRA_THROW(err::PackageOutOfRange);
    if (!props().boLoaded) VEYRA_THROW(err::ModelNotLoaded);
    if (count > 0) VEYRA_REQUIRE_OUT(lines);
    for (int i = 0; i < count; ++i) acquire(first + i, &lines[i]);
  });
}

template <class T>
ComPtr<ILineData> CImageModel<T>::lentLine(int L) const {
  const int g = findBlock(L);
  if (g < 0) return {};
  const int k = wrap(L) - blocks_[g].inFirstLine;
  if (blocks_[g].states[k].inLendCount == 0) return {};
  return sibling(g, k);
}

// Encodes the lines the caller has borrowed and returns them in call order. A line that is not
// lent leaves an empty entry, so that entry i still belongs to line first + i.
template <class T>
std::vector<ComPtr<ILineData>> CImageModel<T>::encodeLent(int first, int count) {
  std::vector<ComPtr<ILineData>> lines;
  bool compressed = false;
  {
    std::lock_guard g(*s_->lock);
    // The borrower's changes are still in the copies, so encoding the cached lines now would be
    // too early; giveBack does it after the copy back.
    if (secondary()) return lines;
    compressed = compressedType();
    for (int i = 0; i < count; ++i) lines.push_back(lentLine(first + i));
  }
  for (const ComPtr<ILineData>& line : lines)
    if (line) canonicalAs(line.Get(), compressed);
  return lines;
}

// Ends a loan: brings the line into the model's form, frees it, notes its length and sees to it
// that a change gets stored. The caller holds the design lock, so nobody can borrow the line
// between these steps.
template <class T>
void CImageModel<T>::giveBack(int L, bool changed, ILineData* encoded) {
  const int g = findBlock(L);
  if (g < 0) return;
  _LineBlock& b = blocks_[g];
  const int k = wrap(L) - b.inFirstLine;
  if (b.states[k].inLendCount == 0) return;  // not lent: nothing to give back
  ILineData* line = lineAt(g, k);
  // A line given back unchanged in the model's form is as it was lent: canonical already.
  char compressed = 0;
  VEYRA_CHECK(line->IsCompressed(&compressed), line);
  // Encoding is skipped when encodeLent has already done it for this very line object, or when an
  // unchanged line is still in the right form.
  const bool ready = encoded == line || (!changed && (compressed != 0) == compressedType());
  if (!ready) canonical(line);
  unlockLine(g, k);
  unsigned int used = 0;
  VEYRA_CHECK(line->GetUsedSize(&used), line);
  info_[wrap(L)].ui64CurrentLength = used;
  // A modified mark from an earlier loan stays, so giving the line back unchanged does not lose
  // that change.
  if (!changed) return;
  // A line that stands in the package already is drawn again while cached (a page's header
  // texts, blocks beside a print-out): it is written over itself once, when it leaves.
  if (s_->writeDirectly && s_->directOpen && !standsInPackage(L))
    writeDirect(L, line, &b.states[k]);
  else
    b.states[k].boModified = true;
}

template <class T>
HRESULT CImageModel<T>::WriteLines(int first, int count) {
  return guarded(__LINE__, [&] {
    // The design is told before the lock is taken, and the flag spares later writes the call while
    // it stays set.
    if (!s_->patternModified.load() && !s_->writeDirectly && s_->pattern) {
      VEYRA_CHECK(s_->pattern->SetModifiedFlag(1), s_->pattern);
      s_->patternModified.store(1);
    }
    // The lines lent to the caller are encoded before the lock is taken again, so that
    // borrowers encode in parallel: a lent line's block stays in the cache and nobody
    // else touches the line until it is given back.
    const std::vector<ComPtr<ILineData>> encoded = encodeLent(first, count);
    std::lock_guard g(*s_->lock);
    for (int i = 0; i < count; ++i) {
      int L = first + i;
      if (secondary()) {
        const int mapped = mapLineToPackage(L);
        if (mapped < 0) {
          auto it = std::find_if(outside_.begin(), outside_.end(), [&](auto& e) { return e.first == first; });
          if (it != outside_.end()) outside_.erase(it);
          continue;
        }
        L = mapped;
        const int gb = findBlock(L);
        auto it = std::find_if(copies_.begin(), copies_.end(), [&](auto& e) { return e.first == L; });
        // The reverse of the copy in ReadLines: the same start and the same split, with source and
        // target exchanged. Both have to change together, or pixels return to other places than
        // they came from.
        if (gb >= 0 && it != copies_.end()) {
          ComPtr<ILineData> cached = sibling(gb, wrap(L) - blocks_[gb].inFirstLine);
          const unsigned H = s_->designHeight;
          const unsigned c = static_cast<unsigned>(copyOffset(L));
          const unsigned n = std::min(lineLength_, H);
          ILineData* copy = it->second.Get();
          if (c + n < H || c >= H) {
            VEYRA_CHECK(copy->CopyPart(std::min(c, H - n), cached.Get(), 0, n, OptimizeMode_None), copy);
          } else {
            VEYRA_CHECK(copy->CopyPart(c, cached.Get(), 0, H - c, OptimizeMode_None), copy);
            VEYRA_CHECK(copy->CopyPart(0, cached.Get(), H - c, n - (H - c), OptimizeMode_None), copy);
          }
        }
        if (it != copies_.end()) copies_.erase(it);
      }
      giveBack(L, true, i < static_cast<int>(encoded.size()) ? encoded[i].Get() : nullptr);
    }
  });
}

template <class T>
HRESULT CImageModel<T>::WriteLinesIntoSecondaryPackages(int first, int count) {
  return guarded(__LINE__, [&] {
    if (!secondary()) VEYRA_THROW(err::PackageOutOfRange);
    if (!s_->patternModified.load() && s_->pattern) VEYRA_CHECK(s_->pattern->SetModifiedFlag(1), s_->pattern);
    std::lock_guard g(*s_->lock);
    for (int i = 0; i < count; ++i) giveBack(first + i, true);
  });
}

// Ends the loans without marking a change. A secondary package's copy is dropped and never reaches
// the cache. In package 0 the borrower had the cache's own line and there is nothing to restore it
// from, so it must not have been altered.
template <class T>
HRESULT CImageModel<T>::DiscardLines(int first, int count) {
  return guarded(__LINE__, [&] {
    std::lock_guard g(*s_->lock);
    for (int i = 0; i < count; ++i) {
      int L = first + i;
      if (secondary()) {
        const int mapped = mapLineToPackage(L);
        if (mapped < 0) {
          auto it = std::find_if(outside_.begin(), outside_.end(), [&](auto& e) { return e.first == first; });
          if (it != outside_.end()) outside_.erase(it);
          continue;
        }
        L = mapped;
        auto it = std::find_if(copies_.begin(), copies_.end(), [&](auto& e) { return e.first == L; });
        if (it != copies_.end()) copies_.erase(it);
      }
      giveBack(L, false);
    }
  });
}

template <class T>
HRESULT CImageModel<T>::DiscardLinesFromSecondaryPackages(int first, int count) {
  return guarded(__LINE__, [&] {
    if (!secondary()) VEYRA_THROW(err::PackageOutOfRange);
    std::lock_guard g(*s_->lock);
    for (int i = 0; i < count; ++i) giveBack(first + i, false);
  });
}

// Answers the block around a cached line, so a borrower can work block by block. The last block's
// length may be shorter than the others; a line that is not cached is recorded as an error.
template <class T>
HRESULT CImageModel<T>::GetBlockSizeForLine(int line, int* first, int* length) {
  std::lock_guard g(*s_->lock);
  const int b = findBlock(line);
  if (b < 0) {
    s_->errors->AddError(err::LineNotCached, __LINE__, kRecordFile);
    return E_FAIL;
  }
  if (!first || !length) return E_POINTER;
  *first = blocks_[b].inFirstLine;
  *length = blocks_[b].inLineCount;
  return S_OK;
}

template <class T>
HRESULT CImageModel<T>::GetBytesPerPixel(int* p) {
  if (!p) return E_POINTER;
  *p = kBpp;
  return S_OK;
}

template <class T>
HRESULT CImageModel<T>::GetModelOpacity(unsigned short* p) {
  return lockedGet(p, [&] { return props().usOpacity; });
}

// The design is asked before the lock is taken: its screens take their own locks.
template <class T>
HRESULT CImageModel<T>::SetModelOpacity(unsigned short opacity) {
  return guarded(__LINE__, [&] {
    unsigned short package = 0, self = 0;
    bool fourColourGroup = false;
    {
      std::lock_guard g(*s_->lock);
      package = s_->package;
      self = index_;
      fourColourGroup = package != 0 && !s_->bkgStructure;
    }
    if (isTwoLevel(s_->pattern, package, self)) opacity = twoLevelOpacity(opacity);
    {
      std::lock_guard g(*s_->lock);
      if (props().usOpacity == opacity) return;
    }
    ComPtr<IObserving> observing;
    if (s_->pattern && SUCCEEDED(s_->pattern->QueryInterface(
                           iid_of<IObserving>(), reinterpret_cast<void**>(observing.ReleaseAndGetAddressOf()))))
      VEYRA_CHECK(observing->InformObservers(ObserverEvent_BeforeDocChanged, nullptr, 0), observing.Get());
    // In a secondary package the four-colour screens keep one opacity.
    const std::vector<unsigned short> group =
        fourColourGroup ? cmykModelsOf(s_->pattern, package, self) : std::vector<unsigned short>{};
    {
      std::lock_guard g(*s_->lock);
      props().usOpacity = opacity;
      for (unsigned short m : group)
        if (m < s_->props.size()) s_->props[m].usOpacity = opacity;
    }
    if (s_->pattern) {
      VEYRA_CHECK(s_->pattern->UpdateStructForOverlayCalc(1), s_->pattern);
      VEYRA_CHECK(s_->pattern->SetModifiedFlag(1), s_->pattern);
    }
    if (s_->header) VEYRA_CHECK(s_->header->SetModifiedExceptBitmap(1), s_->header);
  });
}

// Copies the position under the lock and asks the design after letting it go, for the same reason
// as SetModelOpacity.
template <class T>
bool CImageModel<T>::showsTwoLevelScreen() const {
  unsigned short package = 0, self = 0;
  {
    std::lock_guard g(*s_->lock);
    package = s_->package;
    self = index_;
  }
  return isTwoLevel(s_->pattern, package, self);
}

template <class T>
HRESULT CImageModel<T>::SetModelColor(unsigned int c) {
  return guarded(__LINE__, [&] {
    if (showsTwoLevelScreen()) c = twoLevelColour(c);
    std::lock_guard g(*s_->lock);
    modelColor_ = c;
  });
}

template <class T>
HRESULT CImageModel<T>::GetModelColor(unsigned int* c) {
  if (!c) return E_POINTER;
  return guarded(__LINE__, [&] {
    const bool twoLevel = showsTwoLevelScreen();
    std::lock_guard g(*s_->lock);
    // The rule is applied on reading too, and its result kept, so a colour stored before the
    // screen had two levels is also adjusted.
    if (twoLevel) modelColor_ = twoLevelColour(modelColor_);
    *c = modelColor_;
  });
}

// x selects the line and y the pixel in it. A virtual model has no pixels and answers 0 with
// success. The lock is held throughout; the calls to ReadLines and DiscardLines take it again,
// which its re-entrance allows.
template <class T>
HRESULT CImageModel<T>::GetColorFromPosition(int x, int y, unsigned int* colour) {
  return guarded(__LINE__, [&]() -> HRESULT {
    VEYRA_REQUIRE_OUT(colour);
    std::lock_guard g(*s_->lock);
    *colour = 0;
    if (props().boVirtual) return S_OK;
    ILineData* line = nullptr;
    const HRESULT hr = ReadLines(x, 1, &line);
    if (FAILED(hr)) return hr;
    // Keeps the line alive past DiscardLines, which drops the stored reference to a secondary
    // package's copy, while the check below still uses it.
    ComPtr<ILineData> held(line);
    line->Release();
    T value{};
    const HRESULT got = line->GetPixel(static_cast<unsigned>(y), &value);
    // Given back before the result is checked, so a failed GetPixel does not leave the line lent
    // and later borrowers waiting.
    DiscardLines(x, 1);
    VEYRA_CHECK(got, line);
    *colour = value;
    return S_OK;
  });
}

template <class T>
HRESULT CImageModel<T>::GetPixmapType(_EPixmapType* p) {
  return lockedGet(p, [&] { return static_cast<_EPixmapType>(props().usPixmapType); });
}
template <class T>
HRESULT CImageModel<T>::GetModelType(_EModelType* p) {
  return lockedGet(p, [&] { return static_cast<_EModelType>(props().usModelType); });
}
template <class T>
HRESULT CImageModel<T>::IsTemporary(char* p) {
  return lockedGet(p, [&] { return static_cast<char>(props().boTemporary); });
}

// Answers -1 for a line outside a secondary package; in package 0 the number comes back as it is,
// without wrapping.
template <class T>
HRESULT CImageModel<T>::GetLineNrFromSecondaryPackage(int line, int* out) {
  return lockedGet(out, [&] { return secondary() ? mapLineToPackage(line) : line; });
}

template <class T>
HRESULT CImageModel<T>::IsModelLoaded(char* p) {
  return lockedGet(p, [&] { return static_cast<char>(props().boLoaded); });
}
template <class T>
HRESULT CImageModel<T>::GetVirtualProperty(char* p) {
  return lockedGet(p, [&] { return static_cast<char>(props().boVirtual); });
}
// Changes the flag alone. The cache is built or freed separately, by CreateBitmapForModel or
// ReallocMemLineData.
template <class T>
HRESULT CImageModel<T>::SetVirtualProperty(char v) {
  std::lock_guard g(*s_->lock);
  props().boVirtual = v ? 1 : 0;
  return S_OK;
}
// Moves the type to the other of its pair, for example from 4 to 3, and leaves a compressed one
// alone. The lines are not converted: ToggleCompression does that, and it takes the type as the
// old form, so it has to run before this.
template <class T>
HRESULT CImageModel<T>::SetCompressedProperty() {
  auto& t = props().usPixmapType;
  if (t == 2 || t == 4 || t == 6) --t;
  return S_OK;
}
template <class T>
HRESULT CImageModel<T>::SetDecompressedProperty() {
  auto& t = props().usPixmapType;
  if (t == 1 || t == 3 || t == 5) ++t;
  return S_OK;
}

// ---- the container's operations ------------------------------------------------------

template <class T>
void CImageModel<T>::SaveModel() {
  SaveModifiedLines();
}

// Tells whether anything had to be saved. The marks are gathered before the flush, which clears
// them.
template <class T>
bool CImageModel<T>::SaveModifiedLines() {
  if (!props().boLoaded || props().boVirtual || !props().boNonDeleted || blocks_.empty()) return false;
  bool any = false;
  for (auto& b : blocks_)
    for (int k = 0; k < b.inLineCount; ++k) any = any || b.states[k].boModified;
  saveAllModifiedToTmp();
  return any;
}

template <class T>
void CImageModel<T>::LoadModel() {
  // Lines changed in the old cache reach the temporary file first: none is lost.
  saveAllModifiedToTmp();
  resetBlocks(std::max(1u, s_->blocks));
  for (std::size_t g = 0; g < blocks_.size(); ++g)
    buildBlock(blocks_[g], static_cast<int>(g * s_->linesPerBlock), true);
}

// Drops the lines unsaved; DropLines is the variant that saves them first.
template <class T>
void CImageModel<T>::FreeLineMemory() {
  resetBlocks(0);
}

template <class T>
void CImageModel<T>::DropLines() {
  saveAllModifiedToTmp();
  FreeLineMemory();
}

// Adapts the cache to a new geometry. A deleted model loses its cache, as does a virtual one
// unless forceVirtual is set; their modified lines are saved before.
template <class T>
void CImageModel<T>::ReallocMemLineData(unsigned int, char forceVirtual) {
  std::lock_guard g(*s_->lock);
  if (!props().boNonDeleted || (props().boVirtual && !forceVirtual)) {
    saveAllModifiedToTmp();
    FreeLineMemory();
    return;
  }
  if (IsModelLocked()) return;  // a borrower holds lines: the old cache stays
  LoadModel();
}

// The per-block sums kept by lend and unlockLine suffice, so no single line is looked at.
template <class T>
char CImageModel<T>::IsModelLocked() {
  std::lock_guard g(*s_->lock);
  if (blocks_.empty() || !props().boNonDeleted) return 0;
  for (const BlockSlot& slot : slots_)
    if (slot.lent != 0) return 1;
  return 0;
}

// Gives the model an empty picture in the fill colour. The virtual flag is cleared last, so a
// model whose blocks could not be built stays virtual.
template <class T>
void CImageModel<T>::CreateBitmapForModel() {
  ResetLineInfo();
  resetBlocks(std::max(1u, s_->blocks));
  for (std::size_t g = 0; g < blocks_.size(); ++g)
    buildBlock(blocks_[g], static_cast<int>(g * s_->linesPerBlock), false);
  props().boVirtual = 0;
}

// Forgets where every line is stored and returns the places in the temporary file to the free
// list. Positions 0 and all ones stand for no place and are not returned. Stored lengths count
// pixels: 500 at two bytes each free 1000 bytes.
template <class T>
void CImageModel<T>::ResetLineInfo() {
  for (std::size_t i = 0; i < info_.size(); ++i) {
    if (info_[i].byInTmpFile && info_[i].ui64Position != 0 && info_[i].ui64Position != ~std::uint64_t{0} &&
        s_->freeList)
      s_->freeList->giveBack(info_[i].ui64Position, info_[i].ui64StoredLength * kBpp);
    info_[i] = {};
    info_[i].ui64Position = 0;
    info_[i].byInTmpFile = 1;
    info_[i].uiLineNumber = static_cast<std::uint32_t>(i);
  }
}

// A line that is not cached answers false, because its changes were flushed when its block was
// taken.
template <class T>
bool CImageModel<T>::IsLineModified(int line) {
  const _LineState* st = stateOf(line);
  return st && st->boModified;
}

// Converts every line to the opposite of the model's present form, one loan at a time, so the
// cache need not hold the whole picture. The type itself is left for the caller to change.
template <class T>
void CImageModel<T>::ToggleCompression() {
  converting_ = true;
  // Clears the flag on every way out, including a throw from a line that cannot be loaded or
  // converted.
  struct Reset {
    bool& f;
    ~Reset() { f = false; }
  } reset{converting_};
  for (int L = 0; L < lineCount_; ++L) {
    ILineData* raw = nullptr;
    acquire(L, &raw);
    ComPtr<ILineData> line(raw);
    raw->Release();
    VEYRA_CHECK(compressedType() ? line->Uncompress() : line->Compress(), line.Get());
    // Marked so that the new form is stored when the block leaves the cache; otherwise the file
    // would keep the old one.
    if (_LineState* st = stateOf(L)) st->boModified = true;
    unsigned int used = 0;
    VEYRA_CHECK(line->GetUsedSize(&used), line.Get());
    info_[L].ui64CurrentLength = used;
    info_[L].byCompressed = compressedType() ? 0 : 1;
    // Not giveBack: that would bring the line into the form of the type still set and undo the
    // conversion.
    unlockLine(L);
  }
}

// The members are defined in this source file, so only these three pixel sizes can be linked.
template class CImageModel<std::uint8_t>;
template class CImageModel<std::uint16_t>;
template class CImageModel<std::uint32_t>;

// Picks the pixel type by its size in bytes; a type of any other size is refused with an
// exception, so the result is never null.
std::unique_ptr<CImageModelBase> createModel(ContainerState& state, _EPixmapType type, bool withLineMemory,
                                             _ELoadModelMode mode, unsigned short index, unsigned int fillColor) {
  switch (bytesPerPixelOf(type)) {
    case 1: return std::make_unique<CImageModel<std::uint8_t>>(state, withLineMemory, mode, index, fillColor);
    case 2: return std::make_unique<CImageModel<std::uint16_t>>(state, withLineMemory, mode, index, fillColor);
    case 4: return std::make_unique<CImageModel<std::uint32_t>>(state, withLineMemory, mode, index, fillColor);
    default: VEYRA_THROW(err::PixelTypeNotValid);
  }
}

}  // namespace veyra::models
