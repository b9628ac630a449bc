#include "app/shell/startup/hidden_patterns.h"

#include <QFileInfo>
#include <algorithm>

#include "app/shell/documents/destroy_pattern.h"
#include "framework/catching.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/pattern.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"

namespace veyra::app {
namespace {

constexpr int kBadAccess = 6;
constexpr int kNotADesign = 4169;
constexpr int kReopenDenied = 4166;
constexpr int kBadOpenMode = 8;
constexpr int kOpenWhole = 1;
constexpr int kOpenMinimalModels = 3;

QString fileKey(const QString& name) {
  const QFileInfo info(name);
  const QString canonical = info.canonicalFilePath();
  return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

QString nameOf(IPattern* pattern) {
  QString name;
  if (pattern) (void)pattern->GetName(&name);
  return name;
}

unsigned long observerIdOf(IPattern* pattern) {
  ComPtr<IObserverSink> sink;
  unsigned long id = 0;
  if (pattern && SUCCEEDED(queryInterface(pattern, sink.ReleaseAndGetAddressOf())) && sink) sink->GetObserverID(&id);
  return id;
}

}  // namespace

bool sameDesignFile(const QString& a, const QString& b) {
  if (a.isEmpty() || b.isEmpty()) return a.isEmpty() == b.isEmpty();
  return a == b || fileKey(a) == fileKey(b);
}

HiddenPatterns::~HiddenPatterns() { destroyAll(); }

IPattern* HiddenPatterns::useAt(int index) {
  if (index < 0 || index >= count()) return nullptr;
  Entry& e = entries_[static_cast<std::size_t>(index)];
  ++e.uses;
  return e.pattern.Get();
}

int HiddenPatterns::useCount(IPattern* pattern) const {
  for (const Entry& e : entries_)
    if (e.pattern.Get() == pattern) return e.uses;
  return 0;
}

ComPtr<IPattern> HiddenPatterns::open(const QString& path, _EPatternAccess access, int openMode) {
  if (access != PatternAccess_ReadWrite && access != PatternAccess_Read) VEYRA_THROW(kBadAccess);
  if (path.right(4).toLower() != QLatin1String(".ziz")) VEYRA_THROW_TEXT(kNotADesign, path);
  ComPtr<IPattern> pattern;
  VEYRA_CHECK(createInstance<IPattern>(CLSID_Pattern, pattern.ReleaseAndGetAddressOf()), nullptr);
  VEYRA_REQUIRE_IN(pattern);
  try {
    // The companions ".tmp" and ".tag" may hold an interrupted run's lines: the design
    // decides about them when it opens.
    _EReopenFileMode reopen = ReopenFileMode_FileClosed;
    VEYRA_CHECK(pattern->GetReopenFileMode(&reopen), pattern.Get());
    if (reopen == ReopenFileMode_ReopenDenied) VEYRA_THROW(kReopenDenied);
    VEYRA_CHECK(pattern->SetName(path), pattern.Get());
    if (openMode == kOpenWhole)
      VEYRA_CHECK(pattern->OpenFile(access), pattern.Get());
    else if (openMode == kOpenMinimalModels)
      VEYRA_CHECK(pattern->OpenFileWithVariableModelSize(access, LoadModelMode_Min), pattern.Get());
    else
      VEYRA_THROW(kBadOpenMode);
    Entry e{pattern, 1, observerIdOf(pattern.Get())};
    ComPtr<IObserving> observing;
    if (observer_ && SUCCEEDED(queryInterface(pattern.Get(), observing.ReleaseAndGetAddressOf())) && observing)
      (void)observing->AddObserver(observer_);  // an observer already registered is no failure
    entries_.push_back(std::move(e));
  } catch (...) {
    CloseAndDestroyPattern(pattern, std::current_exception());
  }
  return pattern;
}

ComPtr<IPattern> HiddenPatterns::find(const QString& name, bool use) {
  for (Entry& e : entries_) {
    if (!sameDesignFile(nameOf(e.pattern.Get()), name)) continue;
    if (use) ++e.uses;
    return e.pattern;
  }
  return nullptr;
}

std::vector<HiddenPatterns::Entry>::iterator HiddenPatterns::findSame(IPattern* pattern) {
  const unsigned long id = observerIdOf(pattern);
  return std::ranges::find_if(
      entries_, [&](const Entry& e) { return e.pattern.Get() == pattern || (id != 0 && e.observerId == id); });
}

void HiddenPatterns::unobserve(Entry& e) {
  ComPtr<IObserving> observing;
  if (observer_ && SUCCEEDED(queryInterface(e.pattern.Get(), observing.ReleaseAndGetAddressOf())) && observing)
    (void)observing->RemoveObserver(observer_);
}

bool HiddenPatterns::remove(IPattern* pattern) {
  const auto it = findSame(pattern);
  if (it == entries_.end()) return false;
  unobserve(*it);
  const ComPtr<IPattern> gone = std::move(it->pattern);  // released after the list changed
  entries_.erase(it);
  return true;
}

ComPtr<IPattern> HiddenPatterns::detach(const QString& name) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (!sameDesignFile(nameOf(it->pattern.Get()), name)) continue;
    unobserve(*it);
    ComPtr<IPattern> p = std::move(it->pattern);
    entries_.erase(it);
    return p;
  }
  return nullptr;
}

bool HiddenPatterns::release(IPattern* pattern) {
  const auto it = findSame(pattern);
  if (it == entries_.end()) return false;
  if (--it->uses > 0) return false;
  return remove(pattern);
}

void HiddenPatterns::destroyed(unsigned long observerId) {
  const auto it = std::ranges::find_if(entries_, [&](const Entry& e) { return e.observerId == observerId; });
  if (it == entries_.end()) return;
  const ComPtr<IPattern> gone = std::move(it->pattern);
  entries_.erase(it);
}

void HiddenPatterns::destroyAll() {
  while (!entries_.empty()) {
    Entry e = std::move(entries_.back());
    entries_.pop_back();
    unobserve(e);
    // Shut-down goes on with the next design.
    veyra::bestEffort(VEYRA_SOURCE_FILE, __LINE__, QStringLiteral("A hidden design could not be closed at shut-down"),
                      [&] { CloseAndDestroyPattern(e.pattern); });
  }
}

}  // namespace veyra::app
