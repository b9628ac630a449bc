// What a preview of a full design takes over from it beside the pixels: the mark colour,
// and the CMYK profile where the design has four-colour screens.
#include <gtest/gtest.h>

#include <QFile>
#include <memory>

#include "document/pattern/pattern_p.h"
#include "framework/interfaces/base_color.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/embedded_profile.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"

namespace {

const QString kCmykProfile = QStringLiteral("/usr/share/color/icc/ghostscript/default_cmyk.icc");

ComPtr<IZizEmbeddedProfile> profileOf(IPattern* d) {
  ComPtr<IZizEmbeddedProfile> p;
  EXPECT_EQ(d->GetProfile(p.ReleaseAndGetAddressOf()), S_OK);
  return p;
}

QByteArray cmykBuffer(IPattern* d) {
  unsigned char* raw = nullptr;
  unsigned int size = 0;
  EXPECT_EQ(profileOf(d)->GetCMYKProfileBuffer(&raw, &size), S_OK);
  const std::unique_ptr<unsigned char, decltype(&CoTaskMemFree)> held(raw, &CoTaskMemFree);
  return raw ? QByteArray(reinterpret_cast<const char*>(raw), static_cast<qsizetype>(size)) : QByteArray();
}

void addCmykScreens(IPattern* d) {
  ComPtr<IColorInfo> info;
  ASSERT_EQ(d->GetColorInfo(info.ReleaseAndGetAddressOf()), S_OK);
  const _ECMYKProperty kinds[] = {CMYKProperty_Cyan, CMYKProperty_Magenta, CMYKProperty_Yellow, CMYKProperty_Black};
  for (_ECMYKProperty k : kinds) {
    ComPtr<IBaseColor> base;
    ASSERT_EQ(createInstance<IBaseColor>(CLSID_BaseColor, base.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(base->SetRGBColor(0x808080), S_OK);
    ASSERT_EQ(info->AddScreenAndForceCompressMode(HalftoneMode_256, base.Get(), 0, 0, 1, 0, -1, 1, 0,
                                                  CompressMode_Compressed, k, 0),
              S_OK)
        << veyra::test::errorText(info.Get()).toStdString();
  }
}

TEST(DesignPreviewParts, APreviewTakesTheMarkColourAndTheCmykProfileOnlyOfFourColourDesigns) {
  if (!QFile::exists(kCmykProfile)) GTEST_SKIP() << "no CMYK profile installed";
  const QString dir = veyra::test::freshDir(QStringLiteral("previewparts"));
  for (const bool fourColour : {false, true}) {
    SCOPED_TRACE(fourColour ? "four-colour screens" : "no four-colour screens");
    ComPtr<IPattern> d = veyra::test::buildDesign(dir + (fourColour ? QStringLiteral("/C.ziz") : QStringLiteral("/D.ziz")), {});
    ASSERT_EQ(profileOf(d.Get())->SetCMYKProfile(kCmykProfile), S_OK);
    if (fourColour) {
      ASSERT_NO_FATAL_FAILURE(addCmykScreens(d.Get()));
    }
    ASSERT_EQ(d->SetMarkColor(0xFF12A4C8), S_OK);
    IPattern* made = nullptr;
    ASSERT_EQ(static_cast<veyra::pattern::CPattern*>(d.Get())->CreatePreview(&made, 0, 0, 24, 16, 12, 8), S_OK)
        << veyra::test::errorText(d.Get()).toStdString();
    ComPtr<IPattern> preview;
    preview.Attach(made);
    unsigned int mark = 0;
    ASSERT_EQ(preview->GetMarkColor(&mark), S_OK);
    EXPECT_EQ(mark, 0xFF12A4C8u);
    QString source, copied;
    ASSERT_EQ(profileOf(d.Get())->GetCMYKProfileFileName(&source), S_OK);
    ASSERT_EQ(profileOf(preview.Get())->GetCMYKProfileFileName(&copied), S_OK);
    EXPECT_EQ(copied, fourColour ? source : QString());
    EXPECT_EQ(cmykBuffer(preview.Get()), fourColour ? cmykBuffer(d.Get()) : QByteArray());
    EXPECT_EQ(preview->CloseFile(0), S_OK);
    preview->Destroy();
    EXPECT_EQ(d->CloseFile(0), S_OK);
    d->Destroy();
  }
}

}  // namespace
