#pragma once
// The common record of a vector object: the identity, edit and graphics sections that
// open the tag body of every vector class, in the current form (layout 120, each section
// with its id and length), the older forms without section headers (layouts 100 and 110)
// and the 48-byte form of version 3.00. Readers skip what a newer writer appended to a
// section and foreign sections before a wanted one, and check every count from the file
// against the bytes its section (or, for the older forms, the record) still holds.
#include <QByteArray>
#include <cstdint>

#include "platform/guid.h"
#include "plugins/edit/vectorbase/vector_data.h"

class CBinFileArchiver;

namespace veyra::vector {

inline constexpr std::uint16_t kSectionLayout = 120;
inline constexpr std::uint16_t kIdentitySection = 10;
inline constexpr std::uint16_t kEditSection = 20;
inline constexpr std::uint16_t kGraphicsSection = 30;
inline constexpr std::uint64_t kIdentityBytes = 52;
inline constexpr std::uint64_t kRecord300Bytes = 48;
// Foreign sections a reader passes over before it gives up on the one it wants.
inline constexpr int kMaxForeignSections = 99;

std::uint64_t editSectionBytes(const VectorCommonData& d);
std::uint64_t graphicsSectionBytes(const VectorCommonData& d);
// The three sections together.
std::uint64_t commonRecordBytes(const VectorCommonData& d);

void saveCommonRecord(CBinFileArchiver* a, const CLSID& clsid, const VectorCommonData& d);
void saveRecord300(CBinFileArchiver* a, const CLSID& clsid, const VectorCommonData& d);

// Reads the three sections from the archiver's position into d; recordEnd is the first byte
// behind the tag body. What was read before a failure stays in d.
void loadCommonRecord(CBinFileArchiver* a, std::uint64_t recordEnd, VectorCommonData& d);

// The class's own bytes behind the common sections, kept as stored by a class that does
// not read them itself, so that a save writes them back unchanged.
QByteArray loadClassTail(CBinFileArchiver* a, std::uint64_t recordEnd);

}  // namespace veyra::vector
