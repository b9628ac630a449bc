#pragma once
// Tessarow designs written by the system's own tag objects under the older tags: raw data
// 600/0, the one-model container 500 (its sub id the line form), the overview 1400, the
// colour information 200 (sub id 30 for XYZ pictures) and the comments 600/20. The objects
// come from a new design of the file's size, whose colour information gets the screens and
// shades asked for.
#include <gtest/gtest.h>

#include <QString>
#include <cstdint>
#include <vector>

#include "framework/interfaces/base_color.h"
#include "framework/interfaces/comments.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/line_data.h"
#include "framework/interfaces/overview.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/tag_object.h"
#include "platform/class_table.h"
#include "plugins/import/readers/pattern_proxy_p.h"
#include "tagfile/header_archiver.h"
#include "testsupport/error_record.h"
#include "testsupport/test_design.h"

namespace veyra::import::test {

struct TessarowSpec {
  unsigned width = 4, height = 3;
  short containerSub = 10;                         // the design's 8-bit model is compressed: sub id 10
  short infoSub = 0;                               // 30: an XYZ picture
  std::vector<unsigned short> shades{2, 2};        // of the screens, the background first (2 to 64)
  std::vector<std::vector<std::uint8_t>> lines{};  // the model's values, line by line
  QString remarks{}, customer{};
  QByteArray container{};  // when set, the whole container record (head and body) as written here
  bool motorola = false;   // the file in big-endian order, as the older generation wrote it
};

// The one-model container record of a colour picture, byte by byte from the layout: the head
// (main id 500, the sub id, version 100, a 32-bit length) and, for the expanded form (sub id
// 40), the lines one after the other; each pixel a 32-bit word 0xRRGGBB00 (the colour 8 bits
// up, as the older generation holds it) in the file's byte order.
inline QByteArray colourContainer(const std::vector<std::vector<std::uint32_t>>& lines, bool motorola) {
  QByteArray out;
  const auto put = [&](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
      const int shift = motorola ? 8 * (bytes - 1 - i) : 8 * i;
      out.append(char((v >> shift) & 0xFF));
    }
  };
  std::size_t pixels = 0;
  for (const auto& l : lines) pixels += l.size();
  put(500, 2);
  put(40, 2);
  put(100, 2);
  put(std::uint32_t(pixels * 4), 4);
  for (const auto& l : lines)
    for (const std::uint32_t rgb : l) put(rgb << 8, 4);
  return out;
}

inline void saveUnder(IUnknown* object, CBinFileArchiver& out, short main, short sub) {
  ComPtr<ITagObject> t;
  ASSERT_EQ(queryInterface(object, &t), S_OK);
  ASSERT_EQ(t->SetMainID_COM(main), S_OK);
  ASSERT_EQ(t->UpdateMainID_COM(0), S_OK);
  ASSERT_EQ(t->SetSubID_COM(sub), S_OK);
  ASSERT_EQ(t->SaveTagObj_COM(&out, VersionToSave_Current), S_OK) << veyra::test::errorText(object).toStdString();
}

// Writes the design file; the source design stays open for the expectations (halftone values).
inline ComPtr<IPattern> writeTessarow(const QString& path, const TessarowSpec& s) {
  ComPtr<IPattern> d = veyra::test::buildDesign(path + QStringLiteral(".src.vey"),
                                                {.width = s.width, .height = s.height, .minimal = true});
  ComPtr<IColorInfo> info;
  EXPECT_EQ(d->GetColorInfo(info.ReleaseAndGetAddressOf()), S_OK);
  for (std::size_t n = 2; n < s.shades.size(); ++n) {
    ComPtr<IBaseColor> c = createInstance<IBaseColor>(CLSID_BaseColor);
    c->SetRGBColor(0x102030u * unsigned(n));
    EXPECT_EQ(info->AddScreenAndForceCompressMode(HalftoneMode_256, c.Get(), 0, 0, 1, 0, -1, 0, 0, CompressMode_Default,
                                                  CMYKProperty_None, 0),
              S_OK);
  }
  ComPtr<IScreenInfo> screens;
  EXPECT_EQ(d->GetScreenInfo(screens.ReleaseAndGetAddressOf()), S_OK);
  for (std::size_t n = 1; n < s.shades.size(); ++n)
    EXPECT_EQ(screens->SetNrOfShades(static_cast<unsigned short>(n), s.shades[n]), S_OK)
        << n << veyra::test::errorText(screens.Get()).toStdString();
  const ComPtr<IPatternProxy> p = makeComObject<CPatternProxy>();
  EXPECT_EQ(p->SetData(d.Get()), S_OK);
  for (unsigned x = 0; x < s.lines.size() && x < s.width; ++x) {
    ComPtr<ILineData> l;
    EXPECT_EQ(p->ReadLines(int(x), 1, 1, l.ReleaseAndGetAddressOf()), S_OK)
        << veyra::test::errorText(p.Get()).toStdString();
    for (unsigned y = 0; l && y < s.height && y < s.lines[x].size(); ++y) l->SetPixel(y, s.lines[x][y]);
    EXPECT_EQ(p->WriteLines(int(x), 1), S_OK);
  }
  CHeaderBinFileArchiver out;
  if (s.motorola) out.SetIntel(false);
  out.Open(path, FileService_File64, CFile::modeCreate | CFile::modeReadWrite);
  ComPtr<IRawData> raw;
  EXPECT_EQ(d->GetRawData(raw.ReleaseAndGetAddressOf()), S_OK);
  saveUnder(raw.Get(), out, 600, 0);
  ComPtr<IImageModelContainer> container;
  EXPECT_EQ(d->GetImageModelContainer(0, container.ReleaseAndGetAddressOf()), S_OK);
  if (s.container.isEmpty())
    saveUnder(container.Get(), out, 500, s.containerSub);
  else
    out.SaveBuffer(s.container.constData(), UINT(s.container.size()));
  const ComPtr<IOverview> overview = createInstance<IOverview>(CLSID_Overview);
  overview->SetSizeAndClear(150);
  saveUnder(overview.Get(), out, 1400, 0);
  saveUnder(info.Get(), out, 200, s.infoSub);
  const ComPtr<IComments> comments = createInstance<IComments>(CLSID_Comments);
  comments->SetRemarks(s.remarks);
  comments->SetCustomer(s.customer);
  saveUnder(comments.Get(), out, 600, 20);
  out.Close();
  return d;
}

}  // namespace veyra::import::test
