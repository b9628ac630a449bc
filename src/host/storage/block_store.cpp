/*
 * Copies blocks of design pixels into undo entries and back, one strip of columns at a time
 * through shared line buffers. Saving writes the block's fields, then a small head and the used
 * data for each column; reading takes them in exactly that order, so both sides must change
 * together. Restoring goes over the file twice: the first pass has no repeater and only reads and
 * checks, the second also writes to the design. Listing the rectangles reads the fields alone and
 * relies on the file's iteration to get past the lines.
 */
#include "host/storage/block_store_p.h"

#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/repeater.h"
#include "platform/log_hook.h"

namespace veyra::storage {

namespace {

// package, model, x, y, width, stored height, bytes per pixel.
constexpr std::uint64_t kBlockFieldBytes = 2 + 2 + 4 + 4 + 4 + 4 + 4;
// compressed flag, used size, uncompressed size.
constexpr std::uint64_t kLineHeadBytes = 1 + 4 + 4;

bool isCompressedType(_EPixmapType t) {
  return t == PixmapType_L08Compressed || t == PixmapType_L12Compressed || t == PixmapType_TrCCompressed;
}

// The model at the index, or null when the package or the model does not exist.
ComPtr<IImageModel> findModel(IPattern* pattern, unsigned short package, unsigned short index) {
  ComPtr<IImageModelContainer> container;
  // A failed call counts as absence here, not as an error: saving then stores nothing, and
  // restoring reads the block without writing it.
  if (FAILED(pattern->GetImageModelContainer(package, &container)) || !container) return nullptr;
  ComPtr<IImageModel> model;
  if (FAILED(container->GetImageModel(&model, index))) return nullptr;
  return model;
}

ComPtr<IRepeater> repeaterOf(IPattern* pattern) {
  ComPtr<IRepeater> repeater;
  VEYRA_CHECK(pattern->GetRepeater(&repeater), pattern);
  if (!repeater) VEYRA_THROW(CVeyraException::NullPointer);
  return repeater;
}

// A side drop repeats the design along its height: a block cannot be taller than it.
unsigned int storedHeight(IPattern* pattern, unsigned int height) {
  ComPtr<IRawData> raw;
  VEYRA_CHECK(pattern->GetRawData(&raw), pattern);
  if (!raw) return height;
  _EDropKind kind = DropKind_None;
  VEYRA_CHECK(raw->GetDropKind(&kind), raw.Get());
  if (kind != DropKind_Side) return height;
  unsigned int designHeight = 0;
  VEYRA_CHECK(raw->GetHeightPixel(&designHeight), raw.Get());
  // With a side drop and a design 500 pixels high, a block of height 800 is stored as 500, while
  // one of 300 stays 300.
  return std::min(height, designHeight);
}

void writeLine(CBinFileArchiver& a, ILineData* line, int bytesPerPixel) {
  char compressed = 0;
  unsigned int used = 0, uncompressed = 0;
  void* data = nullptr;
  VEYRA_CHECK(line->IsCompressed(&compressed), line);
  VEYRA_CHECK(line->GetUsedSize(&used), line);
  VEYRA_CHECK(line->GetUncompressedSize(&uncompressed), line);
  VEYRA_CHECK(line->GetLine(&data), line);
  a.SaveValue(compressed);
  a.SaveValue(used);
  a.SaveValue(uncompressed);
  // The used size counts units of bytesPerPixel: 100 units of 4 bytes write 400 bytes. Widening to
  // 64 bits first keeps the product from wrapping.
  saveBytes(a, data, std::uint64_t{used} * static_cast<unsigned int>(bytesPerPixel));
}

// Reads one stored line into `line` and checks it as a column of the block.
void readLine(UndoFile& file, const UndoEntry& e, ILineData* line, int bytesPerPixel, unsigned int height) {
  CBinFileArchiver& a = file.archive();
  // The head must lie within the entry before it is read; the same test follows for the data once
  // its size is known.
  file.requireBody(e, kLineHeadBytes);
  char compressed = 0;
  unsigned int used = 0, uncompressed = 0;
  a.LoadValue(compressed);
  a.LoadValue(used);
  a.LoadValue(uncompressed);
  const std::uint64_t bytes = std::uint64_t{used} * static_cast<unsigned int>(bytesPerPixel);
  // Each line is one full column, so in a block of height 500 a line that expands to 499 is
  // refused.
  if ((compressed != 0 && compressed != 1) || uncompressed != height) UndoFile::damaged("line of another size");
  file.requireBody(e, bytes);
  void* data = nullptr;
  // The line gets its room and sizes before its pointer is fetched, so the pointer refers to a
  // line already enlarged for the stored data.
  VEYRA_CHECK(line->Expand(used, 0, 0), line);
  VEYRA_CHECK(line->SetCompressed(compressed), line);
  VEYRA_CHECK(line->SetUsedSize(used), line);
  VEYRA_CHECK(line->SetUncompressedSize(uncompressed), line);
  VEYRA_CHECK(line->GetLine(&data), line);
  if (bytes > 0 && !data) UndoFile::damaged("line without room");
  loadBytes(a, data, bytes);
  // Matching sizes do not prove the content. The line's own check must also succeed with none of
  // these three error values set, or the line never reaches the design.
  unsigned int memErr = 0, sizeErr = 0, rleErr = 0;
  std::uint64_t illegal = 0;
  if (FAILED(line->Check(0, 0, &memErr, &sizeErr, &rleErr, &illegal, nullptr)) || memErr || sizeErr || rleErr)
    UndoFile::damaged("stored line does not check");
}

// The height in the rectangle is the stored one, which can be smaller than the height the block
// was saved with.
struct StoredBlock {
  BlockRect rect;
  int bytesPerPixel = 0;
};

// Takes 24 bytes in the order saveBlock writes them and leaves the position at the first line
// head.
StoredBlock readBlockFields(UndoFile& file, const UndoEntry& e) {
  CBinFileArchiver& a = file.archive();
  file.requireBody(e, kBlockFieldBytes);
  StoredBlock b;
  a.LoadValue(b.rect.package);
  a.LoadValue(b.rect.model);
  a.LoadValue(b.rect.x);
  a.LoadValue(b.rect.y);
  a.LoadValue(b.rect.width);
  a.LoadValue(b.rect.height);
  a.LoadValue(b.bytesPerPixel);
  return b;
}

// Reads (and, with a repeater, writes back) one block entry.
void transferBlock(UndoFile& file, const UndoEntry& e, LineBuffers& buffers, IPattern* pattern, IRepeater* repeater) {
  const StoredBlock b = readBlockFields(file, e);
  ILineData** lines = buffers.lines(b.bytesPerPixel);
  if (!lines) UndoFile::damaged("unknown pixel size");
  // An early test of the width: 1000 columns need at least 9000 bytes of line heads, so an
  // impossible width is refused before the loop starts.
  file.requireBody(e, std::uint64_t{b.rect.width} * kLineHeadBytes);
  bool writeBack = false;
  if (repeater) {
    const ComPtr<IImageModel> model = findModel(pattern, b.rect.package, b.rect.model);
    int modelBytes = 0;
    if (model) VEYRA_CHECK(model->GetBytesPerPixel(&modelBytes), model.Get());
    // A block whose model is gone or has another pixel size is still read and checked line by
    // line; only the copy into the design is left out.
    writeBack = model && modelBytes == b.bytesPerPixel;
    if (model && !writeBack)
      VEYRA_LOG(LogLevel::Warning, QStringLiteral("Warning: Undo block of another pixel size skipped."));
  }
  const unsigned int n = buffers.width();
  // A width of 250 with buffers of 100 goes as strips of 100, 100 and 50, placed at x, x + 100 and
  // x + 200. The 64-bit counter cannot wrap when the width is near the 32-bit limit.
  for (std::uint64_t s = 0; s < b.rect.width; s += n) {
    const auto strip = static_cast<int>(std::min<std::uint64_t>(n, b.rect.width - s));
    for (int i = 0; i < strip; ++i) readLine(file, e, lines[i], b.bytesPerPixel, b.rect.height);
    if (writeBack)
      VEYRA_CHECK(repeater->CopyBlockFromLines(lines, strip, static_cast<int>(b.rect.height), 0, 0, b.rect.package,
                                               b.rect.model, static_cast<int>(b.rect.x + s), b.rect.y, strip,
                                               static_cast<int>(b.rect.height), 1),
                  repeater);
  }
}

void logUnknownBlockTag() { VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Unknown Undo/Redo TagID found !")); }

}  // namespace

// Model, pixel size, height and repeater are settled before the entry is begun, so a block refused
// for one of them leaves no started entry in the file.
void saveBlock(UndoFile& file, LineBuffers& buffers, IPattern* pattern, char undo, const BlockRect& r,
               BlockSource source) {
  const ComPtr<IImageModel> model = findModel(pattern, r.package, r.model);
  if (!model) return;
  _EPixmapType type = PixmapType_None;
  VEYRA_CHECK(model->GetPixmapType(&type), model.Get());
  int bytesPerPixel = bytesPerPixelOf(type);
  char compressed = isCompressedType(type) ? 1 : 0;
  if (source == BlockSource::MemoryMapped) {
    VEYRA_CHECK(model->GetBytesPerPixel(&bytesPerPixel), model.Get());
    compressed = 0;
  }
  ILineData** lines = buffers.lines(bytesPerPixel);
  if (!lines) VEYRA_THROW(CVeyraException::Unexpected);  // a model of no known pixel size
  const unsigned int height = storedHeight(pattern, r.height);
  const ComPtr<IRepeater> repeater = repeaterOf(pattern);

  CBinFileArchiver& a = file.archive();
  const UndoEntry e = file.beginEntry(UndoTag::DesignBlock, undo);
  a.SaveValue(r.package);
  a.SaveValue(r.model);
  a.SaveValue(r.x);
  a.SaveValue(r.y);
  a.SaveValue(r.width);
  // The limited height is stored, not r.height, because readLine compares every line's
  // uncompressed size with this field.
  a.SaveValue(height);
  a.SaveValue(bytesPerPixel);
  const unsigned int n = buffers.width();
  for (std::uint64_t s = 0; s < r.width; s += n) {
    const auto strip = static_cast<int>(std::min<std::uint64_t>(n, r.width - s));
    // The buffers still hold the previous strip or block, so each line is set up again for this
    // height and compression before the copy.
    for (int i = 0; i < strip; ++i) VEYRA_CHECK(lines[i]->InitLine(height, compressed), lines[i]);
    VEYRA_CHECK(
        repeater->CopyBlockToLines(r.package, r.model, static_cast<int>(r.x + s), r.y, lines, strip,
                                   static_cast<int>(height), 0, 0, strip, static_cast<int>(height), 0, 1.0, 1.0),
        repeater.Get());
    for (int i = 0; i < strip; ++i) writeLine(a, lines[i], bytesPerPixel);
  }
  file.finishEntry(e);
}

void restoreBlocks(UndoFile& file, LineBuffers& buffers, IPattern* pattern, char undo) {
  const auto pass = [&](IRepeater* repeater) {
    file.forEach([&](const UndoEntry& e) {
      if (!e.ofKind(undo)) return;
      // Unknown tags are logged in the writing pass only, so one such entry gives one message
      // instead of two.
      if (e.is(UndoTag::DesignBlock))
        transferBlock(file, e, buffers, pattern, repeater);
      else if (repeater && !e.known())
        logUnknownBlockTag();
    });
  };
  // Damage found in this pass throws, so control leaves before the repeater is fetched and the
  // design is touched.
  pass(nullptr);  // checks everything first
  const ComPtr<IRepeater> repeater = repeaterOf(pattern);
  pass(repeater.Get());
}

std::vector<BlockRect> undoBlockRects(UndoFile& file) {
  std::vector<BlockRect> rects;
  file.forEach([&](const UndoEntry& e) {
    // Redo entries are left out entirely; an unknown tag among them is not logged either.
    if (!e.undo) return;
    if (e.is(UndoTag::DesignBlock))
      rects.push_back(readBlockFields(file, e).rect);
    else if (!e.known())
      logUnknownBlockTag();
  });
  return rects;
}

}  // namespace veyra::storage
