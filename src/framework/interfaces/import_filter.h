#pragma once
// The import filter contract: a filter is made with an import parameter record, reads the
// file's header for the caller without a design, and then fills a design line by line through
// its pattern proxy. The file kinds it reads are its IImportFilterDesc text (filter_desc.h).
#include <QString>

#include "framework/interfaces/drop_kind.h"
#include "framework/interfaces/image_model.h"
#include "platform/guid.h"
#include "platform/unknown.h"

struct ILineData;
struct IPattern;

// What the file selection fills and every user of a filter hands to IVeyraCreate::Create with
// sizeof the record. The record belongs to the caller; the filter copies what it keeps.
struct _structImportParameters {
  QString bstrFileName;
  char boCombine = 0;                      // combine several files into one design
  unsigned int uiNrOfExistingScreens = 0;  // screens already in the design when combining
  char boRotate = 0;
  char boInvert = 0;
  QString bstrCustomerName;  // the production calibration
  QString bstrCalibrationName;
  char boPreview = 0;  // the filter is made only for a preview
};

enum _EColorMode : int {
  ColorMode_None = 0,
  ColorMode_LayerSep = 1,
  ColorMode_LayerPic = 2,
  ColorMode_LayerPicSep = 3,
  ColorMode_Layer3DScene = 4,
  ColorMode_TrueColor = 5,
  ColorMode_XYZColor = 6,
  ColorMode_HighColor = 7,
  ColorMode_DefinedColor = 8,
  ColorMode_IndexColor = 9,
  ColorMode_GreyShade = 10,
  ColorMode_BiLevel = 11,
  ColorMode_LABColor = 12,
  ColorMode_CMYKColor = 13,
};

// A design line is one column: a design of width w and height h has w lines of h pixels.
struct IImportFilter : IUnknown {
  VEYRA_INTERFACE(IImportFilter, IUnknown, "{25A96F41-530C-11D4-9352-00D0B73F5F86}")
  virtual HRESULT ReadImportHeader() = 0;
  virtual HRESULT PreImportLines() = 0;
  // Writes line u_uiLineNr of the model being filled (screen u_shScreenNr) into the line;
  // *u_pboCompressError is set when the line held faulty compressed data.
  virtual HRESULT ImportLine(unsigned int u_uiLineNr, ILineData* u_pIResultingLine, unsigned int u_uiSubThreadNr,
                             unsigned int u_uiTurnNr, short u_shScreenNr, char* u_pboCompressError) = 0;
  virtual HRESULT PostImportLines() = 0;
  virtual HRESULT CleanUp() = 0;
  virtual HRESULT GetResX(double* u_pdbResX) = 0;  // pixels per millimetre
  virtual HRESULT GetResY(double* u_pdbResY) = 0;
  virtual HRESULT GetWidthPixel(unsigned int* u_puiWidth) = 0;    // number of lines
  virtual HRESULT GetHeightPixel(unsigned int* u_puiHeight) = 0;  // pixels per line
  virtual HRESULT GetDropMM(double* u_pdbDrop) = 0;
  virtual HRESULT GetDropKind(_EDropKind* u_peDropKind) = 0;
  virtual HRESULT GetCreationModeForFirstModel(_EHalftoneMode* u_peHalftone, _ECompressMode* u_peCompress,
                                               char* u_pboVirtual) = 0;
  virtual HRESULT GetColorMode(_EColorMode* u_peColorMode) = 0;
  // width x height pixels 0x00RRGGBB from CoTaskMemAlloc; the caller frees the buffer.
  virtual HRESULT GetTrcOverview(unsigned int* u_puiWidth, unsigned int* u_puiHeight, unsigned int** u_ppBuffer) = 0;
  virtual HRESULT SupportCombineFiles(char* u_pboSupport) = 0;
  virtual HRESULT NeedsProductionCalibration(char* u_pboNeeds) = 0;
  virtual HRESULT SetProductionCalibration(const QString& u_bstrCustomer, const QString& u_bstrCalibration) = 0;
};

struct IImportFilterVeyra : IUnknown {
  VEYRA_INTERFACE(IImportFilterVeyra, IUnknown, "{BCC13C0C-3E4C-49D2-8A29-C1E93BE555BA}")
  // The destination design; the filter builds it through a pattern proxy of its own.
  virtual HRESULT SetPattern(IPattern* u_pPattern) = 0;
  // Always null.
  virtual HRESULT GetPattern(IPattern** u_ppPattern) = 0;
};

constexpr CLSID CLSID_ImportFilter = GUID::parse("{25A96F42-530C-11D4-9352-00D0B73F5F86}");
