// The colours of the PDF objects on the design's models: a grey screen, the four process
// screens, one screen per separation name and the picture, each made on first need and
// cached while the design is attached. Every colour value is limited to 0..1 before it
// becomes a pixel value, DeviceCMYK included, so no value wraps in an 8-bit screen.
#include <cmath>
#include <cstring>

#include "framework/interfaces/base_color.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/text_manager.h"
#include "funclib/colour_conversion/colour_space.h"
#include "pattern_proxy_p.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"

namespace veyra::import {

namespace {

// Number of the text that pdfGreyModel looks up as the name of the grey screen.
constexpr int kPdfGreyScreenText = 130;
constexpr int kPdfNoCallback = 6;  // a calibrated colour without the front end's callback
// In the order of a DeviceCMYK colour's components, so plate i takes values[i]. pdfProcessModel
// uses its argument as an index without a test, so a plate must be 0 to 3.
constexpr _ECMYKProperty kPdfPlates[4] = {CMYKProperty_Cyan, CMYKProperty_Magenta, CMYKProperty_Yellow,
                                          CMYKProperty_Black};

// NaN becomes 0 as well.
double clampUnit(double v) { return v > 0 ? (v < 1 ? v : 1) : 0; }
// Truncates, does not round: 0.5 gives 127. A value of 1.2 gives 255, where without the limit it
// would give 306.
unsigned int unitToByte(double v) { return static_cast<unsigned int>(std::trunc(255.0 * clampUnit(v))); }

// Display RGB 0..255 of an XYZ colour, packed as 0x00RRGGBB.
unsigned int packedRgbOfXYZ(const float* xyz) {
  float rgb[3] = {};
  XYZToRGB(xyz, rgb);
  unsigned int packed = 0;
  // Each component is limited before the next shift, or one above 255 would spill into its
  // neighbour's byte. 255, 0, 255 packs to 0xFF00FF.
  for (const float c : rgb) packed = packed << 8 | static_cast<unsigned int>(std::trunc(255.0 * clampUnit(c / 255.0)));
  return packed;
}

ComPtr<IBaseColor> newPdfColour() {
  HRESULT hr = S_OK;
  ComPtr<IBaseColor> c = createInstance<IBaseColor>(CLSID_BaseColor, &hr);
  // Creation may give no object and still report success; E_NOINTERFACE then takes the place of
  // that code, so the exception carries a failure.
  if (!c) MakeException(FAILED(hr) ? hr : E_NOINTERFACE, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  return c;
}

}  // namespace

IPDFSupportCallback& CPatternProxy::pdfCallback() {
  if (!pdfCallback_)
    VEYRA_THROW_TEXT(kPdfNoCallback,
                     QStringLiteral("A calibrated PDF colour needs the front end's callback, which was not set."));
  return *pdfCallback_.Get();
}

// PDF grey counts light and the screen counts ink, so the value is turned round: DeviceGray 0
// gives 255, 0.25 gives 191 and 1 gives 0.
unsigned int CPatternProxy::pdfGreyValue(_EPDFColorSpace space, float c0) {
  if (space == PDFColorSpace_DeviceGray) return static_cast<unsigned int>(std::trunc(255.0 - 255.0 * clampUnit(c0)));
  unsigned char record[kPDFColorCalRecordBytes] = {};
  pdfCallback().PDF_PrefGetColorCal(record);
  std::int32_t gamma = 0;
  // Copied byte by byte, since a place inside a char array need not be aligned for an int32.
  std::memcpy(&gamma, record + kPDFColorCalGrayGammaOffset, sizeof gamma);
  // Component and gamma both count in 1/65536 here. A component of 32768 is 0.5; with a gamma of
  // 131072, that is 2.0, it becomes 0.25 and the result is 191.
  const double x = clampUnit(std::trunc(c0) / 65536.0);
  return static_cast<unsigned int>(std::trunc(255.0 - 255.0 * clampUnit(std::pow(x, gamma / 65536.0))));
}

// DeviceRGB is packed directly: 1, 0.5, 0 gives 0xFF7F00. The other spaces go through XYZ;
// mapPdfColour sends only CalRGB and Lab besides, so the else branch is Lab.
unsigned int CPatternProxy::pdfPictureValue(_EPDFColorSpace space, const float* v) {
  if (space == PDFColorSpace_DeviceRGB) return unitToByte(v[0]) << 16 | unitToByte(v[1]) << 8 | unitToByte(v[2]);
  float xyz[3] = {};
  if (space == PDFColorSpace_CalRGB) {
    // Reads four floats although RGB has three components, so the caller's array must hold four.
    // The callback works on this copy, not on the caller's values.
    float values[4] = {v[0], v[1], v[2], v[3]};
    pdfCallback().PDF_ConvertCalRGBToXYZ_D65(values, &xyz);
  } else {
    LabToXYZ(v, xyz);
  }
  return packedRgbOfXYZ(xyz);
}

PdfMappedColour CPatternProxy::mapPdfColour(_EPDFColorSpace space, const float* values, const QString& separation,
                                            const float* xyz, unsigned int& howAdded, std::uint64_t& parseErrors) {
  PdfMappedColour c;
  // DeviceCMYK calls this four times, so the arrays of PdfMappedColour must hold at least four
  // entries.
  const auto add = [&c](const PdfModel& m, unsigned int value) {
    c.models[c.count] = static_cast<unsigned short>(m.number);
    c.pixmapTypes[c.count] = m.pixmapType;
    c.values[c.count] = value;
    ++c.count;
  };
  VEYRA_REQUIRE_IN(values);
  switch (space) {
    case PDFColorSpace_DeviceGray:
    case PDFColorSpace_CalGray: {
      // The value comes before the model: a calibrated grey without a callback throws here, before
      // a screen is added for it.
      const unsigned int value = pdfGreyValue(space, values[0]);
      add(pdfGreyModel(), value);
      break;
    }
    case PDFColorSpace_DeviceRGB:
    case PDFColorSpace_CalRGB:
    case PDFColorSpace_Lab: {
      // Worked out first for the same reason, so that a failed conversion adds no picture to the
      // design.
      const unsigned int value = pdfPictureValue(space, values);
      add(pdfPictureModel(), value);
      // Bit 2 reports use of the picture, and bit 1 is set below for every mapped colour. Grey
      // gives 1 and RGB gives 3; a grey stroke with an RGB fill also ends at 3, as the bits of
      // both are joined.
      howAdded |= 2;
      break;
    }
    case PDFColorSpace_DeviceCMYK:
      for (int plate = 0; plate < 4; ++plate) add(pdfProcessModel(plate), unitToByte(values[plate]));
      break;
    case PDFColorSpace_Separation: add(pdfSeparationModel(separation, xyz), unitToByte(values[0])); break;
    // No exception for a space without a mapping: the caller gets an empty colour and goes on with
    // the object, howAdded stays as it was, and parseErrors carries the report.
    default: parseErrors = 4; return c;
  }
  howAdded |= 1;
  return c;
}

const CPatternProxy::PdfModel& CPatternProxy::pdfGreyModel() {
  if (!greyModel_) {
    const ComPtr<IBaseColor> colour = newPdfColour();
    VEYRA_CHECK(colour->SetTrcColor(0), colour.Get());
    QString name;
    ComPtr<ITextManager> texts;
    DllGetLexivar(texts.ReleaseAndGetAddressOf());
    // Without a text manager the name stays null, and the screen is added without one.
    if (texts) VEYRA_CHECK(texts->GetString(kPdfGreyScreenText, &name), texts.Get());
    greyModel_ = findOrAddPdfScreen(colour.Get(), CMYKProperty_None, name);
  }
  return *greyModel_;
}

const CPatternProxy::PdfModel& CPatternProxy::pdfProcessModel(int plate) {
  std::optional<PdfModel>& cached = processModels_[plate];
  // Neither colour nor name is passed: the property alone tells which plate is meant, and
  // findOrAddPdfScreen names no process screen.
  if (!cached) cached = findOrAddPdfScreen(nullptr, kPdfPlates[plate], QString());
  return *cached;
}

const CPatternProxy::PdfModel& CPatternProxy::pdfPictureModel() {
  if (!pictureModelPdf_) {
    const ComPtr<IImageModelContainer> c = container0();
    short position = -1;
    VEYRA_CHECK(c->GetPicturePosition(&position), c.Get());
    // A picture the design already has is used. After adding one the position is asked for again,
    // as AddPicture does not hand it back.
    if (position == -1) {
      VEYRA_CHECK(c->AddPicture(0, CompressMode_Default, 1), c.Get());
      VEYRA_CHECK(c->GetPicturePosition(&position), c.Get());
    }
    if (position < 0) VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("The design has no picture."));
    ComPtr<IImageModel> model;
    VEYRA_CHECK(c->GetImageModel(model.ReleaseAndGetAddressOf(), static_cast<unsigned short>(position)), c.Get());
    _EPixmapType type = PixmapType_None;
    VEYRA_CHECK(model->GetPixmapType(&type), model.Get());
    pictureModelPdf_ = PdfModel{position, static_cast<unsigned int>(type)};
  }
  return *pictureModelPdf_;
}

// The first use of a name fixes its colour. Later calls with that name return the cached model
// without looking at xyz, which may then be null.
const CPatternProxy::PdfModel& CPatternProxy::pdfSeparationModel(const QString& name, const float* xyz) {
  if (const auto at = separationModels_.find(name); at != separationModels_.end()) return at->second;
  VEYRA_REQUIRE_IN(xyz);
  const ComPtr<IBaseColor> colour = newPdfColour();
  VEYRA_CHECK(colour->SetXYZ(xyz[0], xyz[1], xyz[2]), colour.Get());
  // The entry is stored only after the screen was made, so a failure leaves nothing cached under
  // the name.
  return separationModels_.emplace(name, findOrAddPdfScreen(colour.Get(), CMYKProperty_None, name)).first->second;
}

// A process screen the design has is used as it is; every other need adds a screen.
CPatternProxy::PdfModel CPatternProxy::findOrAddPdfScreen(IBaseColor* colour, _ECMYKProperty property,
                                                          const QString& name) {
  const ComPtr<IColorInfo> ci = colorInfo();
  short screen = -1;
  // Grey and separation screens skip the search, so screen is still -1 below and a new one is
  // added.
  if (property != CMYKProperty_None) {
    ComPtr<IScreenInfoHeader> header;
    VEYRA_CHECK(ci->GetScreenInfoHeader(header.ReleaseAndGetAddressOf()), ci.Get());
    VEYRA_CHECK(header->GetScreenNrForCMYKProperty(property, &screen), header.Get());
  }
  if (screen == -1) {
    VEYRA_CHECK(ci->AddScreen(HalftoneMode_256, colour, 0, 0, 1, 0, -1, 1, 0, property, 1), ci.Get());
    unsigned short count = 0;
    VEYRA_CHECK(ci->GetNumberOfScreens(0, &count), ci.Get());
    // The new screen is taken to be the last one: a count of 5 after adding makes it number 4.
    screen = static_cast<short>(count - 1);
    if (property == CMYKProperty_None && !name.isEmpty()) {
      const ComPtr<IScreenInfo> si = screenInfo();
      VEYRA_CHECK(si->SetName(static_cast<unsigned short>(screen), name), si.Get());
    }
  }
  PdfModel m;
  const ComPtr<IScreenInfo> si = screenInfo();
  VEYRA_CHECK(si->GetImageModelPosition(static_cast<unsigned short>(screen), 0, &m.number), si.Get());
  // Must come before the cast below, which would turn -1 into 65535.
  if (m.number < 0)
    VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("A PDF colour's screen has no model."));
  const ComPtr<IImageModelContainer> c = container0();
  ComPtr<IImageModel> model;
  VEYRA_CHECK(c->GetImageModel(model.ReleaseAndGetAddressOf(), static_cast<unsigned short>(m.number)), c.Get());
  _EPixmapType type = PixmapType_None;
  VEYRA_CHECK(model->GetPixmapType(&type), model.Get());
  m.pixmapType = static_cast<unsigned int>(type);
  return m;
}

}  // namespace veyra::import
