#include "screen_info_record.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "document/designdata/error_numbers.h"
#include "document/designdata/screens/screen_info_observer_p.h"
#include "framework/error_numbers.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"

namespace veyra::designdata {

namespace {

constexpr double kSimLevelLimit4096 = 4094.0 / 4095.0 * 100.0;
constexpr double kSimLevelLimit256 = 254.0 / 255.0 * 100.0;

void fillFlags(std::vector<char>& flags, std::size_t n) {
  flags.assign(n, 1);
  if (n) flags[0] = 0;
}

// Copies the caller's flags when any of them differs from the stored one by truth value.
bool copyFlags(std::vector<char>& flags, char transparency, int size, const char* from) {
  const int first = transparency ? 0 : 1;
  if (size < 0 || std::size_t(size) + std::size_t(first) != flags.size()) VEYRA_THROW(err::IndexOutOfRange);
  if (size == 0) return false;
  VEYRA_REQUIRE_IN(from);
  bool changed = false;
  for (int i = 0; i < size; ++i) changed = changed || (flags[std::size_t(first + i)] != 0) != (from[i] != 0);
  if (changed) std::copy(from, from + size, flags.begin() + first);
  return changed;
}

std::vector<char> flagsFrom(const std::vector<char>& flags, char transparency) {
  const std::size_t first = transparency ? 0 : 1;
  if (flags.size() <= first) return {};
  return {flags.begin() + std::ptrdiff_t(first), flags.end()};
}

std::size_t shadeIndex(const std::vector<char>& flags, int shade) {
  if (shade < 0 || std::size_t(shade) >= flags.size()) VEYRA_THROW(err::IndexOutOfRange);
  return std::size_t(shade);
}

bool newGuid(GUID* g) {
  std::random_device rd;
  GUID n;
  n.Data1 = rd();
  n.Data2 = std::uint16_t(rd());
  n.Data3 = std::uint16_t((rd() & 0x0FFF) | 0x4000);  // version 4
  for (auto& b : n.Data4) b = std::uint8_t(rd());
  n.Data4[0] = std::uint8_t((n.Data4[0] & 0x3F) | 0x80);
  if (n.isNull()) return false;
  *g = n;
  return true;
}

// Kinds of the creation record: 20 the endless set (engraver), 10 the non-endless one.
constexpr unsigned short kSetKinds[2] = {10, 20};

}  // namespace

std::vector<std::uint16_t> simulationRamp(int shades) {
  std::vector<std::uint16_t> g(std::size_t(std::max(shades, 0)), 0);
  for (int i = 0; i < shades && shades > 1; ++i)
    g[std::size_t(i)] = std::uint16_t(std::int64_t(i) * 4095 / (shades - 1));
  return g;
}

std::uint16_t simulationLevelCode(double* level, int shades) {
  const bool fine = shades > 256;
  const double limit = fine ? kSimLevelLimit4096 : kSimLevelLimit256;
  if (!(*level >= 0)) *level = 0;  // NaN too
  *level = std::min(*level, limit);
  const double scale = fine ? 4095 : 255;
  // The nearest code: the window shows a level with two decimals (127 as 49.80), and a shown
  // level handed back must keep its code, as a level read back from its code (49.8039...) must.
  // Truncating made 49.80 x 2.55 = 126.99 into 126, one step lower at each Apply. A level half
  // way between two codes takes the lower one, as truncation gave it (50 % stays 127).
  return std::uint16_t(std::min(std::ceil(*level * scale / 100 - 0.5), fine ? 4094.0 : 254.0));
}

double simulationLevelOfCode(double level, int shades) {
  return simulationLevelFromCode(simulationLevelCode(&level, shades), shades);
}

double simulationLevelFromCode(std::uint16_t code, int shades) {
  const bool fine = shades > 256;
  const double level = double(code) * 100.0 / (fine ? 4095 : 255);
  return std::clamp(level, 0.0, fine ? kSimLevelLimit4096 : kSimLevelLimit256);
}

CScreenInfo::CScreenInfo(const ScreenSetup& setup, unsigned short screen, unsigned short shades, int model)
    : CTagFileObject(kMainID, kSubID, kVersion), setup_(setup), screen_(screen), shades_(shades) {
  if (shades < 1 || shades > kMaxShades) VEYRA_THROW(err::ShadesNotValid);
  if (model >= 0 && model != kNoModel) packages_.push_back({0, std::uint16_t(model)});
  fillFlags(protect_, shades);
  fillFlags(mark_, shades);
  resX_ = setup.design.resX;
  resY_ = setup.design.resY;
  setup_.pattern = nullptr;  // not held: the sets hold the design
  if (setup.deviceType < 0 || setup.deviceType > 2) VEYRA_THROW(err::OutputParamKind);
  if (setup.deviceType >= 1) {
    device_ = 1;
    v_.screenType = setup.endlessScreenType;
    v_.mesh = setup.endlessMesh;
  } else {
    v_.screenType = setup.finiteScreenType;
    v_.mesh = setup.finiteMesh;
  }
  sim_.graph = simulationRamp(shades);
  // Last: the sets observe the design, so nothing may fail once they are made.
  observer_ = makeComObject<CScreenInfoObserver>();
  if (setup.pattern) createSets(setup.pattern);
}

// The endless set first, as the sets are numbered by their kind. A failure ends the set
// already made: the record is not built, so nobody else would.
void CScreenInfo::createSets(IPattern* pattern) {
  struct EndOnFailure {
    CScreenInfo* record;
    ~EndOnFailure() {
      if (record) record->endSetsAfterFailure();
    }
  } guard{this};
  for (int index : {1, 0}) {
    HRESULT hr = S_OK;
    ComPtr<IVeyraCreate> create = createInstance<IVeyraCreate>(CLSID_OutputParam, &hr);
    if (!create) VEYRA_THROW(framework::err::Unexpected);
    _OutputParamCreateInfo info{kSetKinds[index],
                                screen_,
                                shades_,
                                pattern,
                                static_cast<IObserving*>(observer_.Get()),
                                static_cast<IObserverSink*>(observer_.Get())};
    VEYRA_CHECK(create->Create(reinterpret_cast<unsigned char*>(&info), sizeof info), create.Get());
    ComPtr<COutputParam> set(static_cast<COutputParam*>(create.Get()));
    if (!set->set()) VEYRA_THROW(framework::err::Unexpected);
    set->set()->setShadesSource([this] { return shades_; });
    sets_[std::size_t(index)] = std::move(set);
  }
  guard.record = nullptr;
}

// The sets leave the record first, so that only references held elsewhere are reported.
// A set someone still holds outlives the record: it stops asking the record for shades.
CScreenInfo::~CScreenInfo() {
  observer_->InformObservers(ObserverEvent_Destroy, nullptr, 0);
  for (const ComPtr<COutputParam>& s : sets_) {
    if (!s) continue;
    s->AddRef();
    if (s->Release() > 1)
      VEYRA_LOG(veyra::LogLevel::Warning,
                QStringLiteral("Warning: More than one outstanding reference during ScreenInfo destruction !"));
    if (s->set()) s->set()->setShadesSource({});
  }
}

COutputParamRecord* CScreenInfo::set(int index) const {
  const ComPtr<COutputParam>& s = sets_[std::size_t(index)];
  return s && s->set() ? &s->set()->record() : nullptr;
}

IOutputParam* CScreenInfo::outputParam(int index) const {
  const ComPtr<COutputParam>& s = sets_[std::size_t(index)];
  return s ? s->set() : nullptr;
}

void CScreenInfo::GetOutputParam(int index, IOutputParam** out) const {
  VEYRA_REQUIRE_OUT(out);
  *out = outputParam(index);
  if (*out) (*out)->AddRef();
}

void CScreenInfo::SetOutputDefault() {
  if (IOutputParam* c = currentOutputParam()) VEYRA_CHECK(c->SetDefault(), c);
}

void CScreenInfo::DestroyOutputParams() {
  for (int index : {1, 0})
    if (IOutputParam* s = outputParam(index)) VEYRA_CHECK(s->Destroy(), s);
}

void CScreenInfo::endSetsAfterFailure() noexcept {
  for (int index : {1, 0})
    if (IOutputParam* s = outputParam(index)) s->Destroy();
}

void CScreenInfo::SetScreenNrOfOutputParams(unsigned short nr) {
  for (int index : {0, 1})
    if (IOutputParam* s = outputParam(index)) VEYRA_CHECK(s->SetScreenNr(nr), s);
}

void CScreenInfo::SetScreenNr(unsigned short nr) {
  screen_ = nr;
  if (name_.isEmpty()) name_ = nr ? QString::number(nr) : setup_.backgroundName;
}

void CScreenInfo::MakeBackground() {
  background_ = true;
  if (!protect_.empty()) protect_[0] = 1;
  if (!mark_.empty()) mark_[0] = 1;
}

void CScreenInfo::resizeFlags(std::size_t n) {
  fillFlags(protect_, n);
  fillFlags(mark_, n);
}

void CScreenInfo::SetNrOfShades(unsigned short n) {
  if (n < 2 || n > kMaxShades) VEYRA_THROW(err::ShadesNotValid);
  shades_ = n;
  resizeFlags(n);
  sim_.graph = simulationRamp(n);
  for (int index : {0, 1})
    if (IOutputParam* s = outputParam(index); s && s != currentOutputParam())
      VEYRA_CHECK(s->SetDefaultRasterGraph(n), s);
  // The current set takes its curve from the production calibration when one is bound;
  // the owner installs that step, else it gets the default graph too.
  if (COutputParamRecord* c = current()) {
    if (calibrateGraph)
      calibrateGraph(*this);
    else
      c->setDefaultRasterGraph(n);
  }
}

void CScreenInfo::Protect(int shade, char flag) { protect_[shadeIndex(protect_, shade)] = flag; }
void CScreenInfo::Mark(int shade, char flag) { mark_[shadeIndex(mark_, shade)] = flag != 0; }
char CScreenInfo::IsProtected(int shade) const { return protect_[shadeIndex(protect_, shade)]; }
char CScreenInfo::IsMarked(int shade) const { return mark_[shadeIndex(mark_, shade)]; }

bool CScreenInfo::SetProtect(char t, int size, const char* flags) { return copyFlags(protect_, t, size, flags); }
bool CScreenInfo::SetMark(char t, int size, const char* flags) { return copyFlags(mark_, t, size, flags); }
std::vector<char> CScreenInfo::GetProtect(char t) const { return flagsFrom(protect_, t); }
std::vector<char> CScreenInfo::GetMark(char t) const { return flagsFrom(mark_, t); }

bool CScreenInfo::HasProtectedShade() const {
  return std::any_of(protect_.begin() + (protect_.empty() ? 0 : 1), protect_.end(), [](char c) { return c != 0; });
}

std::uint16_t CScreenInfo::GetImageModelPosition(std::uint16_t package) const {
  for (const PackageEntry& e : packages_)
    if (e.package == package) return e.model;
  return kNoModel;
}

void CScreenInfo::SetImageModelPosition(std::uint16_t package, std::uint16_t model) {
  for (PackageEntry& e : packages_)
    if (e.package == package) {
      e.model = model;
      return;
    }
  VEYRA_THROW(err::PackageOutOfRange);
}

void CScreenInfo::AddScreenToPackage(std::uint16_t package, std::uint16_t model) {
  for (const PackageEntry& e : packages_)
    if (e.package == package) {
      if (e.model == model) return;
      VEYRA_THROW(err::ModelOutOfRange);
    }
  packages_.push_back({package, model});
}

void CScreenInfo::RemoveScreenFromPackage(std::uint16_t package) {
  std::erase_if(packages_, [package](const PackageEntry& e) { return e.package == package; });
}

void CScreenInfo::ReplacePackageNr(std::uint16_t oldPackage, std::uint16_t newPackage) {
  for (PackageEntry& e : packages_)
    if (e.package == oldPackage) {
      e.package = newPackage;
      return;
    }
}

std::vector<std::uint16_t> CScreenInfo::GetInvolvedPackages() const {
  std::vector<std::uint16_t> p;
  for (const PackageEntry& e : packages_) p.push_back(e.package);
  return p;
}

COutputParamRecord& CScreenInfo::requireCurrent() const {
  COutputParamRecord* c = current();
  if (!c) VEYRA_THROW(err::OutputParamKind);
  return *c;
}

void CScreenInfo::SetScreen(_EScreenType type, unsigned int mesh) {
  COutputParamRecord& c = requireCurrent();
  v_.screenType = type;
  v_.mesh = mesh;
  c.values().screenType = type;
  c.values().mesh = mesh;
}

_EScreenType CScreenInfo::GetScreenType() { return v_.screenType = requireCurrent().values().screenType; }
unsigned int CScreenInfo::GetMesh() { return v_.mesh = requireCurrent().values().mesh; }

void CScreenInfo::SetProductionNameAndDevice(int device, const QString& customer, const QString& name) {
  if (device < 0 || device > 2) VEYRA_THROW(err::OutputParamKind);
  v_.productionCustomer = customer;
  v_.productionName = name;
  device_ = device ? 1 : 0;
  COutputParamRecord& c = requireCurrent();
  c.values().productionCustomer = customer;
  c.values().productionName = name;
  GetMesh();
  GetScreenType();
}

void CScreenInfo::SetTypeOfDevice(int device) {
  if (device < 0 || device > 2) VEYRA_THROW(err::OutputParamKind);
  device_ = device ? 1 : 0;
  COutputParamRecord& c = requireCurrent();
  v_.productionCustomer = c.values().productionCustomer;
  v_.productionName = c.values().productionName;
  GetMesh();
  GetScreenType();
}

bool CScreenInfo::renewIdentification() { return newGuid(&id_); }

void CScreenInfo::ChangeScreenIdentification() {
  if (!renewIdentification())
    VEYRA_LOG(veyra::LogLevel::Warning, QStringLiteral("Warning: Creation of screen identification failed "));
}

std::uint16_t CScreenInfo::GetHalftoneValue(unsigned short shade) const {
  if (shade >= shades_ || shade >= halftone_.size()) VEYRA_THROW(err::IndexOutOfRange);
  return halftone_[shade];
}

bool CScreenInfo::SetSimRasterGraph(int size, const std::uint16_t* graph) {
  std::vector<std::uint16_t>& g = sim_.graph;
  if (size > 0) VEYRA_REQUIRE_IN(graph);
  if (size == int(g.size())) {
    if (std::equal(g.begin(), g.end(), graph)) return false;
    g.assign(graph, graph + size);
    return true;
  }
  if (size == 2) {
    std::fill(g.begin() + (g.empty() ? 0 : 1), g.end(), graph[1]);
  } else if (size == 256 && !g.empty()) {
    g.back() = graph[255];
  }
  return false;
}

}  // namespace veyra::designdata
