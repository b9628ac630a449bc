// The vector objects of a PDF page: one template path object and one template text object
// are configured anew for every object and appended, the list keeping a clone. Everything a
// front end hands over is checked before the object goes to the list, so a refused object
// leaves the list as it was (screens made for its colours stay: they belong to the design).
#include <QLoggingCategory>

#include "framework/interfaces/edit_plugin.h"
#include "framework/interfaces/plugin.h"
#include "framework/interfaces/vector_obj.h"
#include "framework/interfaces/vector_obj_list.h"
#include "pattern_proxy_p.h"
#include "platform/class_table.h"

// Appends the path and text objects of a PDF page to the design's vector object list. Both append
// methods check their pointers, fetch the list, take the cached template of their class, fill it
// in with the colours that mapPdfColour puts on image models, and pass it to appendPdfObject,
// which tests the parent before the list takes the object. The helpers report failure by throwing,
// and each append method catches at its end. List, templates, callback and model numbers are
// shared between calls until releasePdfObjects drops them.
Q_LOGGING_CATEGORY(lcPdfObjects, "veyra.import.pdf")

namespace veyra::import {

namespace {

// The parent argument of an object that has no parent. appendPdfObject compares with it first,
// because its range test would refuse the number.
constexpr unsigned int kPdfNoParent = 4294967295u;
constexpr CLSID kPdfPathClass = GUID::parse("{963BF04E-58A4-47AC-9A63-534382EF7E86}");
constexpr CLSID kPdfTextClass = GUID::parse("{0E9A9C3F-77E7-494C-85CA-144010344626}");

// The colours of one object or run, kept side by side as the objects take them.
struct PdfColourArrays {
  // The three vectors grow together, so entry i of each belongs to the same model; add must stay
  // the one place that extends them.
  std::vector<unsigned short> models;
  std::vector<unsigned int> pixmapTypes;
  std::vector<unsigned int> values;

  // A DeviceCMYK colour brings four entries, any other mapped colour one, and a colour that could
  // not be mapped none.
  void add(const PdfMappedColour& c) {
    models.insert(models.end(), c.models, c.models + c.count);
    pixmapTypes.insert(pixmapTypes.end(), c.pixmapTypes, c.pixmapTypes + c.count);
    values.insert(values.end(), c.values, c.values + c.count);
  }
  unsigned short count() const { return static_cast<unsigned short>(models.size()); }
};

bool strokesText(int mode) {
  return mode == TextRenderMode_Stroke || mode == TextRenderMode_FillStroke || mode == TextRenderMode_FillStrokeAndClip;
}
bool fillsText(int mode) {
  return mode == TextRenderMode_Fill || mode == TextRenderMode_FillStroke || mode == TextRenderMode_FillStrokeAndClip;
}

}  // namespace

// Splits joined separation names at U+0001, so that entry i is the name for run i. A null string
// gives no entries, an empty one gives a single empty name, and an empty name between two
// separators is kept, so the names after it stay with their runs.
std::vector<QString> SplitSeparationNames(const QString& names) {
  std::vector<QString> out;
  if (names.isNull()) return out;
  constexpr QChar kSeparator(0x0001);
  // The search starts at position 1, so a string whose only separator comes first counts as one
  // name and loses that separator below.
  qsizetype next = names.indexOf(kSeparator, 1);
  if (next < 0) {
    out.push_back(QString(names).remove(kSeparator));
    return out;
  }
  qsizetype from = 0;
  // Traced with A, U+0001, B: the separator is found at 1, mid(0, 1) gives A, from becomes 2, no
  // further separator is found, and the rest from 2 gives B.
  for (; next >= 0; next = names.indexOf(kSeparator, from)) {
    out.push_back(names.mid(from, next - from));
    from = next + 1;
  }
  // A separator at the very end leaves from equal to the size, so it adds no empty last name.
  if (from < names.size()) out.push_back(names.mid(from));
  return out;
}

CPatternProxy::~CPatternProxy() { releasePdfObjects(); }

// The templates go before the callback, which the path template was given. The cached models are
// numbers within the attached design and would mean other models in another one, so they must not
// outlive it.
void CPatternProxy::releasePdfObjects() noexcept {
  pathTemplate_.reset();
  textTemplate_.reset();
  pdfCallback_ = nullptr;
  pdfList_ = nullptr;
  greyModel_.reset();
  pictureModelPdf_.reset();
  for (auto& m : processModels_) m.reset();
  separationModels_.clear();
}

// Null is accepted here; a calibrated grey or RGB colour then fails later, in pdfCallback().
HRESULT CPatternProxy::SetPDFSupportCallback(IPDFSupportCallback* callback) {
  pdfCallback_ = callback;
  return S_OK;
}

// Fetches the list once and keeps it. The second test covers a call that succeeds without giving a
// list, since the result is returned as a reference.
IVectorObjList& CPatternProxy::pdfList() {
  if (!pdfList_) VEYRA_CHECK(design().GetVectorObjList(pdfList_.ReleaseAndGetAddressOf()), design_.Get());
  if (!pdfList_) VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("The design has no vector list."));
  return *pdfList_.Get();
}

// Makes the template on first need and prepares it for cloning into the list just that once; flat
// drawing is set again on every call.
IVectorObj& CPatternProxy::pdfTemplate(CFinalDestroyPtr<IPlugIn>& slot, const CLSID& clsid) {
  if (!slot) {
    ComPtr<IPlugIn> created;
    VEYRA_CHECK(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid_of<IPlugIn>(),
                                 reinterpret_cast<void**>(created.ReleaseAndGetAddressOf())),
                nullptr);
    slot = CFinalDestroyPtr<IPlugIn>(created);
    // A template that could not be prepared must leave the slot, or the next call would find the
    // slot filled and use it as it is.
    try {
      ComPtr<IVectorObj> object;
      VEYRA_CHECK(queryInterface(created.Get(), &object), created.Get());
      VEYRA_CHECK(object->SetVectorObjDataForCloneForList(VecObjCopyMode_SavedDataAndPtrs, design_.Get(), nullptr),
                  object.Get());
    } catch (...) {
      slot.reset();
      throw;
    }
  }
  ComPtr<IVectorObj> object;
  VEYRA_CHECK(queryInterface(slot.get(), &object), slot.get());
  ComPtr<IEditPlugIn> edit;
  VEYRA_CHECK(queryInterface(slot.get(), &edit), slot.get());
  VEYRA_CHECK(edit->SetAlgorithm(EditAlgorithm_DrawFlat), edit.Get());
  return *object.Get();  // the slot keeps it alive
}

// The parent is checked before the object goes to the list: a bad index appends nothing.
void CPatternProxy::appendPdfObject(IVectorObj& object, unsigned int parent) {
  IVectorObjList& list = pdfList();
  // With three objects in the list, parents 0 to 2 pass and 3 is refused; an empty list refuses
  // every index.
  if (parent != kPdfNoParent) {
    unsigned int count = 0;
    VEYRA_CHECK(list.GetNrOfObjects(&count), &list);
    if (parent >= count)
      VEYRA_THROW_TEXT(CVeyraException::Unexpected,
                       QStringLiteral("The parent %1 of a PDF object is not an object of the design (%2 objects).")
                           .arg(parent)
                           .arg(count));
    ComPtr<IVectorObj> found;
    VEYRA_CHECK(list.GetObject(parent, found.ReleaseAndGetAddressOf()), &list);
  }
  VEYRA_CHECK(list.AppendObject(&object), &list);
}

HRESULT CPatternProxy::AppendPathObject(_EVectorPDFPathOpFlags ops, unsigned char* buffer, unsigned int size,
                                        unsigned char* matrix, unsigned int matrixSize,
                                        _SimpleGraphicStateStruct* state, _EPDFColorSpace strokeSpace,
                                        float* strokeValues, const QString& strokeName, float* strokeXYZ,
                                        _EPDFColorSpace fillSpace, float* fillValues, const QString& fillName,
                                        float* fillXYZ, unsigned int parent, unsigned int* howAdded,
                                        std::uint64_t* parseErrors) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(state);
  VEYRA_REQUIRE_OUT(howAdded);
  VEYRA_REQUIRE_OUT(parseErrors);
  // Called only for its failure: a design without a list stops here, before the template is
  // changed or a colour adds a screen.
  pdfList();
  IVectorObj& path = pdfTemplate(pathTemplate_, kPdfPathClass);
  ComPtr<IPDFPathVectorObj> pdf;
  VEYRA_CHECK(queryInterface(&path, &pdf), &path);
  VEYRA_CHECK(pdf->SetPDFPathDataBuffer(buffer, size, matrix, matrixSize, pdfCallback_.Get()), pdf.Get());
  // EoFill selects the even-odd rule; every other combination, a path that is only stroked
  // included, gets the winding rule.
  VEYRA_CHECK(path.SetVectorFillMode(ops & VectorPDFPathOp_EoFill ? VectorFillMode_Alternate : VectorFillMode_Winding),
              &path);
  VEYRA_CHECK(pdf->SetGraphicState(state), pdf.Get());
  *howAdded = 0;
  PdfColourArrays stroke, fill;
  if ((ops & VectorPDFPathOp_Stroke) && strokeSpace != PDFColorSpace_Unknown)
    stroke.add(mapPdfColour(strokeSpace, strokeValues, strokeName, strokeXYZ, *howAdded, *parseErrors));
  // Set even with a count of 0, because the template still holds what the previous path gave it.
  // The same goes for the fill below.
  VEYRA_CHECK(
      path.SetStrokeColor(stroke.count(), stroke.models.data(), stroke.pixmapTypes.data(), stroke.values.data()),
      &path);
  if ((ops & (VectorPDFPathOp_Fill | VectorPDFPathOp_EoFill)) && fillSpace != PDFColorSpace_Unknown)
    fill.add(mapPdfColour(fillSpace, fillValues, fillName, fillXYZ, *howAdded, *parseErrors));
  VEYRA_CHECK(path.SetFillColor(fill.count(), fill.models.data(), fill.pixmapTypes.data(), fill.values.data()), &path);
  // Must stay last, since the list clones the template as it stands at this moment.
  appendPdfObject(path, parent);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Joins the colours of all runs into one stroke and one fill array, with a count per run to divide
// them again. Counts of 1, 4 and 0 give the first run entry 0, the second entries 1 to 4 and the
// third nothing.
HRESULT CPatternProxy::AppendTextObject(const QString& text, _SimpleTextStyleStruct* styles,
                                        _SimpleGraphicStateStruct* states, _EPDFColorSpace* strokeSpaces,
                                        float* strokeValues, const QString& strokeNames, float* strokeXYZ,
                                        _EPDFColorSpace* fillSpaces, float* fillValues, const QString& fillNames,
                                        float* fillXYZ, unsigned int runs, double* matrix, unsigned int parent,
                                        unsigned int* howAdded, std::uint64_t* parseErrors) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(howAdded);
  VEYRA_REQUIRE_OUT(parseErrors);
  VEYRA_REQUIRE_IN(matrix);
  if (runs) {
    VEYRA_REQUIRE_IN(styles);
    VEYRA_REQUIRE_IN(states);
  }
  pdfList();
  IVectorObj& object = pdfTemplate(textTemplate_, kPdfTextClass);
  *howAdded = 0;
  const std::vector<QString> strokeSeparations = SplitSeparationNames(strokeNames);
  const std::vector<QString> fillSeparations = SplitSeparationNames(fillNames);
  // The first run's mode decides for the whole object whether stroke and fill colours are mapped.
  // Without runs styles may be null, so styles[0] must not be read.
  const int mode = runs ? styles[0].m_eRenderMode : TextRenderMode_Invisible;
  const bool stroked = strokesText(mode), filled = fillsText(mode);
  if (stroked && runs) VEYRA_REQUIRE_IN(strokeSpaces);
  if (filled && runs) VEYRA_REQUIRE_IN(fillSpaces);
  // A run without a name of its own gets an empty one.
  const auto nameOf = [runs](const std::vector<QString>& names, unsigned int i, const char* which) {
    if (i < names.size()) return names[i];
    // Logged, not thrown, so the text is still appended; runs without a name share the one screen
    // cached under the empty name.
    qCWarning(lcPdfObjects, "A PDF text object of %u runs names no %s separation for run %u.", runs, which, i);
    return QString();
  };
  PdfColourArrays stroke, fill;
  std::vector<unsigned int> strokeCounts(runs), fillCounts(runs);
  for (unsigned int i = 0; i < runs; ++i) {
    const unsigned short strokeBefore = stroke.count(), fillBefore = fill.count();
    if (stroked && strokeSpaces[i] != PDFColorSpace_Unknown) {
      // Tested only once a run needs them, so an object without stroke colours to map may pass
      // null arrays.
      VEYRA_REQUIRE_IN(strokeValues);
      VEYRA_REQUIRE_IN(strokeXYZ);
      const QString name =
          strokeSpaces[i] == PDFColorSpace_Separation ? nameOf(strokeSeparations, i, "stroke") : QString();
      // Each run takes up four values and three XYZ numbers whatever its colour space, so run 2
      // starts at value 8 and at XYZ number 6.
      stroke.add(mapPdfColour(strokeSpaces[i], strokeValues + 4 * std::size_t{i}, name, strokeXYZ + 3 * std::size_t{i},
                              *howAdded, *parseErrors));
    }
    if (filled && fillSpaces[i] != PDFColorSpace_Unknown) {
      VEYRA_REQUIRE_IN(fillValues);
      VEYRA_REQUIRE_IN(fillXYZ);
      const QString name = fillSpaces[i] == PDFColorSpace_Separation ? nameOf(fillSeparations, i, "fill") : QString();
      fill.add(mapPdfColour(fillSpaces[i], fillValues + 4 * std::size_t{i}, name, fillXYZ + 3 * std::size_t{i},
                            *howAdded, *parseErrors));
    }
    // What this run added: a CMYK run after a grey one takes the array from 1 to 5 entries and
    // gets a count of 4.
    strokeCounts[i] = stroke.count() - strokeBefore;
    fillCounts[i] = fill.count() - fillBefore;
  }
  // SetPDFTextData takes the types as enum values, unlike the path object's plain numbers, so they
  // are copied one by one.
  const auto typesOf = [](const PdfColourArrays& c) {
    std::vector<_EPixmapType> types;
    for (const unsigned int t : c.pixmapTypes) types.push_back(static_cast<_EPixmapType>(t));
    return types;
  };
  const std::vector<_EPixmapType> strokeTypes = typesOf(stroke), fillTypes = typesOf(fill);
  ComPtr<IPDFTextVectorObj> pdf;
  VEYRA_CHECK(queryInterface(&object, &pdf), &object);
  VEYRA_CHECK(pdf->SetPDFTextData(text, runs, styles, states, strokeCounts.data(), fillCounts.data(), stroke.count(),
                                  stroke.values.data(), strokeTypes.data(), stroke.models.data(), fill.count(),
                                  fill.values.data(), fillTypes.data(), fill.models.data(), matrix),
              pdf.Get());
  appendPdfObject(object, parent);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::import
