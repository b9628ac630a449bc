/*
 * Callers reach pixels through one line interface whether the line is held expanded or as runs, so
 * they ask the line for its form and pixel width before touching the raw buffer. A line set is
 * created from a record giving one pixel width and a line count. Its lines are then initialised by
 * index with a length and a form, and handed out as line interfaces. Results come back through
 * pointer arguments, while the HRESULT reports the call itself.
 */
#pragma once
// Pixel lines (expanded or run-length compressed, 1, 2 or 4 bytes per pixel) and the
// line sets that own them. Sizes are counted in elements of the pixel width.
#include <cstdint>

#include "framework/interfaces/pixmap.h"
#include "platform/unknown.h"

// The values are alternatives, not bits to combine: 3 is the uniform form, not 1 and 2 together.
enum _EOptimizeMode : int {
  OptimizeMode_None = 0,
  OptimizeMode_Joinings = 1,    // join neighbouring segments where possible
  OptimizeMode_Complete = 2,    // re-encode the stretch, then join
  OptimizeMode_UniColored = 3,  // a one-coloured line becomes the uniform form
};

enum _ELineCompareMode : int {
  ELineCompareMode_Identical = 0,
  ELineCompareMode_ContentIdentical = 1,
};

// The order of the methods fixes their virtual table slots, so inserting or reordering one breaks
// callers that are not rebuilt with it.
struct ILineData : IUnknown {
  VEYRA_INTERFACE(ILineData, IUnknown, "{B4B239C3-AC84-11D3-A323-0008C799819E}")
  virtual HRESULT GetLine(void** u_ppvBuffer) = 0;
  virtual HRESULT SetLine(void* u_pvBuffer) = 0;
  virtual HRESULT AppendPixels(void* u_pvPixels, unsigned int u_uiPixelSize, char u_boCompressedSegments) = 0;
  // The value is written through an untyped pointer, so the caller's variable must have room for
  // one pixel of the line's width, up to 4 bytes.
  virtual HRESULT GetPixel(unsigned int u_uiIndex, void* u_pvValue) = 0;
  virtual HRESULT SetPixel(unsigned int u_uiIndex, unsigned int u_uiColor) = 0;
  virtual HRESULT GetPixelPart(unsigned int u_uiFrom, void* u_pvBuffer, unsigned int u_uiTo) = 0;
  virtual HRESULT GetUncompressedPart(unsigned int u_uiFromStart, void* u_pvTarget, unsigned int u_uiToStart,
                                      unsigned int u_uiSize) = 0;
  // The length of a compressed stretch depends on its content, not just on its pixel count, so the
  // used and allocated sizes are passed back beside the buffer.
  virtual HRESULT GetCompressedPart(unsigned int u_uiFromStart, void** u_ppvPart, unsigned int* u_puiPartUsedSize,
                                    unsigned int* u_puiPartAllocSize, unsigned int u_uiSize) = 0;
  virtual HRESULT Swap(ILineData* u_pOther) = 0;
  virtual HRESULT CopyFrom(ILineData* u_pOther) = 0;
  virtual HRESULT CopyPart(unsigned int u_uiStartFrom, ILineData* u_pTarget, unsigned int u_uiStartTo,
                           unsigned int u_uiSize, _EOptimizeMode u_eMode) = 0;
  virtual HRESULT CompressTo(ILineData* u_pTarget) = 0;
  virtual HRESULT UnCompressTo(ILineData* u_pTarget) = 0;
  virtual HRESULT Compress() = 0;
  virtual HRESULT Uncompress() = 0;
  virtual HRESULT Optimize(_EOptimizeMode u_eMode, unsigned int u_uiStart, unsigned int u_uiSize) = 0;
  virtual HRESULT Check(char u_boCore, char u_boRepair, unsigned int* u_puiMemErr, unsigned int* u_puiSizeErr,
                        unsigned int* u_puiRLEErr, std::uint64_t* u_pui64IllegalPixel, char* u_pboValidPixelTable) = 0;
  // Multiply by the pixel width to get bytes: 1000 elements at 4 bytes per pixel take 4000 bytes.
  virtual HRESULT GetAllocSize(unsigned int* u_puiSize) = 0;
  virtual HRESULT GetUsedSize(unsigned int* u_puiSize) = 0;
  virtual HRESULT GetUncompressedSize(unsigned int* u_puiSize) = 0;
  virtual HRESULT IsCompressed(char* u_pboCompressed) = 0;
  virtual HRESULT GetBytesPerPixel(short* u_pshBytes) = 0;
  virtual HRESULT InitLine(unsigned int u_uiUncompressedSize, char u_boCompressed) = 0;
  virtual HRESULT Expand(unsigned int u_uiNewSize, char u_boKeepData, char u_boAlways) = 0;
  virtual HRESULT FillLine(unsigned int u_uiCouir) = 0;
  virtual HRESULT SetAllocSize(unsigned int u_uiSize) = 0;
  virtual HRESULT SetUsedSize(unsigned int u_uiSize) = 0;
  virtual HRESULT SetUncompressedSize(unsigned int u_uiSize) = 0;
  virtual HRESULT SetCompressed(char u_boCompressed) = 0;
  virtual HRESULT Compare(ILineData* u_pOther, _ELineCompareMode u_eMode, char* u_pboIdentical) = 0;
  virtual HRESULT IsEmptyLine(char* u_pboEmpty) = 0;
  virtual HRESULT InsertUncompressedPart(unsigned int u_uiStartLine, void* u_pvPixels, unsigned int u_uiStartBuffer,
                                         unsigned int u_uiBufferSize, _EOptimizeMode u_eMode) = 0;
  virtual HRESULT GetSiblingLine(ILineData** u_pvItf, int u_inIndex) = 0;
};

struct IQueryLine : IUnknown {
  VEYRA_INTERFACE(IQueryLine, IUnknown, "{2072B3C0-ACB1-11D3-A323-0008C799819E}")
  virtual HRESULT QueryLine(ILineData** u_pvItf, int u_inIndex) = 0;
  virtual HRESULT QueryLines(ILineData** u_pvItf, int u_inStartIndex, int u_inNrOfLines) = 0;
  virtual HRESULT InitLines(int u_inStartIndex, int u_inNrOfLines, unsigned int u_uiUncompressedSize,
                            char u_boCompressed) = 0;
};

// Differs from the interface id of ILineData in a single digit (C1 against C3), so the two are
// easily swapped by mistake.
constexpr CLSID CLSID_LineData = GUID::parse("{B4B239C1-AC84-11D3-A323-0008C799819E}");

// Create record of the line set's IVeyraCreate::Create.
struct _LineDataCreateInfo {
  // One width serves the whole set, as InitLines takes none; lines of another width need another
  // set.
  std::int32_t inBytesPerPixel;  // 1, 2 or 4
  std::int32_t inNrOfLines;
};
