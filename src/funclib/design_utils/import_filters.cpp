/*
 * Picks an import filter by the last four characters of a file name, creates it and reads the
 * file's header, then copies the header values into a plain struct. OpenImportFilter comes first
 * and returns a filter whose header is already read, which ReadImportHeaderValues can then query.
 */
#include "import_filters.h"

#include "error_numbers.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/veyra_create.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"

ComPtr<IImportFilter> OpenImportFilter(IModuleMgr* u_pModules, const QString& u_strSource,
                                       _structImportParameters& u_Record) {
  VEYRA_REQUIRE_IN(u_pModules);
  u_Record.bstrFileName = u_strSource;  // the selector chooses its reader by the file's name
  GUID clsid{};
  // The last four characters count, whatever they are: "Rose.TIF" asks for ".tif", but "rose.tiff"
  // asks for "tiff" without the dot.
  VEYRA_CHECK(u_pModules->GetImportFilterCLSID(u_strSource.right(4).toLower(), &clsid), u_pModules);
  // The IUnknown identifier counts as no filter, and so does a class missing from the class table;
  // both end in the same error.
  if (clsid == iid_of<IUnknown>() || !veyra::ClassTable::instance().find(clsid))
    VEYRA_THROW_TEXT(veyra::design_utils::err::NoImportFilter,
                     QStringLiteral("No import filter reads the file %1.").arg(u_strSource));
  ComPtr<IVeyraCreate> creator;
  VEYRA_CHECK(createInstance<IVeyraCreate>(clsid, creator.ReleaseAndGetAddressOf()), nullptr);
  VEYRA_REQUIRE_IN(creator);
  VEYRA_CHECK(creator->Create(reinterpret_cast<unsigned char*>(&u_Record), sizeof u_Record), creator.Get());
  ComPtr<IImportFilter> filter;
  VEYRA_CHECK(creator.As(filter.ReleaseAndGetAddressOf()), creator.Get());
  VEYRA_CHECK(filter->ReadImportHeader(), filter.Get());
  return filter;
}

ImportHeader ReadImportHeaderValues(IImportFilter* u_pFilter) {
  VEYRA_REQUIRE_IN(u_pFilter);
  ImportHeader h;
  VEYRA_CHECK(u_pFilter->GetWidthPixel(&h.width), u_pFilter);
  // Width, height and the creation mode must be readable. The calls between them may fail without
  // ending the read, since their results are discarded.
  VEYRA_CHECK(u_pFilter->GetHeightPixel(&h.height), u_pFilter);
  (void)u_pFilter->GetDropMM(&h.drop);
  (void)u_pFilter->GetDropKind(&h.dropKind);
  (void)u_pFilter->GetResX(&h.resX);
  (void)u_pFilter->GetResY(&h.resY);
  VEYRA_CHECK(u_pFilter->GetCreationModeForFirstModel(&h.halftone, &h.compress, &h.isVirtual), u_pFilter);
  return h;
}
