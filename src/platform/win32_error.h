#pragma once
// Win32 error numbers answered by the stand-ins that keep the Win32 calling style
// (registry, files). Only the numbers in use are listed.
#include <cstdint>

using LONG = std::int32_t;

constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_ACCESS_DENIED = 5;
constexpr LONG ERROR_WRITE_FAULT = 29;
constexpr LONG ERROR_INVALID_PARAMETER = 87;
constexpr LONG ERROR_BADDB = 1009;
