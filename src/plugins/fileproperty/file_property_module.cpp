/*
 * Carries the property values between the dialog, the command's stored parameter and the design.
 * UpdateParameter reads the dialog into parameter_, has the converter build the two XML parts of
 * the design information and saves the result. Run later takes a copy of parameter_ and writes it
 * into the design's comments and raw data. The undo hooks copy those same two objects, and a
 * change of the undo list makes an open dialog load again. parameter_ is shared between these
 * paths, so they read and write it under the object lock.
 */
#include "file_property_module.h"

#include <QMetaObject>
#include <memory>

#include "design_info_converter.h"
#include "file_property_dlg.h"
#include "framework/interfaces/comments.h"
#include "framework/interfaces/raw_data.h"
#include "framework/out_param.h"
#include "platform/memory.h"
#include "plugins/base/design_records_undo.h"

namespace veyra::fileproperty {
namespace {

// The loaded buffer is released with CoTaskMemFree, so unique_ptr needs this deleter in place of
// delete.
struct TaskMemFree {
  void operator()(char* p) const { CoTaskMemFree(p); }
};

// A string as its UTF-16 units and the NUL: 2 x (length + 1) bytes.
void saveText(CPlugInImpl& p, const QString& text) {
  p.Fire_SaveBuffer(p.ownHandle(), reinterpret_cast<const char*>(text.utf16()),
                    static_cast<unsigned int>(2 * (text.size() + 1)));
}

// A buffer of size 0 leaves the text as it was; an odd byte or a missing NUL is cut off.
void loadText(CPlugInImpl& p, QString* text) {
  char* raw = nullptr;
  unsigned int size = 0;
  p.Fire_LoadBuffer(p.ownHandle(), &raw, &size);
  // Taken over before the first return, so the buffer is freed on each way out.
  const std::unique_ptr<char, TaskMemFree> bytes(raw);
  if (size == 0 || !bytes) return;
  // The division rounds down, so 7 bytes give 3 units. The cut at the first NUL then also removes
  // the terminator that saveText wrote.
  QString t(reinterpret_cast<const QChar*>(bytes.get()), qsizetype(size / 2));
  if (const qsizetype nul = t.indexOf(QChar(0)); nul >= 0) t.truncate(nul);
  *text = t;
}

// Upper case without braces, as the record keeps it.
QString guidText(const GUID& g) { return QString::fromStdString(g.toString()).mid(1, 36); }

}  // namespace

QStringList splitKeywords(const QString& field) {
  QStringList keywords = field.split(u',');
  // Starts at 1 because only text after a comma loses a blank: " red,  blue" gives " red" and "
  // blue".
  for (qsizetype i = 1; i < keywords.size(); ++i)
    if (keywords[i].startsWith(u' ')) keywords[i].remove(0, 1);
  return keywords;
}

void CFilePropertyParameter::SaveValues() {
  CPlugInImpl& p = plugIn();
  // The buffers carry no names and LoadValues reads them by position, so a text added or moved
  // here must be added or moved there as well.
  for (const QString* t : {&remarks, &customer, &date, &design, &order, &chartRemarks, &designInfo}) saveText(p, *t);
  saveText(p, guidText(project));
}

void CFilePropertyParameter::LoadValues() {
  CPlugInImpl& p = plugIn();
  for (QString* t : {&remarks, &customer, &date, &design, &order, &chartRemarks, &designInfo}) loadText(p, t);
  // Starts from the present identification, so an empty buffer leaves project as it was; a text
  // that tryParse rejects does the same.
  QString id = guidText(project);
  loadText(p, &id);
  if (const auto g = GUID::tryParse(id.toStdString())) project = *g;
}

HRESULT CFilePropertyModule::LoadParameter() {
  VEYRA_COM_TRY
  std::lock_guard g(objectLock());
  parameter_.LoadParameters();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CFilePropertyModule::UpdateParameter() {
  VEYRA_COM_TRY
  std::lock_guard g(objectLock());
  // With no dialog open, parameter_ is saved as it stands.
  if (const CFilePropertyDialog* d = propertyDialog()) {
    const FilePropertyValues v = d->values();
    parameter_.order = v.order, parameter_.design = v.design, parameter_.date = v.date;
    parameter_.customer = v.customer, parameter_.chartRemarks = v.chartRemarks, parameter_.remarks = v.remarks;
    parameter_.project = v.project;
    const ComPtr<CDesignInfoConverter> converter = makeComObject<CDesignInfoConverter>();
    QString keywordPart, propertiesPart;
    VEYRA_CHECK(converter->KeywordsToXml(v.freeText1, splitKeywords(v.keywords), &keywordPart),
                static_cast<IDesignInfoConverter*>(converter.Get()));
    VEYRA_CHECK(converter->PropertiesToXml(v.customer, v.freeText2, v.design, v.colours, v.colorways, v.collection,
                                           v.printingProcess, v.digitalPrintingProcess, v.dyestuffGroup, v.number,
                                           v.orders, &propertiesPart),
                static_cast<IDesignInfoConverter*>(converter.Get()));
    parameter_.designInfo = designInfoDocument(keywordPart, propertiesPart);
  }
  parameter_.SaveParameters();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CFilePropertyModule::GetPreviewMode(_EPreviewMode* u_peMode) {
  return putOrPointer(u_peMode, PreviewMode_None);
}

HRESULT CFilePropertyModule::GetUpdateRect(ICoordPair*, ICoordPair*, _EUpdateMode* u_peMode) {
  return putOrPointer(u_peMode, UpdateMode_None);
}

void CFilePropertyModule::Run(bool) {
  const ComPtr<IPattern> design = Fire_GetPattern(handleFor(0));
  VEYRA_REQUIRE_IN(design.Get());
  // A local copy is filled under the lock and written after its release, so the calls into the
  // design don't hold the lock and an UpdateParameter in the meantime cannot mix old and new
  // values.
  CFilePropertyParameter p{*this};
  {
    std::lock_guard g(objectLock());
    p.order = parameter_.order, p.design = parameter_.design, p.date = parameter_.date;
    p.customer = parameter_.customer, p.chartRemarks = parameter_.chartRemarks, p.remarks = parameter_.remarks;
    p.project = parameter_.project, p.designInfo = parameter_.designInfo;
  }
  ComPtr<IComments> comments;
  VEYRA_CHECK(design->GetComments(comments.ReleaseAndGetAddressOf()), design.Get());
  VEYRA_REQUIRE_IN(comments.Get());
  VEYRA_CHECK(comments->SetRemarks(p.remarks), comments.Get());
  VEYRA_CHECK(comments->SetChartRemarks(p.chartRemarks), comments.Get());
  VEYRA_CHECK(comments->SetCustomer(p.customer), comments.Get());
  VEYRA_CHECK(comments->SetDate(p.date), comments.Get());
  VEYRA_CHECK(comments->SetDesign(p.design), comments.Get());
  VEYRA_CHECK(comments->SetOrder(p.order), comments.Get());
  VEYRA_CHECK(comments->SetXMPDesignInfo(p.designInfo), comments.Get());
  ComPtr<IRawData> raw;
  VEYRA_CHECK(design->GetRawData(raw.ReleaseAndGetAddressOf()), design.Get());
  VEYRA_REQUIRE_IN(raw.Get());
  VEYRA_CHECK(raw->SetProjectIdentification(p.project), raw.Get());
}

// Preparing and restoring share one helper and differ in its last argument: true here, false in
// restoreTagObjects.
void CFilePropertyModule::PrepareUndoExtras(bool undo) { copyCommentsAndRawData(*this, handleFor(0), undo, true); }

void CFilePropertyModule::restoreTagObjects(bool undo) { copyCommentsAndRawData(*this, handleFor(0), undo, false); }

void CFilePropertyModule::OnInformedAction(unsigned long, _EObserverEvent event, const unsigned char*, int) {
  // The event may come on a worker; the dialog loads again on its own thread.
  if (event != ObserverEvent_UndoRedoListChanged) return;
  // The dialog is also the context object of the queued call, so Qt drops the call if the dialog
  // is destroyed before it runs.
  if (CFilePropertyDialog* d = propertyDialog())
    QMetaObject::invokeMethod(
        d, [d] { d->Load(); }, Qt::QueuedConnection);
}

QWidget* CFilePropertyModule::CreateDialog() {
  auto* d = new CFilePropertyDialog(this);
  d->OnInitDialog();
  d->Load();
  return d;
}

CFilePropertyDialog* CFilePropertyModule::propertyDialog() const {
  // The cast relies on CreateDialog making a CFilePropertyDialog; another dialog type there would
  // break it. A null dialog stays null, which the callers test.
  return static_cast<CFilePropertyDialog*>(ownDialog());
}

}  // namespace veyra::fileproperty
