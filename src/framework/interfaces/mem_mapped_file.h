#pragma once
// A file mapping with up to two views, for large pixel or polygon data in temporary
// files. Results are 1 for success and 0 for failure; failures are logged, never thrown.
//
// Handles are file descriptors: Open maps an open file (or, with -1, anonymous memory of
// the maximum size); Detach hands out the mapping's descriptor for another object's
// Attach. Offsets need not be page-aligned.
#include <QString>
#include <cstdint>

#include "platform/unknown.h"

// Protection of the mapping.
constexpr unsigned long PAGE_READONLY = 0x02;
constexpr unsigned long PAGE_READWRITE = 0x04;
constexpr unsigned long PAGE_WRITECOPY = 0x08;
// Access of a view.
constexpr unsigned long FILE_MAP_COPY = 0x0001;
constexpr unsigned long FILE_MAP_WRITE = 0x0002;
constexpr unsigned long FILE_MAP_READ = 0x0004;
constexpr unsigned long FILE_MAP_ALL_ACCESS = 0xF001F;

struct IMemMappedFile : IUnknown {
  VEYRA_INTERFACE(IMemMappedFile, IUnknown, "{44169167-4B89-4BE3-AFB9-FE6DBC60166A}")
  // Creates the mapping of fd (grown to maximumSize when that is larger and the mapping
  // writable; 0 takes the file's size) and maps the first view.
  virtual long Open(const QString& u_bstrName, int u_inFile, unsigned long u_ulProtect, std::uint64_t u_ui64MaximumSize,
                    unsigned long u_ulNumberOfBytesToMap, unsigned long u_ulDesiredAccess,
                    std::uint64_t u_ui64FileOffset) = 0;
  virtual long Attach(int u_inMapping, unsigned long u_ulNumberOfBytesToMap, unsigned long u_ulDesiredAccess,
                      std::uint64_t u_ui64FileOffset) = 0;
  // A byte count of 0 maps up to the end of the mapping.
  virtual long MapViewOfFile(unsigned long u_ulDesiredAccess, std::uint64_t u_ui64FileOffset,
                             unsigned long u_ulNumberOfBytesToMap) = 0;
  virtual long Map2ndViewOfFile(unsigned long u_ulDesiredAccess, std::uint64_t u_ui64FileOffset,
                                unsigned long u_ulNumberOfBytesToMap) = 0;
  virtual long UnmapViewOfFile() = 0;
  virtual long Unmap2ndViewOfFile() = 0;
  virtual int Detach() = 0;
  virtual void* GetBuffer() = 0;
  virtual void* Get2ndBuffer() = 0;
  // Writes back count bytes of the view from start (0: to the end of the view).
  virtual void Flush(unsigned long u_ulStartBytePosition, unsigned long u_ulNumberOfBytesToFlush) = 0;
  virtual void Flush2nd(unsigned long u_ulStartBytePosition, unsigned long u_ulNumberOfBytesToFlush) = 0;
  virtual void CloseFile() = 0;
};

// A new object without a mapping, with one reference.
void CreateMemMappedFile(IMemMappedFile** out);
