// The design-data check (command 35036): every line of every checked image model is given to
// its own consistency check, which counts and (on request) mends memory, size, run-length and
// illegal-pixel faults; after a clean check the isolated empty lines are searched, shown one by
// one and filled from their neighbours on request. One line is held at a time (three while a
// line is filled), so the check runs over designs of any size. It runs on the user-interface
// thread; the view is busy for the whole command.
#include "app/views/data_check.h"

#include <QApplication>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/views/image_view.h"
#include "app/views/row_average.h"
#include "framework/format_values.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/mask_info.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/text_manager.h"
#include "framework/interfaces/vector_grp_list.h"
#include "framework/interfaces/vector_obj.h"
#include "framework/interfaces/vector_obj_list.h"
#include "platform/memory.h"
#include "plugins/base/filter/auto_released_line.h"
#include "services/service_registry/service_registry.h"
#include "ui/widgets/view_progress.h"
#include "ui/widgets/wait_cursor.h"

namespace veyra::views {
namespace {

constexpr unsigned int kQuestionYesNoWarning = MB_YESNO | MB_ICONWARNING;  // 0x34
constexpr std::uint64_t kLargeIllegalCount = 0xFFFFFFFFu;

struct TaskMemFree {
  void operator()(void* p) const { CoTaskMemFree(p); }
};

// The wait cursor over the whole program for a phase of the check; a message lifts it.
using widgets::WaitCursor;
class CursorLifted {
 public:
  CursorLifted() : lifted_(QApplication::overrideCursor() != nullptr) {
    if (lifted_) QApplication::restoreOverrideCursor();
  }
  ~CursorLifted() {
    if (lifted_) QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  CursorLifted(const CursorLifted&) = delete;
  CursorLifted& operator=(const CursorLifted&) = delete;

 private:
  bool lifted_;
};

struct Counts {
  unsigned int memory = 0, size = 0, runLength = 0;
  std::uint64_t illegal = 0;
  bool any() const { return memory || size || runLength || illegal; }
};

// Each line number folded into the package's lines on its own.
int foldLine(long long line, unsigned int width) {
  const long long w = width;
  return static_cast<int>(((line % w) + w) % w);
}

// The texts and messages of the check, through the text manager.
class Messages {
 public:
  Messages() { DllGetLexivar(texts_.ReleaseAndGetAddressOf(), false); }
  QString text(int number) const {
    QString s;
    if (texts_) texts_->GetString(number, &s);
    return s;
  }
  QString format(int number, const QList<QVariant>& values) const { return formatValues(text(number), values); }
  // Shows a message; the answer (IDOK without a text manager).
  int show(int title, const QString& message, unsigned int type) const {
    int result = IDOK;
    if (!texts_) return result;
    const CursorLifted lifted;
    VEYRA_CHECK(texts_->SetCustomDialog(text(title), message, type), texts_.Get());
    VEYRA_CHECK(texts_->GetResult(&result), texts_.Get());
    return result;
  }
  // Question 33: whether the user stops the command.
  bool confirmStop() const {
    int result = IDNO;
    if (!texts_) return true;
    const CursorLifted lifted;
    VEYRA_CHECK(texts_->SetQuestionDialog(33, MB_YESNO), texts_.Get());
    VEYRA_CHECK(texts_->GetResult(&result), texts_.Get());
    return result == IDYES;
  }

 private:
  ComPtr<ITextManager> texts_;
};

// One package: its container, the models the check reads, its line count and placement.
struct Package {
  unsigned short number = 0;
  ComPtr<IImageModelContainer> container;
  std::vector<unsigned short> models;  // loaded, not deleted, not virtual, not temporary
  bool unloaded = false;               // a model is not loaded but not deleted either
  unsigned int width = 0, offsetX = 0, offsetY = 0, height = 0;
  bool secondary() const { return number != 0; }
};

Package readPackage(IPattern* design, unsigned short p) {
  Package pkg;
  pkg.number = p;
  VEYRA_CHECK(design->GetImageModelContainer(p, pkg.container.ReleaseAndGetAddressOf()), design);
  if (!pkg.container) VEYRA_THROW(CVeyraException::Unexpected);
  IImageModelContainer* c = pkg.container.Get();
  unsigned short count = 0;
  _ModelProperties* raw = nullptr;
  VEYRA_CHECK(c->GetModelsProperties(&count, &raw), c);
  const std::unique_ptr<_ModelProperties, TaskMemFree> table(raw);
  for (unsigned short m = 0; m < count; ++m) {
    const _ModelProperties& t = table.get()[m];
    if (t.boLoaded && t.boNonDeleted && !t.boVirtual && !t.boTemporary) pkg.models.push_back(m);
    if (!t.boLoaded && t.boNonDeleted) pkg.unloaded = true;
  }
  VEYRA_CHECK(c->GetShapeWidth(&pkg.width), c);
  if (pkg.secondary()) {
    VEYRA_CHECK(c->GetShapeOffsetX(&pkg.offsetX), c);
    VEYRA_CHECK(c->GetShapeOffsetY(&pkg.offsetY), c);
    VEYRA_CHECK(c->GetShapeHeight(&pkg.height), c);
  }
  return pkg;
}

ComPtr<IImageModel> modelOf(const Package& pkg, unsigned short m) {
  ComPtr<IImageModel> model;
  VEYRA_CHECK(pkg.container->GetImageModel(model.ReleaseAndGetAddressOf(), m), pkg.container.Get());
  if (!model) VEYRA_THROW(CVeyraException::Unexpected);
  return model;
}

// The progress of one phase over one package: reported only when the integer percentage rises.
class PackageProgress {
 public:
  PackageProgress(widgets::ViewProgress& progress, const Package& pkg)
      : progress_(progress), total_(std::uint64_t(pkg.width) * pkg.models.size()) {}
  // True when the user asked to stop and confirmed it.
  bool step(const Messages& messages) {
    ++count_;
    const std::uint64_t percent = total_ ? count_ * 100 / total_ : 100;
    if (percent <= last_) return false;
    last_ = percent;
    return progress_.Update(unsigned(percent)) && messages.confirmStop();
  }

 private:
  widgets::ViewProgress& progress_;
  std::uint64_t total_, count_ = 0, last_ = 0;
};

class DataCheck {
 public:
  DataCheck(CImageView& view, const DataCheckOptions& options) : view_(view), design_(view.pattern()), o_(options) {}

  void run() {
    if (o_.checkVectors && !view_.AreVectorObjectsInTheirPackages())
      messages_.show(487, messages_.text(488), MB_ICONERROR);
    if (!design_) return;
    readPackages();
    if (unloadedModelsEndCheck()) return;
    progress_.Begin(static_cast<IVeyraView*>(&view_.identity()));
    Counts counts;
    bool stopped = false;
    {
      const WaitCursor wait;
      stopped = !checkLines(counts);
    }
    if (stopped) return;
    reportCounts(counts);
    if (o_.searchEmpty && !counts.any()) searchEmptyLines();
  }

 private:
  void readPackages() {
    unsigned short n = 0;
    VEYRA_CHECK(design_->GetNrOfPackages(&n), design_);
    ComPtr<IImageModelContainerHeader> header;
    VEYRA_CHECK(design_->GetImageModelContainerHeader(header_.ReleaseAndGetAddressOf()), design_);
    short background = -1;
    if (header_) VEYRA_CHECK(header_->GetPackageNrForBkgStructure(&background), header_.Get());
    if (background != -1) ++n;
    for (unsigned short p = 0; p < n; ++p) packages_.push_back(readPackage(design_, p));
  }

  bool unloadedModelsEndCheck() const {
    for (const Package& pkg : packages_)
      if (pkg.unloaded) return messages_.show(369, messages_.text(370), kQuestionYesNoWarning) == IDYES;
    return false;
  }

  void setFrame(unsigned int base, unsigned int span, std::size_t p) {
    const double n = double(packages_.size());
    progress_.SetFrame(unsigned(base + double(p) * span / n), unsigned(base + double(p + 1) * span / n));
  }

  // False when the user stopped it.
  bool checkLines(Counts& c) {
    const unsigned int span = o_.searchEmpty ? 50 : 100;
    for (std::size_t p = 0; p < packages_.size(); ++p) {
      setFrame(0, span, p);
      const Package& pkg = packages_[p];
      PackageProgress progress(progress_, pkg);
      for (unsigned short m : pkg.models) {
        const ComPtr<IImageModel> model = modelOf(pkg, m);
        for (unsigned int x = 0; x < pkg.width; ++x) {
          pkg.secondary() ? checkLine<CAutoReleasedSecondaryLine>(model.Get(), int(x), c)
                          : checkLine<CAutoReleasedLine>(model.Get(), int(x), c);
          if (progress.step(messages_)) return false;
        }
      }
    }
    return true;
  }

  // A line the check cannot take counts as a memory fault and is given back unchanged.
  template <class Guard>
  void checkLine(IImageModel* model, int x, Counts& c) {
    Guard guard(x, o_.repair, model);
    guard.SetKeepUnwritten(true);
    const Counts before = c;
    const HRESULT hr = guard.Line()->Check(1, o_.repair ? 1 : 0, &c.memory, &c.size, &c.runLength, &c.illegal, nullptr);
    if (SUCCEEDED(hr))
      guard.SetKeepUnwritten(false);
    else if (!c.any() || (c.memory == before.memory && c.size == before.size && c.runLength == before.runLength))
      ++c.memory;
    guard.Finish();
  }

  void reportCounts(const Counts& c) const {
    const int title = o_.repair ? 322 : 321;
    if (!c.any()) {
      messages_.show(title, messages_.text(325), MB_ICONINFORMATION);
      return;
    }
    QList<QVariant> values{c.memory, c.size, c.runLength};
    int text = o_.repair ? 366 : 365;
    if (c.illegal < kLargeIllegalCount) {
      values << QVariant::fromValue<qulonglong>(c.illegal);
      text = o_.repair ? 320 : 319;
    }
    messages_.show(title, messages_.format(text, values), MB_ICONWARNING);
  }

  // Whether line li of the package is empty; a secondary package's line outside its shape is.
  bool isEmpty(const Package& pkg, IImageModel* model, long long li) const {
    int line = foldLine(li, pkg.width);
    if (pkg.secondary()) {
      int mapped = -1;
      VEYRA_CHECK(model->GetLineNrFromSecondaryPackage(int(pkg.offsetX + unsigned(line)), &mapped), model);
      if (mapped == -1) return true;
      line = mapped;
      return emptyThrough<CAutoReleasedSecondaryLine>(model, line);
    }
    return emptyThrough<CAutoReleasedLine>(model, line);
  }
  template <class Guard>
  static bool emptyThrough(IImageModel* model, int line) {
    Guard guard(line, false, model);
    char empty = 0;
    VEYRA_CHECK(guard.Line()->IsEmptyLine(&empty), guard.Line());
    guard.Finish();
    return empty != 0;
  }

  void searchEmptyLines() {
    const WaitCursor wait;
    bool nothingFound = true;
    for (std::size_t p = 0; p < packages_.size(); ++p) {
      setFrame(50, 50, p);
      const Package& pkg = packages_[p];
      if (pkg.width < 2) continue;  // a single line has no neighbours to tell it from
      PackageProgress progress(progress_, pkg);
      for (unsigned short m : pkg.models)
        if (!searchModel(pkg, m, progress, nothingFound)) return finishSearch(nothingFound);
    }
    finishSearch(nothingFound);
  }

  // False when the user stopped the search.
  bool searchModel(const Package& pkg, unsigned short m, PackageProgress& progress, bool& nothingFound) {
    const ComPtr<IImageModel> model = modelOf(pkg, m);
    bool prevEmpty = isEmpty(pkg, model.Get(), -1);
    for (unsigned int li = 0; li < pkg.width; ++li) {
      const bool empty = isEmpty(pkg, model.Get(), li);
      const bool isolated = empty && !prevEmpty && !isEmpty(pkg, model.Get(), li + 1);
      if (progress.step(messages_)) return false;
      if (isolated) {
        nothingFound = false;
        reportEmptyLine(pkg, m, model.Get(), int(li));
      }
      prevEmpty = empty;
    }
    return true;
  }

  void finishSearch(bool nothingFound) const {
    if (nothingFound) messages_.show(369, messages_.text(367), MB_ICONINFORMATION);
  }

  // The model's description by its type; unknown types have none.
  std::optional<QString> describe(const Package& pkg, IImageModel* model, unsigned short m) const {
    _EModelType type{};
    VEYRA_CHECK(model->GetModelType(&type), model);
    switch (type) {
      case ModelType_Screen: return messages_.format(375, {screenName(m, pkg.number)});
      case ModelType_Mask: return messages_.format(379, {maskName(m, pkg.number)});
      case ModelType_Picture: {
        QString name;
        VEYRA_CHECK(pkg.container->GetPictureName(&name), pkg.container.Get());
        return messages_.format(374, {name});
      }
      case ModelType_AlphaMask: return messages_.text(373);
      case ModelType_QuickMask: return messages_.text(34);
      default: return std::nullopt;
    }
  }
  // The name of the screen or mask at model m of package p; a number of 0 or less has none.
  template <class Header, class Info>
  QString nameAt(HRESULT (IPattern::*headerOf)(Header**),
                 HRESULT (Header::*numberOf)(unsigned short, unsigned short, short*),
                 HRESULT (IPattern::*infoOf)(Info**), unsigned short m, unsigned short p) const {
    ComPtr<Header> header;
    VEYRA_CHECK((design_->*headerOf)(header.ReleaseAndGetAddressOf()), design_);
    short s = 0;
    if (header) VEYRA_CHECK((header.Get()->*numberOf)(m, p, &s), header.Get());
    ComPtr<Info> info;
    VEYRA_CHECK((design_->*infoOf)(info.ReleaseAndGetAddressOf()), design_);
    QString name;
    if (s > 0 && info) VEYRA_CHECK(info->GetName(unsigned(s), &name), info.Get());
    return s > 0 ? name : messages_.text(376);
  }
  QString screenName(unsigned short m, unsigned short p) const {
    return nameAt(&IPattern::GetScreenInfoHeader, &IScreenInfoHeader::GetScreenNrFromPosition, &IPattern::GetScreenInfo,
                  m, p);
  }
  QString maskName(unsigned short m, unsigned short p) const {
    return nameAt(&IPattern::GetMaskInfoHeader, &IMaskInfoHeader::GetMaskNrFromPosition, &IPattern::GetMaskInfo, m, p);
  }

  void reportEmptyLine(const Package& pkg, unsigned short m, IImageModel* model, int li) {
    const unsigned int line = pkg.offsetX + unsigned(li);
    const std::optional<QString> description = describe(pkg, model, m);
    _EModelType type{};
    VEYRA_CHECK(model->GetModelType(&type), model);
    QString packageName;
    if (header_) VEYRA_CHECK(header_->GetPackageName(pkg.number, &packageName), header_.Get());
    // The name comes in its fixed-length field.
    if (const qsizetype end = packageName.indexOf(QChar(0)); end >= 0) packageName.truncate(end);
    QString message;
    if (!description)
      message = messages_.format(377, {line, QString(), packageName});
    else if (type == ModelType_Mask || type == ModelType_QuickMask)
      message = messages_.format(368, {line, *description});
    else
      message = messages_.format(378, {line, *description, packageName});
    view_.ShowCheckedLine(int(line), pkg.secondary() ? int(pkg.offsetY + pkg.height / 2) : -1);
    if (messages_.show(369, message, kQuestionYesNoWarning) != IDYES) return;
    fillLine(pkg, m, model, li);
    view_.RedrawCheckedLine(int(line));
  }

  // Line li filled from its two neighbours, each folded into the package's lines.
  void fillLine(const Package& pkg, unsigned short m, IImageModel* model, int li) const {
    int bytes = 0;
    VEYRA_CHECK(model->GetBytesPerPixel(&bytes), model);
    _EHalftoneMode mode{};
    VEYRA_CHECK(design_->GetHalftoneMode(pkg.number, m, &mode), design_);
    pkg.secondary() ? fillThrough<CAutoReleasedSecondaryLine>(model, pkg.width, li, bytes, mode == HalftoneMode_2)
                    : fillThrough<CAutoReleasedLine>(model, pkg.width, li, bytes, mode == HalftoneMode_2);
  }
  template <class Guard>
  static void fillThrough(IImageModel* model, unsigned int width, int li, int bytes, bool twoLevel) {
    const int before = foldLine(li - 1LL, width), after = foldLine(li + 1LL, width);
    // With two lines both neighbours are one line: it is lent once.
    Guard first(before, false, model), middle(li, true, model);
    Guard third;
    if (after != before) third.Reset(after, false, model);
    ILineData* a = first.Line();
    ILineData* b = after != before ? third.Line() : a;
    ILineData* dest = middle.Line();
    middle.SetKeepUnwritten(true);
    for (ILineData* l : {a, b, dest}) VEYRA_CHECK(l->Uncompress(), l);
    unsigned int k = 0, kb = 0, kd = 0;
    VEYRA_CHECK(a->GetUncompressedSize(&k), a);
    VEYRA_CHECK(b->GetUncompressedSize(&kb), b);
    VEYRA_CHECK(dest->GetUncompressedSize(&kd), dest);
    k = std::min({k, kb, kd});
    void *pa = nullptr, *pb = nullptr, *pd = nullptr;
    VEYRA_CHECK(a->GetLine(&pa), a);
    VEYRA_CHECK(b->GetLine(&pb), b);
    VEYRA_CHECK(dest->GetLine(&pd), dest);
    if (bytes == 1)
      AverageRowsL08(static_cast<std::uint8_t*>(pa), static_cast<std::uint8_t*>(pd), static_cast<std::uint8_t*>(pb), k,
                     twoLevel);
    else if (bytes == 2)
      AverageRowsL12(static_cast<std::uint16_t*>(pa), static_cast<std::uint16_t*>(pd), static_cast<std::uint16_t*>(pb),
                     k, twoLevel);
    else if (bytes == 4)
      AverageRowsTRC(static_cast<std::uint32_t*>(pa), static_cast<std::uint32_t*>(pd), static_cast<std::uint32_t*>(pb),
                     k);
    middle.SetKeepUnwritten(false);
    middle.Finish();
    third.Finish();
    first.Finish();
  }

  CImageView& view_;
  IPattern* design_;
  DataCheckOptions o_;
  Messages messages_;
  widgets::ViewProgress progress_;
  ComPtr<IImageModelContainerHeader> header_;
  std::vector<Package> packages_;
};

// Whether objects first .. last of the list all belong to package p; an index beyond the list
// does not.
bool objectsInPackage(IVectorObjList* objects, unsigned int first, unsigned int last, unsigned short p) {
  unsigned int count = 0;
  VEYRA_CHECK(objects->GetNrOfObjects(&count), objects);
  if (last >= count || first > last) return false;
  for (unsigned int i = first; i <= last; ++i) {
    ComPtr<IVectorObj> object;
    VEYRA_CHECK(objects->GetObject(i, object.ReleaseAndGetAddressOf()), objects);
    unsigned short package = 0;
    if (object) VEYRA_CHECK(object->GetPackageNr(&package), object.Get());
    if (!object || package != p) return false;
  }
  return true;
}

}  // namespace

bool CImageView::AreVectorObjectsInTheirPackages() {
  IPattern* design = pattern();
  if (!design) return true;
  ComPtr<IVectorObjList> objects;
  VEYRA_CHECK(design->GetVectorObjList(objects.ReleaseAndGetAddressOf()), design);
  ComPtr<IVectorGrpList> groups;
  if (objects) VEYRA_CHECK(objects->GetVectorGrpList(groups.ReleaseAndGetAddressOf()), objects.Get());
  ComPtr<IImageModelContainerHeader> header;
  VEYRA_CHECK(design->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), design);
  if (!groups || !header) return true;
  VEYRA_CHECK(groups->CheckRepairSubGroupPointers(), groups.Get());
  unsigned short packages = 0;
  VEYRA_CHECK(design->GetNrOfPackages(&packages), design);
  for (unsigned short p = 0; p < packages; ++p) {
    unsigned short position = 0;
    VEYRA_CHECK(header->GetPackagePosition(p, &position), header.Get());
    _SimpleGroupInfo info;
    VEYRA_CHECK(groups->GetGroupInfo(position, &info), groups.Get());
    const bool empty = info.m_uiStartIdx == 0xFFFFFFFF && info.m_uiEndIdx == 0xFFFFFFFF;
    if (!empty && !objectsInPackage(objects.Get(), info.m_uiStartIdx, info.m_uiEndIdx, p)) return false;
  }
  return true;
}

void CImageView::ShowCheckedLine(int line, int y) {
  // The check keeps the view busy against the user; its own zoom and scroll go through.
  struct Unbusy {
    bool& busy;
    bool was = std::exchange(busy, false);
    ~Unbusy() { busy = was; }
  } unbusy{m_boBusy};
  if (GetZoomX() < 1.0) {
    if (GetZoomMode() == ZoomMode_Repeat) SetZoomModeEx(ZoomMode_Zoom, 1);
    if (GetZoomX() < 1.0) SetZoomFactor(1.0, Zooming_Origin, 0, 1);
  }
  if (y < 0) {
    int x = 0;
    VEYRA_CHECK(GetViewCenterPos(&x, &y), static_cast<IVeyraView*>(&identity()));
  }
  int vx = 0, vy = 0;
  VEYRA_CHECK(FPToVP(line, y, &vx, &vy, 0), static_cast<IVeyraView*>(&identity()));
  const int w = GetViewWidth(), h = GetViewHeight();
  ScrollViewTo(vx - w / 2, vy - h / 2, w, h, false);
  ViewInvalidate();
}

void CImageView::RedrawCheckedLine(int line) {
  VEYRA_CHECK(UpdateViewForFileRect(line - 1, 0, line + 1, int(state_.geometry.fileHeight)),
              static_cast<IVeyraView*>(&identity()));
}

bool CImageView::askDataCheckOptions(DataCheckOptions* options) { return views::askDataCheckOptions(this, options); }

void CImageView::OnCheckDesignData() {
  if (m_boBusy) return;  // refused while a command or another check runs
  VEYRA_HANDLER_TRY
  DataCheckOptions options;
  if (!askDataCheckOptions(&options)) return;
  setBusy(true);
  struct Idle {
    CImageView& v;
    ~Idle() { v.setBusy(false); }
  } idle{*this};
  DataCheck(*this, options).run();
  VEYRA_HANDLER_CATCH
}

}  // namespace veyra::views
