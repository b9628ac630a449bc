/*
 * Both overlith methods forward to record, which stores the arguments with a flag for the Lab
 * variant and then fills the target with one colour. No spectral calculation takes place, so a
 * test checks the calls through prepared and overliths and finds the written area by the colour.
 * Entries are kept in call order.
 */
#pragma once
// An overlay object that records what the blend stage's spectral method hands it and
// writes a fixed colour where it is asked to.
#include <vector>

#include "framework/interfaces/simulation.h"
#include "platform/com_object.h"

namespace veyra::test {

class RecordingOverlay : public ComObject<RecordingOverlay, ICOMOverlay> {
 public:
  struct Overlith {
    bool lab;
    // The addresses as passed, useful for comparing identity. The buffers belong to the caller and
    // may be gone later, so contents are to be read from firstRows.
    std::vector<const unsigned char*> densities;
    std::vector<std::vector<unsigned char>> firstRows;  // the first row of every density buffer
    unsigned bufferW, bufferH, w, h;
    unsigned char opacity;
    int colorway;
  };
  std::vector<std::vector<int>> prepared;
  std::vector<Overlith> overliths;
  unsigned int colour = 0x00ABCDEF;

  // Methods that answer E_NOTIMPL leave no trace in the record.
  HRESULT setHalftoneCalculator(int, ICOMHalftone*) override { return E_NOTIMPL; }
  HRESULT prepareLayers(int size, const int* layers) override {
    prepared.emplace_back(layers, layers + size);
    return S_OK;
  }
  HRESULT overlithL08ToTRC(unsigned char* const* d, int n, unsigned int bw, unsigned int bh, unsigned int, unsigned int,
                           unsigned int* dst, unsigned int dw, unsigned int, unsigned int, unsigned int,
                           unsigned char opacity, unsigned int w, unsigned int h, IPattern*, int colorway) override {
    return record(false, d, n, bw, bh, dst, dw, opacity, w, h, colorway);
  }
  HRESULT overlithL08ToLab(unsigned char* const* d, int n, unsigned int bw, unsigned int bh, unsigned int, unsigned int,
                           unsigned int* dst, unsigned int dw, unsigned int, unsigned int, unsigned int,
                           unsigned char opacity, unsigned int w, unsigned int h, IPattern*, int colorway) override {
    return record(true, d, n, bw, bh, dst, dw, opacity, w, h, colorway);
  }
  HRESULT overlithDensityToXYZ(const int*, int, unsigned short*) override { return E_NOTIMPL; }
  HRESULT CloneButUseSameHTCalculator(ICOMOverlay**) override { return E_NOTIMPL; }
  HRESULT Destroy() override { return S_OK; }

 private:
  HRESULT record(bool lab, unsigned char* const* d, int n, unsigned bw, unsigned bh, unsigned int* dst, unsigned dw,
                 unsigned char opacity, unsigned w, unsigned h, int colorway) {
    Overlith o{lab, {d, d + n}, {}, bw, bh, w, h, opacity, colorway};
    // A null density pointer gives an empty row, so firstRows keeps the same indices as densities.
    // Other buffers must hold at least bw bytes.
    for (int i = 0; i < n; ++i)
      o.firstRows.emplace_back(d[i] ? std::vector<unsigned char>(d[i], d[i] + bw) : std::vector<unsigned char>{});
    overliths.push_back(o);
    for (unsigned y = 0; y < h; ++y)
      for (unsigned x = 0; x < w; ++x) dst[static_cast<std::size_t>(y) * dw + x] = colour;
    return S_OK;
  }
};

}  // namespace veyra::test
