/*
 * Stores the three cut measures as a tag body in the 64-bit form, and stores nothing in the 32-bit
 * form. Size, save and load all branch on the same wideForm() test, so the announced length
 * matches what is written.
 */
#include "auto_cut_tag.h"

#include "document/designdata/class_registration_p.h"
#include "document/designdata/designinfo/design_info_p.h"
#include "platform/com_object.h"
#include "tagfile/bin_archiver.h"

namespace veyra::designdata {

VEYRA_REGISTER_DESIGN_DATA_CLASS(CAutoCutTag, "{EB5E82AC-57AE-4954-AF5B-C511FA5E5E8A}", "Dravint.AutoCutTag.1",
                                 "Dravint.AutoCutTag")

HRESULT CAutoCutTag::QueryInterface(REFIID riid, void** ppv) {
  if (refusesFinalDestroy(riid, ppv)) return E_NOINTERFACE;
  return ComObject::QueryInterface(riid, ppv);
}

std::uint64_t CAutoCutTag::GetSavedBytes() {
  SetLength(wideForm() ? kBodyBytes : 0);
  return GetLength();
}

void CAutoCutTag::SaveAsTagObj(CBinFileArchiver* a) {
  if (wideForm()) SaveAsTagObj_3_00(a);
}

void CAutoCutTag::SaveAsTagObj_3_00(CBinFileArchiver* a) {
  a->SaveValue(width_);
  a->SaveValue(height_);
  a->SaveValue(drop_);
}

void CAutoCutTag::LoadAsTagObj(CBinFileArchiver* a) {
  if (!wideForm()) return;
  // Locals take the values first, so a read that throws part way leaves the three members
  // unchanged.
  double w = 0, h = 0, d = 0;
  a->LoadValue(w);
  a->LoadValue(h);
  a->LoadValue(d);
  width_ = w;
  height_ = h;
  drop_ = d;
}

}  // namespace veyra::designdata
