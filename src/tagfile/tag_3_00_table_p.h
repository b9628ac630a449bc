#pragma once
// The record identities of the 3.00 file form.
namespace veyra::tagfile {

// The main id and version of an object's 3.00 record; false when it has none.
bool Lookup3_00Form(short mainID, short subID, short* mainID300, short* version300);

}  // namespace veyra::tagfile
