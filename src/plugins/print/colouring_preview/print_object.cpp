// The base of the print objects: identity, default name, colour-management set-up and the
// common part of the tag body (inner version and the four edges).
#include "print_object.h"

#include "framework/interfaces/general_settings.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"
#include "qualmont_texts.h"
#include "services/service_registry/service_registry.h"
#include "tagfile/bin_archiver.h"

namespace veyra::print::colouring_preview {

namespace {

// Kinds without a case of their own, such as 1, take the text caption.
int captionOf(int kind) {
  switch (kind) {
    case PrintObjectKind_Varitint: return kTextColouringCaption;
    case PrintObjectKind_TexMap: return kTextTexMapCaption;
    default: return kTextTextCaption;
  }
}

// Both separators are accepted at the end, so "C:\data\" gives "C:\data\sRGB.icm" and "/data"
// gives "/data/sRGB.icm".
QString inFolder(const QString& dir, const char* name) {
  const bool ends = dir.endsWith(QLatin1Char('\\')) || dir.endsWith(QLatin1Char('/'));
  return dir + (ends ? QString() : QStringLiteral("/")) + QLatin1String(name);
}

}  // namespace

CPrintObject::CPrintObject(int index, int kind, IPattern* design)
    : ComEmbedded(kPrintObjectMainID, 0, kPrintObjectVersion), index_(index), design_(design), kind_(kind) {
  // The index counts from 0 and the name from 1: index 2 gives the caption followed directly by 3.
  // asprintf reads %s as UTF-8, hence the conversion.
  name_ = QString::asprintf("%s%d", QualmontText(captionOf(kind)).toUtf8().constData(), index + 1);
}

CPrintObject::~CPrintObject() {
  // Runs before the ComPtr member drops its own reference; a destructor has nobody to report a
  // failure to, so the result is discarded.
  if (icc_) (void)icc_->ReleaseAllInterfaces();
}

// The design can be exchanged here but not taken away. The colour transform stays, as it is built
// from the settings and the printer, not from the design.
void CPrintObject::SetPattern(IPattern* design) {
  if (design) design_ = design;
}

void CPrintObject::GetPattern(IPattern** out) const {
  VEYRA_REQUIRE_OUT(out);
  *out = design_.Get();
  // The caller owns this reference and must release it.
  if (*out) (*out)->AddRef();
}

void CPrintObject::Draw(CVeyraColorDC*, int, int, int, int, double, CRenderProgress*) {
  // Qt manages no colour in the context: the colours come out of the object's transform.
  if (!icc_) setUpColourManagement();
}

bool CPrintObject::Print(IPrintingOutOfProcess*, const QRect&, bool, CRenderProgress*) { return true; }

void CPrintObject::setUpColourManagement() {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
  if (!settings) VEYRA_THROW_TEXT(CVeyraException::NullPointer, QStringLiteral("No settings store is published."));
  QString monitor, dataDir;
  VEYRA_CHECK(settings->GetDefaultMonitorProfileString(&monitor), settings.Get());
  VEYRA_CHECK(settings->GetDataDir(&dataDir), settings.Get());
  const QString srgb = inFolder(dataDir, "sRGB.icm");
  // SetPrinter must have been called before the first draw that reaches this base.
  VEYRA_REQUIRE_IN(printer_.Get());
  QString printerProfile;
  char useICC = 0;
  VEYRA_CHECK(printer_->GetICMPath(&printerProfile), printer_.Get());
  VEYRA_CHECK(printer_->GetUseICC(&useICC), printer_.Get());
  HRESULT hr = S_OK;
  ComPtr<IICC> icc = createInstance<IICC>(GUID::parse(kICCClassId), &hr);
  // A creation that reports success but delivers no object counts as a failure too, with E_FAIL.
  if (FAILED(hr) || !icc) MakeException(FAILED(hr) ? hr : E_FAIL, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  VEYRA_CHECK(icc->ICMSetSrcProfileFromFile(monitor), icc.Get());
  // Both conditions are needed: with the switch on but an empty path the destination is sRGB, as
  // it is with the switch off.
  if (!printerProfile.isEmpty() && useICC) {
    VEYRA_CHECK(icc->ICMSetDstProfileFromFile(printerProfile), icc.Get());
    VEYRA_CHECK(icc->ICMSetProofingProfileFromFile(monitor), icc.Get());
    VEYRA_CHECK(icc->TREVOSetSrcProfileFromFile(monitor), icc.Get());
    VEYRA_CHECK(icc->TREVOSetDstProfileFromFile(printerProfile), icc.Get());
  } else {
    VEYRA_CHECK(icc->ICMSetDstProfileFromFile(srgb), icc.Get());
    VEYRA_CHECK(icc->ICMSetProofingProfileFromFile(monitor), icc.Get());
  }
  // Stored only after the last step, so a set-up that throws leaves no half-configured transform
  // and the next draw tries again.
  icc_ = std::move(icc);
}

// The order of the values is the file format and LoadAsTagObj must mirror it. Derived objects
// write this part first and their own fields after it.
void CPrintObject::SaveAsTagObj(CBinFileArchiver* a) {
  a->SaveValue(static_cast<short>(kPrintObjectVersion));
  a->SaveValue(rect_.Left);
  a->SaveValue(rect_.Top);
  a->SaveValue(rect_.Right);
  a->SaveValue(rect_.Bottom);
}

void CPrintObject::LoadAsTagObj(CBinFileArchiver* a) {
  short inner = 0;  // not interpreted
  // Read only to move past it; without this the edges would start two bytes too early.
  a->LoadValue(inner);
  a->LoadValue(rect_.Left);
  a->LoadValue(rect_.Top);
  a->LoadValue(rect_.Right);
  a->LoadValue(rect_.Bottom);
}

// Also sets the tag's length, so it is more than a query. The 34 bytes are 2 for the version and 8
// for each edge; an object with a longer body overrides this with its own count.
std::uint64_t CPrintObject::GetSavedBytes() {
  SetLength(kBaseBytes);
  return kBaseBytes;
}

}  // namespace veyra::print::colouring_preview
