#pragma once
// The application's hidden designs: designs opened for components without a document
// window, in opening order, each with a use count. Names are compared as files (canonical
// paths), since two spellings may name one file and two cases two files.
#include <QString>
#include <vector>

#include "framework/interfaces/raw_data.h"
#include "platform/com_ptr.h"

struct IObserverSink;
struct IPattern;

namespace veyra::app {

// Whether two design names name one file; two missing names are equal.
bool sameDesignFile(const QString& a, const QString& b);

class HiddenPatterns {
 public:
  // observer: told of each hidden design's events (its Destroy removes it).
  explicit HiddenPatterns(IObserverSink* observer) : observer_(observer) {}
  ~HiddenPatterns();
  HiddenPatterns(const HiddenPatterns&) = delete;
  HiddenPatterns& operator=(const HiddenPatterns&) = delete;

  int count() const { return static_cast<int>(entries_.size()); }
  // The design at index with its use count raised; null outside.
  IPattern* useAt(int index);
  int useCount(IPattern* pattern) const;

  // Opens path into the list; throws 6 (access), 4169 (not ".ziz"), 4166 (reopen denied),
  // 8 (open mode) or the design's failure, and then leaves nothing open.
  ComPtr<IPattern> open(const QString& path, _EPatternAccess access, int openMode);
  // The first with that name, use count raised when asked; null when none.
  ComPtr<IPattern> find(const QString& name, bool use);
  bool remove(IPattern* pattern);
  // Out of the list unobserved; the list's reference goes to the caller.
  ComPtr<IPattern> detach(const QString& name);
  // Lowers the use count; removed at 0 or below. True when removed.
  bool release(IPattern* pattern);
  // A design reported its end: it leaves the list without being ended again.
  void destroyed(unsigned long observerId);
  // Shut-down: every hidden design is closed unsaved and ended.
  void destroyAll();

 private:
  struct Entry {
    ComPtr<IPattern> pattern;
    int uses = 1;
    unsigned long observerId = 0;
  };
  std::vector<Entry>::iterator findSame(IPattern* pattern);
  void unobserve(Entry& e);

  IObserverSink* observer_;
  std::vector<Entry> entries_;
};

}  // namespace veyra::app
