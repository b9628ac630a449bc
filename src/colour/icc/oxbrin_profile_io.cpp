// IOxbrinProfileIO: the 8-ink printer's measurement set, its gamut question and its profile.
// A load builds the new set aside and swaps it in only when the whole file was read; a
// search reads an immutable set, so saves and gamut questions run without holding the lock.
#include "oxbrin_profile_io.h"

#include "colour/icc/error_numbers.h"
#include "ink_search_p.h"
#include "measurement_set_p.h"
#include "oxbrin_profile_writer_p.h"

namespace veyra::icc {
namespace {

constexpr char kOxbrinSource[] = "OxbrinProfileIO";

// The boundary of every method: a failure that is not the component's own is 4600.
template <class Body>
HRESULT oxbrinGuard(CQVErrorImpl& store, int line, Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return recordCaughtException(store, kOxbrinSource, line, err::ConversionFailed);
  }
}

bool outOfGamut(const MeasurementSet& set, const double* lab) {
  const float target[3] = {static_cast<float>(lab[0]), static_cast<float>(lab[1]), static_cast<float>(lab[2])};
  return searchInks(set, target).outOfGamut;
}

}  // namespace

OxbrinProfileIOImpl::~OxbrinProfileIOImpl() = default;

std::shared_ptr<const MeasurementSet> OxbrinProfileIOImpl::loadedSet() {
  std::lock_guard<std::recursive_mutex> lock(oxbrinMutex());
  if (!set_)
    throw CVeyraException(err::SamplesNotLoaded, kOxbrinSource, __LINE__, QStringLiteral("no measurement file"));
  return set_;
}

HRESULT OxbrinProfileIOImpl::LoadProfile(const QString& bstrFileName, int* pintValueCount) {
  return oxbrinGuard(oxbrinErrors(), __LINE__, [&] {
    std::unique_lock<std::recursive_mutex> lock(oxbrinMutex());
    if (!set_ || set_->fileName != bstrFileName) {
      lock.unlock();  // reading the file needs no lock; the swap does
      auto loaded = std::make_shared<const MeasurementSet>(loadMeasurementFile(bstrFileName));
      lock.lock();
      set_ = std::move(loaded);
    }
    if (pintValueCount) *pintValueCount = static_cast<int>(set_->samples.size());
    return S_OK;
  });
}

HRESULT OxbrinProfileIOImpl::SaveProfile(const QString& bstrFileName, const QString& bstrDescription,
                                         const QString& bstrPrinter, const QString& bstrMedia) {
  return oxbrinGuard(oxbrinErrors(), __LINE__, [&] {
    const std::shared_ptr<const MeasurementSet> set = loadedSet();
    QByteArray bytes;
    try {
      bytes = buildOxbrinProfile({bstrDescription, bstrPrinter, bstrMedia},
                                 [set](const double* lab) { return outOfGamut(*set, lab); });
      replaceFile(bstrFileName, bytes);
    } catch (const CVeyraException& e) {
      if (e.errNumber() != err::ProfileNotWritable) throw;
      throw CVeyraException(e.errNumber(), kOxbrinSource, __LINE__, e.text());
    }
    return S_OK;
  });
}

HRESULT OxbrinProfileIOImpl::GetLabSample(int intNr, double* pdblL, double* pdbla, double* pdblb, unsigned char* pucK,
                                          unsigned char* pucC, unsigned char* pucM, unsigned char* pucY,
                                          unsigned char* pucS, unsigned char* pucT, unsigned char* pucU,
                                          unsigned char* pucV) {
  return oxbrinGuard(oxbrinErrors(), __LINE__, [&] {
    const std::shared_ptr<const MeasurementSet> set = loadedSet();
    if (intNr < 0 || std::size_t(intNr) >= set->samples.size()) return E_INVALIDARG;
    const LabSample& s = set->samples[std::size_t(intNr)];
    double* lab[3] = {pdblL, pdbla, pdblb};
    for (int k = 0; k < 3; ++k)
      if (lab[k]) *lab[k] = s.lab[k];
    unsigned char* inks[kInkCount] = {pucK, pucC, pucM, pucY, pucS, pucT, pucU, pucV};
    for (int k = 0; k < kInkCount; ++k)
      if (inks[k]) *inks[k] = s.inks[k];
    return S_OK;
  });
}

HRESULT OxbrinProfileIOImpl::IsOutOfGamut(double* dblLab, char* pbooYesNo) {
  if (!dblLab || !pbooYesNo) return E_POINTER;
  return oxbrinGuard(oxbrinErrors(), __LINE__, [&] {
    *pbooYesNo = outOfGamut(*loadedSet(), dblLab);
    return S_OK;
  });
}

}  // namespace veyra::icc
