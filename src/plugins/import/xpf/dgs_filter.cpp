/*
 * Gives the import selector its one reader, the XPF reader, and refuses file names of another
 * suffix before the base class handles the parameters.
 */
#include "dgs_filter.h"

#include <QFile>

#include "xpf_reader.h"

namespace veyra::import {
namespace {

constexpr const char* kXpf[] = {".xpf"};
constexpr ReaderChoice kChoices[] = {{kXpf, &makeXpfReader}};

QString kervaskFilterList() {
  QFile f(QStringLiteral(":/kervask/filter_list_en.txt"));
  if (!f.open(QIODevice::ReadOnly)) VEYRA_THROW_TEXT(CVeyraException::Unexpected, f.errorString());
  return QString::fromUtf8(f.readAll());
}

}  // namespace

const SelectorSetup& kervaskSetup() {
  // Built on the first call and then shared, so later filters get the same object.
  static const SelectorSetup setup{kChoices, &kervaskFilterList};
  return setup;
}

// A null or wrongly sized record skips the suffix test and is left to the base class.
HRESULT CImportFilterDGS::Create(unsigned char* u_pbyCreateInfo, unsigned int u_uiBytes) {
  // The suffix decides, as in the selector: "a.xpf.d/b.tif" is not an ".xpf" file.
  if (u_pbyCreateInfo && u_uiBytes == sizeof(_structImportParameters)) {
    const auto& record = *reinterpret_cast<const _structImportParameters*>(u_pbyCreateInfo);
    if (selectionExtension(record.bstrFileName) != QLatin1String(kXpf[0])) return E_NOTIMPL;
  }
  return CImportFilter::Create(u_pbyCreateInfo, u_uiBytes);
}

}  // namespace veyra::import
