#pragma once
// The histogram analyzer component of density lines (8 and 12 bits, either form) and the
// colour histogram analyzer, which takes no creation record.
#include <mutex>

#include "engines/lineops/frame/engine_frame.h"
#include "framework/interfaces/histogram_analyzer.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

namespace veyra::lineops::stepper {

class CHistogramAnalyzer : public lineops::EngineComponent<CHistogramAnalyzer> {
 public:
  static constexpr bool locked = true;
  std::unique_ptr<lineops::EngineImplBase> makeImpl(const unsigned char* record, unsigned int bytes);
};

class CTRCHistogramAnalyzer : public ComObject<CTRCHistogramAnalyzer, ITRCHistogramAnalyzer, CQVErrorImpl> {
 public:
  HRESULT Do(ILineData* u_pSrcLine, unsigned int* u_puiHistogram) override;

 private:
  std::mutex lock_;
};

}  // namespace veyra::lineops::stepper
