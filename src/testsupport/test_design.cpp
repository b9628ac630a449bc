// A full design for tests, fuzzing and benchmarks, and its snapshot.
#include "testsupport/test_design.h"

#include <QDataStream>
#include <QFile>
#include <functional>
#include <mutex>

#include "framework/interfaces/auto_cut_tag.h"
#include "framework/interfaces/base_color.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/comments.h"
#include "framework/interfaces/coord.h"
#include "framework/interfaces/embedded_obj.h"
#include "framework/interfaces/embedded_profile.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/line_data.h"
#include "framework/interfaces/overview.h"
#include "framework/interfaces/polygon_tag.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/tag_object.h"
#include "framework/interfaces/text_manager.h"
#include "framework/interfaces/vector_obj.h"
#include "framework/interfaces/vector_obj_list.h"
#include "framework/plugin_end.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "platform/plugin_registrar.h"
#include "services/service_registry/service_registry.h"
#include "tagfile/bin_archiver.h"
#include "tagfile/file.h"
#include "tagfile/header_archiver.h"
#include "tagfile/tag_file_object.h"
#include "testsupport/display_env.h"
#include "testsupport/observer_service_env.h"
#include "testsupport/plugins/test_vector_obj.h"

namespace veyra::test {

namespace {

// Turns a failing HRESULT into a DesignError made of the step's name and the object's error text,
// so the builders below can run straight on. Success codes other than S_OK pass too. Callers give
// nullptr where no object exists yet, as after createInstance.
void check(HRESULT hr, IUnknown* object, const char* step) {
  if (SUCCEEDED(hr)) return;
  throw DesignError(std::string(step) + ": " + errorText(object).toStdString());
}

// Fetches one part of the design through the getter passed as a member pointer. A getter that
// succeeds but hands out nothing also throws, so the pointer returned is never null and callers
// use it untested.
template <class T>
ComPtr<T> got(HRESULT (IPattern::*getter)(T**), IPattern* design, const char* step) {
  ComPtr<T> p;
  check((design->*getter)(p.ReleaseAndGetAddressOf()), design, step);
  if (!p) throw DesignError(std::string(step) + ": none");
  return p;
}

ComPtr<IImageModelContainer> package(IPattern* design, unsigned short n) {
  ComPtr<IImageModelContainer> c;
  check(design->GetImageModelContainer(n, c.ReleaseAndGetAddressOf()), design, "package");
  if (!c) throw DesignError("package: none");
  return c;
}

// The value depends on the arguments alone, so the same version stamps the same pixels in any
// process. Version 1, x 2, y 3, model 0 gives (14 + 39 + 0 + 101) ^ 6 = 156; the 12-bit and 8-bit
// types keep 156, the TrC types spread it over three bytes as 0x9D39D4. The remainders and the
// mask keep each value within its pixel type.
unsigned int pixelFor(_EPixmapType type, unsigned int version, unsigned int x, unsigned int y, unsigned int model) {
  const unsigned int v = (x * 7 + y * 13 + model * 31 + version * 101) ^ (x * y);
  if (type == PixmapType_L12Compressed || type == PixmapType_L12Expanded) return v % 4096;
  if (type == PixmapType_TrCCompressed || type == PixmapType_TrCExpanded) return (v * 0x010203u) & 0xFFFFFFu;
  return v % 256;
}

// Every line gets a run of stamped pixels, long enough to leave compressed lines unequal.
// Lines of the first package are design lines; the others are read in their own lines.
HRESULT borrow(IImageModel* m, bool secondary, unsigned int x, ILineData** line) {
  // The two kinds of line must not be mixed: what is borrowed here goes back through the write or
  // discard call of the same kind, which is why the callers pass or test the same condition again.
  return secondary ? m->ReadLinesFromSecondaryPackages(static_cast<int>(x), 1, line)
                   : m->ReadLines(static_cast<int>(x), 1, line);
}

// Borrows each line of the model, changes it and writes it back before the next one is taken. The
// container gives the shape: its width is the number of lines, its height the pixels in each.
void stampModel(IImageModel* m, IImageModelContainer* c, bool secondary, unsigned short index, unsigned int version) {
  _EPixmapType type = PixmapType_None;
  check(m->GetPixmapType(&type), m, "pixmap type");
  unsigned int w = 0, h = 0;
  c->GetShapeWidth(&w);
  c->GetShapeHeight(&h);
  for (unsigned int x = 0; x < w; ++x) {
    ILineData* line = nullptr;
    check(borrow(m, secondary, x, &line), m, "read line");
    // Stamped expanded: a pixel set in a compressed line re-encodes the whole line, which
    // made stamping a design of long lines quadratic; the model compresses it on its way back.
    check(line->Uncompress(), line, "expand line");
    for (unsigned int y = (x + version) % 5; y < h; y += 1 + (x % 3))
      line->SetPixel(y, pixelFor(type, version, x, y, index));
    line->Release();
    check(
        secondary ? m->WriteLinesIntoSecondaryPackages(static_cast<int>(x), 1) : m->WriteLines(static_cast<int>(x), 1),
        m, "write line");
  }
}

// The one walk that both stamping and snapshots use, so they cover the same models. Packages and
// models come in index order, and the counts are read before the visits, so a visitor must not add
// or remove any. The indices passed are the container's own and show gaps where a model is
// skipped.
void forEachModel(
    IPattern* design,
    const std::function<void(unsigned short, IImageModelContainer*, unsigned short, IImageModel*)>& visit) {
  ComPtr<IImageModelContainerHeader> header = got(&IPattern::GetImageModelContainerHeader, design, "container header");
  unsigned short packages = 0;
  header->GetNrOfPackages(&packages);
  for (unsigned short p = 0; p < packages; ++p) {
    ComPtr<IImageModelContainer> c = package(design, p);
    unsigned short models = 0;
    c->GetNrOfModels(&models);
    for (unsigned short i = 0; i < models; ++i) {
      ComPtr<IImageModel> m;
      // A model that cannot be fetched is passed over, not reported as an error.
      if (FAILED(c->GetImageModel(m.ReleaseAndGetAddressOf(), i)) || !m) continue;
      // A virtual model stands for a screen held in another package: it has no lines.
      char isVirtual = 0;
      m->GetVirtualProperty(&isVirtual);
      if (isVirtual) continue;
      // A removed screen's model stays, unloaded, until the design is saved: an undo brings it
      // back. A temporary model is saved but not opened again.
      char deleted = 0, temporary = 0;
      // A model is skipped only when the question succeeds and the answer is yes; if the question
      // itself fails, the model is still visited.
      if (SUCCEEDED(design->IsModelDeleted(p, i, &deleted)) && deleted) continue;
      if (SUCCEEDED(c->IsTemporaryModel(i, &temporary)) && temporary) continue;
      visit(p, c.Get(), i, m.Get());
    }
  }
}

ComPtr<IBaseColor> baseColour(unsigned int rgb) {
  ComPtr<IBaseColor> base;
  check(createInstance<IBaseColor>(CLSID_BaseColor, base.ReleaseAndGetAddressOf()), nullptr, "base colour");
  check(base->SetRGBColor(rgb), base.Get(), "base colour value");
  return base;
}

// Mixes 12-bit and 8-bit screens, expanded and compressed storage, a mask and a picture over two
// packages, so that stamping and reading go through both the primary and the secondary line calls.
// The second package has to exist before the screen meant for it is added.
void addScreens(IPattern* design, IColorInfo* info) {
  ComPtr<IBaseColor> blue = baseColour(0x2050C0);
  // A colour picked from a colour book, which opens also where no book is installed.
  check(blue->SetColorKey({QStringLiteral("Ocean"), QStringLiteral("Fab 2")}), blue.Get(), "colour book key");
  check(info->AddScreenAndForceCompressMode(HalftoneMode_4096, blue.Get(), 0, 0, 1, 0, -1, 1, 0, CompressMode_Expanded,
                                            CMYKProperty_None, 0),
        info, "12-bit screen");
  check(info->AddMask(ModelType_Mask, 0x40, -1, 0), info, "mask");
  check(package(design, 0)->AddPicture(0x336699, CompressMode_Compressed, 0), design, "picture");
  ComPtr<IImageModelContainerHeader> header = got(&IPattern::GetImageModelContainerHeader, design, "container header");
  check(header->AddImageModelContainer(QStringLiteral("Motif"), QString(), 4, 2, 20, 16, 0xFFFFFF, 0,
                                       CompressMode_Compressed),
        header.Get(), "second package");
  ComPtr<IBaseColor> red = baseColour(0xC02020);
  check(info->AddScreenAndForceCompressMode(HalftoneMode_256, red.Get(), 0, 1, 1, 0, -1, 1, 0, CompressMode_Compressed,
                                            CMYKProperty_None, 0),
        info, "screen of the second package");
  check(info->AddColorway(QStringLiteral("Été & Nuit")), info, "colorway");
  check(info->AddColorway(QStringLiteral("Dawn")), info, "second colorway");
}

void addProfile(IPattern* design) {
  // A full design needs this file on the machine: without it buildDesign throws. A minimal design
  // never gets here.
  QFile f(QStringLiteral("/usr/share/color/icc/colord/sRGB.icc"));
  if (!f.open(QIODevice::ReadOnly)) throw DesignError("sRGB profile not readable");
  QByteArray bytes = f.readAll();
  ComPtr<IZizEmbeddedProfile> profile = got(&IPattern::GetProfile, design, "profile");
  check(profile->SetProfileBuffer(reinterpret_cast<unsigned char*>(bytes.data()),
                                  static_cast<unsigned int>(bytes.size())),
        profile.Get(), "profile buffer");
}

// A triangle: a design's own polygon, not the default rectangle an open would give it.
void addPolygon(IPattern* design) {
  ComPtr<ICoordPolygon> polygon;
  check(createInstance<ICoordPolygon>(CLSID_CoordPolygon, polygon.ReleaseAndGetAddressOf()), nullptr, "polygon");
  check(polygon->SetRes(100.0, 100.0), polygon.Get(), "polygon resolution");
  ComPtr<ICoordPair> pair;
  DllGetCoordPairSetRes(pair.ReleaseAndGetAddressOf(), "test_design.cpp", __LINE__, 100.0, 100.0);
  // The call above gives no result to check, so the pointer itself tells whether it worked.
  if (!pair) throw DesignError("coordinate pair");
  for (const auto& [x, y] : {std::pair{3, 2}, std::pair{20, 29}, std::pair{41, 5}}) {
    check(pair->SetFP(x, y), pair.Get(), "polygon point");
    check(polygon->AddPoint(pair.Get()), polygon.Get(), "polygon point");
  }
  ComPtr<IPolygonTag> tag = got(&IPattern::GetPolygonTag, design, "polygon tag");
  check(tag->SetPolyHdlMode(PolyHdlMode_Polygon), tag.Get(), "polygon mode");
  check(tag->SetPolygon(polygon.Get()), tag.Get(), "polygon");
}

void addVectorObjects(IPattern* design) {
  ComPtr<IVectorObjList> list = got(&IPattern::GetVectorObjList, design, "vector list");
  // The labels differ so that the two objects are not alike.
  for (unsigned int label : {17u, 42u}) {
    ComPtr<ITestVectorObj> obj;
    check(createInstance<ITestVectorObj>(CLSID_TestVectorObj, obj.ReleaseAndGetAddressOf()), nullptr,
          "test vector object (is its plug-in folder scanned?)");
    obj->SetLabel(label);
    ComPtr<IVectorObj> v;
    check(queryInterface(obj.Get(), &v), obj.Get(), "vector object");
    unsigned short models[] = {1};
    v->SetSelectedModels(1, models);
    check(list->AppendObject(v.Get()), list.Get(), "append vector object");
    // The list keeps a copy; the object handed to it is ended as its maker ends it.
    ComPtr<IPlugIn> plugIn;
    check(queryInterface(obj.Get(), &plugIn), obj.Get(), "vector object");
    veyra::finalDestroy(plugIn);
  }
}

}  // namespace

// The counter can only be asked through an object, so a probe is made for the question and ended
// again afterwards. It needs the plug-in folder that prepareDesignProcess scans.
unsigned int liveTestVectorObjects() {
  ComPtr<ITestVectorObj> probe;
  check(createInstance<ITestVectorObj>(CLSID_TestVectorObj, probe.ReleaseAndGetAddressOf()), nullptr,
        "test vector object (is its plug-in folder scanned?)");
  // The probe counts itself: with two objects alive elsewhere the counter says 3 and the answer is
  // 2. It is read before the probe is ended, while that subtraction still holds.
  const unsigned int live = probe->GetLiveObjects() - 1;
  ComPtr<IPlugIn> plugIn;
  check(queryInterface(probe.Get(), &plugIn), probe.Get(), "vector object");
  // Leaves plugIn as the only pointer held here when the object is ended.
  probe = nullptr;
  veyra::finalDestroy(plugIn);
  return live;
}

namespace {

// Compares parts by what they would save: the part is written as a tag into the scratch file and
// the file's bytes are the answer. A null part, or one that is no tag object, answers "none", so
// its key still appears in the snapshot. A save that fails throws.
QByteArray recordOf(IUnknown* part, const QString& scratchFile) {
  ComPtr<ITagObject> tag;
  if (!part || FAILED(queryInterface(part, &tag)) || !tag) return QByteArrayLiteral("none");
  {
    // Creating the file anew drops the record of the part before, so one scratch path serves all
    // parts in turn. The archiver is closed before the file is opened again for reading.
    CBinFileArchiver a;
    a.Open(scratchFile, FileService_File64, CFile::modeCreate | CFile::modeReadWrite);
    check(tag->SaveTagObj_COM(&a, VersionToSave_Current), tag.Get(), "snapshot record");
    a.Close();
  }
  QFile f(scratchFile);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("unreadable");
}

}  // namespace

// Has to run before the first full design is built, since the coordinate pool and the test vector
// object's class come from here. Further calls do nothing, from any thread. If a step throws, the
// flag stays unset and the next call runs all the steps again from the first.
void prepareDesignProcess() {
  static std::once_flag once;
  std::call_once(once, [] {
    ObserverServiceEnvironment().SetUp();
    initDisplayOnSrgb();
    // The texts, as the application has them from its start: default names come from them.
    ComPtr<ITextManager> texts;
    DllGetLexivar(texts.ReleaseAndGetAddressOf(), true);
    if (!texts) throw DesignError("text manager");
    // Polygons take their corners from the application's coordinate pool.
    ComPtr<ICoordPool> pool = createInstance<ICoordPool>(CLSID_CoordPool);
    if (!pool) throw DesignError("coordinate pool");
    DllSetCoordPool(pool.Get());
    // No colour-book database, as in the product until one is installed.
    PluginRegistrar::instance().scan(QStringLiteral(VEYRA_TEST_VECTOR_PLUGIN_DIR));
  });
}

// Version 3 gives "Tulip v3". restampDesign stores this text in the design and designText reads it
// back, so a test can tell which version a design holds without looking at its pixels.
QString versionMarker(unsigned int version) { return QStringLiteral("Tulip v%1").arg(version); }

// Unlike the builders, this does not throw when the design has no comments; it answers an empty
// text.
QString designText(IPattern* design) {
  ComPtr<IComments> comments;
  QString text;
  if (SUCCEEDED(design->GetComments(comments.ReleaseAndGetAddressOf())) && comments) comments->GetDesign(&text);
  return text;
}

// Builds the design in memory under the given path as its name; nothing here saves it, that is
// left to the caller. Any step that fails throws DesignError, so a returned design is complete.
ComPtr<IPattern> buildDesign(const QString& path, const DesignSpec& spec) {
  ComPtr<IPattern> d;
  check(createInstance<IPattern>(CLSID_Pattern, d.ReleaseAndGetAddressOf()), nullptr, "pattern");
  check(d->SetName(path), d.Get(), "name");
  check(d->NewFile(spec.width, spec.height, 0, DropKind_None, 2, 2, 0x00A0C0E0, HalftoneMode_256,
                   CompressMode_Compressed, 0),
        d.Get(), "new design");
  // A minimal design has only what NewFile makes, plus the comments, and so needs neither the sRGB
  // file nor the test vector plug-in.
  if (!spec.minimal) {
    ComPtr<IColorInfo> info = got(&IPattern::GetColorInfo, d.Get(), "colour information");
    addScreens(d.Get(), info.Get());
    addProfile(d.Get());
    addPolygon(d.Get());
    addVectorObjects(d.Get());
  }
  ComPtr<IComments> comments = got(&IPattern::GetComments, d.Get(), "comments");
  check(comments->SetCustomer(QStringLiteral("Weberei Müller & Söhne")), comments.Get(), "customer");
  // An open dates a design that has no date; this one has its own.
  check(comments->SetDate(QStringLiteral("01-Mar-2026")), comments.Get(), "date");
  // The check mark and the dash lie outside Latin-1, while the customer's umlauts lie inside it: a
  // text narrowed to Latin-1 on the way would lose characters here but not there.
  check(comments->SetRemarks(QStringLiteral("Kettdruck ✓ – 12 Farben")), comments.Get(), "remarks");
  // Comes last, because only models that already exist are stamped.
  restampDesign(d.Get(), spec.version);
  return d;
}

// Also works on a design built earlier, to turn it into its next version. The marker is written
// after all the pixels, so if stamping throws half-way the design keeps its former text.
void restampDesign(IPattern* design, unsigned int version) {
  forEachModel(design, [&](unsigned short p, IImageModelContainer* c, unsigned short i, IImageModel* m) {
    stampModel(m, c, p > 0, i, version);
  });
  ComPtr<IComments> comments = got(&IPattern::GetComments, design, "comments");
  check(comments->SetDesign(versionMarker(version)), comments.Get(), "design text");
}

// Gives one entry for each visited model: six header values, then the pixels line by line, all as
// 4-byte numbers. A shape of 3 lines by 2 pixels makes 24 + 24 = 48 bytes. With the type, offset
// and size in front, a moved or converted model differs even where its pixels are equal.
DesignSnapshot snapshotPixels(IPattern* design) {
  DesignSnapshot s;
  forEachModel(design, [&](unsigned short p, IImageModelContainer* c, unsigned short i, IImageModel* m) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    _EPixmapType type = PixmapType_None;
    _EModelType kind = ModelType_Screen;
    m->GetPixmapType(&type);
    m->GetModelType(&kind);
    unsigned int ox = 0, oy = 0, w = 0, h = 0;
    c->GetShapeOffsetX(&ox);
    c->GetShapeOffsetY(&oy);
    c->GetShapeWidth(&w);
    c->GetShapeHeight(&h);
    out << int(type) << int(kind) << ox << oy << w << h;
    for (unsigned int x = 0; x < w; ++x) {
      ILineData* line = nullptr;
      check(borrow(m, p > 0, x, &line), m, "read line");
      for (unsigned int y = 0; y < h; ++y) {
        unsigned int colour = 0;
        const HRESULT read = line->GetPixel(y, &colour);
        if (FAILED(read)) {
          // A damaged line answers every pixel with its error: one is enough to tell.
          const std::string what = "read pixel: " + errorText(line).toStdString();
          // The error text was taken from the line above, before this release, after which the
          // line may be gone.
          line->Release();
          throw DesignError(what);
        }
        out << colour;
      }
      line->Release();
      // Gives the line back unchanged; reading must not write, or the snapshot would alter the
      // design it describes.
      if (p > 0)
        m->DiscardLinesFromSecondaryPackages(static_cast<int>(x), 1);
      else
        m->DiscardLines(static_cast<int>(x), 1);
    }
    s.insert(QStringLiteral("package %1 model %2").arg(p).arg(i), bytes);
  });
  ComPtr<IImageModelContainerHeader> header = got(&IPattern::GetImageModelContainerHeader, design, "container header");
  unsigned short packages = 0;
  header->GetNrOfPackages(&packages);
  // A package without a visited model leaves no entry of its own, so the count is kept apart to
  // show when one is lost or added.
  s.insert(QStringLiteral("packages"), QByteArray::number(packages));
  return s;
}

// Adds the saved records of the other parts to the pixels. The scratch file is overwritten for
// each part and removed at the end, so snapshots taken at the same time need different scratch
// paths.
DesignSnapshot snapshotDesign(IPattern* design, const QString& scratchFile) {
  DesignSnapshot s = snapshotPixels(design);
  const auto add = [&](const char* name, IUnknown* part) {
    s.insert(QString::fromLatin1(name), recordOf(part, scratchFile));
  };
  ComPtr<IRawData> raw = got(&IPattern::GetRawData, design, "raw data");
  add("raw data", raw.Get());
  // The temporary pointer lives until the whole statement ends, so the raw pointer stays valid
  // while the record is made.
  add("comments", got(&IPattern::GetComments, design, "comments").Get());
  add("colour information", got(&IPattern::GetColorInfo, design, "colour information").Get());
  add("overview", got(&IPattern::GetOverview, design, "overview").Get());
  // A polygon tag without a polygon has no record, as in the design file.
  ComPtr<IPolygonTag> polygonTag = got(&IPattern::GetPolygonTag, design, "polygon");
  ComPtr<ICoordPolygon> polygon;
  polygonTag->GetPolygon(polygon.ReleaseAndGetAddressOf());
  add("polygon", polygon ? polygonTag.Get() : nullptr);
  add("auto cut", got(&IPattern::GetAutoCutTag, design, "auto cut").Get());
  add("profile", got(&IPattern::GetProfile, design, "profile").Get());
  add("embedded objects", got(&IPattern::GetEmbeddedObjList, design, "embedded objects").Get());
  // Each object's own record: the list's record names unnamed groups when it is read.
  ComPtr<IVectorObjList> vectors = got(&IPattern::GetVectorObjList, design, "vector list");
  unsigned int objects = 0;
  check(vectors->GetNrOfObjects(&objects), vectors.Get(), "vector objects");
  for (unsigned int i = 0; i < objects; ++i) {
    ComPtr<IVectorObj> v;
    check(vectors->GetObject(i, v.ReleaseAndGetAddressOf()), vectors.Get(), "vector object");
    // Keyed by position, so two differing objects that change places show up as two differences.
    s.insert(QStringLiteral("vector object %1").arg(i), recordOf(v.Get(), scratchFile));
  }
  add("annotations", got(&IPattern::GetAnnotationObjList, design, "annotations").Get());
  QFile::remove(scratchFile);
  return s;
}

void writeSnapshot(const QString& path, const DesignSnapshot& snapshot) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw DesignError("snapshot not writable");
  // Reader and writer both use the stream's default format, so a snapshot should be read with the
  // same Qt version that wrote it.
  QDataStream out(&f);
  out << snapshot;
}

DesignSnapshot readSnapshot(const QString& path) {
  QFile f(path);
  DesignSnapshot s;
  // A file that cannot be opened gives an empty snapshot and no exception; compared with an
  // expected one, every entry is then reported missing.
  if (!f.open(QIODevice::ReadOnly)) return s;
  QDataStream in(&f);
  in >> s;
  return s;
}

// The first pass finds missing and changed entries, the second those only in the actual snapshot.
// If model 0 changed, model 1 went and model 2 came, the list has one "differs", one "missing" and
// one "unexpected". Equal snapshots give an empty list.
QStringList snapshotDifferences(const DesignSnapshot& expected, const DesignSnapshot& actual) {
  QStringList out;
  for (auto it = expected.begin(); it != expected.end(); ++it)
    if (!actual.contains(it.key()))
      out << it.key() + QStringLiteral(" missing");
    else if (actual.value(it.key()) != it.value())
      out << it.key() + QStringLiteral(" differs");
  for (auto it = actual.begin(); it != actual.end(); ++it)
    if (!expected.contains(it.key())) out << it.key() + QStringLiteral(" unexpected");
  return out;
}

// Lists the top-level records of a design file by hopping from head to head; bodies are not read,
// so tags nested in them do not appear. A head is three 2-byte numbers and a body length of 4
// bytes, or 8 when the main ID carries the 64-bit flag. The flag stays in the mainID returned.
std::vector<DesignRecord> designRecords(const QString& path) {
  std::vector<DesignRecord> out;
  CHeaderBinFileArchiver a;
  a.Open(path, FileService_File64, CFile::modeRead);
  const std::uint64_t length = a.GetLength();
  std::uint64_t at = a.GetOffsetToFirstTag();
  // Fewer than 10 bytes cannot hold even the short head. Each round moves on by at least a head,
  // so the loop ends also when bodies are empty.
  while (at + 10 <= length) {
    a.Seek(static_cast<std::int64_t>(at), 0, false);
    DesignRecord r;
    r.offset = at;
    a.LoadValue(r.mainID);
    a.LoadValue(r.subID);
    a.LoadValue(r.version);
    std::uint64_t body = 0;
    const bool wide = (r.mainID & CTagFileObject::kLength64Flag) != 0;
    if (wide) {
      // The long head needs 4 bytes more than the loop has checked for.
      if (at + 14 > length) break;
      unsigned long long n = 0;
      a.LoadValue(n);
      body = n;
    } else {
      unsigned int n = 0;
      a.LoadValue(n);
      body = n;
    }
    const std::uint64_t head = wide ? 14 : 10;
    // Subtracting avoids the overflow that adding a huge 64-bit body length could cause, and the
    // checks above keep the difference from going below zero. In a file of 120 bytes, a short
    // record at 100 with a body of 20 has only 10 left, so the walk stops and the cut record is
    // not listed.
    if (body > length - at - head) break;
    r.end = at + head + body;
    out.push_back(r);
    // The length leaves out the head: a short record at 100 with a body of 20 ends at 130, where
    // the next begins.
    at = r.end;
  }
  a.Close();
  return out;
}

}  // namespace veyra::test
