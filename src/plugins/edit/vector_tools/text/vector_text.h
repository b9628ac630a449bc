#pragma once
// The text tool: a text laid out in a frame and drawn as outlines. Its pen, models and
// matrix are held per run, so one object carries several fonts and pens (a text of the PDF
// import: one run per text run); the attribute methods address the current run when there
// is one and the object's own state otherwise.
#include <QPointer>
#include <vector>

#include "framework/interfaces/pdf_vector_obj.h"
#include "plugins/edit/vectorbase/vector_object.h"
#include "text_run.h"

namespace veyra::vector_tools {

struct TextFrame {
  double x = 0, y = 0, width = 0, height = 0;  // millimetres, top left
  double angle = 0;                            // degrees
  bool operator==(const TextFrame&) const = default;
};

class CTextDlg;

class CVectorText : public vector::CVectorObject, public IPDFTextVectorObj, public ITextObjectSink {
 public:
  CVectorText();
  ~CVectorText() override;

  // The PDF import's entry and the text sink (text_pdf.cpp).
  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override { return CVectorObject::AddRef(); }
  ULONG Release() override { return CVectorObject::Release(); }
  HRESULT SetPDFTextData(const QString& u_bstrString, unsigned int u_uiNrOfTextRuns,
                         const _SimpleTextStyleStruct* u_pTextStyleStructs,
                         const _SimpleGraphicStateStruct* u_pGStateStructs, const unsigned int* u_puiNrOfStrokeModels,
                         const unsigned int* u_puiNrOfFillModels, unsigned int uiNrOfAllStrokeModels,
                         const unsigned int* u_puiStrokeColorValues, const _EPixmapType* u_peStrokePixmapTypes,
                         const unsigned short* u_pusStrokeModelNrs, unsigned int uiNrOfAllFillModels,
                         const unsigned int* u_puiFillColorValues, const _EPixmapType* u_peFillPixmapTypes,
                         const unsigned short* u_pusFillModelNrs, const double* u_pdbMatrix) override;
  HRESULT NotifyTextObject(int, int, int, int) override { return S_OK; }
  HRESULT DrawTextOutline(QPainter* u_pGraphics, unsigned int u_crColor, int u_inDashStyle, int u_inViewStartX,
                          int u_inViewStartY, int u_inViewWidth, int u_inViewHeight, double u_dbZoomX,
                          double u_dbZoomY) override;

  // The tool (text_tool.cpp): its page, the object handler in text mode, the frame.
  HRESULT DoUI(_EUIJob u_eJob) override;
  HRESULT Destroy() override;
  HRESULT OnObjectReady(const float* u_pMatrix, const ObjectHandlerPoint* u_pPoints, unsigned int u_uiCount) override;
  HRESULT OnObjectAborted() override;
  HRESULT OnObjectChanged(const float* u_pMatrix, const ObjectHandlerPoint* u_pPoints, unsigned int u_uiCount) override;
  HRESULT OnObjectModified(const float* u_pMatrix, const ObjectHandlerPoint* u_pPoints,
                           unsigned int u_uiCount) override;
  // A changed value is stored; with rebuild the frame goes to the handler and is announced.
  void SetPosX(double mm, bool rebuild);
  void SetPosY(double mm, bool rebuild);
  void SetWidth(double mm, bool rebuild);
  void SetHeight(double mm, bool rebuild);
  // With send the handler turns the frame; with force an unchanged angle is sent again.
  void SetAngle(double degrees, bool send, bool force);
  void SetFrameMode(bool on);
  void SetText(const QString& text);
  // The page's font, size, alignment and anti-aliasing into the current run (run 0 is made
  // when there is none), then announced.
  void ApplyToolState();
  QString fontName();
  int fontSize();  // tenths of a point
  void setToolFont(const QString& face, int tenthsOfPoint);
  CTextDlg* dialog() const;

  // The pen, dash and model attributes, routed to the current run.
  HRESULT SetVectorJoiningMode(_EVectorJoiningMode u_eMode) override;
  HRESULT GetVectorJoiningMode(_EVectorJoiningMode* u_peMode) override;
  HRESULT SetVectorLineCap(_EVectorLineCap u_eStart, _EVectorLineCap u_eEnd) override;
  HRESULT GetVectorLineCap(_EVectorLineCap* u_peStart, _EVectorLineCap* u_peEnd) override;
  HRESULT SetVectorDashCap(_EVectorDashCap u_eCap) override;
  HRESULT GetVectorDashCap(_EVectorDashCap* u_peCap) override;
  HRESULT SetVectorStrokeWidth(double u_dbWidth) override;
  HRESULT GetVectorStrokeWidth(double* u_pdbWidth) override;
  HRESULT SetVectorMiterLimit(double u_dbLimit) override;
  HRESULT GetVectorMiterLimit(double* u_pdbLimit) override;
  HRESULT SetDashPattern(float u_flOffset, const float* u_pflLengths, int u_inLength) override;
  HRESULT GetDashPattern(float* u_pflOffset, float** u_ppflLengths, int* u_pinLength) override;
  HRESULT SetStrokeColor(unsigned short u_usCount, unsigned short* u_pusModels, unsigned int* u_puiPixmapTypes,
                         unsigned int* u_puiValues) override;
  HRESULT SetFillColor(unsigned short u_usCount, unsigned short* u_pusModels, unsigned int* u_puiPixmapTypes,
                       unsigned int* u_puiValues) override;
  HRESULT GetStrokeColor(unsigned short* u_pusCount, unsigned short** u_ppusModels, unsigned int** u_ppuiPixmapTypes,
                         unsigned int** u_ppuiValues) override;
  HRESULT GetFillColor(unsigned short* u_pusCount, unsigned short** u_ppusModels, unsigned int** u_ppuiPixmapTypes,
                       unsigned int** u_ppuiValues) override;
  HRESULT SetTransformationMatrix(double u_dbM11, double u_dbM12, double u_dbM21, double u_dbM22, double u_dbDx,
                                  double u_dbDy) override;
  HRESULT GetTransformationMatrixArray(double* u_adbMatrix) override;
  HRESULT DeselectModel(unsigned short u_usModel, char* u_pboFound, char* u_pboMultiple) override;
  HRESULT SetVecObjHandlerDataIntoStream(IVecObjDataStream* u_pStream) override;
  HRESULT GetVecObjHandlerDataFromStream(IVecObjDataStream* u_pStream) override;
  HRESULT GetSelectedModels(unsigned short* u_pusCount, unsigned short** u_ppusModels) override;
  HRESULT SetSelectedModels(unsigned short u_usCount, unsigned short* u_pusModels) override;
  HRESULT GetSelectedFillModels(unsigned short* u_pusCount, unsigned short** u_ppusModels) override;
  HRESULT SetSelectedFillModels(unsigned short u_usCount, unsigned short* u_pusModels) override;
  HRESULT IsThisVectorInModel(unsigned short u_usModel, unsigned short u_usPackage, char* u_pboFound,
                              char* u_pboMultiple, char* u_pboTouchFit) override;
  HRESULT SetStrokeModelsForAddList(IPattern* u_pPattern, unsigned short u_usCount,
                                    const unsigned short* u_pusModels) override;
  HRESULT SetFillModelsForAddList(IPattern* u_pPattern, unsigned short u_usCount,
                                  const unsigned short* u_pusModels) override;

  // Every run with its own matrix, pen and models (text_render.cpp).
  HRESULT HitObject(double u_dbXMM, double u_dbYMM, double u_dbZoomX, double u_dbZoomY, char* u_pboHit) override;
  HRESULT GetGraphicsPath(QPainterPath* u_pPath) override;
  HRESULT GetBoundingRect(double* u_pdbX, double* u_pdbY, double* u_pdbWidth, double* u_pdbHeight) override;
  HRESULT GetBoundingRectWithoutPen(double* u_pdbX, double* u_pdbY, double* u_pdbWidth, double* u_pdbHeight) override;
  HRESULT RenderForPreview(QPainter* u_pGraphics, unsigned int u_uiColor, int u_inDashStyle, int u_inViewStartX,
                           int u_inViewStartY, int u_inViewWidth, int u_inViewHeight, double u_dbZoomX,
                           double u_dbZoomY) override;
  // One run's world bounds with its pen: its outline through its matrix, or the frame's
  // polygon as it is for a run without text; empty without a run.
  QRectF runBounds(std::size_t run);

  // The frame of the outline points, mirrored into the layout's downward y.
  QRectF layoutRect();
  // One run's outline (before its matrix); a run without text gives the frame's polygon.
  QPainterPath runPath(std::size_t run);

  // The object's own fields, for the tool, the dialog and the tests.
  TextFrame frame();
  void setFrame(const TextFrame& f);
  QString text();
  std::vector<CTextRun> runs();
  void setRuns(std::vector<CTextRun> runs, int current);
  int currentRun();
  int alignment();
  bool antiAlias();
  bool frameMode();
  void setLayout(int alignment, bool antiAlias, bool frameMode);
  void setTextOnly(const QString& text);

 protected:
  // The page the text shows its state in and hands the view's events to; the text owns it.
  void attachPage(CTextDlg* page);
  std::uint64_t ClassFieldBytes() override;
  void SaveClassFields(CBinFileArchiver* a) override;
  void LoadClassFields(CBinFileArchiver* a, std::uint64_t recordEnd) override;
  // The models the design's selection gives the object go to its current run as well.
  bool RefreshModelsFromSelection() override;
  // Every run's text, without the run matrices; nothing without a text.
  void AddShapeToPath(QPainterPath& path) override;
  // The union of the runs' bounds, with and without the pen alike.
  void PathBounds(QRectF& withPen, QRectF& withoutPen) override;
  // Run by run: the fill pass of every run, then the stroke pass, each run at the copies its
  // own translation gives (runs sharing a translation share the computation).
  void RenderCopies(const vector::RenderTarget& target, const vector::RepeatBlock& block,
                    vector::RenderState& s) override;
  bool WantsShapeForRender() override { return false; }

 private:
  // The current run, or null.
  CTextRun* current();
  // A pen value: with a current run an unchanged value does nothing, a changed one goes to
  // the run and the object's pen and is announced; without a run only the object's pen.
  template <class F>
  HRESULT setPen(F&& apply);
  template <class F>
  HRESULT getPen(F&& read);
  // A copy of the model numbers into the current run's list that numbers picks (and the
  // add-list design when given); false for missing numbers.
  using RunNumbers = std::vector<std::uint16_t>& (*)(CTextRun&);
  bool takeRunModels(RunNumbers numbers, unsigned short n, const unsigned short* models, IPattern* const* addDesign);
  HRESULT getSelected(bool fill, unsigned short* u_pusCount, unsigned short** u_ppusModels);
  QPainterPath placedRunPath(std::size_t run);
  HRESULT getColours(bool fill, unsigned short* u_pusCount, unsigned short** u_ppusModels,
                     unsigned int** u_ppuiPixmapTypes, unsigned int** u_ppuiValues);

  void applyToolStateToRun();
  // The current run's font, the alignment, anti-aliasing and frame mode onto the page.
  void showRunState();
  void rebuildOutline();
  void setFrameField(double TextFrame::*field, double value, bool rebuild);
  void takeRunMatrix(const float* matrix);
  void readAngle();
  void fetch();
  void createUI();
  void hideUI();
  double strokeWidth();

  QPointer<CTextDlg> dialog_;
  QString fontName_;
  int fontSize_ = 0;
  TextStyle defaultStyle_;
  TextFrame frame_;
  std::int32_t alignment_ = 0;
  bool antiAlias_ = false;
  bool frameMode_ = true;
  std::int32_t currentRun_ = -1;
  QString text_;
  std::vector<CTextRun> runs_;
  std::vector<QRectF> runBounds_;  // as the bounds were last taken, one per run
};

}  // namespace veyra::vector_tools
