// The XML extraction of a design: the root element and, inside it, what each part writes
// for those of its records the caller names.
#include "pattern_p.h"

#include "document/pattern/error_numbers.h"
#include "document/pattern/file_beside_p.h"
#include "document/pattern/pattern_parts_p.h"
#include "tagfile/xml_archiver.h"

namespace veyra::pattern {

namespace {

void extract(IUnknown* part, CXMLFileArchiver* a, unsigned short count, _XMLTagID* ids) {
  if (!part) return;  // a design before its first new or open lacks some parts
  ComPtr<ITagObject> t;
  VEYRA_CHECK(queryInterface(part, &t), part);
  VEYRA_CHECK(t->ExtractAsTagXML_COM(a, count, ids), t.Get());
}

}  // namespace

// The document is written beside the named file and replaces it only once complete.
HRESULT CPattern::ExtractXML(const QString& name, unsigned short count, _XMLTagID* ids) {
  VEYRA_COM_TRY
  Call call(*this);
  if (name.isEmpty()) VEYRA_THROW(err::MissingFileName);
  if (count > 0) VEYRA_REQUIRE_IN(ids);
  NewFileBeside written{freePathBeside(name)};
  {
    CXMLFileArchiver out;
    out.Open(written.path, FileService_Stdio, kOpenCreateReadWriteDenyWrite);
    out.SaveValue(QStringLiteral("<Pattern xmlns='urn:trevo-works-pattern' "
                                 "xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance'>\n"),
                  "%s");
    IUnknown* const parts[] = {header_.get(),      raw_.get(),     overview_.Get(), comments_.get(),
                               annotations_.get(), vectors_.get(), embedded_.get(), colorInfo_.Get(),
                               polygon_.Get(),     autoCut_.Get(), profile_.get()};
    for (IUnknown* part : parts) extract(part, &out, count, ids);
    out.SaveValue(QStringLiteral("</Pattern>\n"), "%s");
    out.Close();
  }
  replaceTarget(written, name);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

}  // namespace veyra::pattern
