/*
 * Turns an import parameter record into one concrete reader and lends out that reader's
 * IImportFilter through the selector's own QueryInterface. Create has to come first: it keeps the
 * record's flags, which a reader can read back from its owner, then picks the reader by file
 * extension. After that SetPattern wraps the design in a proxy and hands it to the reader.
 * GetModuleDesc needs no reader.
 */
#include "selector.h"

#include <QFile>

#include "framework/interfaces/pattern.h"
#include "framework/out_param.h"
#include "pattern_proxy_p.h"

namespace veyra::import {

QString selectionExtension(const QString& path) {
  const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
  const qsizetype dot = path.lastIndexOf(u'.');
  // The dot must belong to the file name: "scans.v2/motif" has its dot at 5 and its slash at 8, so
  // the result is empty. Without dot and slash both are -1 and the test still holds.
  if (dot <= slash) return QString();
  const QString extension = path.mid(dot).toLower();
  // Scanners and cameras on Linux name TIFF and JPEG files by these; the readers know the
  // three-letter forms of the filter list.
  if (extension == u".tiff") return QStringLiteral(".tif");
  if (extension == u".jpeg" || extension == u".jpe") return QStringLiteral(".jpg");
  return extension;
}

CImportFilter::~CImportFilter() {
  std::lock_guard g(lock_);
  reader_.reset();
  proxy_ = nullptr;
}

HRESULT CImportFilter::QueryInterface(REFIID riid, void** ppv) {
  if (riid != iid_of<IImportFilter>()) return ComObject::QueryInterface(riid, ppv);
  if (!ppv) return E_POINTER;
  std::lock_guard g(lock_);
  *ppv = nullptr;
  if (!reader_) return E_NOINTERFACE;
  *ppv = static_cast<IImportFilter*>(reader_.get());
  // The selector owns the reader through a unique_ptr, so the reference is counted on the
  // selector, whose lifetime bounds the reader's.
  AddRef();
  return S_OK;
}

HRESULT CImportFilter::Create(unsigned char* u_pbyCreateInfo, unsigned int u_uiBytes) {
  VEYRA_COM_TRY
  std::lock_guard g(lock_);
  VEYRA_REQUIRE_IN(u_pbyCreateInfo);
  if (u_uiBytes != sizeof(_structImportParameters)) return E_INVALIDARG;
  if (reader_) VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("The import filter was made already."));
  const auto& record = *reinterpret_cast<const _structImportParameters*>(u_pbyCreateInfo);
  combine_ = record.boCombine != 0;
  // Zero unless combining, so readers can add it to screen numbers without testing combine_ first.
  existingScreens_ = combine_ ? record.uiNrOfExistingScreens : 0;
  rotate_ = record.boRotate != 0;
  invert_ = record.boInvert != 0;
  selectReader(record);
  return reader_->SetProductionCalibration(record.bstrCustomerName, record.bstrCalibrationName);
  VEYRA_COM_CATCH(*this)
}

void CImportFilter::selectReader(const _structImportParameters& record) {
  const QString extension = selectionExtension(record.bstrFileName);
  for (const ReaderChoice& choice : setup_.choices) {
    if (std::ranges::none_of(choice.extensions, [&](const char* e) { return extension == QLatin1String(e); })) continue;
    // A group without a factory ends the search: later groups are not tried, and the file is
    // refused like one of an unknown kind.
    if (!choice.make) break;
    reader_ = choice.make(*this, record.bstrFileName, record);
    return;
  }
  VEYRA_THROW_TEXT(CVeyraException::Unexpected,
                   QStringLiteral("No reader of this filter reads files of the kind \"%1\".").arg(extension));
}

HRESULT CImportFilter::GetModuleDesc(int* u_pinNrOfSuffixes, QString* u_pbstrSuffixes) {
  VEYRA_COM_TRY
  std::lock_guard g(lock_);
  VEYRA_REQUIRE_OUT(u_pinNrOfSuffixes);
  VEYRA_REQUIRE_OUT(u_pbstrSuffixes);
  const QString text = setup_.filterList();
  *u_pinNrOfSuffixes = static_cast<int>(text.count(u'#'));
  *u_pbstrSuffixes = text;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CImportFilter::SetPattern(IPattern* u_pPattern) {
  VEYRA_COM_TRY
  std::lock_guard g(lock_);
  if (!reader_) VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("The import filter has no reader."));
  proxy_ = nullptr;
  if (!u_pPattern) return S_OK;
  ComPtr<IPatternProxy> proxy = makeComObject<CPatternProxy>();
  // proxy_ is set only after this succeeds; a failure leaves it null.
  VEYRA_CHECK(proxy->SetData(u_pPattern), proxy.Get());
  proxy_ = proxy;
  reader_->setProxy(proxy);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CImportFilter::GetPattern(IPattern** u_ppPattern) { return putOut(*this, u_ppPattern, nullptr); }

}  // namespace veyra::import
