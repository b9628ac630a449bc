// The stored record of a container: the current body (data, description block, line
// tables and flags) and the one-model record of older files.
#include <algorithm>

#include "copy_3_00.h"
#include "error_numbers.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/mask_info.h"
#include "framework/interfaces/mem_mgr.h"
#include "model_container_p.h"
#include "model_design_rules_p.h"
#include "services/service_registry/service_registry.h"
#include "tagfile/bin_archiver.h"
#include "tagfile/error_numbers.h"

namespace veyra::models {

namespace {
constexpr std::uint64_t kDescriptionHead = 46;  // picture name and three counters
constexpr std::uint64_t kEntryBytes = 18;

struct SingleForm {
  short subID;
  _EPixmapType type;
  _EModelType model;
};
constexpr SingleForm kSingleForms[] = {
    {0, PixmapType_L08Expanded, ModelType_Screen},   {10, PixmapType_L08Compressed, ModelType_Screen},
    {20, PixmapType_L12Expanded, ModelType_Screen},  {30, PixmapType_L12Compressed, ModelType_Screen},
    {40, PixmapType_TrCExpanded, ModelType_Picture}, {50, PixmapType_TrCCompressed, ModelType_Picture},
};

bool compressedType(int t) { return t == 1 || t == 3 || t == 5; }

[[noreturn]] void damagedRecord(const char* what) {
  VEYRA_THROW_TEXT(veyra::tagfile::err::TagBeyondFile, QString::fromLatin1(what));
}
}  // namespace

void CImageModelContainer::recount() {
  screens_ = masks_ = pictures_ = 0;
  for (const auto& p : s_.props) {
    if (p.usModelType == 0)
      ++screens_;
    else if (p.usModelType == 1 || p.usModelType == 3 || p.usModelType == 9)
      ++masks_;
    else if (p.usModelType == 2)
      ++pictures_;
  }
}

// A record written in the one-model form: exactly main id 500 holding one grey model.
static bool writesSingleForm(short mainID, const ContainerState& s) {
  return mainID == kSingleModelMainID && s.props.size() == 1 &&
         bytesPerPixelOf(static_cast<_EPixmapType>(s.props[0].usPixmapType)) != 4;
}

std::uint64_t CImageModelContainer::GetSavedBytes() {
  std::lock_guard g(*s_.lock);
  long flag = 1;
  if (s_.header) s_.header->GetSaveBitmapFlag(&flag);
  // Lines still in an older file's layout are always written out, never pointed at.
  s_.savingBitmap = flag != 0 || s_.mainID != kContainerMainID;
  // The record points at data written directly while its package is being written and when
  // the header rewrites its table behind it; a save of the whole design writes the lines into
  // its new file like any other.
  savingInPlace_ = s_.writeDirectly && directPlaced_ && (s_.directOpen || !s_.savingBitmap);
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < models_.size(); ++i) {
    s_.props[i].ui64ModelSize = models_[i] ? models_[i]->GetBitmapSize() : 0;
    sum += s_.props[i].ui64ModelSize;
  }
  if (writesSingleForm(GetMainID(), s_)) {
    const std::uint64_t n =
        s_.props[0].ui64ModelSize + (compressedType(s_.props[0].usPixmapType) ? 8ull * s_.width : 0);
    SetLength(n);
    return n;
  }
  if (GetMainID() != kContainerMainID) {
    // An imported older record is written back in the current form.
    SetMainID(kContainerMainID);
    SetSubID(0);
    SetVersion(500);
  }
  const std::uint64_t N = s_.props.size();
  std::uint64_t T = 0;
  for (std::size_t i = 0; i < models_.size(); ++i)
    if (models_[i] && s_.props[i].boNonDeleted && !s_.props[i].boVirtual) ++T;
  std::uint64_t n = 54 + 20 * N;
  if (doFlag_ == doFlag_None) n += 12ull * s_.width * T;
  // Data written directly is counted as it stands in the file: a line written twice
  // occupies both places, one never written none.
  if (savingInPlace_)
    n += s_.directEnd - directDataStart_;
  else if (s_.savingBitmap)
    n += sum;
  SetLength(n);
  return n;
}

void CImageModelContainer::SaveAsTagObj(CBinFileArchiver* a) {
  std::lock_guard g(*s_.lock);
  if (writesSingleForm(GetMainID(), s_)) return saveSingleModel(a);
  if (GetMainID() != kContainerMainID) return;
  // Data written directly already stands behind the offset field: the record points at it.
  const bool inPlace = savingInPlace_;
  const bool bitmap = s_.savingBitmap && !inPlace;
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < models_.size(); ++i) sum += s_.props[i].ui64ModelSize;
  // The data always follows the offset field.
  const std::uint64_t start = inPlace ? directDataStart_ : a->GetPosition() + 8;
  if (inPlace && a->GetPosition() + 8 != start)
    VEYRA_THROW_TEXT(veyra::tagfile::err::WriteFailed, QStringLiteral("the package is not where its data was written"));
  const unsigned long long D = inPlace ? s_.directEnd : start + (bitmap ? sum : 0);
  if (bitmap)
    beforeSave_ = BeforeSave{s_.mainID,          s_.legacyBitmapStart, descriptionOffset_,
                             firstBitmapOffset_, lineTableOffsets_,    creationMode_};
  a->SaveValue(D);
  if (inPlace) {
    a->Seek(static_cast<std::int64_t>(D), 0, true);
    recount();
    firstBitmapOffset_ = start;
  }
  if (bitmap) {
    for (std::size_t i = 0; i < models_.size(); ++i) {
      if (!models_[i] || !s_.props[i].boNonDeleted || s_.props[i].boVirtual) continue;
      models_[i]->SaveBitmap(a);
    }
    if (a->GetPosition() != D)
      VEYRA_THROW_TEXT(veyra::tagfile::err::WriteFailed, QStringLiteral("model data size changed"));
    recount();
    firstBitmapOffset_ = start;
  }
  descriptionOffset_ = D;
  s_.descriptionOffset = D;
  a->SaveBSTRAsUNICODE(pictureName_, 20);
  a->SaveValue(screens_);
  a->SaveValue(masks_);
  a->SaveValue(pictures_);
  for (const auto& p : s_.props) {
    a->SaveValue(p.usModelPosition);
    a->SaveValue(p.usPixmapType);
    a->SaveValue(static_cast<unsigned short>(p.usModelType == 9 && doFlag_ == doFlag_None ? 1 : p.usModelType));
    a->SaveValue(static_cast<unsigned long long>(p.ui64ModelSize));
    a->SaveValue(p.usOpacity);
    a->SaveValue(p.boLoaded);
    a->SaveValue(p.boTemporary);
  }
  if (doFlag_ == doFlag_None) {
    std::fill(lineTableOffsets_.begin(), lineTableOffsets_.end(), 0);
    for (std::size_t i = 0; i < models_.size(); ++i) {
      if (!models_[i] || !s_.props[i].boNonDeleted || s_.props[i].boVirtual) continue;
      lineTableOffsets_[i] = a->GetPosition();
      models_[i]->SaveLineInfo(a);
    }
    creationMode_ = LoadModelMode_Min;
  }
  for (const auto& p : s_.props) a->SaveValue(p.boNonDeleted);
  for (const auto& p : s_.props) a->SaveValue(p.boVirtual);
  if (bitmap || inPlace) {
    // Every line is now in the new file, in the current layout.
    s_.mainID = kContainerMainID;
    s_.legacyBitmapStart = 0;
  }
}

HRESULT CImageModelContainer::EndSave(char u_boKept) {
  VEYRA_COM_TRY
  std::lock_guard g(*s_.lock);
  for (const auto& m : models_)
    if (m) m->EndSave(u_boKept != 0);
  // Once the lines stand in the kept file, nothing of this package is in place any more.
  if (beforeSave_ && u_boKept) directPlaced_ = false;
  if (beforeSave_ && !u_boKept) {
    s_.mainID = beforeSave_->mainID;
    s_.legacyBitmapStart = beforeSave_->legacyBitmapStart;
    descriptionOffset_ = s_.descriptionOffset = beforeSave_->descriptionOffset;
    firstBitmapOffset_ = beforeSave_->firstBitmapOffset;
    if (beforeSave_->lineTableOffsets.size() == lineTableOffsets_.size())
      lineTableOffsets_ = std::move(beforeSave_->lineTableOffsets);
    creationMode_ = beforeSave_->creationMode;
  }
  beforeSave_.reset();
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

void CImageModelContainer::saveSingleModel(CBinFileArchiver* a) {
  CImageModelBase* m = models_[0].get();
  VEYRA_REQUIRE_IN(m);
  if (compressedType(s_.props[0].usPixmapType)) m->SaveLineInfoSingle(a);
  m->SaveBitmapSingle(a);
}

// Which of the models to be read show a two-level screen; asked before the design lock.
std::vector<bool> CImageModelContainer::twoLevelModels() {
  std::size_t n = 0;
  unsigned short package = 0;
  {
    std::lock_guard g(*s_.lock);
    n = doFlag_ != doFlag_None ? undoModelCount_ : s_.props.size();
    package = s_.package;
  }
  std::vector<bool> twoLevel(n);
  for (std::size_t i = 0; i < n; ++i) twoLevel[i] = isTwoLevel(s_.pattern, package, static_cast<unsigned short>(i));
  return twoLevel;
}

// The quick mask is stored as a mask; in package 0 the model of the design's current ordinary
// mask is the quick mask. -1 when there is none, also when the design's colour information
// keeps no masks (it then holds no quick mask either).
short CImageModelContainer::storedQuickMask() {
  unsigned short package = 0;
  {
    std::lock_guard g(*s_.lock);
    if (doFlag_ != doFlag_None) return -1;
    package = s_.package;
  }
  if (package != 0) return -1;
  ComPtr<IMaskInfoHeader> masks;
  short model = -1;
  if (!s_.pattern || FAILED(s_.pattern->GetMaskInfoHeader(masks.ReleaseAndGetAddressOf())) || !masks ||
      FAILED(masks->GetModelNrForCurrentOrdinaryMask(&model)))
    return -1;
  return model;
}

void CImageModelContainer::LoadAsTagObj(CBinFileArchiver* a) {
  const std::vector<bool> twoLevel =
      (GetMainID() & 0x3FFF) == kSingleModelMainID ? std::vector<bool>{} : twoLevelModels();
  const short quickMask = (GetMainID() & 0x3FFF) == kSingleModelMainID ? -1 : storedQuickMask();
  std::lock_guard g(*s_.lock);
  const bool undo = doFlag_ != doFlag_None;
  // The lines are in the file a record comes from, except the tag companion's copy, whose
  // line tables point into the design file and the temporary companion; undo storage holds
  // no line.
  if (!undo && !(s_.tag && a == s_.tag)) s_.design = a;
  if ((GetMainID() & 0x3FFF) == kSingleModelMainID) return loadSingleModel(a);
  const short version = GetVersion();
  const std::uint64_t bodyStart = a->GetPosition();
  const std::uint64_t bodyEnd = bodyStart + GetLength();
  _ELoadModelMode mode = LoadModelMode_Full;
  if (s_.header) VEYRA_CHECK(s_.header->GetLoadModelMode(&mode), s_.header);

  unsigned long long D = 0;  // an 8-byte field
  a->LoadValue(D);
  // Undo storage holds the entries of the package as it was then.
  const std::uint64_t N = undo ? undoModelCount_ : s_.props.size();
  if (D < bodyStart + 8 || D > bodyEnd || bodyEnd - D < kDescriptionHead + kEntryBytes * N)
    damagedRecord("the description block of the package lies outside its record");
  a->Seek(static_cast<std::int64_t>(D), 0);
  a->LoadString_U_AsBSTR(&pictureName_, 20);
  short counters[3] = {};
  for (short& c : counters) a->LoadValue(c);
  if (!undo) {
    screens_ = counters[0];
    masks_ = counters[1];
    pictures_ = counters[2];
  }
  std::vector<_ModelProperties> entries(N);
  for (std::size_t i = 0; i < N; ++i) {
    _ModelProperties& p = entries[i];
    unsigned char state = 0;
    a->LoadValue(p.usModelPosition);
    a->LoadValue(p.usPixmapType);
    a->LoadValue(p.usModelType);
    unsigned long long modelSize = 0;  // an 8-byte field
    a->LoadValue(modelSize);
    p.ui64ModelSize = modelSize;
    a->LoadValue(p.usOpacity);
    if (i < twoLevel.size() && twoLevel[i]) p.usOpacity = twoLevelOpacity(p.usOpacity);
    a->LoadValue(state);
    a->LoadValue(p.boTemporary);
    if (version == 102) {
      p.boLoaded = (state >> 1) & 1;
      p.boNonDeleted = state & 1;
    } else {
      p.boLoaded = state != 0;
      p.boNonDeleted = 1;
    }
    p.boVirtual = 0;
  }
  const std::uint64_t p = a->GetPosition();
  const std::uint64_t trailing = (version >= 103 ? N : 0) + (version >= 104 ? N : 0);
  if (bodyEnd - p < trailing) damagedRecord("the flags of the models lie outside the record");
  // The line tables fill what lies between the entries and the flags.
  const std::uint64_t tableBytes = bodyEnd - p - trailing;
  const std::uint64_t perTable = 12ull * s_.width;
  if (version >= 103) {
    a->Seek(static_cast<std::int64_t>(p + tableBytes), 0);
    for (auto& e : entries) a->LoadValue(e.boNonDeleted);
    if (version >= 104)
      for (auto& e : entries) a->LoadValue(e.boVirtual);
    a->Seek(static_cast<std::int64_t>(p), 0);
  } else {
    for (auto& e : entries) e.boNonDeleted = e.boLoaded;
  }
  std::vector<bool> hasTable(N);
  std::uint64_t T = 0;
  for (std::size_t i = 0; i < N; ++i) {
    auto& e = entries[i];
    e.boLoaded = e.boLoaded ? 1 : 0;
    e.boNonDeleted = e.boNonDeleted ? 1 : 0;
    e.boVirtual = e.boVirtual ? 1 : 0;
    hasTable[i] = e.boNonDeleted && !e.boVirtual;
    T += hasTable[i];
  }
  // The undo form has no line tables.
  const bool tablesFit = perTable == 0 ? tableBytes == 0 : (tableBytes == perTable * T || (undo && tableBytes == 0));
  if (!tablesFit) VEYRA_THROW_TEXT(err::ModelOutOfRange, QStringLiteral("the line tables do not match the models"));
  if (undo) return restoreFromUndo(entries);
  if (s_.header) CheckAndSetCacheSize(s_.header->GetMemCacheSize(), 1);
  for (std::size_t i = 0; i < N; ++i) {
    auto& e = entries[i];
    if (e.boTemporary) {
      // Temporary models are not restored.
      e.boLoaded = 0;
      e.boNonDeleted = 0;
    }
    if (mode == LoadModelMode_NoLoad) e.boLoaded = 0;
  }
  s_.props = entries;
  std::vector<std::unique_ptr<CImageModelBase>> made(N);
  creationMode_ = LoadModelMode_Min;
  for (std::size_t i = 0; i < N; ++i) {
    if (s_.props[i].usPixmapType > 6 || !s_.props[i].boNonDeleted) continue;
    made[i] = makeStorage(static_cast<_EPixmapType>(s_.props[i].usPixmapType), s_.props[i].usModelType,
                          static_cast<unsigned short>(i), true);
  }
  models_ = std::move(made);
  lineTableOffsets_.assign(N, 0);
  descriptionOffset_ = D;
  s_.descriptionOffset = D;
  for (std::size_t i = 0; i < N; ++i) {
    if (!hasTable[i]) continue;
    lineTableOffsets_[i] = a->GetPosition();
    if (models_[i]) {
      models_[i]->SetLineInfoOffset(lineTableOffsets_[i]);
      models_[i]->LoadLineInfo();
    } else {
      a->Seek(static_cast<std::int64_t>(perTable), 1);
    }
  }
  for (std::size_t i = 0; i < N; ++i)
    if (models_[i] && s_.props[i].boLoaded && !s_.props[i].boVirtual) models_[i]->LoadModel();
  a->Seek(static_cast<std::int64_t>(p + tableBytes), 0);
  // Saved again it is one mask still: it is not made anew beside the one it was.
  if (quickMask >= 0 && std::size_t(quickMask) < N && s_.props[std::size_t(quickMask)].usModelType == ModelType_Mask)
    s_.props[std::size_t(quickMask)].usModelType = ModelType_QuickMask;
  SetVersion(500);
}

// Undo storage brings back the properties; the lines stay in the models, which load or
// drop them to match. Entries beyond the stored ones are what came later: set aside.
void CImageModelContainer::restoreFromUndo(const std::vector<_ModelProperties>& stored) {
  const std::size_t n = std::min(stored.size(), s_.props.size());
  for (std::size_t i = 0; i < n; ++i) {
    _ModelProperties& cur = s_.props[i];
    _ModelProperties e = stored[i];
    CImageModelBase* m = models_[i].get();
    if (!m) {
      if (e.boNonDeleted) e.boLoaded = e.boNonDeleted = 0;
      cur = e;
      continue;
    }
    if (e.usPixmapType != cur.usPixmapType && !cur.boVirtual) {
      const auto from = static_cast<_EPixmapType>(cur.usPixmapType), to = static_cast<_EPixmapType>(e.usPixmapType);
      if (bytesPerPixelOf(from) != bytesPerPixelOf(to)) VEYRA_THROW(err::PixelTypeNotValid);
      if (!m->HasLineMemory()) m->LoadModel();
      m->ToggleCompression();
    }
    cur.usPixmapType = e.usPixmapType;  // the lines are in the stored form now; dropping them keeps it
    const bool wanted = e.boNonDeleted && !e.boVirtual && e.boLoaded;
    if (!wanted && m->HasLineMemory()) m->DropLines();
    cur = e;
    if (wanted && !m->HasLineMemory()) m->LoadModel();
  }
  for (std::size_t i = stored.size(); i < s_.props.size(); ++i) {
    _ModelProperties& cur = s_.props[i];
    cur.boTemporary = 1;
    const int type = cur.usModelType;
    if (!cur.boNonDeleted || cur.boVirtual || type == ModelType_EditProtectionMask || type == ModelType_QuickMask ||
        type == ModelType_PictureForChangeColor)
      continue;
    if (models_[i]) models_[i]->DropLines();
    cur.boLoaded = cur.boNonDeleted = 0;
  }
}

void CImageModelContainer::loadSingleModel(CBinFileArchiver* a) {
  const std::uint64_t bodyStart = a->GetPosition();
  const SingleForm* form = nullptr;
  for (const auto& f : kSingleForms)
    if (f.subID == GetSubID()) form = &f;
  if (!form) VEYRA_THROW(err::PixelTypeNotValid);
  const int bpp = bytesPerPixelOf(form->type);
  const bool compressed = compressedType(form->type);
  const std::uint64_t W = s_.width, H = s_.height;
  if (!compressed && GetLength() < W * H * bpp) damagedRecord("the model's lines do not fit the record");
  if (compressed && GetLength() < 8 * W) damagedRecord("the line table does not fit the record");
  _ModelProperties p;
  p.usModelPosition = 0;
  p.usPixmapType = static_cast<unsigned short>(form->type);
  p.usModelType = static_cast<unsigned short>(form->model);
  p.usOpacity = 100;
  s_.props.assign(1, p);
  // Sized to the memory the manager still has when the model is larger.
  ComPtr<IMemMgr> mm;
  DllGetMemMgr(mm.ReleaseAndGetAddressOf());
  unsigned long available = 0;
  const std::uint64_t F = a->GetLength() / 1048576;
  if (mm && SUCCEEDED(mm->GetAvailableMemory(&available)) && available < F && H > 0) {
    std::uint64_t L = std::uint64_t{available} * 1048576 / (H * bpp);
    if (compressed && W * H > 0) {
      const double R = static_cast<double>(F * 1048576) / static_cast<double>(W * H * bpp);
      if (R < 1.0) L = static_cast<std::uint64_t>((2.0 - R) * static_cast<double>(L));
    }
    CheckAndSetCacheSize(static_cast<unsigned>(std::clamp<std::uint64_t>(L, 1, 0xFFFFFFFFu)), 1);
  }
  s_.mainID = kSingleModelMainID;
  s_.legacyBitmapStart = bodyStart;
  models_.clear();
  // Without line memory until the line table is read: lines cached before it would be the fill
  // colour, which the load then keeps in the temporary file in place of the file's lines.
  models_.push_back(createModel(s_, form->type, false, creationMode_, 0, bpp == 4 ? 0xFFFFFFu : 0u));
  lineTableOffsets_.assign(1, 0);
  if (compressed) models_[0]->LoadLineInfo();
  models_[0]->LoadModel();
  screens_ = form->model == ModelType_Screen ? 1 : 0;
  if (form->subID == 40) ++pictures_;
  SetVersion(500);
}

// Whether a virtual screen of package 0 stands in the 3.00 copy as an empty 8-bit screen:
// its screen is above 0 and real in one of the other packages, so the copy holds that screen.
bool CImageModelContainer::standsIn3_00(std::size_t i) const {
  return s_.package == 0 && veyra::models::standsIn3_00(s_.pattern, static_cast<unsigned short>(i), s_.props[i]);
}

// The models a 3.00 file holds, in order, and which of them are stand-ins.
std::vector<CImageModelContainer::Selected3_00> CImageModelContainer::selection3_00() const {
  std::vector<Selected3_00> out;
  for (std::size_t i = 0; i < models_.size(); ++i) {
    if (models_[i] && keptIn3_00(s_.props[i]))
      out.push_back({i, false});
    else if (standsIn3_00(i))
      out.push_back({i, true});
  }
  return out;
}

// The empty 8-bit screens standing in for virtual ones while a copy is sized or written: each
// a storage of its own with a copy of the entry, the virtual flag cleared; gone afterwards.
class CImageModelContainer::StandIns3_00 {
 public:
  StandIns3_00(ContainerState& s, const std::vector<Selected3_00>& selected) : s_(s), first_(s.props.size()) {
    for (const Selected3_00& m : selected) {
      if (!m.standIn) continue;
      _ModelProperties p = s_.props[m.index];
      p.boVirtual = 0;
      p.boLoaded = 1;
      p.usPixmapType = standInPixmapType3_00(p);
      s_.props.push_back(p);
      models_.push_back(createModel(s_, static_cast<_EPixmapType>(p.usPixmapType), false, LoadModelMode_Full,
                                    static_cast<unsigned short>(s_.props.size() - 1), 0));
      models_.back()->ResetLineInfo();
    }
  }
  ~StandIns3_00() {
    models_.clear();
    s_.props.resize(first_);
  }
  StandIns3_00(const StandIns3_00&) = delete;
  StandIns3_00& operator=(const StandIns3_00&) = delete;

  // The storage and the entry written for the k-th selected model.
  struct Written {
    CImageModelBase* model;
    _ModelProperties props;
  };
  std::vector<Written> written(const std::vector<Selected3_00>& selected,
                               const std::vector<std::unique_ptr<CImageModelBase>>& own) const {
    std::vector<Written> out;
    std::size_t next = 0;
    for (const Selected3_00& m : selected) {
      if (m.standIn) {
        out.push_back({models_[next].get(), s_.props[first_ + next]});
        ++next;
      } else {
        out.push_back({own[m.index].get(), s_.props[m.index]});
      }
    }
    return out;
  }

 private:
  ContainerState& s_;
  std::size_t first_;
  std::vector<std::unique_ptr<CImageModelBase>> models_;
};

HRESULT CImageModelContainer::GetNrOfModels3_00(unsigned short* n) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(n);
  std::lock_guard g(*s_.lock);
  *n = static_cast<unsigned short>(selection3_00().size());
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

std::uint64_t CImageModelContainer::GetSavedBytes_3_00() {
  std::lock_guard g(*s_.lock);
  if (GetMainID() != kContainerMainID) return 0;
  const auto selected = selection3_00();
  const StandIns3_00 standIns(s_, selected);
  std::uint64_t n = 54 + (19 + 12ull * s_.width) * selected.size();
  for (const auto& w : standIns.written(selected, models_)) n += w.model->GetBitmapSize();
  return n;
}

// A copy for release 3.00: the selected models renumbered, their lines written at their new
// places, while the design keeps every line where it is.
void CImageModelContainer::SaveAsTagObj_3_00(CBinFileArchiver* a) {
  std::lock_guard g(*s_.lock);
  const auto selected = selection3_00();
  const StandIns3_00 standIns(s_, selected);
  const auto written = standIns.written(selected, models_);
  std::vector<std::uint64_t> sizes;
  std::uint64_t sum = 0;
  for (const auto& w : written) {
    sizes.push_back(w.model->GetBitmapSize());
    sum += sizes.back();
  }
  const unsigned long long D = a->GetPosition() + 8 + sum;
  a->SaveValue(D);
  std::vector<std::vector<unsigned long long>> positions(written.size());
  std::vector<std::vector<std::uint32_t>> lengths(written.size());
  short screens = 0, masks = 0, pictures = 0;
  for (std::size_t k = 0; k < written.size(); ++k) {
    written[k].model->SaveBitmapCopy(a, &positions[k], &lengths[k]);
    const unsigned short type = written[k].props.usModelType;
    if (type == ModelType_Screen)
      ++screens;
    else if (type == ModelType_Picture)
      ++pictures;
    else if (type == ModelType_AlphaMask || type == ModelType_QuickMask)
      ++masks;
  }
  if (a->GetPosition() != D)
    VEYRA_THROW_TEXT(veyra::tagfile::err::WriteFailed, QStringLiteral("model data size changed"));
  a->SaveBSTRAsUNICODE(pictureName_, 20);
  a->SaveValue(screens);
  a->SaveValue(masks);
  a->SaveValue(pictures);
  for (std::size_t k = 0; k < written.size(); ++k) {
    const _ModelProperties& p = written[k].props;
    a->SaveValue(static_cast<unsigned short>(k));
    a->SaveValue(p.usPixmapType);
    a->SaveValue(static_cast<unsigned short>(
        p.usModelType == ModelType_QuickMask ? static_cast<unsigned short>(ModelType_Mask) : p.usModelType));
    a->SaveValue(static_cast<unsigned long long>(sizes[k]));
    a->SaveValue(p.usOpacity);
    a->SaveValue(p.boLoaded);
    a->SaveValue(p.boTemporary);
  }
  for (std::size_t k = 0; k < written.size(); ++k) {
    a->SaveValueA(positions[k].data(), static_cast<int>(positions[k].size()));
    a->SaveValueA(lengths[k].data(), static_cast<int>(lengths[k].size()));
  }
  for (const auto& w : written) a->SaveValue(w.props.boNonDeleted);
}

}  // namespace veyra::models
