/*
 * Carries a record's payload as plain bytes and replaces only the eight-byte next offset inside
 * it. load reads everything and decodes that offset into next_; save writes the bytes around the
 * slot and next_ in its place, so a setNext between them relinks the chain. save relies on an
 * earlier successful load, because it takes the slot to lie inside bytes_.
 */
#include "stored_payload.h"

#include <algorithm>

#include "framework/veyra_exception.h"
#include "tagfile/bin_archiver.h"
#include "tagfile/error_numbers.h"

namespace veyra::tagfile {

namespace {

// A buffer call takes at most 4 GiB - 1: payloads go through in chunks.
constexpr std::uint64_t kChunk = std::uint64_t(1) << 30;

void saveRange(CBinFileArchiver* a, const char* data, std::uint64_t n) {
  for (std::uint64_t done = 0; done < n;) {
    const std::uint64_t part = std::min(kChunk, n - done);
    // 2.5 GiB go out as 1, 1 and 0.5 GiB.
    a->SaveBuffer(data + done, static_cast<UINT>(part));
    done += part;
  }
}

}  // namespace

// The minimum is raised to cover the slot: offset 16 with minBytes 20 gives 24.
StoredPayload::StoredPayload(std::uint64_t nextOffsetAt, std::uint64_t minBytes)
    : nextAt_(nextOffsetAt), minBytes_(std::max(minBytes, nextOffsetAt + 8)) {}

void StoredPayload::load(CBinFileArchiver* a, std::uint64_t length) {
  if (length < minBytes_)
    VEYRA_THROW_TEXT(err::TagBeyondFile,
                     QStringLiteral("%1: a record of %2 bytes at offset %3 is shorter than its %4 fixed bytes")
                         .arg(a->GetFileName())
                         .arg(length)
                         .arg(a->GetPosition())
                         .arg(minBytes_));
  // A local buffer, so a read that ends early throws without changing the object.
  std::vector<char> bytes(length, 0);
  for (std::uint64_t done = 0; done < length;) {
    const std::uint64_t part = std::min(kChunk, length - done);
    if (a->LoadBuffer(bytes.data() + done, static_cast<UINT>(part)) != part) VEYRA_THROW(err::EndOfFile);
    done += part;
  }
  std::uint64_t next = 0;
  for (int i = 0; i < 8; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[nextAt_ + std::uint64_t(i)]);
    // In Intel order byte i lands at bit 8 * i; otherwise the first byte is the highest and lands
    // at bit 56.
    next |= std::uint64_t(byte) << (8 * (a->GetIntel() ? i : 7 - i));
  }
  bytes_ = std::move(bytes);
  next_ = next;
}

void StoredPayload::save(CBinFileArchiver* a) const {
  // In three pieces, so that a large payload is never copied to change eight bytes.
  saveRange(a, bytes_.data(), nextAt_);
  a->SaveValue(static_cast<unsigned long long>(next_));
  saveRange(a, bytes_.data() + nextAt_ + 8, bytes_.size() - nextAt_ - 8);
}

}  // namespace veyra::tagfile
