#pragma once
// A value table tried on one screen in the view before it is applied: installed in a view's
// render pipeline for a package and screen, it maps each block of that screen's pixel values
// through the table, weighted by the quick mask and an alpha mask. The owner lives longer than
// every installation: AddRef and Release count nothing.
//
// The table is an immutable block swapped under a small lock, so a tile rendering on a worker
// while the user-interface thread sets a new table uses one table throughout. A value beyond
// the table leaves its pixel unchanged.
#include <array>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/interfaces/blend_preprocessor.h"

namespace veyra::rendering {

class CValueTablePreprocessor final : public IBlendPreprocessor {
 public:
  CValueTablePreprocessor() = default;
  CValueTablePreprocessor(const CValueTablePreprocessor&) = delete;
  CValueTablePreprocessor& operator=(const CValueTablePreprocessor&) = delete;

  // entries values of entrySize bytes each (1 or 2; native order) copied from source; replaces
  // the previous table. Another entry size, or no source, leaves no table.
  void SetTable(const void* source, std::size_t entries, std::size_t entrySize);
  bool HasTable() const;

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 2; }

  HRESULT Do(void* iBuffer, int iBufferWidth, int iSizeX, int iSizeY, int iBytesPerPixels,
             unsigned char* iQuickMaskBuffer, int iQuickMaskBufferWidth, int u_inQuickMaskOffsetX,
             int u_inQuickMaskOffsetY) override;
  HRESULT DoEx(unsigned char* iAlphaMaskBuffer, void* iBuffer, int iBufferWidth, int iSizeX, int iSizeY,
               int iBytesPerPixels, unsigned char* iQuickMaskBuffer, int iQuickMaskBufferWidth,
               int u_inQuickMaskOffsetX, int u_inQuickMaskOffsetY) override;

  // The look-ups made from one table: every value of 1 and of 2 bytes to its entry, the
  // values beyond the table to themselves.
  struct Table {
    std::array<unsigned char, 256> bytes{};      // the plain loop's entries, the low 8 bits
    std::array<unsigned short, 256> entries8{};  // the masked loops' entries of byte values
    std::vector<unsigned short> entries16;       // 65536 entries of 16-bit values
  };

 private:
  std::shared_ptr<const Table> table() const;

  mutable std::mutex lock_;  // a leaf: guards table_ only
  std::shared_ptr<const Table> table_;
};

}  // namespace veyra::rendering
