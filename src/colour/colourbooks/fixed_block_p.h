#pragma once
// The fixed-block colour-book file (".cat"): a 112-byte header, a 692-byte book block and a
// chain of 129-byte colour records, little-endian after "II" and big-endian after "MM"; and
// the tab-separated Lab text book (".txt"), which is converted into one.
#include <QByteArray>
#include <QString>

#include "colour_store_p.h"

namespace veyra::colourbooks {

inline constexpr int kHeaderSize = 112;
inline constexpr int kBookBlockSize = 692;
inline constexpr int kFirstRecord = kHeaderSize + kBookBlockSize;  // 804
inline constexpr int kRecordSize = 129;

// The book of a fixed-block file (its name left to the caller). A file that cannot be read,
// a record beyond the end, a chain that returns to a record or holds more records than the
// file has room for: 4136 naming the file.
BookImage readFixedBlockBook(const QString& path);

// The fixed-block bytes of a text book (name: the book name written into the file). A line
// that lacks a field, or whose L, a or b is not a number or outside 0..100, -150..150, is
// 4136 naming the file. X, Y and Z beyond what the file holds (0 to 655.35) are clamped, told
// by one warning line.
QByteArray convertTextBook(const QString& textPath, const QString& bookName);

// The import's whole road from a file: a ".txt" is converted first into the ".cat" of its
// lower-cased file name beside it (kept when one is there already), then read.
BookImage colourBookOfFile(const QString& path);

}  // namespace veyra::colourbooks
