#pragma once
// The package table of a design as the container header stores it: 100 entries of offset,
// number of models, position and name, then the shapes, background flags, the background
// raw data's place and the numbers of stored line tables of the packages in use.
#include <array>
#include <cstdint>
#include <vector>

#include <QString>

class CBinFileArchiver;

namespace veyra::models {

inline constexpr short kHeaderMainID = 16904;  // 0x4208
inline constexpr short kHeaderVersion = 107;
inline constexpr int kTableEntries = 100;
inline constexpr int kNameUnits = 20;
inline constexpr int kMaxOrdinaryPackages = 10;  // what a design may add; a file may hold more

// In a header of version 105 the containers packed the loaded flag into bit 1 and the
// non-deleted flag into bit 0 of a model's state byte; every other version stores the loaded
// flag there. The header's version decides, not the container's.
inline bool packedStateByte(short headerVersion) { return headerVersion == 105; }

struct PackageEntry {
  std::uint64_t offset = 0;
  unsigned short models = 0;
  short position = 0;
  QString name;  // at most 20 code units
  unsigned int x = 0, y = 0, width = 0, height = 0;
  unsigned char bkgFlag = 1;
  unsigned short lineTables = 0;  // models with stored line tables
};

struct PackageTable {
  PackageTable();  // entry i: position i, name i + 1

  std::array<PackageEntry, kTableEntries> entries;
  unsigned short count = 1;  // packages in use, the background package included
  unsigned short bkgCount = 0;
  std::uint64_t bkgOffset = 0;
  unsigned char toggle = 0;

  // The first package (lowest number) shown at a position; -1 when none is.
  int packageAt(unsigned short position) const;
  // Moves the package at old to new; the packages between shift by one place.
  void moveInSequence(unsigned short oldPosition, unsigned short newPosition);
  // Drops entry p: later entries move down, later positions close the gap. The count is the caller's.
  void removeEntry(unsigned short p);

  static std::uint64_t bodyBytes(unsigned short count) { return 5213 + 19 * std::uint64_t{count}; }

  // The current form; the shapes are the entries' (the caller puts the containers' there).
  void save(CBinFileArchiver* a) const { saveFields(a, true); }
  // The form of release 3.00: the same without the numbers of stored line tables.
  void save3_00(CBinFileArchiver* a) const { saveFields(a, false); }
  // Any version 100 to 107. Counts and fields are checked before they are used: a table
  // that does not fit throws and leaves this table as it was.
  void load(CBinFileArchiver* a, short version, unsigned int designWidth, unsigned int designHeight);

 private:
  void saveFields(CBinFileArchiver* a, bool lineTables) const;
};

}  // namespace veyra::models
