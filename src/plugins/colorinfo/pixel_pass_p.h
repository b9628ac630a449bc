#pragma once
// The jobs that rewrite pixels: what the line pass of one job needs. The record is read
// whole with the job (job_replay_p.h); the replay then prepares the design (the copy of a
// duplicated screen, the quick mask) and the models the lines come from, and the filter
// threads call FilterPassLine for every line of every selected model, on any number of
// sub-threads at once: nothing here changes after the replay.
#include <memory>
#include <vector>

#include "framework/interfaces/cmd_types.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/line_data.h"
#include "framework/interfaces/pattern.h"
#include "job_replay_p.h"
#include "job_writer_p.h"

namespace veyra::colorinfo {

class JobReader;

// A model whose form a compress job changes, and its screen (0 for a picture).
struct CompressedModel {
  unsigned short package = 0, model = 0, screen = 0;
};

// Job 16: a model of the merged package and the package-0 model it goes into (-1: the
// picture the replay adds to package 0).
struct MergedModel {
  short source = -1, target = -1;
};
// Job 16: a package-0 model prepared where package 0 is transparent and the package is not.
struct BackgroundModel {
  short position = -1;
  int bytes = 0;
  ComPtr<IImageModel> model;
};

struct PixelPass {
  int code = 0;
  unsigned short package = 0;
  unsigned short screen = 0;
  short model = -1;  // the model the lines are written into (quick mask, screen copy); -1 none
  // Job 45: the source screen, how it goes into the quick mask, the package whose alpha
  // mask limits it (-1 none).
  unsigned short sourceScreen = 0;
  int maskMode = 0;
  bool flat = false;
  short sourcePackage = -1;
  int softDistance = 0;  // job 58: > 0 grows the quick mask, otherwise shrinks it
  // Job 44 in modes 0 to 3: the polygon rendered into the quick mask and its soft distance.
  PolygonRecord polygon;
  int polygonSoft = 0;
  // Job 46: the area connected to the seed (through a mask file) or every pixel whose colour
  // lies within the tolerance (per cent) of the fill colour (packed RGB).
  bool fillInFile = false;
  unsigned int fillColour = 0, tolerance = 0;
  int seedX = 0, seedY = 0;
  // Jobs 35 and 36: the listed screens, their present shade count (2 or 256) and those of them
  // that are converted (found before the run).
  std::vector<int> screens;
  unsigned short halftoneMode = 0;
  std::vector<int> converted;
  // Jobs 20 to 22, 29 and 30: the form the models take (compressed or expanded).
  bool compress = false;
  // Job 57: the open design a screen is imported from, resampled to this design: for each line
  // of this one the source line, the pixels written a line, the pixels of a source line and the
  // scale between them; the source's quick mask when the user chose to mask with it.
  QString otherPath;
  ComPtr<IPattern> other;
  short position = -1;
  std::vector<unsigned int> columns;
  unsigned int targetLineLength = 0, sourceLineLength = 0;
  double lineScale = 1.0;
  ComPtr<IImageModel> sourceQuickMask;
  bool sourceTwoLevel = false;
  // Set by the replay (job 16 also before it, for the undo).
  std::vector<MergedModel> merges;
  short mergeAlpha = -1;  // package 0's alpha mask, -1 none
  ComPtr<IImageModel> mergeAlphaModel;
  std::vector<BackgroundModel> backgrounds;
  unsigned int trcBackground = 0;
  bool backgroundFlag = false;
  unsigned int shapeX = 0, shapeY = 0, shapeWidth = 0, shapeHeight = 0;
  int drop = 0;
  std::vector<CompressedModel> compressModels;
  bool linePass = true;  // false: the replay did all (job 44 with a polygon) or found nothing to write
  short copy = -1;       // job 58: the temporary copy of the quick mask the frame reads
  ComPtr<IImageModel> source;
  int sourceBytes = 0;
  ComPtr<IImageModel> alphaMask;
  // Job 39: the ground colour of the current colorway and, by model position of package 0,
  // whether an 8-bit model is two-level.
  unsigned int groundTrc = 0;
  std::vector<char> twoLevel;
  // Job 56: the models of the package that its vector objects use, in model order, and whether
  // each is virtual (its bitmap is made before the pass); the lines are filtered in the first.
  std::vector<unsigned short> renderModels;
  std::vector<char> renderVirtual;
  // Job 49: the background structure's opacity, and whether its package is made (package).
  unsigned short opacity = 100;
  bool structureAdded = false;
  // Jobs 32 and 48: the value table the lines of the model (and for 48 the values of its
  // vector objects) are mapped through.
  std::vector<unsigned short> values;
};

// Whether the line pass of this job code is built here.
bool IsPixelJob(int code);
// Jobs 32 and 48: their lines go through the command's value-table appliers.
inline bool IsValueTableJob(int code) { return code == 32 || code == 48; }

// Reads the job's fields (its code already read) into pass and answers what the replay does
// before the lines: it fills the prepared members of pass.
JobAction ReadPixelJob(JobReader& r, const std::shared_ptr<PixelPass>& pass);

namespace pixels {

// What the undo storage needs before the replay: the model the job will rewrite when it is
// there already (the quick mask).
void FindTarget(PixelPass& pass, IPattern* design);

// Whether the run goes over packages 0 to the last, or over SinglePackage only.
bool AllPackages(const PixelPass& pass);
// The package of a single-package run; -1 the design's current package.
int SinglePackage(const PixelPass& pass);
// Whether the lines of the model are rewritten.
bool SelectsModel(const PixelPass& pass, IPattern* design, unsigned short package, unsigned short model);
// Whether the model's lines are stored for the undo before the run.
bool StoresModel(const PixelPass& pass, IPattern* design, unsigned short package, unsigned short model);
// What the views redraw; UpdateMode_Rect means the base's answer.
_EUpdateMode UpdateMode(const PixelPass& pass);
// Job 44 adding or subtracting a polygon: only the polygon's bounds change.
bool ChangesPolygonBounds(const PixelPass& pass);
// Whether the job may run on the command's sub-threads, or on one.
bool RunsOnSubThreads(const PixelPass& pass);

// Jobs 35 and 36: the vector objects that use the models of the listed screens, in list
// order, for their undo; the same before and after the run.
std::vector<unsigned int> ObjectsOfScreens(const PixelPass& pass, IPattern* design);

// Rewrites line n of model (of the package being filtered); length is the design's height
// in pixels.
void FilterPassLine(const PixelPass& pass, int n, ILineData* line, unsigned int length, short model);

// Job 33: whether the run reorganises the memory of model m as it goes, in tiles of *size
// bytes (a line of a compressed model); false and 0 for an expanded one and other jobs.
bool ReorgTileSize(const PixelPass& pass, IPattern* design, unsigned short m, unsigned int* size);

// Once the lines of model m of package p are written: the quick mask jobs tell the design's
// observers (the quick mask manager keeps the mask's extent) that its content changed or is
// empty.
void AfterModel(const PixelPass& pass, IPattern* design, unsigned short p, unsigned short m);

// Once the run has been through package p: job 39 removes package 0's alpha mask it applied.
void AfterPackage(const PixelPass& pass, IPattern* design, unsigned short p);

}  // namespace pixels
}  // namespace veyra::colorinfo
