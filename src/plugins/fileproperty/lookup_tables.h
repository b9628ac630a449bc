#pragma once
// The lookup tables of the system database that the file property dialogs offer: a fixed
// table of their names, so that a dialog is given an index, never a table or column name.
// Every value travels as a bound parameter.
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

namespace veyra::fileproperty {

enum class Lookup : int {
  Collection = 0,
  PrintingProcess = 1,
  DigitalPrintingProcess = 2,
  DyestuffGroup = 3,
  Keyword = 4,
};

// The longest name a lookup column keeps.
inline constexpr int kLookupNameLength = 50;

// The names of the table ordered by name. Throws the record set's failure.
QStringList lookupNames(Lookup table);
// Adds the name (cut to the column's length) as a new row.
void addLookupName(Lookup table, const QString& name);
// Gives every row named from the name to (cut to the column's length).
void renameLookupName(Lookup table, const QString& from, const QString& to);
// Deletes the rows of that name.
void deleteLookupName(Lookup table, const QString& name);
// The customer names of the customers table ordered by name.
QStringList customerNames();
// Runs a query of fixed text with its values bound and answers the named columns of every
// row in order. Throws the record set's failure.
std::vector<QVariantList> queryRows(const QString& sql, const QVariantList& values, const QStringList& columns);
// Whether a system database is set for the record sets (the program sets it at start-up).
bool lookupsAvailable();

}  // namespace veyra::fileproperty
