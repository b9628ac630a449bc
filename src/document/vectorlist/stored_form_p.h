#pragma once
// How the vector object lists lie in a design file: record identities, the fixed sizes of
// the list payload and of an object's record frame, and the readings this system takes
// where the stored form leaves a choice.
#include <cstdint>

namespace veyra::vectorlist::stored {

inline constexpr short kVectorListMain = 21884;
inline constexpr short kAnnotationListMain = 21384;
inline constexpr short kVectorListVersion = 503;
inline constexpr short kAnnotationListVersion = 501;
inline constexpr short kRawListSub = 10000;

// Tree record layout by list version: 501 without expansion flag and name, 502 with the
// expansion flag, 503 with the name.
inline constexpr short kFirstTreeVersion = 501;
inline constexpr short kExpandedVersion = 502;
inline constexpr short kNamedVersion = 503;

inline constexpr std::uint64_t kListHeadBytes = 12;  // object count (32), first offset (64)
inline constexpr std::uint64_t kTreeCountBytes = 4;
inline constexpr std::uint64_t kTreeRecordBytes = 15;  // current form, without the name
// Smallest record of a stored version: 501 has neither expansion flag nor name length.
inline std::uint64_t minTreeRecordBytes(short version) {
  return version >= kNamedVersion ? 15 : version >= kExpandedVersion ? 11 : 10;
}

// An object's record frame: the class id at payload offset 0, the next-object offset at
// payload offset 28; a payload shorter than kObjectFrameBytes cannot be chained.
inline constexpr std::uint64_t kNextOffsetInPayload = 28;
inline constexpr std::uint64_t kObjectFrameBytes = 36;
inline constexpr std::uint64_t kShortestObjectRecord = 10 + kObjectFrameBytes;

// Nesting deeper than this is not a design a user drew but a damaged tree; it is refused
// before the recursion could exhaust the stack.
inline constexpr int kMaxGroupDepth = 1000;

// The list's record length covers its objects: they are written inside the list's record,
// so a reader that skips the list skips its objects too. Files whose list length covers
// only the head and the tree read as well, since the objects are reached by their
// absolute offsets, never by the length.

// The 3.00 record head as the tag file writes it: ids and version (2 bytes each) and a
// 64-bit length.
inline constexpr std::uint64_t k300HeadBytes = 14;

// The annotation list of a 3.00 copy is stored as version 100 (the 3.00 record table);
// its payload is that of version 501, so version 100 reads as 501. The vector list has no
// 3.00 form (there were no vector tools then): a 3.00 copy leaves it out.
inline constexpr short kAnnotationList300Version = 100;

}  // namespace veyra::vectorlist::stored
