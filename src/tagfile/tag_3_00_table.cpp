/*
 * Translates an object's main and sub id into the main id and version of its 3.00 record, by
 * searching a small constant table.
 */
#include "tag_3_00_table.h"

namespace veyra::tagfile {
namespace {

// main and sub together are the key, and each pair occurs once. storedMain differs from main in
// one row only: 17089/10 is stored under 16984.
struct Form300 {
  short main;
  short sub;
  short version;
  short storedMain;
};

constexpr Form300 kForms[] = {
    {16484, 10, 101, 16484}, {16484, 50, 101, 16484}, {16534, 20, 100, 16534}, {16584, 0, 101, 16584},
    {16894, 0, 103, 16894},  {16904, 0, 106, 16904},  {16984, 0, 101, 16984},  {16984, 10, 102, 16984},
    {16984, 20, 104, 16984}, {17084, 0, 102, 17084},  {17084, 10, 105, 17084}, {17089, 10, 101, 16984},
    {17094, 0, 101, 17094},  {17094, 20, 102, 17094}, {17284, 10, 102, 17284}, {17284, 20, 102, 17284},
    {17384, 0, 100, 17384},  {17784, 0, 101, 17784},  {21384, 0, 100, 21384},  {21884, 10, 100, 21884},
    {21884, 20, 100, 21884}, {23384, 0, 100, 23384},  {24384, 0, 100, 24384},  {24384, 10, 104, 24384},
};

}  // namespace

bool Lookup3_00Form(short mainID, short subID, short* mainID300, short* version300) {
  for (const Form300& f : kForms)
    if (f.main == mainID && f.sub == subID) {
      // Either output may be null; when no row matches, neither is written.
      if (mainID300) *mainID300 = f.storedMain;
      if (version300) *version300 = f.version;
      return true;
    }
  return false;
}

}  // namespace veyra::tagfile
