/*
 * Takes one sub-thread of a filter command from set-up through the pixel models to the vector
 * objects. The constructor keeps the parameter block and its shared state, and run calls setUp
 * first because both phases rely on the members it fills. Packages, models and turns are passed in
 * step with the other sub-threads through the barrier of para_, while the lines of a turn are
 * handed out one at a time by shared_. The selection table and the progress count belong to the
 * worker itself, so they are read without a lock.
 */
#pragma once
// One sub-thread's walk through a filter run (the parts of filter_thread_proc.h).
#include <vector>

#include "framework/interfaces/filter_lines.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/line_data.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/plugin_filter.h"
#include "framework/interfaces/veyra_view.h"
#include "plugins/base/filter/filter_thread_para.h"
#include "plugins/base/filter/line_range.h"

namespace veyra::filter {

class FilterWorker {
 public:
  explicit FilterWorker(CFilterNoOverlapThreadPara& para);
  void run();

 private:
  // What one selected model's turns work on.
  struct ModelWork {
    unsigned short package = 0;
    unsigned short model = 0;
    ComPtr<IImageModelContainer> container;
    // When this differs from permanent, processLine reads the unfiltered pixels for the mask blend
    // from permanent.
    ComPtr<IImageModel> working;    // the model, or its temporary copy
    ComPtr<IImageModel> permanent;  // the model itself
    ComPtr<IImageModel> bkg;        // the source's background-structure model
    bool isBkg = false;
    bool twoLevel = false;
    int bytesPerPixel = 1;
    bool reorganise = false;
    unsigned int tileSize = 0;
  };

  void setUp();
  void setUpQuickMask();
  void choosePackages();
  void buildSelection();
  // Only kSelected leads to processModel; kSelectedVirtual keeps virtual models apart so that they
  // take no share of the pixel progress.
  static constexpr char kNotSelected = 0, kSelected = 1, kSelectedVirtual = 2;
  char selectionOf(unsigned short package, unsigned short model) const;
  bool leads() const { return para_.m_uiSubThread == 0; }

  void pixelPhase();
  void processPackage(unsigned short package);
  void processModel(ModelWork& work);
  void makeTemporaryModel(ModelWork& work);
  void replaceByTemporaryModel(ModelWork& work);
  void runTurn(ModelWork& work, unsigned int turn);
  LineRange leaderLineRange(ModelWork& work, unsigned int turn);
  void lineLoop(ModelWork& work, unsigned int turn);
  void processLine(ModelWork& work, int line, unsigned int turn);
  void ensureWorkLine(int bytesPerPixel);
  long long memoryDemand();

  void vectorPhase();
  void processObjectsOf(unsigned short package);
  void processObject(IVectorObj* object, unsigned int index, unsigned short package, int first, int last,
                     int processedBefore);

  // Held by reference, so the parameter block must outlive the worker.
  CFilterNoOverlapThreadPara& para_;
  CFilterNoOverlapSharedState* shared_ = nullptr;
  ComPtr<IVeyraCommand> command_;
  ComPtr<IPlugInFilter> filter_;
  ComPtr<IFilterLinesNoOverlap> lines_;
  ComPtr<IVeyraView> view_;
  ComPtr<IPattern> source_;
  ComPtr<IPattern> target_;
  ComPtr<IImageModelContainerHeader> sourceHeader_;
  ComPtr<IImageModelContainerHeader> targetHeader_;
  bool quickMask_ = false;
  ComPtr<IImageModel> maskModel_;
  _EUpdateMode maskMode_ = UpdateMode_All;
  int maskX1_ = 0, maskX2_ = 0;
  ComPtr<ILineData> workLine_;
  // Pixel size workLine_ was created for; ensureWorkLine makes a new line when a model's size
  // differs.
  int workLineBytes_ = 0;
  _EUpdateProgressMode progressMode_ = UpdateProgressMode_Line;
  std::vector<unsigned short> packages_;
  int bkgPackage_ = -1;  // of the run's range; -1 none
  // Row i belongs to packages_[i], so the two must be rebuilt together.
  std::vector<std::vector<char>> selection_;
  unsigned int selectedModels_ = 0;
  unsigned int modelTurnsDone_ = 0;
  bool secondaryMode_ = false;
};

}  // namespace veyra::filter
