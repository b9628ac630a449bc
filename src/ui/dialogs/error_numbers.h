#pragma once
// Error numbers of the dialog bases.
namespace veyra::dialogs::err {
inline constexpr int DestinationWithoutName = 5015;  // the destination design needs a name
}  // namespace veyra::dialogs::err
