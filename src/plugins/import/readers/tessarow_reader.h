#pragma once
// The Tessarow design reader (".t32", ".g08", ".d08", ".d16"): these designs use the tag file
// container of the system's own designs with the older tags. The reader loads the tags into a
// temporary design (raw data, colour information, overview, the one-model container) and
// copies screens, output data, colorways, comments and lines from there into the design it
// imports into. The temporary design's line file is in the scratch folder, never beside the
// source. Lock order: the selector's lock, then the temporary design's.
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "document/models/final_destroy_ptr.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/screen_info.h"
#include "reader_base.h"

namespace veyra::import {

class CImportFilterTessarow : public CImportFilterBase {
 public:
  enum Kind { TrueColour = 7, Grey = 8, Defined8 = 14, Defined16 = 15, Unknown = -1 };
  static constexpr std::uint32_t kOverviewSide = 150;
  static constexpr unsigned kMostScreens = 64, kValues = 4096, kShades = 254;
  static constexpr int kTooFewScreens = 6121;

  CImportFilterTessarow(CImportFilter& owner, const QString& path);
  ~CImportFilterTessarow() override;

  int GetFormatCode() const { return kind_ == TrueColour ? 1000 : 1006; }
  // How often the value table of ".d08" and ".d16" was built.
  unsigned valueTableBuilds() const { return builds_; }

 protected:
  void OnReadImportHeader() override;
  void OnPreImportLines() override;
  void OnImportLine(unsigned int line, ILineData* data, unsigned int subThread, unsigned int turn, short screen,
                    char* compressError) override;
  void OnCreationMode(_EHalftoneMode* halftone, _ECompressMode* compress, char* isVirtual) override;
  _EColorMode ColorMode() override;
  bool SupportsCombine() override { return kind_ == Grey; }
  void FillScreenColor(unsigned short screen, IBaseColor* colour, unsigned short colorway) override;
  _ECompressMode GetScreenCompressMode(unsigned short) override;
  unsigned short GetNrOfFileScreens() override;
  unsigned short GetFileScreenShades(unsigned short screen) override;
  void CreateTrcOverview(unsigned int** buffer, unsigned int* width, unsigned int* height) override;

 private:
  bool separations() const { return kind_ == Defined8 || kind_ == Defined16; }
  void createTemporaryDesign(CFinalDestroyPtr<IRawData>& raw);
  void endTemporaryDesign();
  void prepareLines();
  void prepareShadeTable();
  void buildValueTable(unsigned short n);
  // tessarow_screens.cpp
  void copyScreens();
  void copyScreen(unsigned short s, unsigned short t);
  void copyOutput(unsigned short s, unsigned short t);
  void copyColorways();
  void copyComments();

  int kind_ = Unknown;
  CFinalDestroyPtr<IPattern> design_;  // the temporary design
  ComPtr<IColorInfo> info_;
  ComPtr<IScreenInfo> screens_;
  ComPtr<IImageModel> model_;
  std::vector<std::uint32_t> overview_ = std::vector<std::uint32_t>(kOverviewSide * kOverviewSide);
  bool xyz_ = false;
  short containerSub_ = -1;
  bool checkLines_ = false;
  std::vector<std::uint16_t> shadeTable_;  // ".g08": shade to density, one entry a shade (at most 254)
  std::vector<std::uint8_t> values_ = std::vector<std::uint8_t>(kValues);
  int valuesScreen_ = -1;
  unsigned builds_ = 0;
};

std::unique_ptr<CImportFilterBase> makeTessarowReader(CImportFilter& owner, const QString& path,
                                                      const _structImportParameters& record);

}  // namespace veyra::import
