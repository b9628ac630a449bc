#pragma once
// Error numbers of the observer service.
namespace veyra::observer::err {
inline constexpr int AlreadyRegistered = 4350;
inline constexpr int NotRegistered = 4351;
}  // namespace veyra::observer::err
