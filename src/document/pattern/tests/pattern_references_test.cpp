// A design ends whole: after the colour changes a user makes, no part of it is still held by
// another when the design is destroyed (a held part would outlive its design).
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <functional>

#include "framework/interfaces/base_color.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/pattern.h"
#include "platform/class_table.h"
#include "platform/com_ptr.h"
#include "platform/log_hook.h"
#include "testsupport/error_record.h"
#include "testsupport/temp_env.h"

namespace veyra::pattern::test {

namespace {

// The "outstanding reference" warnings logged while step runs.
QStringList heldWarnings(const std::function<void()>& step) {
  QStringList warnings;
  // The handler writes into this function's local list, so it must be taken out again before the
  // function returns. Texts without the phrase are dropped, not passed on to the previous handler.
  const auto previous = setPlatformLogHandler([&](LogLevel, const char*, int, const QString& text) {
    if (text.contains(QStringLiteral("outstanding reference"))) warnings << text;
  });
  // A failed ASSERT inside step returns from step alone, so the previous handler is still put back
  // below.
  step();
  setPlatformLogHandler(previous);
  return warnings;
}

// Screen's colour of the current colorway, copied into a base colour of its own and given rgb.
ComPtr<IBaseColor> changedColour(IColorInfo* info, unsigned short screen, unsigned int rgb) {
  unsigned short colorway = 0;
  EXPECT_EQ(info->GetCurrentColorway(&colorway), S_OK);
  ComPtr<IColorwayHeader> header;
  EXPECT_EQ(info->GetColorwayHeader(colorway, header.ReleaseAndGetAddressOf()), S_OK);
  ComPtr<IColorwayColor> colours;
  EXPECT_EQ(queryInterface(header.Get(), colours.ReleaseAndGetAddressOf()), S_OK);
  ComPtr<IBaseColor> current;
  // Both the colour and the colorway it belongs to are looked up afresh, so the copy starts from
  // whichever colorway is current at the time of the call.
  EXPECT_EQ(colours->GetColor(screen, current.ReleaseAndGetAddressOf()), S_OK);
  ComPtr<IBaseColor> colour;
  EXPECT_EQ(createInstance<IBaseColor>(CLSID_BaseColor, colour.ReleaseAndGetAddressOf()), S_OK);
  // The new rgb goes onto the copy, not onto the object GetColor handed out, so the design changes
  // only when the caller passes the result to a setter.
  EXPECT_EQ(colour->CopyFrom(current.Get()), S_OK);
  EXPECT_EQ(colour->SetRGBColor(rgb), S_OK);
  return colour;
}

}  // namespace

TEST(DesignReferences, AColourChangedLeavesNoPartOfTheDesignHeldAtItsEnd) {
  const struct {
    const char* name;
    std::function<HRESULT(IColorInfo*)> change;
  } cases[] = {
      {"background", [](IColorInfo* i) { return i->SetColor(0, changedColour(i, 0, 0x00306090).Get()); }},
      {"first screen", [](IColorInfo* i) { return i->SetColor(1, changedColour(i, 1, 0x00903060).Get()); }},
      {"another colorway's screen",
       [](IColorInfo* i) {
         // A failed add is returned as the result of the whole change, so the ASSERT on it stops
         // the case before a colour is set for a colorway that was not made.
         const HRESULT added = i->AddColorway(QStringLiteral("Dusk"));
         return FAILED(added) ? added : i->SetColorForColorwayNr(1, changedColour(i, 1, 0x00609030).Get(), 1);
       }},
  };
  const QString dir = veyra::test::freshDir(QStringLiteral("references"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The design's last pointer lives inside this lambda, so its release also happens while
    // warnings are being collected.
    const QStringList warnings = heldWarnings([&] {
      ComPtr<IPattern> d;
      ASSERT_EQ(createInstance<IPattern>(CLSID_Pattern, d.ReleaseAndGetAddressOf()), S_OK);
      ASSERT_EQ(d->SetName(dir + QLatin1Char('/') + QLatin1String(c.name) + QStringLiteral(".ziz")), S_OK);
      ASSERT_EQ(d->NewFile(100, 60, 0, DropKind_None, 10, 10, 0x00C0D0E0, HalftoneMode_256, CompressMode_Compressed, 0),
                S_OK)
          << veyra::test::errorText(d.Get()).toStdString();
      {
        // This inner block drops the test's own pointer before Destroy; held longer, it would
        // itself be an outstanding reference.
        ComPtr<IColorInfo> info;
        ASSERT_EQ(d->GetColorInfo(info.ReleaseAndGetAddressOf()), S_OK);
        ASSERT_EQ(c.change(info.Get()), S_OK) << veyra::test::errorText(info.Get()).toStdString();
      }
      d->CloseFile(0);
      d->Destroy();
    });
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
  }
}

}  // namespace veyra::pattern::test
