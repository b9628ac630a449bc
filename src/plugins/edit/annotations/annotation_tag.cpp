// The annotation chunks: writing both layouts, and finding them through the chunk chain.
#include "annotation_tag.h"

#include "framework/veyra_exception.h"
#include "plugins/edit/vectorbase/error_numbers.h"
#include "tagfile/bin_archiver.h"

namespace veyra::annotations {

namespace {

constexpr std::uint16_t kChunkId = 120;
constexpr std::uint16_t kHeaderSubId = 10;
constexpr std::uint16_t kAnnotationSubId = 40;
constexpr std::uint16_t kOlderSubId = 0;
constexpr std::int32_t kOlderChunk = 100;
constexpr std::int32_t kHeaderChunkBytes = 52;  // the class id, the chunk header and the six fields
constexpr std::int32_t kAnnotationChunkBytes = 8;
constexpr std::uint64_t kClassIdBytes = 16;
constexpr std::uint64_t kChunkHeaderBytes = 8;
constexpr std::uint64_t kOlderChunkHeaderBytes = 4;
constexpr int kFurtherChunks = 99;

void saveClassId(CBinFileArchiver* a, const CLSID& clsid) {
  a->SaveValue(clsid.Data1);
  a->SaveValue(clsid.Data2);
  a->SaveValue(clsid.Data3);
  a->SaveBuffer(reinterpret_cast<const char*>(clsid.Data4.data()), static_cast<UINT>(clsid.Data4.size()));
}

void saveFields(CBinFileArchiver* a, const AnnotationHeader& h) {
  a->SaveValue(h.renderMode);
  a->SaveValue(static_cast<unsigned long long>(h.offsetToNext));  // 8 bytes (unsigned long is stored in 4)
  for (const std::int32_t v : h.rect) a->SaveValue(v);
}

void loadFields(CBinFileArchiver* a, AnnotationHeader& h) {
  a->LoadValue(h.renderMode);
  unsigned long long next = 0;
  a->LoadValue(next);
  h.offsetToNext = next;
  for (std::int32_t& v : h.rect) a->LoadValue(v);
}

// The end of the chunk that starts at `start` (its header already read up to the length):
// a length shorter than the chunk's own header would read that header again.
std::uint64_t chunkEnd(CBinFileArchiver* a, std::uint64_t start, std::uint64_t headerBytes, std::uint64_t payloadEnd,
                       const char* what) {
  std::uint32_t length = 0;
  a->LoadValue(length);
  if (length < headerBytes || start + length > payloadEnd) payloadDamaged(a, what);
  return start + length;
}

// From a chunk of another sub id that ends at `end`, along the chain to the wanted one; the
// archiver is left behind the found chunk's header, the found chunk's end returned.
std::uint64_t followChain(CBinFileArchiver* a, std::uint64_t end, std::uint16_t wanted, std::uint64_t payloadEnd,
                          const char* what) {
  for (int i = 0; i < kFurtherChunks; ++i) {
    const std::uint64_t start = end;
    if (start + kChunkHeaderBytes > payloadEnd) payloadDamaged(a, what);
    a->Seek(static_cast<std::int64_t>(start), 0);
    std::uint16_t id = 0, sub = 0;
    a->LoadValue(id);  // the chunk ids are read and ignored: only the sub ids decide
    a->LoadValue(sub);
    end = chunkEnd(a, start, kChunkHeaderBytes, payloadEnd, what);
    if (sub == wanted) return end;
  }
  payloadDamaged(a, what);
}

}  // namespace

void payloadDamaged(CBinFileArchiver* a, const char* what) {
  VEYRA_THROW_TEXT(vector::err::SectionMissing,
                   QStringLiteral("%1: annotation %2").arg(a->GetFileName(), QLatin1String(what)));
}

void requirePayloadRoom(CBinFileArchiver* a, std::uint64_t payloadEnd, std::uint64_t count, std::uint64_t entryBytes,
                        std::uint64_t fixedBytes) {
  const std::uint64_t pos = a->GetPosition();
  const std::uint64_t left = pos > payloadEnd ? 0 : payloadEnd - pos;
  if (left < fixedBytes || count > (left - fixedBytes) / entryBytes) payloadDamaged(a, "body");
}

void saveAnnotationChunks(CBinFileArchiver* a, const CLSID& clsid, const AnnotationHeader& h) {
  saveClassId(a, clsid);
  a->SaveValue(kChunkId);
  a->SaveValue(kHeaderSubId);
  a->SaveValue(kHeaderChunkBytes);
  saveFields(a, h);
  a->SaveValue(kChunkId);
  a->SaveValue(kAnnotationSubId);
  a->SaveValue(kAnnotationChunkBytes);
}

void saveAnnotationChunks300(CBinFileArchiver* a, const CLSID& clsid, const AnnotationHeader& h) {
  saveClassId(a, clsid);
  a->SaveValue(kOlderChunk);
  saveFields(a, h);
  a->SaveValue(kOlderChunk);
}

AnnotationHeader loadAnnotationChunks(CBinFileArchiver* a, std::uint64_t payloadEnd) {
  AnnotationHeader h;
  const std::uint64_t start = a->GetPosition();
  char clsid[kClassIdBytes];
  a->LoadBuffer(clsid, sizeof clsid);  // the list has read it already
  std::uint16_t id = 0, sub = 0;
  a->LoadValue(id);
  a->LoadValue(sub);
  if (sub == kOlderSubId) {
    loadFields(a, h);
  } else {
    // The header chunk's length counts from the class id.
    std::uint64_t end = chunkEnd(a, start, kClassIdBytes + kChunkHeaderBytes, payloadEnd, "header chunk");
    if (sub != kHeaderSubId) end = followChain(a, end, kHeaderSubId, payloadEnd, "header chunk");
    loadFields(a, h);
    a->Seek(static_cast<std::int64_t>(end), 0);
  }
  const std::uint64_t q = a->GetPosition();
  if (q + kOlderChunkHeaderBytes > payloadEnd) payloadDamaged(a, "chunk");
  a->LoadValue(id);
  a->LoadValue(sub);
  if (sub != kOlderSubId) {
    std::uint64_t end = chunkEnd(a, q, kChunkHeaderBytes, payloadEnd, "chunk");
    if (sub != kAnnotationSubId) end = followChain(a, end, kAnnotationSubId, payloadEnd, "chunk");
    a->Seek(static_cast<std::int64_t>(end), 0);
  }
  return h;
}

}  // namespace veyra::annotations
