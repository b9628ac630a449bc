// Jobs on screens: add, remove, colour, name, order, CMYK property.
#include <algorithm>

#include "design_parts_p.h"
#include "framework/catching.h"
#include "framework/interfaces/base_color.h"
#include "job_reader_p.h"
#include "job_replay_parts_p.h"

namespace veyra::colorinfo::replay {
namespace {

using namespace parts;

// Screen numbers start at 0, so a design with 5 screens accepts 0 to 4 and refuses 5. outOfRange
// does not return, so callers can use the number straight after this call.
void requireScreen(IColorInfo* info, unsigned int s) {
  const unsigned short n = screenCount(info);
  if (s >= n) outOfRange("screen", s, n);
}

// The reader is used only while the fields are read. The returned action works on copies: its [=]
// capture duplicates the numbers and the name and holds its own reference to the colour, so it can
// run later without the reader.
JobAction addScreen(JobReader& r) {
  const unsigned short package = r.u16();
  const int halftone = r.i32(), position = r.i32();
  // The value is dropped, but the read has to stay: it moves the reader on to the background flag.
  r.boolean();  // not used
  const bool background = r.boolean();
  // The name's length stands apart from its code units, with three other fields between them, so
  // the name is read with units() and this length and not with text().
  const unsigned int length = r.u32();
  const bool intoColorInfo = r.u8() != 0;
  const unsigned short screen = r.u16();
  const unsigned char isVirtual = r.u8();
  const QString name = r.units(length);
  const ComPtr<IBaseColor> colour = baseColor(r);
  return [=](IPattern* d) {
    const ComPtr<IColorInfo> info = colorInfo(d);
    VEYRA_CHECK(info->AddScreen(static_cast<_EHalftoneMode>(halftone), colour.Get(), 0, package, intoColorInfo ? 1 : 0,
                                screen, position, 1, background ? 1 : 0, static_cast<_ECMYKProperty>(0), isVirtual),
                info.Get());
    // A screen that went into the color info is looked up as the last one: if the count is 5 after
    // the call, the name goes to screen 4. Otherwise the recorded screen number is named.
    const unsigned short index = intoColorInfo ? static_cast<unsigned short>(screenCount(info.Get()) - 1) : screen;
    VEYRA_CHECK(screens(d)->SetName(index, name), d);
  };
}

JobAction setGroundColour(JobReader& r) {
  const ComPtr<IBaseColor> colour = baseColor(r);
  return [=](IPattern* d) {
    const ComPtr<IColorInfo> info = colorInfo(d);
    const ComPtr<IColorwayHeader> way = colorway(info.Get());
    unsigned short n = 0;
    char blotch = 0;
    VEYRA_CHECK(way->GetNrOfScreens(&n, &blotch), way.Get());
    // Number n is one past the screens counted so far, and the blotch is switched on only after
    // the colour is set. From then on removeScreens looks for the ground colour at n - 1 of the
    // count it reads itself.
    VEYRA_CHECK(info->SetColorForColorwayNr(n, colour.Get(), currentColorway(info.Get())), info.Get());
    VEYRA_CHECK(way->SetBlotch(1, 1), way.Get());
  };
}

// This job has no fields, so nothing is read; the unnamed parameter only keeps the signature that
// JobRead asks for.
JobAction removeGroundColour(JobReader&) {
  return [](IPattern* d) {
    const ComPtr<IColorwayHeader> way = colorway(colorInfo(d).Get());
    VEYRA_CHECK(way->SetBlotch(0, 1), way.Get());
  };
}

JobAction removeScreen(JobReader& r) {
  const unsigned short package = r.u16(), screen = r.u16();
  return [=](IPattern* d) {
    const ComPtr<IColorInfo> info = colorInfo(d);
    // The check waits until the action runs because only the design knows how many screens it has;
    // the reader cannot judge the number.
    requireScreen(info.Get(), screen);
    VEYRA_CHECK(info->RemoveScreen(package, screen), info.Get());
  };
}

// Removes the listed screens of the package from the last to the first. The colorway's
// ground colour (its screen n - 1 while the blotch is on) is switched off instead in
// package 0; screen 0, the background, is never removed.
void removeScreens(IPattern* d, unsigned short package, std::vector<int> list) {
  const ComPtr<IColorInfo> info = colorInfo(d);
  const ComPtr<IScreenInfo> screenInfo = screens(d);
  const ComPtr<IColorwayHeader> way = colorway(info.Get());
  unsigned short n = 0;
  char blotch = 0;
  VEYRA_CHECK(way->GetNrOfScreens(&n, &blotch), way.Get());
  const unsigned short count = screenCount(info.Get());
  // Sorting lets the loop below walk from the highest number down, so a removal does not disturb
  // the lower numbers still waiting in the list.
  std::ranges::sort(list);
  // The whole list is checked before the first removal, so a bad number leaves the design as it
  // was. The ground colour may lie past the ordinary screens: with count 5, n 6 and the blotch on,
  // 5 passes and 6 is refused.
  for (int s : list)
    if (s < 0 || (s >= count && !(blotch && s == n - 1))) outOfRange("screen", static_cast<unsigned int>(s), count);
  VEYRA_CHECK(d->EnableUpdateView(0), d);
  // Declared only after the view updates were switched off, so its destructor switches them on
  // again on every way out, including a removal that throws. The result is ignored there because a
  // destructor must not throw.
  struct Enable {
    IPattern* d;
    ~Enable() { d->EnableUpdateView(1); }
  } enable{d};
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    const auto s = static_cast<unsigned short>(*it);
    if (blotch && s == n - 1 && package == 0) {
      VEYRA_CHECK(way->SetBlotch(0, 1), way.Get());
    } else if (s != 0 && s < screenCount(info.Get()) &&
               (package == 0 || screenModel(screenInfo.Get(), s, package) >= 0)) {
      // The screen count is asked anew for each entry since it changes as screens go. In a package
      // other than 0, a screen without a model there (a negative answer) is passed over without an
      // error.
      VEYRA_CHECK(info->RemoveScreen(package, s), info.Get());
    }
  }
}

JobAction removeListedScreens(JobReader& r) {
  const unsigned short package = r.u16();
  const std::vector<int> list = r.ints();
  return [=](IPattern* d) { removeScreens(d, package, list); };
}

JobAction removeOtherScreens(JobReader& r) {
  const unsigned short package = r.u16(), kept = r.u16();
  return [=](IPattern* d) {
    const ComPtr<IColorInfo> info = colorInfo(d);
    const ComPtr<IColorwayHeader> way = colorway(info.Get());
    unsigned short n = 0;
    char blotch = 0;
    VEYRA_CHECK(way->GetNrOfScreens(&n, &blotch), way.Get());
    if (blotch && kept == n - 1) VEYRA_CHECK(way->SetBlotch(0, 1), way.Get());
    std::vector<int> others;
    const unsigned short count = screenCount(info.Get());
    // Starting at 1 keeps the background out of the list. With 5 screens and screen 2 kept, the
    // list is 1, 3, 4.
    for (int s = 1; s < count; ++s)
      if (s != kept) others.push_back(s);
    removeScreens(d, package, others);
  };
}

JobAction setScreenColour(JobReader& r) {
  r.u16();  // the package: a colour belongs to the screen in every package
  const unsigned short screen = r.u16();
  r.u8();  // not used
  const unsigned short way = r.u16();
  const ComPtr<IBaseColor> colour = baseColor(r);
  return [=](IPattern* d) {
    const ComPtr<IColorInfo> info = colorInfo(d);
    if (way >= colorwayCount(info.Get())) outOfRange("colorway", way, colorwayCount(info.Get()));
    const HRESULT hr = info->SetColorForColorwayNr(screen, colour.Get(), way);
    // A colorway that refuses the colour (4309) keeps its own; the job goes on.
    if (FAILED(hr)) {
      // VEYRA_CHECK turns the failed result into an exception, so it has to run inside the lambda
      // for tolerating to meet the error number.
      veyra::tolerating(4309, [&] { VEYRA_CHECK(hr, info.Get()); });
    }
  };
}

JobAction moveScreen(JobReader& r) {
  const unsigned short from = r.u16(), to = r.u16();
  return [=](IPattern* d) {
    const ComPtr<IColorInfo> info = colorInfo(d);
    // One check covers both numbers, since the larger one decides: in a design of 6 screens, a
    // move from 1 to 6 is refused.
    requireScreen(info.Get(), std::max(from, to));
    VEYRA_CHECK(info->ChangeSequence(from, to, 1), info.Get());
  };
}

JobAction renameScreen(JobReader& r) {
  r.u16();  // not used
  const unsigned short screen = r.u16();
  const QString name = r.text();
  return [=](IPattern* d) {
    requireScreen(colorInfo(d).Get(), screen);
    VEYRA_CHECK(screens(d)->SetName(screen, name), d);
  };
}

JobAction setColours(JobReader& r) {
  // Declarators in one declaration are initialised from left to right, so the screen is read
  // before the colorway. As arguments of a single call their order would not be fixed.
  const unsigned short screenA = r.u16(), wayA = r.u16();
  const ComPtr<IBaseColor> colourA = baseColor(r);
  const unsigned short screenB = r.u16(), wayB = r.u16();
  const ComPtr<IBaseColor> colourB = baseColor(r);
  return [=](IPattern* d) {
    const ComPtr<IColorInfo> info = colorInfo(d);
    // The first colour is set before the second, and a failure here throws, so the second is then
    // not attempted.
    VEYRA_CHECK(info->SetColorForColorwayNr(screenA, colourA.Get(), wayA), info.Get());
    VEYRA_CHECK(info->SetColorForColorwayNr(screenB, colourB.Get(), wayB), info.Get());
  };
}

JobAction setCmykProperty(JobReader& r) {
  const unsigned short screen = r.u16();
  const int property = r.i32();
  return [=](IPattern* d) {
    requireScreen(colorInfo(d).Get(), screen);
    const ComPtr<IScreenInfo> info = screens(d);
    VEYRA_CHECK(info->SetCMYKProperty(screen, static_cast<_ECMYKProperty>(property), 1, 0), info.Get());
  };
}

}  // namespace

// Choosing reads nothing from the job; the caller runs the returned function on the reader. The
// case numbers are those stored in recorded jobs, so changing one would make existing records
// replay as a different job.
JobRead screenJob(int code) {
  switch (code) {
    case 1: return addScreen;
    case 2: return setGroundColour;
    case 3: return removeScreen;
    case 4: return removeListedScreens;
    case 5: return removeOtherScreens;
    case 6: return removeGroundColour;
    case 7: return setScreenColour;
    case 17: return moveScreen;
    case 23: return renameScreen;
    case 41: return setColours;
    case 54: return setCmykProperty;
    default: return nullptr;
  }
}

}  // namespace veyra::colorinfo::replay
