#pragma once
// The import filter selector: made with an import parameter record, it picks one reader by
// the file's extension and answers IImportFilter through it. Every call of the selector, its
// reader and their pattern proxy runs under the selector's lock; the design's own lock is
// taken inside it, never the reverse.
#include <QString>
#include <memory>
#include <mutex>
#include <span>

#include "framework/interfaces/filter_desc.h"
#include "framework/interfaces/import_filter.h"
#include "framework/interfaces/pattern_proxy.h"
#include "framework/interfaces/veyra_create.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"
#include "reader_base.h"

namespace veyra::import {

class CImportFilter;

// Makes the reader of a group; null where that reader is not part of the library.
using ReaderFactory = std::unique_ptr<CImportFilterBase> (*)(CImportFilter& owner, const QString& path,
                                                             const _structImportParameters& record);

struct ReaderChoice {
  std::span<const char* const> extensions;  // lower case, dot included
  ReaderFactory make;
};

// What a selector chooses from and how it describes its file kinds.
struct SelectorSetup {
  std::span<const ReaderChoice> choices;  // searched in order, the first group holding the extension
  QString (*filterList)();                // entries "description\npatterns\n#"
};

// The selection of the import filter library.
const SelectorSetup& tollimarSetup();
// The filter-list text of the library in the user interface's language.
QString tollimarFilterList();
// The extension as the selection compares it: from the last dot of the file-name part,
// dot included, lower-cased, ".tiff" as ".tif" and ".jpeg" and ".jpe" as ".jpg"; empty
// without a dot.
QString selectionExtension(const QString& path);

class CImportFilter
    : public ComObject<CImportFilter, IVeyraCreate, CQVErrorImpl, IImportFilterDesc, IImportFilterVeyra> {
 public:
  explicit CImportFilter(const SelectorSetup& setup = tollimarSetup()) : setup_(setup) {}
  ~CImportFilter() override;

  // IImportFilter is the reader's, and only once Create made one.
  HRESULT QueryInterface(REFIID riid, void** ppv) override;

  HRESULT Create(unsigned char* u_pbyCreateInfo, unsigned int u_uiBytes) override;
  HRESULT GetModuleDesc(int* u_pinNrOfSuffixes, QString* u_pbstrSuffixes) override;
  HRESULT SetPattern(IPattern* u_pPattern) override;
  HRESULT GetPattern(IPattern** u_ppPattern) override;

  std::recursive_mutex& lock() { return lock_; }
  bool combine() const { return combine_; }
  unsigned int existingScreens() const { return existingScreens_; }
  bool rotate() const { return rotate_; }
  bool invert() const { return invert_; }

 private:
  void selectReader(const _structImportParameters& record);

  const SelectorSetup& setup_;
  std::recursive_mutex lock_;
  std::unique_ptr<CImportFilterBase> reader_;
  ComPtr<IPatternProxy> proxy_;
  bool combine_ = false;
  unsigned int existingScreens_ = 0;
  bool rotate_ = false, invert_ = false;
};

}  // namespace veyra::import
