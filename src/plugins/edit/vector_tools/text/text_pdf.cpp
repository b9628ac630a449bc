// The text object filled from one PDF text object: one run per text run, each laying out
// the whole string with its own font, pen and models, on the page frame of a portrait A4
// sheet. The arrays come from an outside front end, so each run's model entries are checked
// against the totals given before any is read.
#include <QPainter>

#include "plugins/edit/vector_tools/pdf/pdf_graphic_state.h"
#include "vector_text.h"

namespace veyra::vector_tools {

namespace {

constexpr float kA4Width = 210.0f, kA4Height = 297.0f;  // millimetres

TextStyle textStyleFromPdf(const _SimpleTextStyleStruct& s) {
  TextStyle t;
  t.charSpacing = s.m_flCharSpacing;
  t.wordSpacing = s.m_flWordSpacing;
  t.renderMode = s.m_eRenderMode;
  t.sizeFactor = s.m_flFontSizeFactor;
  t.horizontalScale = s.m_flHorizScale;
  t.rise = s.m_flTextRise;
  t.runOffset = s.m_uiRunOffset;
  t.runLength = s.m_uiRunLength;
  if (s.m_uiSizeOfLogFont) VEYRA_REQUIRE_IN(s.m_pbyLogFont);
  t.font = QByteArray(reinterpret_cast<const char*>(s.m_pbyLogFont), static_cast<qsizetype>(s.m_uiSizeOfLogFont));
  t.errorFlags = s.m_uiTextStyleErrorFlags;
  if (s.m_uiErrorFaceNameSize) {
    VEYRA_REQUIRE_IN(s.m_pchErrorFaceName);
    t.errorFace = QString::fromUtf16(s.m_pchErrorFaceName, static_cast<qsizetype>(s.m_uiErrorFaceNameSize));
    if (const qsizetype end = t.errorFace.indexOf(QChar(0)); end >= 0) t.errorFace.truncate(end);
  }
  return t;
}

// count entries from at of the three arrays; they must lie within the total given.
vector::ModelList modelsFromPdf(std::uint64_t at, unsigned int count, unsigned int total, const unsigned int* values,
                                const _EPixmapType* types, const unsigned short* models) {
  vector::ModelList list;
  if (count == 0) return list;
  if (at + count > total)
    VEYRA_THROW_TEXT(CVeyraException::Unexpected,
                     QStringLiteral("The model entries of a PDF text run reach past the %1 given.").arg(total));
  VEYRA_REQUIRE_IN(values);
  VEYRA_REQUIRE_IN(types);
  VEYRA_REQUIRE_IN(models);
  list.numbers.assign(models + at, models + at + count);
  list.colours.assign(values + at, values + at + count);
  for (unsigned int i = 0; i < count; ++i) list.pixmapTypes.push_back(types[at + i]);
  list.selected = count;
  return list;
}

}  // namespace

HRESULT CVectorText::QueryInterface(REFIID riid, void** ppv) {
  void* found = nullptr;
  if (riid == iid_of<IPDFTextVectorObj>()) found = static_cast<IPDFTextVectorObj*>(this);
  if (riid == iid_of<ITextObjectSink>()) found = static_cast<ITextObjectSink*>(this);
  if (!found) return CVectorObject::QueryInterface(riid, ppv);
  if (!ppv) return E_POINTER;
  *ppv = found;
  AddRef();
  return S_OK;
}

HRESULT CVectorText::SetPDFTextData(const QString& text, unsigned int nrOfRuns, const _SimpleTextStyleStruct* styles,
                                    const _SimpleGraphicStateStruct* states, const unsigned int* strokeCounts,
                                    const unsigned int* fillCounts, unsigned int allStroke,
                                    const unsigned int* strokeValues, const _EPixmapType* strokeTypes,
                                    const unsigned short* strokeModels, unsigned int allFill,
                                    const unsigned int* fillValues, const _EPixmapType* fillTypes,
                                    const unsigned short* fillModels, const double* matrix) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(matrix);
  if (nrOfRuns) {
    VEYRA_REQUIRE_IN(styles);
    VEYRA_REQUIRE_IN(states);
    VEYRA_REQUIRE_IN(strokeCounts);
    VEYRA_REQUIRE_IN(fillCounts);
  }
  // Built aside, so that a refused run leaves the object as it was.
  std::vector<CTextRun> runs;
  {
    std::lock_guard g(lock());
    runs = runs_;
  }
  runs.resize(nrOfRuns);
  std::uint64_t os = 0, of = 0;
  for (unsigned int i = 0; i < nrOfRuns; ++i) {
    CTextRun& r = runs[i];
    r.text = text;
    r.style = textStyleFromPdf(styles[i]);
    r.pen = GraphicStateFromPdf(states[i]);
    r.size = SizeForFontHeight(r.fontRecord().height);
    r.stroke = modelsFromPdf(os, strokeCounts[i], allStroke, strokeValues, strokeTypes, strokeModels);
    r.fill = modelsFromPdf(of, fillCounts[i], allFill, fillValues, fillTypes, fillModels);
    os += strokeCounts[i];
    of += fillCounts[i];
    std::copy(matrix, matrix + 6, r.matrix.begin());
  }
  {
    std::lock_guard g(lock());
    text_ = text;
    runs_ = std::move(runs);
    currentRun_ = 0;
    data().points = {{0, 0}, {0, kA4Height}, {kA4Width, kA4Height}, {kA4Width, 0}};
    std::copy(matrix, matrix + 6, data().matrix.begin());
    data().pathValid = 0;
  }
  OnChanged();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorText::DrawTextOutline(QPainter* graphics, unsigned int colour, int dashStyle, int viewStartX,
                                     int viewStartY, int viewWidth, int viewHeight, double zoomX, double zoomY) {
  return RenderForPreview(graphics, colour, dashStyle, viewStartX, viewStartY, viewWidth, viewHeight, zoomX, zoomY);
}

}  // namespace veyra::vector_tools
