// Previews and clones: a second design made from this one, of class Pattern whichever class
// this one is, with its own files.
#include <QDir>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <memory>

#include "document/pattern/error_numbers.h"
#include "document/pattern/pattern_parts_p.h"
#include "framework/interfaces/embedded_profile.h"
#include "framework/interfaces/mem_mgr.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/vector_obj.h"
#include "pattern_p.h"
#include "platform/class_table.h"
#include "platform/memory.h"

namespace veyra::pattern {

namespace {

constexpr unsigned int kMaxPreviewSide = 1000000;

// One counter for both pattern classes: two designs of the process never share a name, and
// so never each other's files.
std::atomic<unsigned int> g_nextPreview{0};

QString scratchFolder() {
  QString dir = scratchDirectory();
  // Without a scratch folder the system's temporary folder serves, never the working folder.
  if (dir.isEmpty()) dir = QDir::tempPath();
  if (!dir.endsWith(QLatin1Char('/')) && !dir.endsWith(QLatin1Char('\\'))) dir += QLatin1Char('/');
  return dir;
}

QString previewName() {
  return scratchFolder() + QStringLiteral("Preview%1%2").arg(g_nextPreview++).arg(QStringLiteral(".ziz"));
}

qsizetype fileNameStart(const QString& path) {
  return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1;
}

// The new design ends unless it is handed out; a clone also loses the companions it made.
struct NewDesign {
  ComPtr<CPattern> p;
  std::vector<QString> madeFiles;
  ~NewDesign() {
    if (!p) return;
    p->Destroy();
    for (const QString& f : madeFiles) QFile::remove(f);
  }
  IPattern* design() const { return p.Get(); }
  void handOut(IPattern** out) {
    *out = p.Get();
    (*out)->AddRef();
    p.Reset();
  }
};

// The file rectangle's scale and the offsets that bring its corner to the preview's origin.
struct PreviewFit {
  float scaleX, scaleY, offsetX, offsetY;
};

PreviewFit previewFit(IRawData* raw, int x, int y, unsigned int widthInFile, unsigned int heightInFile,
                      unsigned int width, unsigned int height) {
  double resX = 0, resY = 0;
  VEYRA_CHECK(raw->GetResX(&resX), raw);
  VEYRA_CHECK(raw->GetResY(&resY), raw);
  if (!(resX > 0) || !(resY > 0)) VEYRA_THROW(CVeyraException::Unexpected);
  const double scaleX = static_cast<double>(width) / static_cast<double>(widthInFile);
  const double scaleY = static_cast<double>(height) / static_cast<double>(heightInFile);
  return {static_cast<float>(scaleX), static_cast<float>(scaleY), static_cast<float>(-(x / resX) * scaleX),
          static_cast<float>(-(y / resY) * scaleY)};
}

// Scales every vector object by the fit and then moves it, both after its own
// transformation and in single precision; its stroke follows the larger scale. An object
// that cannot be transformed (a class this installation lacks) keeps what it had.
void fitVectorObjects(IVectorObjList* list, const PreviewFit& fit) {
  unsigned int n = 0;
  VEYRA_CHECK(list->GetNrOfObjects(&n), list);
  for (unsigned int i = 0; i < n; ++i) {
    ComPtr<IVectorObj> obj;
    VEYRA_CHECK(list->GetObject(i, obj.ReleaseAndGetAddressOf()), list);
    if (!obj) continue;
    double m[6] = {};
    const HRESULT hr = obj->GetTransformationMatrixArray(m);
    if (hr == E_NOTIMPL) continue;
    VEYRA_CHECK(hr, obj.Get());
    double stroke = 0;
    const HRESULT strokeHr = obj->GetVectorStrokeWidth(&stroke);
    if (strokeHr != E_NOTIMPL) {
      VEYRA_CHECK(strokeHr, obj.Get());
      VEYRA_CHECK(obj->SetVectorStrokeWidth(stroke * std::max(fit.scaleX, fit.scaleY)), obj.Get());
    }
    float f[6];
    for (int k = 0; k < 6; ++k) f[k] = static_cast<float>(m[k]);
    // x' = m11·x + m21·y + dx scales by scale X, y' by scale Y.
    const float scaled[6] = {f[0] * fit.scaleX,
                             f[1] * fit.scaleY,
                             f[2] * fit.scaleX,
                             f[3] * fit.scaleY,
                             f[4] * fit.scaleX + fit.offsetX,
                             f[5] * fit.scaleY + fit.offsetY};
    VEYRA_CHECK(obj->SetTransformationMatrix(scaled[0], scaled[1], scaled[2], scaled[3], scaled[4], scaled[5]),
                obj.Get());
  }
}

// A failure carries the destination's name as its language-independent text.
template <class Body>
void withDestinationName(const QString& name, Body&& body) {
  try {
    body();
  } catch (...) {
    try {
      veyra::rethrowAsVeyraException(VEYRA_SOURCE_FILE, __LINE__);
    } catch (CVeyraException& e) {
      e.setText(name);
      throw;
    }
  }
}

}  // namespace

ComPtr<CPattern> CPattern::newDesign() {
  ComPtr<IPattern> made = create<IPattern>(CLSID_Pattern);
  // The class is this library's own.
  return ComPtr<CPattern>(static_cast<CPattern*>(made.Get()));
}

HRESULT CPattern::CreatePreview(IPattern** out, int x, int y, unsigned int widthInFile, unsigned int heightInFile,
                                unsigned int width, unsigned int height) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  *out = nullptr;
  Call call(*this);
  if (width < 1 || width > kMaxPreviewSide || height < 1 || height > kMaxPreviewSide)
    VEYRA_THROW(err::PreviewSizeOutOfRange);
  if (!raw_ || !header_) VEYRA_THROW(CVeyraException::Unexpected);
  NewDesign made{newDesign(), {}};
  CPattern& p = *made.p.Get();
  const QString name = previewName();
  VEYRA_CHECK(p.SetName(name), made.design());
  p.packages_ = packages_.load();
  QString tmp, tag;
  p.GetTmpFileName(&tmp);
  p.GetTagFileName(&tag);
  for (const QString& f : {name, tmp, tag}) QFile::remove(f);
  p.blendOpacity_ = blendOpacity_;
  p.currentPackage_ = currentPackage_.load();
  p.markColor_ = markColor_;
  IRawData* raw = p.raw_.get();
  VEYRA_CHECK(raw_->CopyTo(raw), raw_.get());
  VEYRA_CHECK(raw->SetWidthPixel(width, 1), raw);
  VEYRA_CHECK(raw->SetHeightPixel(height, 1), raw);
  if (annotations_) VEYRA_CHECK(annotations_->CopyTo(p.annotations_.get()), annotations_.get());
  if (vectors_) VEYRA_CHECK(vectors_->CopyTo(p.vectors_.get()), vectors_.get());
  // An empty file rectangle has no scale; the models' copy refuses it below.
  if (p.vectors_ && widthInFile > 0 && heightInFile > 0)
    fitVectorObjects(p.vectors_.get(), previewFit(raw, x, y, widthInFile, heightInFile, width, height));
  if (colorInfo_) {
    ComPtr<IColorInfo> ci;
    VEYRA_CHECK(colorInfo_->Clone(ci.ReleaseAndGetAddressOf(), made.design()), colorInfo_.Get());
    p.colorInfo_ = ci;
  }
  p.creation_ = CreationMode_Preview;
  IImageModelContainerHeader* header = nullptr;
  VEYRA_CHECK(header_->PreviewClone(&header, made.design(), x, y, widthInFile, heightInFile), header_.get());
  ComPtr<IImageModelContainerHeader> held;
  held.Attach(header);
  p.header_ = CFinalDestroyPtr<IImageModelContainerHeader>(held);
  copyCmykProfileTo(p);
  // The copy is rendered like the design: same display, its own overlay layers.
  VEYRA_CHECK(p.SetDisplayMode(displayMode_, 0), made.design());
  VEYRA_CHECK(p.OverlayInitialize(1), made.design());
  made.madeFiles = {tmp, tag};
  p.tmp_.Open(tmp, FileService_File64, kOpenCreateExclusive);
  p.tag_.Open(tag, FileService_File64, kOpenCreateExclusive);
  p.informValidity();
  made.madeFiles.clear();
  made.handOut(out);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// A preview of four-colour screens converts through the design's CMYK profile.
void CPattern::copyCmykProfileTo(CPattern& preview) {
  ComPtr<IScreenInfoHeader> screens;
  if (FAILED(GetScreenInfoHeader(screens.ReleaseAndGetAddressOf())) || !screens || !profile_) return;
  unsigned short cmyks = 0;
  VEYRA_CHECK(screens->GetNrOfCMYKs(&cmyks), screens.Get());
  if (cmyks == 0) return;
  unsigned char* raw = nullptr;
  unsigned int size = 0;
  VEYRA_CHECK(profile_->GetCMYKProfileBuffer(&raw, &size), profile_.get());
  const std::unique_ptr<unsigned char, decltype(&CoTaskMemFree)> buffer(raw, &CoTaskMemFree);
  QString name;
  VEYRA_CHECK(profile_->GetCMYKProfileFileName(&name), profile_.get());
  IZizEmbeddedProfile* target = preview.profile_.get();
  VEYRA_CHECK(target->SetCMYKProfileBufferAndFileName(name, buffer.get(), size), target);
}

QString CPattern::cloneDestination(const QString& given) {
  QString dest = given;
  if (creation_ == CreationMode_Preview && !dest.isEmpty()) dest = scratchFolder() + dest.mid(fileNameStart(dest));
  if (!dest.isEmpty() && dest.toLower() == designName().toLower()) {
    // Written beside the source, which the save then replaces.
    dest.insert(fileNameStart(dest), QStringLiteral("~$"));
    QFile::remove(dest);
    SetOverwriteFlag(1, dest);
  }
  if (dest.isEmpty()) dest = previewName();
  return dest;
}

HRESULT CPattern::CloneWithEmptyModels(IPattern** out, IRawData* raw, const QString& fileName, int minLines,
                                       char writeDirectly) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  *out = nullptr;
  Call call(*this);
  if (!header_ || !raw_) VEYRA_THROW(CVeyraException::Unexpected);
  ComPtr<IMemObject> memory;
  if (SUCCEEDED(queryInterface(header_.get(), &memory)) && memory)
    VEYRA_CHECK(memory->SetPriority(PriorityLevel_High), memory.Get());
  const QString dest = cloneDestination(fileName);
  withDestinationName(dest, [&] {
    NewDesign made{newDesign(), {}};
    VEYRA_CHECK(made.p->SetName(dest), made.design());
    fillClone(*made.p.Get(), raw, true, writeDirectly);
    QString tmp, tag;
    made.p->GetTmpFileName(&tmp);
    made.p->GetTagFileName(&tag);
    made.madeFiles.push_back(tmp);
    made.p->tmp_.Open(tmp, FileService_File64, kOpenCreateExclusive);
    fillCloneModels(*made.p.Get(), minLines, writeDirectly);
    made.madeFiles.push_back(tag);
    made.p->tag_.Open(tag, FileService_File64, kOpenCreateExclusive);
    made.p->main_.Open(dest, FileService_File64, kOpenCreateExclusive);
    made.madeFiles.clear();
    made.handOut(out);
  });
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::CloneWithoutModels(IPattern** out, IRawData* raw, const QString& fileName, char writeDirectly) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  *out = nullptr;
  Call call(*this);
  if (!raw_) VEYRA_THROW(CVeyraException::Unexpected);
  const QString dest = cloneDestination(fileName);
  withDestinationName(dest, [&] {
    NewDesign made{newDesign(), {}};
    VEYRA_CHECK(made.p->SetName(dest), made.design());
    fillClone(*made.p.Get(), raw, false, writeDirectly);
    made.handOut(out);
  });
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// What both clones take: raw data, comments and flags.
void CPattern::fillClone(CPattern& c, IRawData* raw, bool withModels, char writeDirectly) {
  IPattern* design = &c;
  VEYRA_CHECK(c.SetPatternAccess(PatternAccess_Create), design);
  c.blendOpacity_ = blendOpacity_;
  if (raw)
    VEYRA_CHECK(c.SetRawData(raw), design);
  else
    VEYRA_CHECK(raw_->CopyTo(c.raw_.get()), raw_.get());
  ComPtr<IComments> comments = create<IComments>(CLSID_Comments);
  VEYRA_CHECK(c.SetComments(comments.Get()), design);
  if (comments_) VEYRA_CHECK(comments_->CopyTo(comments.Get()), comments_.get());
  VEYRA_CHECK(comments->SetPattern(design), comments.Get());
  VEYRA_CHECK(c.SetPatternAccess(PatternAccess_ReadWrite), design);
  c.creation_ = CreationMode_Clone;
  c.writeDirectly_ = writeDirectly;
  if (withModels && creation_ == CreationMode_Preview) c.main_.SetAutoRemovedFile();
}

// The clone's lists, colour information, drop and empty models.
void CPattern::fillCloneModels(CPattern& c, int minLines, char writeDirectly) {
  IPattern* design = &c;
  if (annotations_) VEYRA_CHECK(annotations_->CopyTo(c.annotations_.get()), annotations_.get());
  c.packages_ = packages_.load();
  VEYRA_CHECK(c.vectors_->CreateTopLevelGroups(), c.vectors_.get());
  if (colorInfo_) {
    ComPtr<IColorInfo> ci;
    VEYRA_CHECK(colorInfo_->Clone(ci.ReleaseAndGetAddressOf(), design), colorInfo_.Get());
    c.colorInfo_ = ci;
  }
  IRawData* raw = c.raw_.get();
  c.informDrop(raw);
  IImageModelContainerHeader* header = nullptr;
  VEYRA_CHECK(header_->CloneWithEmptyModels(&header, design, minLines, writeDirectly), header_.get());
  ComPtr<IImageModelContainerHeader> held;
  held.Attach(header);
  c.header_ = CFinalDestroyPtr<IImageModelContainerHeader>(held);
  ComPtr<IOverview> overview = create<IOverview>(CLSID_Overview);
  VEYRA_CHECK(overview->SetSizeAndClear(150), overview.Get());
  c.overview_ = overview;
}

}  // namespace veyra::pattern
