#pragma once
// Error numbers of the settings store.
namespace veyra::settings::err {
inline constexpr int CreateFailed = 11;
}  // namespace veyra::settings::err
