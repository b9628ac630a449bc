/*
 * Ties the shared import selector to a single reader, the PDF one, and turns away files of another
 * suffix before the base class handles them.
 */
#include "pdf_filter.h"

#include <QFile>

#include "pdf_reader.h"

namespace veyra::import {
namespace {

constexpr const char* kPdf[] = {".pdf"};
constexpr ReaderChoice kChoices[] = {{kPdf, &makePdfReader}};

QString pdfFilterList() {
  QFile f(QStringLiteral(":/pdfimport/filter_list_en.txt"));
  if (!f.open(QIODevice::ReadOnly)) VEYRA_THROW_TEXT(CVeyraException::Unexpected, f.errorString());
  return QString::fromUtf8(f.readAll());
}

}  // namespace

const SelectorSetup& pdfSetup() {
  // Built once, on the first call; kChoices has static storage, so the setup may go on referring
  // to it.
  static const SelectorSetup setup{kChoices, &pdfFilterList};
  return setup;
}

HRESULT CImportFilterPDF::Create(unsigned char* u_pbyCreateInfo, unsigned int u_uiBytes) {
  // A null or wrongly sized record cannot be read for its suffix, so it goes to the base class
  // unchecked.
  if (u_pbyCreateInfo && u_uiBytes == sizeof(_structImportParameters)) {
    const auto& record = *reinterpret_cast<const _structImportParameters*>(u_pbyCreateInfo);
    // Not a PDF file by its suffix, as in the selector: refused without an error record.
    if (selectionExtension(record.bstrFileName) != QLatin1String(kPdf[0])) return E_NOTIMPL;
  }
  return CImportFilter::Create(u_pbyCreateInfo, u_uiBytes);
}

}  // namespace veyra::import
