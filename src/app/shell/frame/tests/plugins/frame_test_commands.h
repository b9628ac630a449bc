#pragma once
// The module numbers and class ids of the main frame's test commands.
#define FRAMETEST_COPY_CLSID "{3C1B7E20-5A44-4F0E-9D61-7B2E8C4A1101}"
#define FRAMETEST_PASTE_CLSID "{3C1B7E20-5A44-4F0E-9D61-7B2E8C4A1102}"
#define FRAMETEST_SHARPEN_CLSID "{3C1B7E20-5A44-4F0E-9D61-7B2E8C4A1103}"
#define FRAMETEST_JOB_SIZE_CLSID "{3C1B7E20-5A44-4F0E-9D61-7B2E8C4A1104}"
#define FRAMETEST_NO_MEMORY_CLSID "{3C1B7E20-5A44-4F0E-9D61-7B2E8C4A1105}"
#define FRAMETEST_FRAGILE_CLSID "{3C1B7E20-5A44-4F0E-9D61-7B2E8C4A1106}"

inline constexpr int kFrameTestSharpenNr = 4150;   // needs a design
inline constexpr int kFrameTestNoMemoryNr = 4171;  // its dialog fails: the design has no memory (5004)
inline constexpr int kFrameTestFragileNr = 4172;   // created once at loading, its factory throws after
inline constexpr int kFrameTestCopyIdBase = 100;   // copy's remote start gives this plus the kind; cut gives -1
inline constexpr int kFrameTestPasteIdBase = 200;
