// The class of the ".pdf" import filter library; its pattern proxy is the import filter
// library's, made by the selector.
#include "platform/plugin_entry.h"
#include "pdf_filter.h"

VEYRA_PLUGIN_CLASSES(VEYRA_PLUGIN_CLASS(veyra::import::CImportFilterPDF, "{EE9A1D0B-6318-4D45-964A-963B39A5F0F6}",
                                        "Pdfimport.ImportFilterPDF.1", "Pdfimport.ImportFilterPDF", "ImportFilter"))
