// Reading and writing the package table of the container header.
#include "package_table.h"

#include <algorithm>

#include "error_numbers.h"
#include "framework/veyra_exception.h"
#include "tagfile/bin_archiver.h"

namespace veyra::models {
namespace {
// Offset 8, models 2, position 2 and a name of 20 two-byte units: 52 bytes.
constexpr std::uint64_t kPackageEntryBytes = 52;

// 64-bit fields go through the archiver as unsigned long long.
std::uint64_t load64(CBinFileArchiver* a) {
  unsigned long long v = 0;
  a->LoadValue(v);
  return v;
}

void damaged(const QString& why) { VEYRA_THROW_TEXT(err::DamagedPackageTable, why); }
}  // namespace

// Entries beyond the count get a position and name too, because saveFields writes all 100 of them.
PackageTable::PackageTable() {
  for (int i = 0; i < kTableEntries; ++i) {
    entries[i].position = static_cast<short>(i);
    entries[i].name = QString::number(i + 1);
  }
}

int PackageTable::packageAt(unsigned short position) const {
  for (int i = 0; i < count; ++i)
    if (entries[i].position == position) return i;
  return -1;
}

void PackageTable::moveInSequence(unsigned short oldPosition, unsigned short newPosition) {
  if (oldPosition == newPosition) return;
  // The package is looked up before the loop, since the shift can give a neighbour the old
  // position as well. Without a match, entry 0 is taken.
  const int k = std::max(packageAt(oldPosition), 0);
  for (int i = 0; i < count; ++i) {
    short& pos = entries[i].position;
    // With positions 0, 1, 2, 3, a move from 1 to 3 gives 0, 3, 1, 2, and a move from 3 to 1 gives
    // 0, 2, 3, 1. The moved package is outside both ranges and gets its place after the loop.
    if (oldPosition < newPosition && pos > oldPosition && pos <= newPosition) --pos;
    if (oldPosition > newPosition && pos >= newPosition && pos < oldPosition) ++pos;
  }
  entries[k].position = static_cast<short>(newPosition);
}

void PackageTable::removeEntry(unsigned short p) {
  if (p >= kTableEntries) return;
  // Kept now because the next loop overwrites entry p.
  const short removed = entries[p].position;
  for (int i = p; i + 1 < kTableEntries; ++i) entries[i] = entries[i + 1];
  // The last entry is left out: with the default positions, entries 0 to 98 end at 0 to 98 again
  // and entry 99 keeps 99.
  for (int i = 0; i + 1 < kTableEntries; ++i)
    if (entries[i].position > removed) --entries[i].position;
}

void PackageTable::saveFields(CBinFileArchiver* a, bool lineTables) const {
  a->SaveValue(bkgCount);
  a->SaveValue(static_cast<unsigned short>(count - bkgCount));
  // Writing unused entries too keeps this block at 5200 bytes, which load relies on to find the
  // shapes.
  for (const PackageEntry& e : entries) {
    a->SaveValue(static_cast<unsigned long long>(e.offset));
    a->SaveValue(e.models);
    a->SaveValue(e.position);
    a->SaveString_U(e.name.left(kNameUnits), kNameUnits);
  }
  for (int i = 0; i < count; ++i) {
    const PackageEntry& e = entries[i];
    a->SaveValue(e.x);
    a->SaveValue(e.y);
    a->SaveValue(e.width);
    a->SaveValue(e.height);
  }
  for (int i = 0; i < count; ++i) a->SaveValue(entries[i].bkgFlag);
  a->SaveValue(static_cast<unsigned long long>(bkgCount ? bkgOffset : 0));
  a->SaveValue(bkgCount ? toggle : static_cast<unsigned char>(0));
  // load expects these numbers just for versions above 106, so the version stored with the table
  // must match the form chosen here.
  if (lineTables)
    for (int i = 0; i < count; ++i) a->SaveValue(entries[i].lineTables);
}

void PackageTable::load(CBinFileArchiver* a, short version, unsigned int designWidth, unsigned int designHeight) {
  if (version < 100 || version > kHeaderVersion) damaged(QStringLiteral("version %1").arg(version));
  // Fields go into a local table that replaces this one in the last statement, so a throw on the
  // way changes nothing here.
  PackageTable t;
  a->LoadValue(t.bkgCount);
  unsigned short ordinary = 0;
  a->LoadValue(ordinary);
  // Package 0 always exists, at most one background package, and no more than the table holds.
  if (t.bkgCount > 1 || ordinary == 0 || ordinary + t.bkgCount > kTableEntries)
    damaged(QStringLiteral("%1 packages and %2 background packages").arg(ordinary).arg(t.bkgCount));
  // The check added the counts as int, so they could not wrap: 99 ordinary packages and one
  // background package fill the table, 100 and one are refused.
  t.count = static_cast<unsigned short>(ordinary + t.bkgCount);
  const std::uint64_t start = a->GetPosition();
  for (int i = 0; i < t.count; ++i) {
    PackageEntry& e = t.entries[i];
    e.offset = load64(a);
    a->LoadValue(e.models);
    a->LoadValue(e.position);
    a->LoadString_U(e.name, kNameUnits);
    e.lineTables = e.models;  // older headers: every model has its table
  }
  // Entries beyond the packages in use are skipped, not read.
  if (version > 100) {
    // Counted from the first entry, so the jump lands on the shapes however many entries were
    // read.
    a->Seek(static_cast<std::int64_t>(start + kPackageEntryBytes * kTableEntries), 0);
    for (int i = 0; i < t.count; ++i) {
      PackageEntry& e = t.entries[i];
      a->LoadValue(e.x);
      a->LoadValue(e.y);
      a->LoadValue(e.width);
      a->LoadValue(e.height);
    }
  } else {
    // Version 100 stores no shapes: each package covers the whole design, with x and y left at 0.
    for (int i = 0; i < t.count; ++i) {
      t.entries[i].width = designWidth;
      t.entries[i].height = designHeight;
    }
  }
  // Fields a version lacks keep their defaults: background flag 1, background offset 0, toggle 0.
  if (version > 101)
    for (int i = 0; i < t.count; ++i) a->LoadValue(t.entries[i].bkgFlag);
  if (version > 103) t.bkgOffset = load64(a);
  if (version > 105) a->LoadValue(t.toggle);
  if (version > 106) {
    for (int i = 0; i < t.count; ++i) {
      PackageEntry& e = t.entries[i];
      a->LoadValue(e.lineTables);
      if (e.lineTables > e.models)
        damaged(QStringLiteral("package %1: %2 line tables of %3 models").arg(i).arg(e.lineTables).arg(e.models));
    }
  }
  if (t.bkgCount == 0) t.toggle = 0;
  *this = std::move(t);
}

}  // namespace veyra::models
