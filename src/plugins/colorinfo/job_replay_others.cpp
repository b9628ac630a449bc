// Jobs on masks, colorways and packages.
#include "design_parts_p.h"
#include "framework/interfaces/embedded_profile.h"
#include "job_reader_p.h"
#include "job_replay_parts_p.h"
#include "screen_settings_p.h"

namespace veyra::colorinfo::replay {
namespace {

using namespace parts;

unsigned short maskCount(IPattern* d) {
  unsigned short n = 0;
  VEYRA_CHECK(colorInfo(d)->GetNumberOfMasks(&n), d);
  return n;
}
// Numbers start at 0: with 3 masks, 0 to 2 pass and 3 is refused. The same holds for the colorway
// and package checks below.
void requireMask(IPattern* d, unsigned int m) {
  if (const unsigned short n = maskCount(d); m >= n) outOfRange("mask", m, n);
}
void requireColorway(IColorInfo* info, unsigned int c) {
  if (const unsigned short n = colorwayCount(info); c >= n) outOfRange("colorway", c, n);
}
unsigned short packageCount(IPattern* d) {
  unsigned short n = 0;
  VEYRA_CHECK(d->GetNrOfPackages(&n), d);
  return n;
}
void requirePackage(IPattern* d, unsigned int p) {
  if (const unsigned short n = packageCount(d); p >= n) outOfRange("package", p, n);
}

// The mask number is not checked in advance, because the new mask may not exist yet: with 3 masks,
// number 3 is in range only once AddMask has run. The mask info is fetched after the addition for
// the same reason.
JobAction addMask(JobReader& r) {
  const unsigned short mask = r.u16();
  const QString name = r.text();
  return [=](IPattern* d) {
    const ComPtr<IColorInfo> info = colorInfo(d);
    VEYRA_CHECK(info->AddMask(ModelType_Mask, 0, -1, 0), info.Get());
    const ComPtr<IMaskInfo> m = masks(d);
    VEYRA_CHECK(m->SetName(mask, name, 1), m.Get());
  };
}

JobAction removeMask(JobReader& r) {
  const unsigned short mask = r.u16();
  // The fields are copied into the action, as it runs after reading is over. The check sits inside
  // it because the number must fit the design as it is at that moment, after any earlier jobs.
  return [=](IPattern* d) {
    requireMask(d, mask);
    VEYRA_CHECK(colorInfo(d)->RemoveMask(mask), d);
  };
}

JobAction moveMask(JobReader& r) {
  // Declarators are evaluated left to right, so the first recorded value is from and the second is
  // to.
  const unsigned short from = r.u16(), to = r.u16();
  return [=](IPattern* d) {
    // Checking the larger number covers both: a move from 1 to 4 needs at least 5 masks.
    requireMask(d, std::max(from, to));
    const ComPtr<IMaskInfoHeader> header = maskHeader(d);
    VEYRA_CHECK(header->ChangeSequence(from, to), header.Get());
  };
}

JobAction renameMask(JobReader& r) {
  const unsigned short mask = r.u16();
  const QString name = r.text();
  return [=](IPattern* d) {
    requireMask(d, mask);
    const ComPtr<IMaskInfo> m = masks(d);
    VEYRA_CHECK(m->SetName(mask, name, 1), m.Get());
  };
}

JobAction addColorway(JobReader& r) {
  const unsigned short base = r.u16();
  const QString name = r.text();
  return [=](IPattern* d) {
    const ComPtr<IColorInfo> info = colorInfo(d);
    requireColorway(info.Get(), base);
    // AddColorway is given only a name, so the recorded base is made current before the call.
    VEYRA_CHECK(info->SetCurrentColorway(base, 1), info.Get());
    VEYRA_CHECK(info->AddColorway(name), info.Get());
    // The new colorway is taken to be the last one and becomes current: with 4 after the addition,
    // number 3.
    VEYRA_CHECK(info->SetCurrentColorway(static_cast<unsigned short>(colorwayCount(info.Get()) - 1), 1), info.Get());
  };
}

JobAction removeColorway(JobReader& r) {
  const unsigned short way = r.u16();
  return [=](IPattern* d) {
    const ComPtr<IColorInfo> info = colorInfo(d);
    requireColorway(info.Get(), way);
    VEYRA_CHECK(info->RemoveColorway(way), info.Get());
  };
}

JobAction keepColorway(JobReader& r) {
  const unsigned short kept = r.u16();
  return [=](IPattern* d) {
    const ComPtr<IColorInfo> info = colorInfo(d);
    // This check has to come before the loop; with a number out of range, nothing would match kept
    // and the loop would try to remove all colorways.
    requireColorway(info.Get(), kept);
    // Goes from the end down so that a removal does not shift the numbers still to be visited.
    // With 4 colorways and 1 kept, it removes 3, 2 and 0, after which the kept one is number 0.
    for (int i = colorwayCount(info.Get()) - 1; i >= 0; --i)
      if (i != kept) VEYRA_CHECK(info->RemoveColorway(static_cast<unsigned short>(i)), info.Get());
  };
}

JobAction renameColorway(JobReader& r) {
  const unsigned short way = r.u16();
  const QString name = r.text();
  return [=](IPattern* d) {
    const ComPtr<IColorInfo> info = colorInfo(d);
    requireColorway(info.Get(), way);
    // The header fetched below is that of the current colorway, so the one to rename has to be
    // current first. It stays current afterwards; the earlier choice is not restored.
    if (currentColorway(info.Get()) != way) VEYRA_CHECK(info->SetCurrentColorway(way, 1), info.Get());
    const ComPtr<IColorwayHeader> header = colorway(info.Get());
    VEYRA_CHECK(header->SetName(name), header.Get());
  };
}

JobAction chooseColorway(JobReader& r) {
  const unsigned short way = r.u16();
  return [=](IPattern* d) {
    const ComPtr<IColorInfo> info = colorInfo(d);
    requireColorway(info.Get(), way);
    VEYRA_CHECK(info->SetCurrentColorway(way, 1), info.Get());
  };
}

JobAction duplicateColorway(JobReader& r) {
  const unsigned short way = r.u16();
  return [=](IPattern* d) {
    const ComPtr<IColorInfo> info = colorInfo(d);
    requireColorway(info.Get(), way);
    VEYRA_CHECK(info->DuplicateColorway(way), info.Get());
  };
}

JobAction moveColorway(JobReader& r) {
  const short from = r.i16(), to = r.i16();
  return [=](IPattern* d) {
    const ComPtr<IColorInfo> info = colorInfo(d);
    // Both signs are tested because the check below looks only at the larger number: from -1 to 2
    // would pass it, and the cast would then turn -1 into 65535.
    if (from < 0 || to < 0) outOfRange("colorway", static_cast<unsigned short>(std::min(from, to)), 0);
    requireColorway(info.Get(), static_cast<unsigned short>(std::max(from, to)));
    VEYRA_CHECK(info->ChangeColorwaySequence(static_cast<unsigned short>(from), static_cast<unsigned short>(to), 1),
                info.Get());
  };
}

JobAction addPackage(JobReader& r) {
  const QString name = r.text(), picture = r.text();
  // The value has to be read even so, or the trailer would start two bytes too early.
  r.u16();  // not used
  return [=](IPattern* d) { VEYRA_CHECK(d->AddPackage(name, picture), d); };
}

// Package 0 holds the design's ground and is never removed.
JobAction removePackage(JobReader& r) {
  const unsigned short package = r.u16();
  return [=](IPattern* d) {
    // Refusing 0 first also keeps package - 1 below from going negative.
    if (package == 0) outOfRange("package", 0, 0);
    requirePackage(d, package);
    // The current package is moved off the one about to go: removing package 3 first makes package
    // 2 current.
    VEYRA_CHECK(d->SetCurrentPackage(static_cast<unsigned short>(package - 1), 1), d);
    VEYRA_CHECK(d->RemovePackage(package), d);
  };
}

JobAction removePicture(JobReader& r) {
  const unsigned short p = r.u16();
  return [=](IPattern* d) {
    requirePackage(d, p);
    const ComPtr<IImageModelContainer> models = package(d, p);
    VEYRA_CHECK(models->RemovePicture(), models.Get());
  };
}

JobAction movePackage(JobReader& r) {
  const unsigned short from = r.u16(), to = r.u16();
  return [=](IPattern* d) {
    requirePackage(d, std::max(from, to));
    const ComPtr<IImageModelContainerHeader> header = packages(d);
    VEYRA_CHECK(header->ChangePackageSequence(from, to), header.Get());
  };
}

// The picture name is set on the package's own container, whereas the package name in the job
// below is set through the header with the package number.
JobAction renamePicture(JobReader& r) {
  const unsigned short p = r.u16();
  const QString name = r.text();
  return [=](IPattern* d) {
    requirePackage(d, p);
    const ComPtr<IImageModelContainer> models = package(d, p);
    VEYRA_CHECK(models->SetPictureName(name), models.Get());
  };
}

JobAction renamePackage(JobReader& r) {
  const unsigned short p = r.u16();
  const QString name = r.text();
  return [=](IPattern* d) {
    requirePackage(d, p);
    const ComPtr<IImageModelContainerHeader> header = packages(d);
    VEYRA_CHECK(header->SetPackageName(p, name), header.Get());
  };
}

// The change bits choose what is applied: 0x1 the name, 0x10 the background flag. A value of 0x11
// sets both, and 0x10 leaves the name alone. The record holds both fields whichever bits are set,
// so both are always read.
JobAction packageProperties(JobReader& r) {
  const unsigned int changes = r.u32();
  const unsigned short p = r.u16();
  const QString name = r.text();
  const bool background = r.u8() != 0;
  return [=](IPattern* d) {
    requirePackage(d, p);
    const ComPtr<IImageModelContainerHeader> header = packages(d);
    if (changes & 0x1) VEYRA_CHECK(header->SetPackageName(p, name), header.Get());
    if (changes & 0x10) VEYRA_CHECK(header->SetBackgroundFlag(p, background ? 1 : 0, 1), header.Get());
  };
}

// Job 50: the design's background structure goes.
JobAction removeBackgroundStructure(JobReader&) {
  return [](IPattern* d) {
    const ComPtr<IImageModelContainerHeader> header = packages(d);
    VEYRA_CHECK(header->RemovePackageForBkgStructure(), header.Get());
  };
}

// Job 51: the background structure's model is loaded or unloaded; nothing without one.
JobAction loadBackgroundStructure(JobReader& r) {
  const bool load = r.u8() != 0;
  return [=](IPattern* d) {
    // A package number that stays negative means there is no background structure. Otherwise model
    // 0 of that package is the one loaded or unloaded.
    short p = -1;
    VEYRA_CHECK(packages(d)->GetPackageNrForBkgStructure(&p), d);
    if (p < 0) return;
    const ComPtr<IImageModelContainer> models = package(d, static_cast<unsigned short>(p));
    VEYRA_CHECK(load ? models->LoadModel(0) : models->UnloadModel(0), models.Get());
  };
}

// Job 55: the CMYK profile the design's four-colour screens are separated for.
JobAction setCmykProfile(JobReader& r) {
  const QString path = r.text();
  return [=](IPattern* d) {
    ComPtr<IZizEmbeddedProfile> profile;
    VEYRA_CHECK(d->GetProfile(profile.ReleaseAndGetAddressOf()), d);
    // The call can succeed without giving a profile, and the path would then have nothing to be
    // set on.
    if (!profile) VEYRA_THROW(CVeyraException::NullPointer);
    VEYRA_CHECK(profile->SetCMYKProfile(path), profile.Get());
  };
}

}  // namespace

// Gives the reader for a job code, not the action itself; calling the reader yields the action. A
// null result tells IsReplayBuilt and ReadReplayJob that the code is not handled here, so a new
// job needs its case in this switch to be replayed.
JobRead otherJob(int code) {
  switch (code) {
    case 8: return addMask;
    case 9: return removeMask;
    case 10: return addColorway;
    case 11: return removeColorway;
    case 12: return keepColorway;
    case 13: return addPackage;
    case 14: return removePackage;
    case 15: return removePicture;
    case 18: return moveMask;
    case 19: return movePackage;
    case 24: return renamePicture;
    case 25: return renamePackage;
    case 26: return renameMask;
    case 27: return renameColorway;
    case 28: return chooseColorway;
    case 31: return packageProperties;
    case 34: return duplicateColorway;
    case 42: return moveColorway;
    case 50: return removeBackgroundStructure;
    case 51: return loadBackgroundStructure;
    // Jobs 37 and 38 share one reader, as do 52 and 53, and differ only in the flag. The small
    // lambdas fix that flag so that the result still takes just a JobReader.
    case 37: return [](JobReader& r) { return ReadOutputJob(r, false); };
    case 38: return [](JobReader& r) { return ReadOutputJob(r, true); };
    case 52: return [](JobReader& r) { return ReadSimulationJob(r, false); };
    case 53: return [](JobReader& r) { return ReadSimulationJob(r, true); };
    case 55: return setCmykProfile;
    default: return nullptr;
  }
}

}  // namespace veyra::colorinfo::replay
