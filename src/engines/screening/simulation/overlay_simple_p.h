#pragma once
// The overlay calculator: up to 66 halftone calculators in layer slots (slot 0 the
// substrate), simulated in overprint by adding their remission energies, weighted by the
// ink trapped under each layer, with opaque and pigment-white inks handled apart.
//
// Each slot keeps a copy of its calculator's energy table, refreshed when the calculator's
// colour changes. The slots are guarded: a simulation reads them under the shared lock, and
// a change of a slot (also from a calculator's notification on another thread) waits for it.
#include <memory>
#include <shared_mutex>
#include <vector>

#include "framework/interfaces/simulation.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "overprint_tables_p.h"

namespace veyra::screening {

class COverlaySimple : public ComObject<COverlaySimple, ICOMOverlay, CQVErrorImpl, CObserverImpl<COverlaySimple>> {
 public:
  COverlaySimple();
  ~COverlaySimple() override;

  HRESULT setHalftoneCalculator(int u_iLayer, ICOMHalftone* u_pHTCalc) override;
  HRESULT prepareLayers(int u_iSize, const int* u_piLayers) override;
  HRESULT overlithL08ToTRC(unsigned char* const* u_pL08SrcDensityBuffer, int iModels, unsigned int u_uiSrcBufferW,
                           unsigned int u_uiSrcBufferH, unsigned int u_uiSrcX, unsigned int u_uiSrcY,
                           unsigned int* u_ptrcTRCDstBuffer, unsigned int u_uiTRCBufferW, unsigned int u_uiTRCBufferH,
                           unsigned int u_uiTRCX, unsigned int u_uiTRCY, unsigned char u_ucConstAlpha,
                           unsigned int u_uiWidth, unsigned int u_uiHeight, IPattern* u_pPattern,
                           int u_inColorwayNr) override;
  HRESULT overlithL08ToLab(unsigned char* const* u_pL08SrcDensityBuffer, int iModels, unsigned int u_uiSrcBufferW,
                           unsigned int u_uiSrcBufferH, unsigned int u_uiSrcX, unsigned int u_uiSrcY,
                           unsigned int* u_ptrcTRCDstBuffer, unsigned int u_uiTRCBufferW, unsigned int u_uiTRCBufferH,
                           unsigned int u_uiTRCX, unsigned int u_uiTRCY, unsigned char u_ucConstAlpha,
                           unsigned int u_uiWidth, unsigned int u_uiHeight, IPattern* u_pPattern,
                           int u_inColorwayNr) override;
  HRESULT overlithDensityToXYZ(const int* u_pinSrcDensities, int iModels, unsigned short* u_pusXYZDstBuffer) override;
  HRESULT CloneButUseSameHTCalculator(ICOMOverlay** u_ppIOverlay) override;
  HRESULT Destroy() override;

  HRESULT InformedAction(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, unsigned char* u_pvData,
                         int u_inDataSize) override;

  // The arguments of one rectangle simulation.
  struct Rectangle {
    unsigned char* const* sources;
    int models;
    unsigned int srcW, srcH, srcX, srcY;
    unsigned int* dst;
    unsigned int dstW, dstH, dstX, dstY, width, height;
  };

 private:
  struct EnergyCopy {
    void operator()(float* p) const;
  };
  struct Slot {
    ComPtr<ICOMHalftone> calculator;
    std::unique_ptr<float, EnergyCopy> energy;  // 256 x 3
    unsigned int levels = 0;
    _EBaseColorProperties property = BCP_None;
  };

  HRESULT simulate(const Rectangle& r, IPattern* pattern, int colorway, bool lab);
  void refreshColorway(IPattern* pattern, int colorway);
  void render(const Rectangle& r, bool lab);
  // One pixel of the given densities into 16-bit XYZ; the slots are locked.
  void pixel(const int* densities, int models, bool rules, unsigned short* xyz) const;
  const float* energyOf(int slot, int density) const;
  // The slots a simulation of this many layers reads, each with a full table (error 23).
  void requireSlotsFor(int models) const;
  void fetchEnergy(Slot& slot);
  void drop(Slot& slot);
  void dropAll();

  mutable std::shared_mutex lock_;
  std::array<Slot, kLayers> slots_;
  std::array<int, kLayers> layerMap_;
  bool layersPrepared_ = false;
  int cachedColorway_ = -100;
};

}  // namespace veyra::screening
