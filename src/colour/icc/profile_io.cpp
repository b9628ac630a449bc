// ITREVOProfileIO: saving, loading and recognising the own printer profiles. All working
// state lives in the call, so saves and loads may run on several threads at once.
#include "profile_io.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "colour/icc/printer_model.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/icc.h"
#include "lab_encoding_p.h"
#include "platform/memory.h"
#include "profile_reader_p.h"
#include "profile_writer_p.h"
#include "services/service_registry/service_registry.h"

namespace veyra::icc {

namespace {

constexpr double kDefaultGamutDeltaE = 2.0;

double gamutDeltaE() {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(&settings);
  double deltaE = kDefaultGamutDeltaE;
  // A failed call may have changed deltaE, so the fallback returns the constant and not the
  // variable; an infinite or NaN setting also ends at 2.0.
  if (settings && SUCCEEDED(settings->GetGamutDeltaE(&deltaE)) && std::isfinite(deltaE)) return deltaE;
  return kDefaultGamutDeltaE;
}

// The samples as the profile will hold them: device values from the grid position, Lab
// values clamped to the lut's range (a value that is not finite counts as 0).
std::vector<double> gridSamples(const double* values, LabClamps& clamps) {
  std::vector<double> out(values, values + kValueCount);
  for (int c3 = 0; c3 < kGridSteps; ++c3)
    for (int c2 = 0; c2 < kGridSteps; ++c2)
      for (int c1 = 0; c1 < kGridSteps; ++c1) {
        const int sample = sampleNumber(c1, c2, c3);
        double* s = &out[sample * kValuesPerSample];
        // The caller's device values are overwritten: the position alone decides them. A sample in
        // the place of step 1 that was passed as 27.6 is stored as 28, which PrinterModel::Build
        // needs because it rejects values off the levels.
        s[0] = kGridLevels[c1], s[1] = kGridLevels[c2], s[2] = kGridLevels[c3];
        clamps.clamp(s + 3, sample);
      }
  return out;
}

struct TaskFree {
  void operator()(void* p) const { CoTaskMemFree(p); }
};
template <class T>
std::unique_ptr<T[], TaskFree> taskCopy(const std::vector<T>& v) {
  if (v.empty()) return nullptr;
  // Taken from the COM task allocator because release() later hands the block to the caller, who
  // frees it with CoTaskMemFree. The byte copy holds only for plain types such as double and
  // unsigned int.
  auto* p = static_cast<T*>(CoTaskMemAlloc(v.size() * sizeof(T)));
  if (!p) throw std::bad_alloc();
  std::memcpy(p, v.data(), v.size() * sizeof(T));
  return std::unique_ptr<T[], TaskFree>(p);
}

OwnMark ownMark(const QString& fileName) {
  LcmsSession session;
  const ProfilePtr profile = openProfile(session, fileName);
  return readOwnMark(profile.get());
}

}  // namespace

HRESULT TREVOProfileIOImpl::SaveProfile(const QString& bstrFileName, const double* pdblValues,
                                        const QString& bstrDescription, const QString& bstrPrinter,
                                        const QString& bstrMedia, IICC* pICC) {
  if (!pdblValues) return E_POINTER;
  VEYRA_COM_TRY
  LabClamps clamps;
  const std::vector<double> samples = gridSamples(pdblValues, clamps);
  // The Lab-to-device tables invert the samples' own model.
  const std::unique_ptr<PrinterModel> model = PrinterModel::Build(samples.data(), kValueCount);
  // Without pICC a gamut table already in the target file is carried over byte for byte, so it
  // must be read before the file is replaced. With no such file or no gamut tag this stays empty
  // and the model answers.
  std::optional<QByteArray> keptGamut;
  if (!pICC && QFile(bstrFileName).open(QIODevice::ReadOnly)) {
    LcmsSession session;
    const ProfilePtr old = openProfile(session, bstrFileName);
    keptGamut = readRawTag(old.get(), cmsSigGamutTag);
  }
  const double deltaE = gamutDeltaE();
  // Left empty when a table is kept, since buildOwnProfile then never calls it. The lambdas
  // capture locals by reference and must not outlive this call.
  GamutQuestion outOfGamut;
  if (pICC) {
    outOfGamut = [&](const double* lab) {
      double colour[3] = {lab[0], lab[1], lab[2]};
      // Starts as 1, so a call that succeeds without writing an answer counts as out of gamut.
      char out = 1;
      const HRESULT hr = pICC->IsOutOfPrinterGamut(colour, deltaE, &out);
      if (FAILED(hr)) MakeException(hr, pICC, VEYRA_SOURCE_FILE, __LINE__);
      return out != 0;
    };
  } else if (!keptGamut) {
    // No colour transform manager to ask: the samples' own model answers as it would.
    outOfGamut = [&](const double* lab) {
      const float colour[3] = {static_cast<float>(lab[0]), static_cast<float>(lab[1]), static_cast<float>(lab[2])};
      return model->IsOutOfGamut(colour, deltaE);
    };
  }
  const QByteArray bytes =
      buildOwnProfile(samples.data(), *model, {bstrDescription, bstrPrinter, bstrMedia}, keptGamut, outOfGamut, clamps);
  replaceFile(bstrFileName, bytes);
  clamps.log(bstrFileName);
  return S_OK;
  VEYRA_COM_CATCH(profileErrors())
}

HRESULT TREVOProfileIOImpl::LoadProfile(const QString& bstrFileName, int* pintValueCount, double** ppdblValues,
                                        int* pintGamutValueCount, double** ppdblGamutValues, int* pintGamutLIndexCount,
                                        unsigned int** ppuiGamutLindex, QString* pbstrDescription,
                                        QString* pbstrPrinter, QString* pbstrMedia) {
  // Cleared before anything can fail, so that after an error or for a foreign profile the counts
  // are 0 and the array pointers null.
  if (pintValueCount) *pintValueCount = 0;
  for (double** p : {ppdblValues, ppdblGamutValues})
    if (p) *p = nullptr;
  if (ppuiGamutLindex) *ppuiGamutLindex = nullptr;
  for (int* p : {pintGamutValueCount, pintGamutLIndexCount})
    if (p) *p = 0;
  VEYRA_COM_TRY
  LcmsSession session;
  const ProfilePtr profile = openProfile(session, bstrFileName);
  cmsHPROFILE h = profile.get();
  // A readable profile without an own mark is no error: the caller gets S_OK and the cleared
  // outputs.
  if (readOwnMark(h) == OwnMark::None) return S_OK;
  const QString description = readText(h, cmsSigProfileDescriptionTag);
  const QString printer = readText(h, cmsSigDeviceModelDescTag);
  const QString media = readText(h, cmsSigScreeningDescTag);
  std::unique_ptr<double[], TaskFree> values;
  if (pintValueCount && ppdblValues) values = taskCopy(readSamples(h));
  std::unique_ptr<double[], TaskFree> gamut;
  std::unique_ptr<unsigned int[], TaskFree> levels;
  int gamutCount = 0, levelCount = 0;
  if (pintGamutValueCount && ppdblGamutValues && pintGamutLIndexCount && ppuiGamutLindex) {
    const GamutOutline outline = readGamutOutline(h);
    gamut = taskCopy(outline.points);
    levels = taskCopy(outline.levelStarts);
    // Both counts are numbers of array elements: 100 outline points give a gamutCount of 300.
    gamutCount = static_cast<int>(outline.points.size());
    levelCount = static_cast<int>(outline.levelStarts.size());
  }
  // Everything is read: hand it out.
  if (values) *pintValueCount = kValueCount, *ppdblValues = values.release();
  if (ppdblGamutValues && pintGamutLIndexCount && ppuiGamutLindex && pintGamutValueCount) {
    *pintGamutValueCount = gamutCount, *ppdblGamutValues = gamut.release();
    *pintGamutLIndexCount = levelCount, *ppuiGamutLindex = levels.release();
  }
  if (pbstrDescription) *pbstrDescription = description;
  if (pbstrPrinter) *pbstrPrinter = printer;
  if (pbstrMedia) *pbstrMedia = media;
  return S_OK;
  VEYRA_COM_CATCH(profileErrors())
}

HRESULT TREVOProfileIOImpl::IsTREVOProfile(const QString& bstrFileName, char* pbooYes) {
  if (!pbooYes) return E_POINTER;
  *pbooYes = 0;
  if (bstrFileName.isNull()) return S_OK;
  VEYRA_COM_TRY
  *pbooYes = ownMark(bstrFileName) != OwnMark::None;
  return S_OK;
  VEYRA_COM_CATCH(profileErrors())
}

// A file written by SaveProfile carries the 2004 mark, so it gets 1 from IsTREVOProfile and 0
// here.
HRESULT TREVOProfileIOImpl::IsTREVO2002Profile(const QString& bstrFileName, char* pbooYes) {
  if (!pbooYes) return E_POINTER;
  *pbooYes = 0;
  if (bstrFileName.isNull()) return S_OK;
  VEYRA_COM_TRY
  *pbooYes = ownMark(bstrFileName) == OwnMark::Own2002;
  return S_OK;
  VEYRA_COM_CATCH(profileErrors())
}

}  // namespace veyra::icc
