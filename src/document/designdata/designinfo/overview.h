#pragma once
// The square thumbnail a design carries in its file, and its tag.
#include <cstdint>
#include <vector>

#include "document/models/tag_object_frame.h"
#include "framework/interfaces/model_header_peers.h"
#include "framework/interfaces/overview.h"
#include "platform/com_object.h"
#include "platform/sys_colors.h"

namespace veyra::designdata {

class COverview : public ComObject<COverview, IOverview, CQVErrorImpl, CTagObjectFrame<COverview>> {
 public:
  static constexpr short kMainID = 17784;
  static constexpr short kVersion = 101;
  // The system's button-face colour (0x00BBGGRR), the background of every thumbnail.
  static constexpr unsigned int kButtonFace = GetSysColor(COLOR_BTNFACE);
  static constexpr unsigned int kOlderEdge = 150;

  COverview() : ComObject(kMainID, static_cast<short>(0), kVersion) {}
  HRESULT QueryInterface(REFIID riid, void** ppv) override;

  HRESULT IsValid(char* out) override;
  HRESULT GetSize(unsigned int* out) override;
  HRESULT SetSizeAndClear(unsigned int size) override;
  HRESULT SetTessarowOverview() override;
  HRESULT GetOverviewTRC(unsigned int* count, unsigned int** pixels) override;
  HRESULT GetScaledRGBOverview(unsigned int edge, unsigned int** pixels) override;
  HRESULT SetTessarowG08Overview(unsigned char* source) override;
  // Rendering through the block renderer (overview_render.cpp). SetOverviewTRC also answers
  // the container header's refresh after a direct write.
  HRESULT SetOverviewTRC(IPattern* design) override;
  HRESULT SetOverviewTRC_3_00(IPattern* design) override;
  HRESULT GetColorwayOverview(IPattern* design, unsigned short colorway, unsigned int edge,
                              unsigned int** pixels) override;
  HRESULT CreateOverviewTRC(IPattern* design, _ModelPosition* models, unsigned short count, unsigned short colorway,
                            _ERenderUse use, unsigned int edge, unsigned int** pixels) override;

  // The 32-bit form stores the pixels with bytes 0 and 2 exchanged, as the older files
  // hold them, and no valid flag: what it writes reads back as it was.
  void SaveAsTagObj(CBinFileArchiver* a) override;
  void SaveAsTagObj_3_00(CBinFileArchiver* a) override { saveWide(a); }
  void LoadAsTagObj(CBinFileArchiver* a) override;
  std::uint64_t GetSavedBytes() override;
  std::uint64_t GetSavedBytes_3_00() override { return pixelBytes() + 5; }

 private:
  bool wideForm() const { return GetMainID() & kLength64Flag; }
  std::uint64_t pixelBytes() const { return 4 * std::uint64_t(pixels_.size()); }
  void saveWide(CBinFileArchiver* a);
  void savePixels(CBinFileArchiver* a, bool exchangeRedBlue);
  void renderStored(IPattern* design, bool withoutVectors);

  char valid_ = 0;
  std::uint32_t size_ = 0;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace veyra::designdata
