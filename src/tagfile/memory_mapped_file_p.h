#pragma once
// IMemMappedFile on mmap. The mapping is a descriptor of its own (a duplicate of the
// file's, or an anonymous memory file); views are mapped page-aligned and handed out at
// the offset asked for.
#include <atomic>
#include <cstdint>

#include "framework/interfaces/mem_mapped_file.h"

class CMemoryMappedFile final : public IMemMappedFile {
 public:
  CMemoryMappedFile() = default;
  CMemoryMappedFile(const CMemoryMappedFile&) = delete;
  CMemoryMappedFile& operator=(const CMemoryMappedFile&) = delete;

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override;
  ULONG Release() override;

  long Open(const QString& name, int fd, unsigned long protect, std::uint64_t maximumSize, unsigned long bytesToMap,
            unsigned long access, std::uint64_t offset) override;
  long Attach(int mapping, unsigned long bytesToMap, unsigned long access, std::uint64_t offset) override;
  long MapViewOfFile(unsigned long access, std::uint64_t offset, unsigned long bytes) override;
  long Map2ndViewOfFile(unsigned long access, std::uint64_t offset, unsigned long bytes) override;
  long UnmapViewOfFile() override;
  long Unmap2ndViewOfFile() override;
  int Detach() override;
  void* GetBuffer() override { return views_[0].address; }
  void* Get2ndBuffer() override { return views_[1].address; }
  void Flush(unsigned long start, unsigned long count) override;
  void Flush2nd(unsigned long start, unsigned long count) override;
  void CloseFile() override;

 private:
  struct View {
    void* address = nullptr;  // as handed out (offset asked for)
    void* base = nullptr;     // as mapped (page-aligned)
    std::size_t mappedBytes = 0;
    std::uint64_t offset = 0;
    unsigned long size = 0;
  };

  ~CMemoryMappedFile();
  long mapView(View& v, unsigned long access, std::uint64_t offset, unsigned long bytes);
  long unmapView(View& v);
  void flushView(View& v, unsigned long start, unsigned long count);
  void clearViews();

  std::atomic<ULONG> refs_{0};
  int mapping_ = -1;
  bool closeHandle_ = true;
  View views_[2];
};
