#pragma once
// The preview copies of an open command's designs, made on the user-interface thread for its
// next preview job.
#include <vector>

#include "active_plugin.h"
#include "preview_areas_p.h"
#include "thread_param.h"

namespace veyra::commands {

// The copies one preview job works on. The record that made them hands the main one out as
// the preview's result until its next preview or the preview's end, so they are ended
// (destroyPattern) when both the record and the job have let go: on the user-interface
// thread or on the worker, whichever is last.
class PreviewCopies {
 public:
  explicit PreviewCopies(std::vector<ComPtr<IPattern>> copies) : copies_(std::move(copies)) {}
  PreviewCopies(const PreviewCopies&) = delete;
  PreviewCopies& operator=(const PreviewCopies&) = delete;
  ~PreviewCopies();
  ComPtr<IPattern> main() const { return copies_.empty() ? ComPtr<IPattern>() : copies_.front(); }

 private:
  std::vector<ComPtr<IPattern>> copies_;
};

// Locks the record's design with its dialog's id while it computes the preview rectangles,
// puts a preview copy of every design at the record's source positions (the old copies are
// let go) and tells the view; the job gets the display mode, the main design's source
// rectangle and the copies. Throws CVeyraException.
void preparePreviewJob(CActivePlugIn& record, CThreadParam& job, bool refresh);

}  // namespace veyra::commands
