#pragma once
// The colour-information command (module 4113): its edits of a design's screens, masks,
// colorways and packages are recorded as jobs by its job recorder, which also keeps them as
// the command's parameters. The replay of the jobs and the dialogs are not part of this
// build: every dialog job fails with error 4571, a run answers E_NOTIMPL, and a start
// without dialog starts nothing (no command id), so no edit is reported done.
#include "color_info_job_recorder.h"
#include "framework/filter/plugin_filter_impl.h"
#include "job_trailer.h"

namespace veyra::tintwise {

inline constexpr int kColorInfoModuleNr = 4113;

class CColorInfoModifier final : public CPlugInFilterImpl, public ColorInfoJobSource {
 public:
  CColorInfoModifier();

  HRESULT IsPackageAllowed(unsigned short, _EPatternAllowed*) override { return E_NOTIMPL; }
  HRESULT IsThisPatternAllowed(IPattern*, _EPatternAllowed*) override { return E_NOTIMPL; }
  HRESULT DoUI(_EUIJob job) override;
  HRESULT DoCmd(char, QString*) override { return E_NOTIMPL; }
  HRESULT UpdateParameter() override;
  HRESULT LoadParameter() override;

  int GetModuleNumber() override { return kColorInfoModuleNr; }
  bool IsModelSelected(unsigned short, unsigned short) override { return false; }
  bool IsModelChanged(unsigned short, unsigned short) override { return false; }
  void FilterLine(int, ILineData*, unsigned int, unsigned int) override {}

  // What the dialogs record through; the replay reads its archive.
  CColorInfoJobRecorder& recorder() { return recorder_; }

  // ColorInfoJobSource: the state of dialogs that are not open.
  JobTrailer CollectJobTrailer() override { return trailer_; }
  unsigned int GetDesignPixelWidth(int fileId) override;

 private:
  JobTrailer trailer_;
  CColorInfoJobRecorder recorder_{*this, *this};
};

}  // namespace veyra::tintwise
