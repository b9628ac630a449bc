/*
 * Finds the edge of a gamut at one lightness as a list of a*, b* points, either by walking a
 * yes-or-no question through traced() or by cutting one slice out of a stored table. The monitor
 * and a Lab printer are asked through test_. A device profile is asked by sending a colour through
 * forward_ to CMYK and back through backward_ and measuring how far it moved. create() must run
 * before loadPrinter(), while setProfile() and takeTable() work without it.
 */
#include "plane_gamut.h"

#include <QByteArray>
#include <algorithm>
#include <cmath>
#include <memory>

#include "colour/icc/gamut_walk.h"
#include "framework/interfaces/icc.h"
#include "framework/interfaces/printer_mgr.h"
#include "framework/interfaces/trevo_profile_io.h"
#include "framework/scope_exit.h"
#include "framework/veyra_exception.h"
#include "funclib/colour_conversion/colour_space.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"
#include "platform/memory.h"

namespace veyra::picker {

namespace {

constexpr int kAngleStep = 2;
// These describe the buffers of outOfProfile(): unsigned shorts, three for XYZ and four for CMYK,
// one pixel a call. Change a buffer and its constant together.
constexpr int kXyz16 = 0x9001A, kCmyk16 = 0x60022, kOnePixelFlags = 256;

ComPtr<IICC> makeIcc() {
  HRESULT hr = S_OK;
  ComPtr<IICC> icc = createInstance<IICC>(GUID::parse(kICCClassId), &hr);
  if (!icc) MakeException(FAILED(hr) ? hr : E_NOINTERFACE, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  return icc;
}

// Bradford adaptation between the system's D65 white and D50; negative results become 0.
void adapt(const double m[3][3], const float in[3], float out[3]) {
  // XYZ 0, 0, 10 through kToD50 gives -0.502, -0.171 and 7.517, stored as 0, 0 and 7.517.
  for (int r = 0; r < 3; ++r) out[r] = std::max(0.0f, float(m[r][0] * in[0] + m[r][1] * in[1] + m[r][2] * in[2]));
}
// kToD65 is the inverse of this matrix. Changing only one would move every returned colour and
// count as a colour difference.
constexpr double kToD50[3][3] = {{1.0478414, 0.022895556, -0.050200988},
                                 {0.029547745, 0.99050653, -0.017072232},
                                 {-0.009250959, 0.015072368, 0.7517178}};
constexpr double kToD65[3][3] = {{0.95555156, -0.023050644, 0.06328985},
                                 {-0.028292544, 1.0099182, 0.021046786},
                                 {0.012326707, -0.020533103, 1.3306433}};

Outline traced(double L, const icc::GamutLookup& inGamut) {
  Outline out;
  // Truncation goes towards zero: 12.3456, -7.8919 becomes 12345, -7891.
  for (const auto& p : icc::traceGamutLevel(L, kAngleStep, inGamut))
    out.push_back(QPoint(int(std::trunc(p.first * 1000.0)), int(std::trunc(p.second * 1000.0))));
  return out;
}

}  // namespace

CPlaneGamut::~CPlaneGamut() { release(); }

void CPlaneGamut::create() {
  if (test_) return;
  ComPtr<IICC> icc = makeIcc();
  // test_ is set last, so a failed query leaves created() false. loadPrinter() relies on this when
  // it uses reader_ after testing only test_.
  VEYRA_CHECK(queryInterface(icc.Get(), &reader_), icc.Get());
  test_ = icc;
}

void CPlaneGamut::release() {
  for (ComPtr<IICC>* icc : {std::addressof(test_), std::addressof(forward_), std::addressof(backward_)}) {
    if (*icc) (*icc)->ReleaseAllInterfaces();
    icc->Reset();
  }
  reader_.Reset();
}

void CPlaneGamut::clearTable() {
  values_.clear();
  starts_.clear();
}

bool CPlaneGamut::loadPrinter(IPrinterMgr* printers) {
  int number = -1;
  QString path;
  if (printers) {
    VEYRA_CHECK(printers->GetLastUsedPrinter(&number), printers);
    if (number >= 0) {
      ComPtr<IPrinter> printer;
      VEYRA_CHECK(printers->GetPrinterObj(unsigned(number), printer.ReleaseAndGetAddressOf()), printers);
      if (printer) VEYRA_CHECK(printer->GetICMPath(&path), printer.Get());
    }
  }
  if (path.isEmpty()) path.clear();
  // Both must match: the same printer with another profile is loaded again.
  if (number == printer_ && path == printerPath_) return false;
  clearTable();
  printer_ = number;
  printerPath_ = path;
  ownPrinter_ = printsLab_ = false;
  // Still true, because the old table and flags are already gone. The number and path are recorded
  // even before create(), so a later call for the same printer would return false.
  if (path.isEmpty() || !test_) return true;
  char yes = 0;
  VEYRA_CHECK(reader_->IsTREVOProfile(path, &yes), reader_.Get());
  if (yes) {
    // Set before loading, so that printerOutline() looks at the table, which is empty until
    // takeTable() accepts one.
    ownPrinter_ = true;
    VEYRA_CHECK(test_->TREVOSetDstProfileFromFile(path), test_.Get());
    int count = 0, sliceCount = 0;
    double* values = nullptr;
    unsigned int* starts = nullptr;
    const HRESULT hr =
        reader_->LoadProfile(path, nullptr, nullptr, &count, &values, &sliceCount, &starts, nullptr, nullptr, nullptr);
    // The two buffers get their owners before the result is checked; a throw would otherwise leak
    // whatever was returned.
    const std::unique_ptr<double, decltype(&CoTaskMemFree)> ownValues(values, CoTaskMemFree);
    const std::unique_ptr<unsigned int, decltype(&CoTaskMemFree)> ownStarts(starts, CoTaskMemFree);
    VEYRA_CHECK(hr, reader_.Get());
    std::vector<double> table;
    std::vector<unsigned int> slices;
    if (values && count > 0) table.assign(values, values + count);
    if (starts && sliceCount > 0) slices.assign(starts, starts + sliceCount);
    // A refused table is no failure here: the printer did change, and its outline is just empty.
    takeTable(std::move(table), std::move(slices), path);
    return true;
  }
  VEYRA_CHECK(test_->IsPrintLAB(&yes), test_.Get());
  printsLab_ = yes != 0;
  VEYRA_CHECK(test_->LCMSSetVirtualSrcProfile(printsLab_ ? VirtualProfile_Lab_D50 : VirtualProfile_XYZ_D50),
              test_.Get());
  VEYRA_CHECK(test_->LCMSSetDstProfileFromFile(path), test_.Get());
  return true;
}

bool CPlaneGamut::takeTable(std::vector<double> values, std::vector<unsigned int> starts, const QString& path) {
  unsigned int previous = 0;
  for (unsigned int s : starts) {
    // Equal neighbours, or a start equal to the size, are allowed and give empty slices. With 20
    // values, starts 0, 6, 21 are refused for 21, and 0, 9, 6 for the step back.
    if (s > values.size() || s < previous) {
      VEYRA_LOG(LogLevel::Warning,
                QStringLiteral("Warning: The gamut table of %1 has slices outside its %2 values; no printer outline.")
                    .arg(path)
                    .arg(values.size()));
      clearTable();
      return false;
    }
    previous = s;
  }
  ownPrinter_ = true;
  values_ = std::move(values);
  starts_ = std::move(starts);
  return true;
}

void CPlaneGamut::setProfile(const QString& name, const void* data, int size) {
  if (name.isEmpty() || !data || size == 0 || name == profileName_) return;
  profileName_ = name;
  QByteArray copy(static_cast<const char*>(data), size);  // the setters take a writable buffer
  // Runs on every exit before dismiss(), so a failed load also drops the profile held before and
  // forgets the name, which may then be tried again.
  ScopeExit undo([this] {
    profileName_.clear();
    for (ComPtr<IICC>* icc : {std::addressof(forward_), std::addressof(backward_)}) {
      if (*icc) (*icc)->ReleaseAllInterfaces();
      icc->Reset();
    }
  });
  if (!forward_) forward_ = makeIcc();
  if (!backward_) backward_ = makeIcc();
  VEYRA_CHECK(forward_->LCMSSetVirtualSrcProfile(VirtualProfile_XYZ_D50), forward_.Get());
  VEYRA_CHECK(forward_->LCMSSetDstProfileFromMem(copy.data(), size), forward_.Get());
  VEYRA_CHECK(backward_->LCMSSetSrcProfileFromMem(copy.data(), size), backward_.Get());
  VEYRA_CHECK(backward_->LCMSSetVirtualDstProfile(VirtualProfile_XYZ_D50), backward_.Get());
  // A damaged profile may open and fail only when its tables are read: one round trip now.
  const double grey[3] = {50.0, 0.0, 0.0};
  // The answer is not used; only an exception matters, and it must come while undo is still armed.
  outOfProfile(grey, 0.0);
  undo.dismiss();
}

bool CPlaneGamut::outOfProfile(const double lab[3], double tolerance) const {
  if (!hasProfile()) return true;
  const float start[3] = {float(lab[0]), float(lab[1]), float(lab[2])};
  float xyz[3], d50[3];
  LabToXYZ(start, xyz);
  adapt(kToD50, xyz, d50);
  unsigned short in[3], cmyk[4] = {}, back[3] = {};
  // XYZ 100 is stored as 32768, so Y 18.42 becomes 6036 and returns as 18.4204. The clamp keeps
  // values near 200 and above from wrapping round.
  for (int i = 0; i < 3; ++i) in[i] = (unsigned short)std::clamp(std::lround(d50[i] * 327.68), 0L, 65535L);
  VEYRA_CHECK(forward_->LCMSDoTransform(-1, kXyz16, in, kCmyk16, cmyk, 1, kOnePixelFlags), forward_.Get());
  VEYRA_CHECK(backward_->LCMSDoTransform(-1, kCmyk16, cmyk, kXyz16, back, 1, kOnePixelFlags), backward_.Get());
  float returned[3], d65[3], labBack[3];
  for (int i = 0; i < 3; ++i) returned[i] = float(back[i] * 100.0 / 32768.0);
  adapt(kToD65, returned, d65);
  XYZToLab(d65, labBack);
  // A difference equal to the tolerance still counts as inside.
  return DeltaE(start, labBack) > tolerance;
}

bool CPlaneGamut::printerAvailable() const {
  if (!test_) return false;
  char yes = 0;
  VEYRA_CHECK(test_->IsPrinterGamutAvailable(&yes), test_.Get());
  return yes != 0;
}

bool CPlaneGamut::monitorAvailable() const {
  if (!test_) return false;
  char yes = 0;
  VEYRA_CHECK(test_->IsMonitorGamutAvailable(&yes), test_.Get());
  return yes != 0;
}

Outline CPlaneGamut::printerOutline(double c1, double tolerance) const {
  Outline out;
  if (ownPrinter_) {
    if (starts_.empty()) return out;
    const int count = int(starts_.size());
    // With three slices, 0.4 gives 1.2 and slice 1, while 1.0 gives 3 and is clamped to slice 2.
    const int slice = std::clamp(int(std::lround(count * c1)), 0, count - 1);
    // The last slice runs to the table's last triple.
    const std::size_t end = slice + 1 < count ? starts_[std::size_t(slice) + 1] : values_.size();
    // Stops before an incomplete triple. The stored L is skipped, and the tolerance plays no part
    // for a table.
    for (std::size_t p = starts_[std::size_t(slice)]; p + 3 <= end; p += 3)
      out.push_back(QPoint(int(std::trunc(values_[p + 1] * 1000.0)), int(std::trunc(values_[p + 2] * 1000.0))));
    return out;
  }
  if (!printsLab_ || !test_) return out;
  IICC* test = test_.Get();
  return traced(c1 * 100.0, [test, tolerance](double L, double a, double b) {
    double lab[3] = {L, a, b};
    // Starting at 1 means that an answer left unwritten counts as outside.
    char out = 1;
    VEYRA_CHECK(test->IsOutOfPrinterGamut(lab, tolerance, &out), test);
    return out == 0;
  });
}

Outline CPlaneGamut::monitorOutline(double L, double tolerance) const {
  if (!test_) return {};
  IICC* test = test_.Get();
  return traced(L, [test, tolerance](double l, double a, double b) {
    double lab[3] = {l, a, b};
    char out = 1;
    VEYRA_CHECK(test->IsOutOfMonitorGamut(lab, tolerance, &out), test);
    return out == 0;
  });
}

Outline CPlaneGamut::profileOutline(double L, double tolerance) const {
  if (!hasProfile()) return {};
  return traced(L, [this, tolerance](double l, double a, double b) {
    const double lab[3] = {l, a, b};
    return !outOfProfile(lab, tolerance);
  });
}

}  // namespace veyra::picker
