#pragma once
// The record identities of the 3.00 file form; record lists ask it which of their objects a
// 3.00 copy holds.
namespace veyra::tagfile {

// The main id and version of an object's 3.00 record; false when it has none.
bool Lookup3_00Form(short mainID, short subID, short* mainID300, short* version300);

}  // namespace veyra::tagfile
