// scratch
#include <gtest/gtest.h>

#include <cstdio>

#include "document/pattern/tests/pattern_packages_fixture.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/image_model_container.h"
#include "platform/memory.h"
#include "testsupport/test_design.h"

namespace veyra::pattern::test {
namespace {

using Overlay = FullDesign;

TEST_F(Overlay, Dump) {
  {
    ComPtr<IColorInfo> ci;
    d->GetColorInfo(ci.ReleaseAndGetAddressOf());
    unsigned short cur = 0, ncw = 0, nscr = 0;
    ci->GetCurrentColorway(&cur);
    ci->GetNumberOfColorways(&ncw);
    ci->GetNumberOfScreens(0, &nscr);
    ComPtr<IColorwayHeader> h;
    ci->GetColorwayHeader(cur, h.ReleaseAndGetAddressOf());
    unsigned short n = 0, *seq = nullptr;
    char bl = 0;
    h->GetBlotch(&bl);
    h->GetSequence(0, &n, &seq, 1);
    printf("cur %u ncw %u nscr %u blotch %d seq:", cur, ncw, nscr, bl);
    for (int i = 0; i < n; ++i) printf(" %u", seq[i]);
    unsigned short ns = 0; char b2;
    h->GetNrOfScreens(&ns, &b2);
    printf(" nrOfScreens %u\n", ns);
    ComPtr<IScreenInfo> si;
    d->GetScreenInfo(si.ReleaseAndGetAddressOf());
    for (unsigned short s = 0; s < 6; ++s) {
      unsigned short sh = 0; short m0 = -9, m1 = -9;
      HRESULT a = si->GetNrOfShades(s, &sh);
      si->GetImageModelPosition(s, 0, &m0);
      si->GetImageModelPosition(s, 1, &m1);
      printf(" screen %u shades %u (%x) m0 %d m1 %d\n", s, sh, a, m0, m1);
    }
  }
  for (unsigned short pk = 0; pk < 2; ++pk) {
    ComPtr<IImageModelContainer> c;
    d->GetImageModelContainer(pk, c.ReleaseAndGetAddressOf());
    unsigned short n = 0; _ModelProperties* pr = nullptr;
    c->GetModelsProperties(&n, &pr);
    ComPtr<IColorInfo> ci;
    d->GetColorInfo(ci.ReleaseAndGetAddressOf());
    _ESelectStatus st; char f = 0;
    ci->GetToggleStatusForPicture(pk, &st, &f);
    printf("pkg %u picture toggle %d found %d\n", pk, st, f);
    for (int i = 0; i < n; ++i) printf("  m%d type %u pix %u op %u tmp %u ld %u nd %u v %u\n", i, pr[i].usModelType, pr[i].usPixmapType, pr[i].usOpacity, pr[i].boTemporary, pr[i].boLoaded, pr[i].boNonDeleted, pr[i].boVirtual);
    CoTaskMemFree(pr);
  }
  unsigned short bo = 0;
  d->GetBlendOpacity(&bo);
  printf("blend %u\n", bo);
  for (int bi : {0, 5, 10}) { const auto b = static_cast<unsigned short>(bi);
    d->SetBlendOpacity(b, 1);
    int e = 0, s = 0, p = 0, m = 0;
    _structOverlayCalc* a = nullptr;
    HRESULT hr = d->GetOverlayStructForCurrentColorway(&e, &s, &p, &m, &a, nullptr);
    printf("b=%u hr=%x %s e=%d s=%d p=%d m=%d\n", b, hr, qPrintable(veyra::test::errorText(d.Get())), e, s, p, m);
    for (int i = 0; i < e; ++i)
      printf(" pkg %u model %x col %p pix %d scr %u ht %d op %u rep %u alpha %d cmyk %d bkg %d\n", a[i].usPackageNr,
             a[i].usModelPos, (void*)a[i].pIBaseColor, a[i].ePixmapType, a[i].usScreenNr, a[i].eHalftoneMode,
             a[i].usModelOpacity, a[i].usRepeat, a[i].shAlphaMask, a[i].eCMYKProperty, a[i].boBkgFlag);
  }
  int n = 0;
  _structEyeDropper* r = nullptr;
  HRESULT hr = d->GetEyeDropperStructureAtPosition(10, 5, &n, &r);
  printf("eye hr=%x %s n=%d\n", hr, qPrintable(veyra::test::errorText(d.Get())), n);
  for (int i = 0; i < n; ++i)
    printf(" pkg %u model %x kind %d ctl %u col %x st %d sel %d\n", r[i].usPackageNr, r[i].usModelPos, r[i].eModelType,
           r[i].usControlNr, r[i].uiColor, r[i].boState, r[i].boSelected);
}

}  // namespace
}  // namespace veyra::pattern::test
