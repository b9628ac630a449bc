#pragma once
// A guard for one lent line of an image model. The line goes back in an explicit step,
// Finish: written when the guard writes back and the line is not marked unfinished,
// discarded otherwise; a failed write is followed by a discard, so the line is never left
// lent. A guard that goes without Finish (the caller failed) discards its line and only
// logs a failure: destructors never throw.
//
//   CAutoReleasedLine guard(x, writeBack, model);
//   guard.SetKeepUnwritten(true);
//   change(guard.Line());
//   guard.SetKeepUnwritten(false);
//   guard.Finish();
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/line_data.h"
#include "platform/com_ptr.h"

namespace veyra {

namespace filter {
// The three line calls of a guard: the plain ones or those of the secondary packages.
struct PlainLines {
  static HRESULT read(IImageModel* m, int x, ILineData** line) { return m->ReadLines(x, 1, line); }
  static HRESULT write(IImageModel* m, int x) { return m->WriteLines(x, 1); }
  static HRESULT discard(IImageModel* m, int x) { return m->DiscardLines(x, 1); }
};
struct SecondaryLines {
  static HRESULT read(IImageModel* m, int x, ILineData** line) { return m->ReadLinesFromSecondaryPackages(x, 1, line); }
  static HRESULT write(IImageModel* m, int x) { return m->WriteLinesIntoSecondaryPackages(x, 1); }
  static HRESULT discard(IImageModel* m, int x) { return m->DiscardLinesFromSecondaryPackages(x, 1); }
};
}  // namespace filter

template <class Lines>
class CAutoReleasedLineT {
 public:
  CAutoReleasedLineT() = default;
  // Reads the line; a failed read throws and leaves nothing lent.
  CAutoReleasedLineT(int line, bool writeBack, IImageModel* model) { Reset(line, writeBack, model); }
  ~CAutoReleasedLineT();
  CAutoReleasedLineT(const CAutoReleasedLineT&) = delete;
  CAutoReleasedLineT& operator=(const CAutoReleasedLineT&) = delete;

  // Finishes the line held, then reads this one.
  void Reset(int line, bool writeBack, IImageModel* model);
  // Gives the line back as described above; throws when that fails. Nothing when none is held.
  void Finish();
  ILineData* Line() const { return line_.Get(); }
  int LineNr() const { return lineNr_; }
  bool Holds() const { return held_; }
  void SetKeepUnwritten(bool keep) { keepUnwritten_ = keep; }

 private:
  ComPtr<IImageModel> model_;
  ComPtr<ILineData> line_;
  bool writeBack_ = false;
  bool keepUnwritten_ = false;
  int lineNr_ = 0;
  bool held_ = false;
};

using CAutoReleasedLine = CAutoReleasedLineT<filter::PlainLines>;
using CAutoReleasedSecondaryLine = CAutoReleasedLineT<filter::SecondaryLines>;

extern template class CAutoReleasedLineT<filter::PlainLines>;
extern template class CAutoReleasedLineT<filter::SecondaryLines>;

}  // namespace veyra
