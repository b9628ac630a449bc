#include "material_store.h"

#include "framework/interfaces/calibrator.h"
#include "framework/veyra_exception.h"
#include "platform/memory.h"
#include "services/service_registry/service_registry.h"

namespace veyra::flexocalib {

namespace {

constexpr int kMaterialNotFound = 4374;

template <class T>
std::vector<T> taken(T* array, unsigned count) {
  std::vector<T> out;
  if (array) out.assign(array, array + count);
  CoTaskMemFree(array);
  return out;
}

}  // namespace

ComPtr<IDovovIdazurator> publishedMaterialStore() {
  ComPtr<ICalibrator> calibrator;
  DllGetCalibrator(calibrator.ReleaseAndGetAddressOf());
  return calibrator ? calibrator.As<IDovovIdazurator>() : ComPtr<IDovovIdazurator>();
}

QStringList MaterialStore::materials() const {
  QStringList names;
  unsigned count = 0;
  VEYRA_CHECK(store_->GetMaterialList(&names, &count), store_.Get());
  return names.mid(0, qsizetype(count));
}

int MaterialStore::materialId(const QString& name) const {
  int id = -1;
  VEYRA_CHECK(store_->GetMaterialID(name, &id), store_.Get());
  return id;
}

int MaterialStore::materialIdOrNone(const QString& name) const {
  try {
    return materialId(name);
  } catch (const CVeyraException& e) {
    if (e.errNumber() == kMaterialNotFound) return -1;
    throw;
  }
}

double MaterialStore::thickness(const QString& name) const {
  double t = 0;
  VEYRA_CHECK(store_->GetDefaultThickness(name, &t), store_.Get());
  return t;
}

std::vector<CurveParameters> MaterialStore::curvesOf(int material) const {
  double *speeds = nullptr, *circumferences = nullptr, *resolutions = nullptr;
  unsigned n = 0;
  const HRESULT hr = store_->GetParametersOfMaterialCurves(material, &speeds, &circumferences, &resolutions, &n);
  const std::vector<double> s = taken(speeds, n), c = taken(circumferences, n), r = taken(resolutions, n);
  VEYRA_CHECK(hr, store_.Get());
  std::vector<CurveParameters> out;
  for (size_t i = 0; i < s.size() && i < c.size() && i < r.size(); ++i) out.push_back({s[i], c[i], r[i]});
  return out;
}

int MaterialStore::curveId(int material, const CurveParameters& p) const {
  int id = -1;
  VEYRA_CHECK(store_->GetCurveIDOfParameters(material, p.speed, kTolerance, p.circumference, kTolerance, p.resolution,
                                             kTolerance, &id),
              store_.Get());
  return id;
}

int MaterialStore::exactCurve(int material, const CurveParameters& p) const {
  for (const CurveParameters& c : curvesOf(material))
    if (c.speed == p.speed && c.circumference == p.circumference && c.resolution == p.resolution)
      return curveId(material, c);
  return -1;
}

std::vector<unsigned short> MaterialStore::values(int curve) const {
  unsigned short* v = nullptr;
  unsigned n = 0;
  const HRESULT hr = store_->GetMaterialCurve(curve, &v, &n);
  std::vector<unsigned short> out = taken(v, n);
  VEYRA_CHECK(hr, store_.Get());
  return out;
}

std::vector<unsigned short> MaterialStore::positions(int curve) const {
  unsigned short* v = nullptr;
  unsigned n = 0;
  const HRESULT hr = store_->GetSamplePositions(curve, &v, &n);
  std::vector<unsigned short> out = taken(v, n);
  VEYRA_CHECK(hr, store_.Get());
  return out;
}

double MaterialStore::maxDepth(int curve) const {
  double d = 0;
  VEYRA_CHECK(store_->GetMaxDepthOfCurve(curve, &d), store_.Get());
  return d;
}

CurveParameters MaterialStore::parametersOf(int curve) const {
  CurveParameters p;
  VEYRA_CHECK(store_->GetSpeedOfCurve(curve, &p.speed), store_.Get());
  VEYRA_CHECK(store_->GetCircumferenceOfCurve(curve, &p.circumference), store_.Get());
  VEYRA_CHECK(store_->GetResXOfCurve(curve, &p.resolution), store_.Get());
  return p;
}

}  // namespace veyra::flexocalib
