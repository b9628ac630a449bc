#pragma once
// Result codes of the component model, with the values the stored data and the
// components' callers expect.
#include <cstdint>

using HRESULT = std::int32_t;
using ULONG = std::uint32_t;
using DWORD = std::uint32_t;
using WORD = std::uint16_t;
using BYTE = std::uint8_t;

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

constexpr HRESULT hresultFrom(std::uint32_t v) { return static_cast<HRESULT>(v); }

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = hresultFrom(0x80004001u);
constexpr HRESULT E_NOINTERFACE = hresultFrom(0x80004002u);
constexpr HRESULT E_POINTER = hresultFrom(0x80004003u);
constexpr HRESULT E_ABORT = hresultFrom(0x80004004u);
constexpr HRESULT E_FAIL = hresultFrom(0x80004005u);
constexpr HRESULT E_UNEXPECTED = hresultFrom(0x8000FFFFu);
constexpr HRESULT E_ACCESSDENIED = hresultFrom(0x80070005u);
constexpr HRESULT E_HANDLE = hresultFrom(0x80070006u);
constexpr HRESULT E_OUTOFMEMORY = hresultFrom(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = hresultFrom(0x80070057u);
constexpr HRESULT CLASS_E_NOAGGREGATION = hresultFrom(0x80040110u);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = hresultFrom(0x80040111u);
constexpr HRESULT REGDB_E_CLASSNOTREG = hresultFrom(0x80040154u);
constexpr HRESULT CO_E_CLASSSTRING = hresultFrom(0x800401F3u);
constexpr HRESULT CONNECT_E_NOCONNECTION = hresultFrom(0x80040200u);
constexpr HRESULT CONNECT_E_ADVISELIMIT = hresultFrom(0x80040201u);
constexpr HRESULT CONNECT_E_CANNOTCONNECT = hresultFrom(0x80040202u);
constexpr HRESULT DISP_E_EXCEPTION = hresultFrom(0x80020009u);

// Creation contexts are accepted for the callers' sake; every object is in-process.
constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
constexpr DWORD CLSCTX_ALL = 0x17;
