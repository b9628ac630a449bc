/*
 * Keeps the texts of a design and moves them between memory and two tag layouts, a wide one in
 * UTF-16 and a narrow one in 8-bit characters. The public setters and getters share setText and
 * getText, which settle how null texts behave and when the design counts as modified. Saving and
 * loading pick the layout by wideForm(), and loading also goes by the stored version. The order of
 * fields in each save must match its load, and the size formulas must match both.
 */
#include "comments.h"

#include "document/designdata/class_registration_p.h"
#include "document/designdata/designinfo/design_info_p.h"
#include "framework/out_param.h"
#include "platform/com_object.h"
#include "tagfile/bin_archiver.h"
#include "tagfile/date_and_time.h"
#include "tagfile/error_numbers.h"

namespace veyra::designdata {

namespace {

// Widths of the fixed fields in UTF-16 units (the 8-bit form in bytes).
constexpr unsigned kOrderShort = 10, kCustomerShort = 20, kDate = 20, kDesignShort = 10;
// Narrow tags of version 100 hold only 60 bytes of chart remarks, later ones 120.
constexpr unsigned kChartRemarks = 120, kChartRemarks100 = 60, kLong = 30;
// The fixed texts take 10 + 20 + 20 + 10 + 120 units, the three long copies 3 * 30, together 270
// units or 540 bytes. The two 4-byte counts bring that to 548.
constexpr std::uint64_t kWideFixedBytes = 548;  // everything but the two counted texts
// One byte per character: 10 + 20 + 20 + 10 + 120 = 180, plus the 4-byte count of the remarks.
constexpr std::uint64_t kNarrowFixedBytes = 184;

// The count is stored as a signed 32-bit number, so a longer text is refused rather than wrapped
// to a negative count.
std::int32_t unitsOf(const QString& s) {
  if (s.size() > 0x7FFFFFFF) VEYRA_THROW(veyra::tagfile::err::ValueOutOfField);
  return static_cast<std::int32_t>(s.size());
}

}  // namespace

VEYRA_REGISTER_DESIGN_DATA_CLASS(CComments, "{2DA9B291-D554-11D3-8235-00508B03223A}", "Dravint.Comments.1",
                                 "Dravint.Comments")

CComments::CComments() : ComObject(kMainID, kSubID, kVersion) { holdSelf(); }

// A null string means "no change", whereas an empty one is stored and clears the text. Setting an
// equal text returns early, so it does not mark the design as modified; an empty text put over a
// null field does count as a change.
HRESULT CComments::setText(QString& field, const QString& s, int line) {
  if (s.isNull()) return S_OK;
  if (!field.isNull() && field == s) return S_OK;
  return veyra::comGuard(*this, VEYRA_SOURCE_FILE, line, [&] {
    field = s;
    markModified(pattern_.Get());
  });
}

// A field that was never set is handed out as an empty text, so callers do not get a null string.
HRESULT CComments::getText(const QString& field, QString* out, int line) {
  return veyra::comGuard(*this, VEYRA_SOURCE_FILE, line, [&] {
    VEYRA_REQUIRE_OUT(out);
    *out = field.isNull() ? QStringLiteral("") : field;
  });
}

// Copies through the destination's own setters, so its null and modified rules apply. Its pattern
// is left alone, and the first setter that fails ends the copy with the earlier texts already set.
HRESULT CComments::CopyTo(IComments* dest) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(dest);
  VEYRA_CHECK(dest->SetOrder(order_), dest);
  VEYRA_CHECK(dest->SetCustomer(customer_), dest);
  VEYRA_CHECK(dest->SetDate(date_), dest);
  VEYRA_CHECK(dest->SetDesign(design_), dest);
  VEYRA_CHECK(dest->SetChartRemarks(chartRemarks_), dest);
  VEYRA_CHECK(dest->SetRemarks(remarks_), dest);
  VEYRA_CHECK(dest->SetXMPDesignInfo(xmp_), dest);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// A null pattern is accepted; the setters then work without marking anything as modified.
HRESULT CComments::SetPattern(IPattern* p) {
  pattern_ = ComPtr<IPattern>(p);
  return S_OK;
}

HRESULT CComments::GetFinalDestroy(IFinalDestroy** out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  *out = this;
  // The caller gets its own reference and has to release it.
  AddRef();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CComments::Destroy() {
  pattern_ = nullptr;
  return S_OK;
}

HRESULT CComments::IsErrStringConversion(char* out) { return putOrPointer(out, conversionError_); }

std::uint64_t CComments::wideBytes() const {
  return kWideFixedBytes + 2 * std::uint64_t(remarks_.size()) + 2 * std::uint64_t(xmp_.size());
}

// Records the length in the tag as well as returning it. In the wide form, remarks of 5 units and
// an XMP text of 100 give 548 + 10 + 200 = 758 bytes.
std::uint64_t CComments::GetSavedBytes() {
  SetLength(wideForm() ? wideBytes() : kNarrowFixedBytes + std::uint64_t(remarks_.size()));
  return GetLength();
}

void CComments::SaveAsTagObj(CBinFileArchiver* a) {
  conversionError_ = 0;
  if (wideForm())
    saveWide(a);
  else
    saveNarrow(a);
}

void CComments::saveWide(CBinFileArchiver* a) {
  a->SaveBSTRAsUNICODE(order_, kOrderShort);
  a->SaveBSTRAsUNICODE(customer_, kCustomerShort);
  a->SaveBSTRAsUNICODE(date_, kDate);
  a->SaveBSTRAsUNICODE(design_, kDesignShort);
  a->SaveBSTRAsUNICODE(chartRemarks_, kChartRemarks);
  a->SaveValue(unitsOf(remarks_));
  a->SaveBSTRAsUNICODE(remarks_, static_cast<UINT>(remarks_.size()));
  a->SaveValue(unitsOf(xmp_));
  a->SaveBSTRAsUNICODE(xmp_, static_cast<UINT>(xmp_.size()));
  // Order, customer and design are written a second time with 30 units. An order of 25 characters
  // does not fit the 10-unit field above but fits here.
  a->SaveBSTRAsUNICODE(order_, kLong);
  a->SaveBSTRAsUNICODE(customer_, kLong);
  a->SaveBSTRAsUNICODE(design_, kLong);
}

// The XMP text and the long copies have no place in this layout, so they are not kept by a narrow
// save.
void CComments::saveNarrow(CBinFileArchiver* a) {
  bool failed = false;
  SaveBSTR(a, order_, kOrderShort, &failed);
  SaveBSTR(a, customer_, kCustomerShort, &failed);
  SaveBSTR(a, date_, kDate, &failed);
  SaveBSTR(a, design_, kDesignShort, &failed);
  SaveBSTR(a, chartRemarks_, GetVersion() == 100 ? kChartRemarks100 : kChartRemarks, &failed);
  const std::int32_t r = unitsOf(remarks_);
  a->SaveValue(r);
  SaveBSTR(a, remarks_, static_cast<unsigned>(r), &failed);
  // One flag serves all the conversions, so it tells that some text failed but not which.
  conversionError_ = failed ? 1 : 0;
}

void CComments::LoadAsTagObj(CBinFileArchiver* a) {
  conversionError_ = 0;
  // Cleared first because older versions lack some fields; otherwise the texts of an earlier load
  // would show through.
  order_ = customer_ = date_ = design_ = chartRemarks_ = remarks_ = xmp_ = QString();
  if (wideForm())
    loadWide(a);
  else
    loadNarrow(a);
  if (date_.isEmpty()) {
    CDateAndTime now(DateAndTimeFormat_DayMonthNameYear);
    now.ReadTime();
    date_ = now.GetString();
  }
  // Must come after the load, which reads the stored version to choose the layout. From here on
  // the object saves in the current layout.
  SetVersion(kVersion);
}

void CComments::loadWide(CBinFileArchiver* a) {
  // Made before the first read, since the end of the body is reckoned from the archiver's position
  // at this moment.
  const BodyBounds body(a, GetLength());
  a->LoadString_U_AsBSTR(&order_, kOrderShort);
  a->LoadString_U_AsBSTR(&customer_, kCustomerShort);
  a->LoadString_U_AsBSTR(&date_, kDate);
  a->LoadString_U_AsBSTR(&design_, kDesignShort);
  a->LoadString_U_AsBSTR(&chartRemarks_, kChartRemarks);
  std::int32_t stored = 0;
  a->LoadValue(stored);
  // Each unit takes two bytes: with 40 bytes left in the body a count of 20 passes and 21 throws.
  const std::uint32_t r = body.count(stored, 2);
  QString remarks;
  a->LoadString_U_AsBSTR(&remarks, r);
  remarks_ = withCarriageReturns(remarks);
  // Version 100 ends after the remarks, version 101 adds the XMP text and version 102 the long
  // copies.
  if (GetVersion() > 100) {
    a->LoadValue(stored);
    a->LoadString_U_AsBSTR(&xmp_, body.count(stored, 2));
  }
  if (GetVersion() > 101) {
    // Read last so that the 30-unit texts replace the short ones loaded above.
    a->LoadString_U_AsBSTR(&order_, kLong);
    a->LoadString_U_AsBSTR(&customer_, kLong);
    a->LoadString_U_AsBSTR(&design_, kLong);
  }
}

void CComments::loadNarrow(CBinFileArchiver* a) {
  const BodyBounds body(a, GetLength());
  bool failed = false;
  LoadBSTR(a, &order_, kOrderShort, &failed);
  LoadBSTR(a, &customer_, kCustomerShort, &failed);
  LoadBSTR(a, &date_, kDate, &failed);
  LoadBSTR(a, &design_, kDesignShort, &failed);
  LoadBSTR(a, &chartRemarks_, GetVersion() == 100 ? kChartRemarks100 : kChartRemarks, &failed);
  std::int32_t stored = 0;
  a->LoadValue(stored);
  // Zero and negative counts both leave the remarks null here, while the wide form throws on a
  // negative count.
  if (stored > 0) {
    const std::uint32_t r = body.count(stored, 1);
    QString remarks;
    LoadBSTR(a, &remarks, r, &failed);
    remarks_ = withCarriageReturns(remarks);
  }
  conversionError_ = failed ? 1 : 0;
}

QString withCarriageReturns(const QString& s) {
  QString out = s;
  // The whole text is walked: a line feed right behind a CR LF pair, or one beyond the
  // stored length once carriage returns were inserted, still gets its carriage return.
  for (qsizetype lf = out.indexOf(QLatin1Char('\n')); lf >= 0; lf = out.indexOf(QLatin1Char('\n'), lf + 1)) {
    // For "a\nb" the line feed is at 1; the insert moves it to 2 and lf follows, so the search
    // resumes at 3 and does not find it again. The test for 0 comes first because there is no
    // character before the start.
    if (lf == 0 || out.at(lf - 1) != QLatin1Char('\r')) out.insert(lf++, QLatin1Char('\r'));
  }
  return out;
}

}  // namespace veyra::designdata
