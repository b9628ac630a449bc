/*
 * Gives the colour dialog's tests a design whose answers they can set. A test edits the layout of
 * a FakeCmykDesign, and the objects that the design hands out for colour info, screens and image
 * models read that same layout through a pointer, so a change shows at their next call. The
 * profile object holds no settings and reports no profile. Colours sent to the design are kept as
 * text in sent, in order of arrival.
 */
#pragma once
// A design as far as the colour dialog asks: its colour-info mode, its screens in package 0,
// the screens of the four process colours and their image models in the current package, an
// empty process-colour profile, and the separations it is sent.
#include <QStringList>
#include <array>

#include "framework/observer_impl.h"
#include "testsupport/color_info_stub.h"
#include "testsupport/embedded_profile_stub.h"
#include "testsupport/pattern_stub.h"
#include "testsupport/screen_info_header_stub.h"
#include "testsupport/screen_info_stub.h"

namespace veyra::picker::test {

// The defaults describe a design that allows separation; a test changes one field to take one
// condition away.
struct CmykLayout {
  int mode = ColorInfoMode_Edit;
  unsigned short screens = 5;
  std::array<unsigned short, 4> cmyk{1, 2, 3, 4};
  short modelOfScreen4 = 3;  // image model of the black screen in the current package
};

class FakeCmykDesign;

class FakeColourInfo
    : public ComObject<FakeColourInfo, veyra::test::ColorInfoStub, CQVErrorImpl, CObserverImpl<FakeColourInfo>> {
 public:
  // The layout is borrowed from the design, so this object must not be called after the design is
  // gone.
  explicit FakeColourInfo(const CmykLayout* layout) : layout_(layout) {}
  HRESULT GetNumberOfScreens(unsigned short, unsigned short* count) override {
    *count = layout_->screens;
    return S_OK;
  }
  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }

 private:
  const CmykLayout* layout_;
};

class FakeCmykHeader : public ComObject<FakeCmykHeader, veyra::test::ScreenInfoHeaderStub> {
 public:
  explicit FakeCmykHeader(const CmykLayout* layout) : layout_(layout) {}
  HRESULT GetAllCMYKProperties(unsigned short screens[4], _ECMYKProperty[4], unsigned int* count) override {
    // Only the screen numbers are filled in; the property array is left as the caller passed it.
    for (int i = 0; i < 4; ++i) screens[i] = layout_->cmyk[i];
    *count = 4;
    return S_OK;
  }

 private:
  const CmykLayout* layout_;
};

class FakeModelPositions : public ComObject<FakeModelPositions, veyra::test::ScreenInfoStub> {
 public:
  explicit FakeModelPositions(const CmykLayout* layout) : layout_(layout) {}
  HRESULT GetImageModelPosition(unsigned short s, unsigned short, short* model) override {
    *model = s == 4 ? layout_->modelOfScreen4 : short(s - 1);
    return S_OK;
  }

 private:
  const CmykLayout* layout_;
};

class FakeNoProfile : public ComObject<FakeNoProfile, veyra::test::EmbeddedProfileStub> {
 public:
  // Having no profile is a success with a null name and no data, not an error code.
  HRESULT GetCMYKProfileFileName(QString* name) override {
    *name = QString();
    return S_OK;
  }
  HRESULT GetCMYKProfileBuffer(unsigned char** data, unsigned int* size) override {
    *data = nullptr;
    *size = 0;
    return S_OK;
  }
};

class FakeCmykDesign
    : public ComObject<FakeCmykDesign, veyra::test::PatternStub, CQVErrorImpl, CObserverImpl<FakeCmykDesign>> {
 public:
  CmykLayout layout;
  QStringList sent;
  char valid = 1;

  HRESULT IsValid(char* v) override {
    *v = valid;
    return S_OK;
  }
  HRESULT GetColorInfo(IColorInfo** out) override { return hand(info_, out); }
  HRESULT GetColorInfoMode(_EColorInfoMode* mode) override {
    *mode = _EColorInfoMode(layout.mode);
    return S_OK;
  }
  HRESULT GetScreenInfoHeader(IScreenInfoHeader** out) override { return hand(header_, out); }
  HRESULT GetScreenInfo(IScreenInfo** out) override { return hand(positions_, out); }
  HRESULT GetCurrentPackage(unsigned short* package) override {
    *package = 2;
    return S_OK;
  }
  HRESULT GetProfile(IZizEmbeddedProfile** out) override { return hand(profile_, out); }
  HRESULT SendCMYKEyeDropperStruct(unsigned short package, float x, float y, float z) override {
    // The package is written in hexadecimal, so 0xFFFF reads "ffff"; the coordinates follow in
    // decimal.
    sent << QStringLiteral("%1 %2 %3 %4").arg(package, 0, 16).arg(x).arg(y).arg(z);
    return S_OK;
  }
  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }

 private:
  template <class T, class I>
  static HRESULT hand(const ComPtr<T>& held, I** out) {
    *out = held.Get();
    (*out)->AddRef();
    return S_OK;
  }
  // The helpers live as long as the design and get the address of its layout, so tests must edit
  // that member in place.
  ComPtr<FakeColourInfo> info_ = makeComObject<FakeColourInfo>(&layout);
  ComPtr<FakeCmykHeader> header_ = makeComObject<FakeCmykHeader>(&layout);
  ComPtr<FakeModelPositions> positions_ = makeComObject<FakeModelPositions>(&layout);
  ComPtr<FakeNoProfile> profile_ = makeComObject<FakeNoProfile>();
};

}  // namespace veyra::picker::test
