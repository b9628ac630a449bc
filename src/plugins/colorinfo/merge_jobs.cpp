/*
 * Folds one package of a design into package 0 and then drops it. The action made by Read fills
 * the shared PixelPass with the (source, target) model pairs, the models whose background needs
 * preparing and the package's shape; FindTarget fills the same fields without changing the design.
 * The pixels follow from that plan: for each model it merges, MergePass needs PrepareModel first,
 * then Line for its lines, then ModelDone, with Release at the end. CombineObjects still asks for
 * the package's position, so it has to run before AfterPackage removes the package.
 */
#include "merge_jobs_p.h"

#include <algorithm>

#include "design_parts_p.h"
#include "error_numbers.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/vector_obj_list.h"
#include "funclib/design_utils/model_queries.h"
#include "funclib/pixel_maths/pixel_blend.h"
#include "job_reader_p.h"
#include "job_replay_parts_p.h"
#include "plugins/base/filter/auto_released_line.h"

namespace veyra::colorinfo {
namespace {

using namespace parts;

ComPtr<IImageModel> modelOf(IImageModelContainer* c, short position) {
  return take<IImageModel>(
      c, [&](IImageModel** out) { return c->GetImageModel(out, static_cast<unsigned short>(position)); });
}

int bytesOf(IImageModel* m) {
  int bytes = 0;
  VEYRA_CHECK(m->GetBytesPerPixel(&bytes), m);
  return bytes;
}

// Package 0 is the target and cannot be merged itself, so p must lie in 1 to n - 1. AfterPackage
// relies on this when it makes p - 1 the current package.
void requireMergeable(IPattern* d, unsigned short p) {
  unsigned short n = 0;
  VEYRA_CHECK(d->GetNrOfPackages(&n), d);
  if (p == 0 || p >= n) replay::outOfRange("package to merge", p, n);
  // The objects of the packages after it would keep their package numbers when it goes.
  for (unsigned short later = static_cast<unsigned short>(p + 1); later < n; ++later)
    if (AnyVectorInPackage(d, later))
      VEYRA_THROW_TEXT(err::BadJobArgument,
                       QStringLiteral("Package %1 cannot be merged while package %2 after it holds vector objects.")
                           .arg(p)
                           .arg(later));
}

// The merge tables; with apply, package 0 gets the picture and the bitmaps the merge writes.
void prepare(PixelPass& pass, IPattern* d, bool apply) {
  const unsigned short P = pass.package;
  requireMergeable(d, P);
  pass.merges.clear();
  pass.backgrounds.clear();
  pass.trcBackground = GetTrcBackgroundColor(d);
  const ComPtr<IImageModelContainer> c0 = package(d, 0), cP = package(d, P);
  short pic0 = picturePosition(c0.Get());
  const short picP = picturePosition(cP.Get());
  const bool hadPicture0 = pic0 >= 0;
  if (picP >= 0) {
    const bool virtualP = IsPictureVirtual(d, P);
    // Package 0 has no picture yet: it gets one on the background colour, virtual if the source
    // is, under the source's name. Its position exists only after the call, so it is looked up
    // again.
    if (pic0 < 0 && apply) {
      VEYRA_CHECK(c0->AddPicture(pass.trcBackground, CompressMode_Default, virtualP ? 1 : 0), c0.Get());
      QString name;
      VEYRA_CHECK(cP->GetPictureName(&name), cP.Get());
      VEYRA_CHECK(c0->SetPictureName(name), c0.Get());
      pic0 = picturePosition(c0.Get());
    } else if (pic0 >= 0 && apply && IsPictureVirtual(d, 0) && !virtualP) {
      VEYRA_CHECK(c0->CreateBitmapForModel(static_cast<unsigned short>(pic0)), c0.Get());
    }
    // Without apply, a picture missing from package 0 leaves the target at -1. That is fine for
    // finding what will change, but PrepareModel refuses such a pair.
    pass.merges.push_back({picP, pic0});
  }
  const ComPtr<IScreenInfo> info = screens(d);
  const std::vector<unsigned short> own = screensOfPackage(d, P);
  for (const unsigned short s : own) {
    const short t = screenModel(info.Get(), s, 0), q = screenModel(info.Get(), s, P);
    if (q < 0 || t < 0) continue;
    if (apply && IsScreenVirtual(d, 0, s) && !IsScreenVirtual(d, P, s))
      VEYRA_CHECK(c0->CreateBitmapForModel(static_cast<unsigned short>(t)), c0.Get());
    pass.merges.push_back({q, t});
  }
  char background = 0;
  VEYRA_CHECK(packages(d)->GetBackgroundFlag(P, &background), d);
  pass.backgroundFlag = background != 0;
  VEYRA_CHECK(c0->GetAlphaMask(pass.mergeAlphaModel.ReleaseAndGetAddressOf(), &pass.mergeAlpha), c0.Get());
  // Without an alpha mask in package 0 nothing tells which of its pixels were transparent, so the
  // backgrounds stay empty and Line leaves out prepareBackground.
  if (pass.mergeAlpha < 0) {
    pass.mergeAlphaModel = nullptr;
    return;
  }
  if (hadPicture0 && picP < 0 && !IsPictureVirtual(d, 0)) {
    const ComPtr<IImageModel> m = modelOf(c0.Get(), pic0);
    pass.backgrounds.push_back({pic0, bytesOf(m.Get()), m});
  }
  const unsigned short n = screenCount(colorInfo(d).Get());
  for (unsigned short s = 1; s < n; ++s) {
    // With the background flag set, the package's own screens are left to the blend, which is
    // given the flag. If package 0 has bitmaps for screens 1 to 4 and the package owns 2 and 3, a
    // set flag prepares 1 and 4, a clear one all four.
    if ((pass.backgroundFlag && std::ranges::count(own, s)) || IsScreenVirtual(d, 0, s)) continue;
    const short t = screenModel(info.Get(), s, 0);
    if (t < 0) continue;
    const ComPtr<IImageModel> m = modelOf(c0.Get(), t);
    pass.backgrounds.push_back({t, bytesOf(m.Get()), m});
  }
}

// The package's alpha mask, shape and the drop of the repeat.
void takeShape(PixelPass& pass, IPattern* d) {
  const ComPtr<IImageModelContainer> c = package(d, pass.package);
  short index = -1;
  VEYRA_CHECK(c->GetAlphaMask(pass.alphaMask.ReleaseAndGetAddressOf(), &index), c.Get());
  if (index < 0) pass.alphaMask = nullptr;
  VEYRA_CHECK(c->GetShapeOffsetX(&pass.shapeX), c.Get());
  VEYRA_CHECK(c->GetShapeOffsetY(&pass.shapeY), c.Get());
  VEYRA_CHECK(c->GetShapeWidth(&pass.shapeWidth), c.Get());
  VEYRA_CHECK(c->GetShapeHeight(&pass.shapeHeight), c.Get());
  ComPtr<IRawData> raw;
  VEYRA_CHECK(d->GetRawData(raw.ReleaseAndGetAddressOf()), d);
  VEYRA_CHECK(raw->GetDropPixel(1, &pass.drop), raw.Get());
}

}  // namespace

namespace mergejobs {

// Only the package number is read at once; the design is examined when the action runs. The action
// shares the pass, so its results are there for the later steps.
JobAction Read(JobReader& r, const std::shared_ptr<PixelPass>& pass) {
  pass->package = r.u16();
  return [pass](IPattern* d) {
    prepare(*pass, d, true);
    takeShape(*pass, d);
  };
}

void FindTarget(PixelPass& pass, IPattern* design) {
  prepare(pass, design, false);
  takeShape(pass, design);
}

bool SelectsModel(const PixelPass& pass, unsigned short package, unsigned short model) {
  return package == pass.package &&
         std::ranges::any_of(pass.merges, [&](const MergedModel& m) { return m.source == short(model); });
}

// Covers what MergePass writes: the alpha mask, the blend targets and the prepared backgrounds. A
// further kind of write there needs its model listed here as well.
bool StoresModel(const PixelPass& pass, unsigned short package, unsigned short model) {
  if (package != 0) return false;
  const auto m = static_cast<short>(model);
  return m == pass.mergeAlpha ||
         std::ranges::any_of(pass.merges, [&](const MergedModel& x) { return x.target == m; }) ||
         std::ranges::any_of(pass.backgrounds, [&](const BackgroundModel& b) { return b.position == m; });
}

std::vector<_SimpleIndexOPRec> CombineObjects(const PixelPass& pass, IPattern* design) {
  const ComPtr<IImageModelContainerHeader> header = packages(design);
  unsigned short first = 0, merged = 0;
  VEYRA_CHECK(header->GetPackagePosition(0, &first), header.Get());
  VEYRA_CHECK(header->GetPackagePosition(pass.package, &merged), header.Get());
  // A flat list of source, target, source, target: the merges (2, 0) and (3, 1) give 2, 0, 3, 1,
  // and the call is told 4 numbers, not 2 pairs.
  std::vector<unsigned short> pairs;
  for (const MergedModel& m : pass.merges) {
    pairs.push_back(static_cast<unsigned short>(m.source));
    pairs.push_back(static_cast<unsigned short>(m.target));
  }
  ComPtr<IVectorObjList> list;
  VEYRA_CHECK(design->GetVectorObjList(list.ReleaseAndGetAddressOf()), design);
  if (!list) VEYRA_THROW(CVeyraException::NullPointer);
  _SimpleIndexOPRec* records = nullptr;
  unsigned int count = 0;
  VEYRA_CHECK(list->CombineTopLevelGroups(first, merged, pairs.data(), static_cast<unsigned int>(pairs.size()),
                                          &records, &count),
              list.Get());
  // The records come in memory that CoTaskMemFree has to free; the owner does so once they are
  // copied into the result.
  const std::unique_ptr<_SimpleIndexOPRec, decltype(&CoTaskMemFree)> owned(records, &CoTaskMemFree);
  return records ? std::vector<_SimpleIndexOPRec>(records, records + count) : std::vector<_SimpleIndexOPRec>{};
}

void AfterPackage(const PixelPass& pass, IPattern* design, unsigned short p) {
  if (p != pass.package) return;
  // The package before it becomes the current one first, so that the removal does not hit the
  // current package.
  VEYRA_CHECK(design->SetCurrentPackage(static_cast<unsigned short>(p - 1), 1), design);
  VEYRA_CHECK(design->RemovePackage(p), design);
}

}  // namespace mergejobs

void MergePass::PrepareModel(const PixelPass& pass, IPattern* design, unsigned short m, unsigned int W,
                             unsigned int L) {
  W_ = W;
  L_ = L;
  const auto at = std::ranges::find_if(pass.merges, [&](const MergedModel& x) { return x.source == short(m); });
  if (at == pass.merges.end() || at->target < 0) VEYRA_THROW(CVeyraException::Unexpected);
  const ComPtr<IImageModelContainer> c0 = package(design, 0), cP = package(design, pass.package);
  target_ = modelOf(c0.Get(), at->target);
  targetPosition_ = at->target;
  bytes_ = bytesOf(target_.Get());
  unsigned short opacity = 100;
  VEYRA_CHECK(modelOf(cP.Get(), short(m))->GetModelOpacity(&opacity), cP.Get());
  // Percent becomes 0 to 255, rounded down, with anything above 100 taken as 100: an opacity of 50
  // gives 50 * 255 / 100 = 127.
  opacity_ = static_cast<unsigned char>(std::min<unsigned int>(opacity, 100) * 255 / 100);
  _EHalftoneMode mode = HalftoneMode_256;
  twoLevel_ = bytes_ == 1 && SUCCEEDED(design->GetHalftoneMode(pass.package, m, &mode)) && mode == HalftoneMode_2;
}

// Setting first_ again lets the next run prepare the alpha mask with its own first model.
void MergePass::Release() {
  target_ = nullptr;
  first_ = true;
}

// Where the package's pixels lie in a package-0 line: segment 1, and segment 2 when the shape
// runs past the top of the repeat; a line past the repeat's right edge is lowered by the drop.
MergePass::Segments MergePass::segmentsOf(const PixelPass& pass, bool wrapped) const {
  Segments s;
  const long long L = L_, h = pass.shapeHeight;
  // The inner remainder can be negative, so L is added before the second one: shapeY 100, drop 300
  // and L 1000 give -200, then 800. An unwrapped line takes shapeY as it stands, which must lie
  // inside the line.
  const long long start = wrapped ? (((static_cast<long long>(pass.shapeY) - pass.drop) % L) + L) % L : pass.shapeY;
  if (start + h < L || (!wrapped && start + h == L)) {
    s.start1 = static_cast<unsigned int>(start);
    s.length1 = static_cast<unsigned int>(h);
  } else {
    // The package's first pixels fill the end of the line and the rest go on from pixel 0: start
    // 900, h 200 and L 1000 give start2 900, length2 100 and length1 100, with start1 left at 0.
    s.start2 = static_cast<unsigned int>(start);
    s.length2 = static_cast<unsigned int>(L - start);
    s.length1 = static_cast<unsigned int>(h - s.length2);
  }
  return s;
}

// Package 0 where it was transparent takes the background under the package, and its alpha
// mask the package's, scaled by the model's opacity.
void MergePass::prepareBackground(const PixelPass& pass, int x, const unsigned char* mask, const Segments& s,
                                  ILineData* target) {
  CAutoReleasedLine alpha(x, true, pass.mergeAlphaModel.Get());
  L08* a = pixelsOf<L08>(alpha.Line());
  // Hands f each pixel k of the package-0 line with its pixel j in the package. Segment 1 holds
  // the last length1 pixels of the package: in a shape of 200 split in halves at 900, k 900 is j 0
  // and k 0 is j 100.
  const auto forEach = [&](auto&& f) {
    for (unsigned int k = s.start1; k < s.start1 + s.length1; ++k) f(k, k - s.start1 + (pass.shapeHeight - s.length1));
    for (unsigned int k = s.start2; k < s.start2 + s.length2; ++k) f(k, k - s.start2);
  };
  // This loop must come before the alpha mask is updated, since a[k] == 0 is its only sign that
  // package 0 was transparent there.
  for (const BackgroundModel& b : pass.backgrounds) {
    if (b.bytes != 1 && b.bytes != 4) continue;
    CAutoReleasedLine other;
    ILineData* line = target;
    // Line already holds the target's line, so that one is used directly and not opened a second
    // time.
    if (b.position != targetPosition_) {
      other.Reset(x, true, b.model.Get());
      line = other.Line();
    }
    unsigned char* p = pixelsOf<unsigned char>(line);
    forEach([&](unsigned int k, unsigned int j) {
      if (a[k] != 0 || (mask && mask[j] == 0)) return;
      if (b.bytes == 4)
        reinterpret_cast<unsigned int*>(p)[k] = pass.trcBackground;
      else
        p[k] = 0;
    });
    other.Finish();
  }
  // The joint coverage of both layers, which cannot pass 255. Mask 255 at opacity 127 gives m =
  // 127; over a[k] = 128 the result is 128 + 127 - 63 = 192.
  forEach([&](unsigned int k, unsigned int j) {
    const unsigned int m = (mask ? mask[j] : 255u) * opacity_ / 255;
    a[k] = static_cast<L08>(a[k] + m - a[k] * m / 255);
  });
  alpha.Finish();
}

void MergePass::blend(const PixelPass& pass, ILineData* source, const unsigned char* mask, ILineData* target,
                      const Segments& s) {
  const unsigned int h = pass.shapeHeight;
  const auto part = [&](unsigned int from, unsigned int to, unsigned int count) {
    if (count == 0) return;
    if (bytes_ == 1)
      pixel_maths::AlphaBlendL08ToL08(pixelsOf<L08>(source), mask, h, 1, from, 0, pixelsOf<L08>(target), L_, 1, to, 0,
                                      opacity_, pass.backgroundFlag ? 1 : 0, twoLevel_, count, 1, false);
    else if (bytes_ == 2)
      pixel_maths::AlphaBlendL12ToL12(pixelsOf<L12>(source), mask, h, 1, from, 0, pixelsOf<L12>(target), L_, 1, to, 0,
                                      opacity_, pass.backgroundFlag ? 1 : 0, false, count, 1, false);
    else if (bytes_ == 4)
      pixel_maths::AlphaBlendTRCWithAlphaBufferToTRC(pixelsOf<TRC>(source), mask, h, 1, from, 0, pixelsOf<TRC>(target),
                                                     L_, 1, to, 0, opacity_, count, 1, false);
  };
  // When the shape is not split, length1 equals h: the first call starts at source pixel 0 and the
  // second has nothing to do.
  part(h - s.length1, s.start1, s.length1);
  part(0, s.start2, s.length2);
}

void MergePass::Line(const PixelPass& pass, int n, ILineData* line, unsigned int) {
  const long long at = static_cast<long long>(n) + pass.shapeX;
  const bool wrapped = at >= W_;
  const int x = static_cast<int>(at % W_);
  const Segments s = segmentsOf(pass, wrapped);
  CAutoReleasedLine target(x, true, target_.Get());
  CAutoReleasedSecondaryLine mask;
  const unsigned char* m = nullptr;
  std::vector<unsigned char> full;
  if (pass.alphaMask) {
    mask.Reset(n, false, pass.alphaMask.Get());
    m = pixelsOf<unsigned char>(mask.Line());
  } else {
    full.assign(pass.shapeHeight, 255);
    m = full.data();
  }
  // The background has to be ready before the blend lays the source over it. Later models must
  // skip this step: the alpha mask already includes the package by then, and its coverage would be
  // added twice.
  if (first_ && pass.mergeAlphaModel) prepareBackground(pass, x, m, s, target.Line());
  blend(pass, line, m, target.Line(), s);
  target.Finish();
  mask.Finish();
}

}  // namespace veyra::colorinfo
