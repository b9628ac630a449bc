// The stored form of the screen information header and the chain of its screens.
#include <algorithm>

#include "document/designdata/error_numbers.h"
#include "document/designdata/screens/screen_info_form300_p.h"
#include "document/designdata/screens/screen_info_header.h"
#include "document/designdata/stored_fields_p.h"
#include "document/models/copy_3_00.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/veyra_exception.h"
#include "platform/log_hook.h"
#include "platform/memory.h"
#include "tagfile/bin_archiver.h"
#include "tagfile/xml_archiver.h"

namespace veyra::designdata {

namespace {

constexpr std::uint64_t kLegacyBodyBytes = 48;

}  // namespace

void CScreenInfoHeader::UpdateMainID(short flag) {
  CTagFileObject::UpdateMainID(flag);
  for (unsigned short i = 0; i < n_; ++i) {
    screens_[i]->UpdateMainID(GetMainID() & kLength64Flag);
    if (!flag) screens_[i]->SetVersion(CScreenInfo::kLegacyVersion);
  }
}

std::uint64_t CScreenInfoHeader::bodyBytes() const {
  return (GetMainID() & kLength64Flag) ? 24 + 2 * std::uint64_t(printerDriver_.size()) : kLegacyBodyBytes;
}

std::uint64_t CScreenInfoHeader::GetSavedBytes() {
  SetLength(bodyBytes());
  return GetLength();
}

std::uint64_t CScreenInfoHeader::GetSavedBytes_3_00() { return 24 + 2 * std::uint64_t(printerDriver_.size()); }

std::uint64_t CScreenInfoHeader::GetDeepSavedBytes() {
  std::uint64_t n = GetSavedBytes();
  for (unsigned short i = 0; i < n_; ++i) n += GetTagLength() + screens_[i]->GetDeepSavedBytes();
  return n;
}

// Also prepares the 3.00 copy: which screens it holds and their package tables.
std::uint64_t CScreenInfoHeader::GetDeepSavedBytes_3_00() {
  const unsigned short packages = nrOfPackages();
  // A design that cannot tell virtual models apart has every screen written as it is.
  char probe = 0;
  IPattern* design = pattern_ && patternCarries(pattern_->IsPackageVirtual(0, &probe)) ? pattern_.Get() : nullptr;
  count300_ = n_ ? 1 : 0;
  for (unsigned short i = 1; i < n_; ++i) {
    bool real = !design;
    for (unsigned short p = 0; p < packages && !real; ++p) {
      char isVirtual = 0;
      VEYRA_CHECK(design->IsScreenVirtual(p, i, &isVirtual), design);
      real = !isVirtual;
    }
    in300_[i] = real;
    if (real) ++count300_;
  }
  std::uint64_t n = GetSavedBytes_3_00();
  for (unsigned short i = 0; i < n_; ++i) {
    if (!in300_[i]) continue;
    screens_[i]->Set300Packages(design ? packageTable300(*screens_[i], packageViews(design, i),
                                                         [design](const _ModelProperties& m) {
                                                           return veyra::models::standsIn3_00(design, m.usModelPosition,
                                                                                              m);
                                                         })
                                       : screens_[i]->packages());
    n += 14 + screens_[i]->GetDeepSavedBytes_3_00();
  }
  return n;
}

std::vector<PackageView> CScreenInfoHeader::packageViews(IPattern* design, unsigned short screen) {
  std::vector<PackageView> views(nrOfPackages());
  for (unsigned short p = 0; p < views.size(); ++p) {
    char v = 0;
    VEYRA_CHECK(design->IsPackageVirtual(p, &v), design);
    views[p].isVirtual = v;
    VEYRA_CHECK(design->IsScreenVirtual(p, screen, &v), design);
    views[p].screenVirtual = v;
    ComPtr<IImageModelContainer> container;
    // Package 0 counts its models also for a screen virtual there: it may stand in.
    if ((p > 0 && v) || views[p].isVirtual) continue;
    if (FAILED(pattern_->GetImageModelContainer(p, &container)) || !container) continue;
    unsigned short count = 0;
    _ModelProperties* props = nullptr;
    VEYRA_CHECK(container->GetModelsProperties(&count, &props), container.Get());
    std::unique_ptr<_ModelProperties, decltype(&CoTaskMemFree)> owned(props, &CoTaskMemFree);
    if (props) views[p].models.assign(props, props + count);
  }
  return views;
}

void CScreenInfoHeader::saveBody(CBinFileArchiver* a, unsigned short count) {
  if (GetMainID() & kLength64Flag) {
    a->SaveValue(count);
    a->SaveValue(static_cast<unsigned long long>(firstScreen_));
    a->SaveValue(simulationResolution_);
    a->SaveValue(std::uint16_t(printerDriver_.size()));
    if (!printerDriver_.isEmpty()) a->SaveBSTRAsUNICODE(printerDriver_, UINT(printerDriver_.size()));
    a->SaveValue(std::int32_t(spotSizeFactor_));
    return;
  }
  if (firstScreen_ > 0xFFFFFFFFull) VEYRA_THROW(veyra::tagfile::err::WriteFailed);
  a->SaveValue(count);
  a->SaveValue(overlayCount_);
  a->SaveValue(std::uint32_t(firstScreen_));
  a->SaveValue(firstOverlay_);
  for (int i = 0; i < 3; ++i) a->SaveValue(std::uint32_t(0xFFFFFFFF));
  for (int i = 0; i < 6; ++i) a->SaveValue(std::uint32_t(0));
}

void CScreenInfoHeader::SaveAsTagObj(CBinFileArchiver* a) {
  firstScreen_ = a->GetPosition() + bodyBytes();
  saveBody(a, n_);
}

void CScreenInfoHeader::SaveAsTagObj_3_00(CBinFileArchiver* a) {
  firstScreen_ = a->GetPosition() + GetSavedBytes_3_00();
  saveBody(a, count300_);
}

HRESULT CScreenInfoHeader::SaveTagObj_COM(CBinFileArchiver* a, _EVersionToSave v) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(a);
  if (v == VersionToSave_3_00) {
    if (!(GetMainID() & kLength64Flag)) return S_OK;
    GetDeepSavedBytes_3_00();
  }
  SaveTagObj(a, v);
  saveScreens(a, v);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Each screen's next offset points at the head of the one behind it; 0 in the last.
void CScreenInfoHeader::saveScreens(CBinFileArchiver* a, _EVersionToSave v) {
  const bool form300 = v == VersionToSave_3_00;
  std::vector<unsigned short> order;
  for (unsigned short i = 0; i < n_; ++i)
    if (!form300 || in300_[i]) order.push_back(i);
  for (std::size_t j = 0; j < order.size(); ++j) {
    CScreenInfo& s = *screens_[order[j]];
    const std::uint64_t head = form300 ? 14 : GetTagLength();
    const std::uint64_t deep = form300 ? s.GetDeepSavedBytes_3_00() : s.GetDeepSavedBytes();
    s.values().nextOffset = j + 1 < order.size() ? a->GetPosition() + head + deep : 0;
    s.SetScreenNrOnly(static_cast<unsigned short>(j));
    s.SaveWithSets(a, v);
    s.SetScreenNrOnly(order[j]);
  }
}

void CScreenInfoHeader::LoadAsTagObj(CBinFileArchiver* a) {
  const std::uint64_t bodyEnd = a->GetPosition() + GetLength();
  printerDriver_.clear();
  const short version = GetVersion();
  const unsigned short announced = loadedValue<std::uint16_t>(a);
  std::uint64_t first = 0;
  std::uint32_t overlayAt = 0;
  unsigned short overlays = 0;
  if (GetMainID() & kLength64Flag) {
    first = loadedValue<unsigned long long>(a);
    if (version >= 101) {
      a->LoadValue(simulationResolution_);
      const std::uint16_t l = loadedValue<std::uint16_t>(a);
      if (a->GetPosition() + 2 * std::uint64_t(l) > bodyEnd) VEYRA_THROW(err::CountBeyondRecord);
      if (l) a->LoadString_U_AsBSTR(&printerDriver_, l);
    }
    if (version >= 102) spotSizeFactor_ = loadedValue<std::int32_t>(a);
    spotSizeFactor_ = std::clamp(spotSizeFactor_, 0, kMaxSpotSizeFactor);
  } else {
    overlays = loadedValue<std::uint16_t>(a);
    first = loadedValue<std::uint32_t>(a);
    overlayAt = loadedValue<std::uint32_t>(a);
  }
  SetVersion(kVersion);
  for (auto& s : screens_) {
    if (s) s->DestroyOutputParams();
    s.reset();
  }
  overlays_.clear();
  n_ = 0;
  stringConversion_ = false;
  const bool wide = GetMainID() & kLength64Flag;
  loadScreens(a, first, announced);
  if (!wide) loadOverlays(a, overlayAt, overlays);
  overlayCount_ = overlays;
  firstOverlay_ = overlayAt;
  if (announced != n_)
    VEYRA_LOG(veyra::LogLevel::Error, QStringLiteral("Error: Projected colors differ from real number of screens !\n"));
  refreshProtection();
}

// The chain runs forwards only and holds at most the screens a design may have.
void CScreenInfoHeader::loadScreens(CBinFileArchiver* a, std::uint64_t at, unsigned short announced) {
  for (unsigned short i = 0; i < announced && at != 0; ++i) {
    if (n_ >= kMaxScreens) VEYRA_THROW(err::TooManyScreens);
    auto r = newRecord(i, 256, 0);
    r->UpdateMainID(GetMainID() & kLength64Flag);
    r->LoadTagObjFrom(a, at);
    if (n_ == 0) r->MakeBackground();
    if (r->values().stringConversionError) stringConversion_ = true;
    const std::uint64_t next = r->values().nextOffset;
    screens_[n_++] = r.list();
    if (next != 0 && next <= at) break;
    at = next;
  }
}

void CScreenInfoHeader::loadOverlays(CBinFileArchiver* a, std::uint64_t at, unsigned short announced) {
  for (unsigned short i = 0; i < announced && at != 0; ++i) {
    auto o = std::make_unique<ScreenOverlay>();
    o->LoadTagObjFrom(a, at);
    const std::uint64_t next = o->nextOffset;
    overlays_.push_back(std::move(o));
    if (next <= at) break;
    at = next;
  }
}

void CScreenInfoHeader::ExtractAsTagXML(CXMLFileArchiver* a, unsigned short count, _XMLTagID* ids) {
  bool listed = false;
  for (unsigned short i = 0; ids && i < count && !listed; ++i)
    listed = ids[i].shMainID == GetMainID() && ids[i].shSubID == GetSubID();
  if (!listed) return;
  a->SaveValue(QStringLiteral("<ScreenInfoHeader>\n"), "%s");
  a->WriteTag(QStringLiteral("NumberOfScreens"), QString::number(n_));
  for (unsigned short i = 0; i < n_; ++i) screens_[i]->ExtractAsTagXML(a, count, ids);
  a->SaveValue(QStringLiteral("</ScreenInfoHeader>\n"), "%s");
}

}  // namespace veyra::designdata
