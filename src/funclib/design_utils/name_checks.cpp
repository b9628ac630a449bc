#include "funclib/design_utils/name_checks.h"

#include <QStringList>

#include "framework/interfaces/color_info.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/mask_info.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/text_manager.h"
#include "framework/veyra_exception.h"
#include "funclib/design_utils/name_rules_p.h"
#include "platform/com_ptr.h"
#include "services/service_registry/service_registry.h"

using namespace veyra::design_utils;

namespace {

constexpr int kColorwayText = 56;
constexpr int kPictureText = 58;
constexpr qsizetype kColorwayStemLength = 8;

QString text(int number) {
  ComPtr<ITextManager> texts;
  DllGetLexivar(texts.ReleaseAndGetAddressOf(), false);
  VEYRA_REQUIRE_IN(texts.Get());
  QString s;
  VEYRA_CHECK(texts->GetString(number, &s), texts.Get());
  return s;
}

template <class Part>
ComPtr<Part> partOf(IPattern* pattern, HRESULT (IPattern::*get)(Part**)) {
  ComPtr<Part> part;
  VEYRA_CHECK((pattern->*get)(part.ReleaseAndGetAddressOf()), pattern);
  VEYRA_REQUIRE_IN(part.Get());
  return part;
}

// The names of objects 0 to n - 1, each read by get(number, &name) on object.
template <class Get>
QStringList namesOf(int n, IUnknown* object, Get get) {
  QStringList names;
  for (int i = 0; i < n; ++i) VEYRA_CHECK(get(static_cast<unsigned short>(i), &names.emplace_back()), object);
  return names;
}

QStringList screenNames(IPattern* pattern) {
  unsigned short n = 0;
  const ComPtr<IScreenInfoHeader> header = partOf(pattern, &IPattern::GetScreenInfoHeader);
  VEYRA_CHECK(header->GetNrOfScreens(0, &n), header.Get());
  const ComPtr<IScreenInfo> info = partOf(pattern, &IPattern::GetScreenInfo);
  return namesOf(n, info.Get(), [&](unsigned short s, QString* name) { return info->GetName(s, name); });
}

QStringList packageNames(IPattern* pattern) {
  unsigned short n = 0;
  const ComPtr<IImageModelContainerHeader> header = partOf(pattern, &IPattern::GetImageModelContainerHeader);
  VEYRA_CHECK(header->GetNrOfPackages(&n), header.Get());
  return namesOf(n, header.Get(), [&](unsigned short p, QString* name) { return header->GetPackageName(p, name); });
}

QStringList maskNames(IPattern* pattern) {
  unsigned short ordinary = 0, alpha = 0;
  const ComPtr<IMaskInfoHeader> header = partOf(pattern, &IPattern::GetMaskInfoHeader);
  VEYRA_CHECK(header->GetNrOfMasks(&ordinary, &alpha), header.Get());
  const ComPtr<IMaskInfo> info = partOf(pattern, &IPattern::GetMaskInfo);
  return namesOf(ordinary + alpha, info.Get(), [&](unsigned short m, QString* name) { return info->GetName(m, name); });
}

QStringList colorwayNames(IPattern* pattern) {
  unsigned short n = 0;
  const ComPtr<IColorInfo> info = partOf(pattern, &IPattern::GetColorInfo);
  VEYRA_CHECK(info->GetNumberOfColorways(&n), info.Get());
  return namesOf(n, info.Get(), [&](unsigned short c, QString* name) {
    ComPtr<IColorwayHeader> colorway;
    VEYRA_CHECK(info->GetColorwayHeader(c, colorway.ReleaseAndGetAddressOf()), info.Get());
    VEYRA_REQUIRE_IN(colorway.Get());
    VEYRA_CHECK(colorway->GetName(name), colorway.Get());
    return S_OK;
  });
}

// The caller's name changes only once every call of the design has succeeded.
_ENameChanged checkUnique(IPattern* pattern, QString* name, short own, QStringList (*names)(IPattern*)) {
  VEYRA_REQUIRE_IN(name);
  VEYRA_REQUIRE_IN(pattern);
  QString candidate = shortenedName(*name, kLongNameLimits);
  const _ENameChanged result = uniqueName(candidate, names(pattern), own, kLongNameLimits);
  *name = candidate;
  return result;
}

}  // namespace

_ENameChanged CheckScreenName(IPattern* u_pPattern, QString* u_pbstrName, short u_shOwnNr) {
  return checkUnique(u_pPattern, u_pbstrName, u_shOwnNr, screenNames);
}

_ENameChanged CheckPackageName(IPattern* u_pPattern, QString* u_pbstrName, short u_shOwnNr) {
  return checkUnique(u_pPattern, u_pbstrName, u_shOwnNr, packageNames);
}

_ENameChanged CheckMaskName(IPattern* u_pPattern, QString* u_pbstrName, short u_shOwnNr) {
  return checkUnique(u_pPattern, u_pbstrName, u_shOwnNr, maskNames);
}

_ENameChanged CheckColorwayName(IPattern* u_pPattern, QString* u_pbstrName, short u_shOwnNr) {
  VEYRA_REQUIRE_IN(u_pbstrName);
  VEYRA_REQUIRE_IN(u_pPattern);
  QString candidate = u_pbstrName->isEmpty() ? text(kColorwayText).left(kColorwayStemLength) + QStringLiteral(" 1")
                                             : shortenedName(*u_pbstrName, kColorwayNameLimits);
  const _ENameChanged result = uniqueName(candidate, colorwayNames(u_pPattern), u_shOwnNr, kColorwayNameLimits);
  *u_pbstrName = candidate;
  return result;
}

_ENameChanged CheckPictureName(IPattern*, QString* u_pbstrName, short) {
  VEYRA_REQUIRE_IN(u_pbstrName);
  const QString trimmed = u_pbstrName->trimmed();
  if (trimmed.isEmpty()) {
    *u_pbstrName = text(kPictureText);
    return NameChanged_EmptyPicture;
  }
  if (hasForbiddenCharacter(trimmed)) {
    *u_pbstrName = text(kPictureText);
    return NameChanged_ForbiddenCharacters;
  }
  *u_pbstrName = trimmed;
  return NameChanged_None;
}
