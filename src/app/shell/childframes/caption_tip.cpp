#include "app/shell/childframes/caption_tip.h"

#include <QVariant>

#include "framework/interfaces/pattern.h"
#include "framework/interfaces/raw_data.h"
#include "platform/com_ptr.h"

namespace veyra::app {
namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kBytesPerMegabyte = 1048576.0;

std::uint64_t lengthOr0(IPattern* d, HRESULT (IPattern::*get)(std::uint64_t*)) {
  std::uint64_t n = 0;
  return SUCCEEDED((d->*get)(&n)) ? n : 0;  // a file not yet written (4170) counts as 0
}

}  // namespace

int captionTipFormat(int unitMode, int lengthUnit) {
  if (unitMode == 0 && lengthUnit == 0) return 61484;
  if (unitMode == 0 && lengthUnit == 1) return 61485;
  if (unitMode == 1 && lengthUnit == 0) return 61505;
  if (unitMode == 1 && (lengthUnit == 1 || lengthUnit == 2)) return 61486;
  return 0;
}

QString captionTipText(const QString& format, int unitMode, int lengthUnit, int decimals, const DesignFacts& f) {
  if (captionTipFormat(unitMode, lengthUnit) == 0) return {};
  QString fmt = format;
  fmt.replace(u'2', QString::number(decimals));
  QList<QVariant> v{f.name};
  const double res = unitMode == 1 ? kMmPerInch : 1.0;
  if (lengthUnit == 0) {
    v << f.widthPx << f.heightPx << f.dropPx;
  } else {
    const double per = unitMode == 1 ? kMmPerInch : 1.0;
    v << f.widthMm / per << f.heightMm / per << f.dropMm / per;
  }
  v << f.resX * res << f.resY * res << f.megabytes;
  return formatValues(fmt, v);
}

bool readDesignFacts(IPattern* design, DesignFacts* f) {
  char valid = 0;
  if (!design || FAILED(design->IsValid(&valid)) || !valid) return false;
  design->GetName(&f->name);
  ComPtr<IRawData> raw;
  if (SUCCEEDED(design->GetRawData(raw.ReleaseAndGetAddressOf())) && raw) {
    raw->GetWidthPixel(&f->widthPx);
    raw->GetHeightPixel(&f->heightPx);
    raw->GetDropPixel(1, &f->dropPx);
    raw->GetWidthmm(&f->widthMm);
    raw->GetHeightmm(&f->heightMm);
    raw->GetDropmm(&f->dropMm);
    raw->GetResX(&f->resX);
    raw->GetResY(&f->resY);
  }
  const std::uint64_t bytes = lengthOr0(design, &IPattern::GetFileLength) +
                              lengthOr0(design, &IPattern::GetTmpArchiverLength) +
                              lengthOr0(design, &IPattern::GetTagArchiverLength);
  f->megabytes = static_cast<double>(bytes) / kBytesPerMegabyte;
  return true;
}

}  // namespace veyra::app
