#pragma once
// The import filter of a file's kind, made and its header read: the one way the program, the
// file lists and the layout controls learn a foreign file's size before a design exists.
#include <QString>

#include "framework/interfaces/import_filter.h"
#include "platform/com_ptr.h"

struct IModuleMgr;

// What an import filter tells of its file before a design exists.
struct ImportHeader {
  unsigned int width = 0, height = 0;  // lines, pixels per line
  double drop = 0.0;
  _EDropKind dropKind = static_cast<_EDropKind>(1);
  double resX = 1.0, resY = 1.0;
  _EHalftoneMode halftone{};
  _ECompressMode compress{};
  char isVirtual = 0;
};

// A filter of source's kind (its last four characters, lower-cased) made with record, whose
// file name becomes source, its header read. Throws 4169 when no filter reads the kind, the
// filter's own error when the header is bad.
ComPtr<IImportFilter> OpenImportFilter(IModuleMgr* u_pModules, const QString& u_strSource,
                                       _structImportParameters& u_Record);
ImportHeader ReadImportHeaderValues(IImportFilter* u_pFilter);
