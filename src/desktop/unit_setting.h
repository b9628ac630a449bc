#pragma once
// The user's length unit, read without writing anything: millimetres when the settings
// cannot be read (no home, or a sandbox that hides it).
namespace veyra::desktop {

int readLengthUnit();

}  // namespace veyra::desktop
