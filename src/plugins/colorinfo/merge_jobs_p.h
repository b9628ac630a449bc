#pragma once
// Job 16: a package merged into package 0 through its alpha mask and removed. Each model of
// the package (its picture, its screens) is blended into the matching model of package 0
// where the package's shape lies, folded into the repeat; with the first model, package 0's
// alpha mask takes the package's, and package 0's models where package 0 was transparent are
// prepared (the background colour, or 0). The package's vector objects join package 0's with
// their colours in the models that took the pixels; a package with packages after it that hold
// vector objects is refused.
#include <memory>
#include <vector>

#include "framework/interfaces/line_data.h"
#include "framework/interfaces/vector_index_op.h"
#include "pixel_pass_p.h"

namespace veyra::colorinfo {

namespace mergejobs {
inline bool IsMergeJob(int code) { return code == 16; }
JobAction Read(JobReader& r, const std::shared_ptr<PixelPass>& pass);
// The package-0 models the merge changes, before the run, for their undo.
void FindTarget(PixelPass& pass, IPattern* design);
bool SelectsModel(const PixelPass& pass, unsigned short package, unsigned short model);
bool StoresModel(const PixelPass& pass, unsigned short package, unsigned short model);
// Before the package goes: its vector objects join package 0's; how the list moved them.
std::vector<_SimpleIndexOPRec> CombineObjects(const PixelPass& pass, IPattern* design);
// After the package: it goes.
void AfterPackage(const PixelPass& pass, IPattern* design, unsigned short p);
}  // namespace mergejobs

class MergePass {
 public:
  // Before the lines of model m of the merged package: its target, opacity and form; design
  // of W lines of L pixels, n sub-threads.
  void PrepareModel(const PixelPass& pass, IPattern* design, unsigned short m, unsigned int W, unsigned int L);
  // Line n of the package's model into its target.
  void Line(const PixelPass& pass, int n, ILineData* line, unsigned int subThread);
  // After the model: package 0's alpha mask and background are prepared once.
  void ModelDone() { first_ = false; }
  void Release();

 private:
  struct Segments {
    unsigned int start1 = 0, length1 = 0, start2 = 0, length2 = 0;
  };
  Segments segmentsOf(const PixelPass& pass, bool wrapped) const;
  void prepareBackground(const PixelPass& pass, int x, const unsigned char* mask, const Segments& s, ILineData* target);
  void blend(const PixelPass& pass, ILineData* source, const unsigned char* mask, ILineData* target, const Segments& s);

  unsigned int W_ = 0, L_ = 0;
  bool first_ = true;
  ComPtr<IImageModel> target_;
  short targetPosition_ = -1;
  int bytes_ = 0;
  unsigned char opacity_ = 255;
  bool twoLevel_ = false;
};

}  // namespace veyra::colorinfo
