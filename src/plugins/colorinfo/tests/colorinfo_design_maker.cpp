// Saves a design for the colour-information window's tests of the real program:
// colorinfo_design_maker FILE WIDTH HEIGHT [single|six|motif|masks]: two packages (package 0
// with its background, a screen and a picture; "Motif" with a screen; "single" leaves Motif out,
// "six" too and gives package 0 six screens; "motif" fills Motif's screen, so that it shows;
// "masks" is "single" with three masks, which the engraving view lists below the tabs)
// and three colorways, without vector objects, saved to FILE.
// colorinfo_design_maker --screens FILE: one line per screen of package 0 in the first colorway,
// "name<TAB>X<TAB>Y<TAB>Z<TAB>colour name<TAB>book", and the colorways' names on a last line.
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "framework/interfaces/base_color.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/mask_info.h"
#include "framework/interfaces/screen_info.h"
#include "platform/class_table.h"
#include "testsupport/test_design.h"

namespace {

void check(HRESULT hr, const char* what) {
  if (FAILED(hr)) throw std::runtime_error(what);
}

ComPtr<IBaseColor> colour(unsigned int rgb) {
  ComPtr<IBaseColor> c;
  check(createInstance<IBaseColor>(CLSID_BaseColor, c.ReleaseAndGetAddressOf()), "base colour");
  check(c->SetRGBColor(rgb), "base colour value");
  return c;
}

void addMotif(IPattern* design, IColorInfo* info);

// The last four screens of the six-screen design.
void addThreeScreens(IColorInfo* info) {
  for (unsigned int rgb : {0x20A040u, 0xE0C020u, 0x8030A0u, 0x40C0C0u})
    check(info->AddScreenAndForceCompressMode(HalftoneMode_256, colour(rgb).Get(), 0, 0, 1, 0, -1, 1, 0,
                                              CompressMode_Compressed, CMYKProperty_None, 0),
          "another screen");
}

// The masks named, the first full, the others half covered, so that each shows in its row and
// in the view when switched on.
void nameAndFillMasks(IPattern* design) {
  ComPtr<IMaskInfo> masks;
  check(design->GetMaskInfo(masks.ReleaseAndGetAddressOf()), "mask information");
  ComPtr<IMaskInfoHeader> header;
  check(design->GetMaskInfoHeader(header.ReleaseAndGetAddressOf()), "mask header");
  ComPtr<IImageModelContainer> first;
  check(design->GetImageModelContainer(0, first.ReleaseAndGetAddressOf()), "package 0");
  const QString names[] = {QStringLiteral("Border"), QStringLiteral("Ground"), QStringLiteral("Edge")};
  for (unsigned short m = 0; m < 3; ++m) {
    check(masks->SetName(m, names[m], 0), "mask name");
    short model = -1;
    check(masks->GetImageModelPosition(m, &model), "mask model");
    check(first->FillModel(static_cast<unsigned short>(model), m == 0 ? 255 : 128, 0), "mask fill");
    header->UpdateMaskOverview(m);
  }
}

void fill(IPattern* design, bool single, bool six, int masks) {
  ComPtr<IColorInfo> info;
  check(design->GetColorInfo(info.ReleaseAndGetAddressOf()), "colour information");
  check(info->AddScreenAndForceCompressMode(HalftoneMode_256, colour(0x2050C0).Get(), 0, 0, 1, 0, -1, 1, 0,
                                            CompressMode_Compressed, CMYKProperty_None, 0),
        "screen");
  for (int m = 0; m < masks; ++m) check(info->AddMask(ModelType_Mask, 0x40, -1, 0), "mask");
  if (masks > 0) nameAndFillMasks(design);
  ComPtr<IImageModelContainer> first;
  check(design->GetImageModelContainer(0, first.ReleaseAndGetAddressOf()), "package 0");
  check(first->AddPicture(0x336699, CompressMode_Compressed, 0), "picture");
  if (six) addThreeScreens(info.Get());
  if (!single && !six) addMotif(design, info.Get());
  check(info->AddColorway(QStringLiteral("Dusk")), "colorway");
  check(info->AddColorway(QStringLiteral("Dawn")), "second colorway");
}

void addMotif(IPattern* design, IColorInfo* info) {
  ComPtr<IImageModelContainerHeader> header;
  check(design->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), "container header");
  check(header->AddImageModelContainer(QStringLiteral("Motif"), QString(), 4, 2, 20, 16, 0xFFFFFF, 0,
                                       CompressMode_Compressed),
        "second package");
  check(info->AddScreenAndForceCompressMode(HalftoneMode_256, colour(0xC02020).Get(), 0, 1, 1, 0, -1, 1, 0,
                                            CompressMode_Compressed, CMYKProperty_None, 0),
        "screen of the second package");
}

// Motif's screen at full coverage.
void fillMotif(IPattern* design) {
  ComPtr<IImageModelContainer> motif;
  check(design->GetImageModelContainer(1, motif.ReleaseAndGetAddressOf()), "package 1");
  unsigned short models = 0;
  check(motif->GetNrOfModels(&models), "package 1 models");
  for (unsigned short i = 0; i < models; ++i) {
    ComPtr<IImageModel> m;
    check(motif->GetImageModel(m.ReleaseAndGetAddressOf(), i), "package 1 model");
    _EModelType type = ModelType_Screen;
    if (m && SUCCEEDED(m->GetModelType(&type)) && type == ModelType_Screen) check(motif->FillModel(i, 255, 0), "fill");
  }
}

int printScreens(const QString& file) {
  ComPtr<IPattern> design;
  check(createInstance<IPattern>(CLSID_Pattern, design.ReleaseAndGetAddressOf()), "design");
  check(design->SetName(file), "design name");
  check(design->OpenFile(PatternAccess_Read), "open");
  ComPtr<IColorInfo> info;
  check(design->GetColorInfo(info.ReleaseAndGetAddressOf()), "colour information");
  ComPtr<IScreenInfo> screens;
  check(design->GetScreenInfo(screens.ReleaseAndGetAddressOf()), "screen information");
  ComPtr<IColorwayHeader> colorway;
  check(info->GetColorwayHeader(0, colorway.ReleaseAndGetAddressOf()), "colorway");
  ComPtr<IColorwayColor> colours;
  check(colorway.As(&colours), "colorway colours");
  unsigned short n = 0;
  check(info->GetNumberOfScreens(0, &n), "screens");
  for (unsigned short s = 0; s < n; ++s) {
    QString name;
    check(screens->GetName(s, &name), "name");
    float x = 0, y = 0, z = 0;
    check(colours->GetXYZColor(s, &x, &y, &z), "colour");
    _ColorKey key;
    check(colours->GetColorKey(s, &key), "key");
    std::printf("%s\t%.2f\t%.2f\t%.2f\t%s\t%s\n", qPrintable(name), x, y, z, qPrintable(key.bstrName),
                qPrintable(key.bstrBook));
  }
  unsigned short ways = 0;
  check(info->GetNumberOfColorways(&ways), "colorways");
  for (unsigned short c = 0; c < ways; ++c) {
    ComPtr<IColorwayHeader> h;
    check(info->GetColorwayHeader(c, h.ReleaseAndGetAddressOf()), "colorway");
    QString name;
    h->GetName(&name);
    std::printf("%s%s", c ? "\t" : "", qPrintable(name));
  }
  std::printf("\n");
  design->CloseFile(0);
  design->Destroy();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc == 3 && QByteArray(argv[1]) == "--screens") {
    veyra::test::prepareDesignProcess();
    try {
      return printScreens(QString::fromLocal8Bit(argv[2]));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "cannot read the design: %s\n", e.what());
      return 1;
    }
  }
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: %s FILE WIDTH HEIGHT [single|six|motif|masks] | --screens FILE\n", argv[0]);
    return 2;
  }
  veyra::test::prepareDesignProcess();
  const QString file = QString::fromLocal8Bit(argv[1]);
  try {
    ComPtr<IPattern> design =
        veyra::test::buildDesign(file, {unsigned(std::atoi(argv[2])), unsigned(std::atoi(argv[3])), true, 1});
    const QByteArray kind = argc == 5 ? QByteArray(argv[4]) : QByteArray();
    fill(design.Get(), kind == "single" || kind == "masks", kind == "six", kind == "masks" ? 3 : 0);
    if (kind == "motif") fillMotif(design.Get());
    // A new design of screens starts showing them; this one holds a picture too and is kept as
    // such designs were stored, showing the blend's default.
    if (FAILED(design->SetBlendOpacity(0, 0))) return 1;
    const bool saved = SUCCEEDED(design->SaveFile(file));
    design->CloseFile(0);
    return saved ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cannot make the design: %s\n", e.what());
    return 1;
  }
}
