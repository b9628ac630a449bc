#pragma once
// One layer of the overlay structure: what the renderers lay on top of each other, in
// order, to show a colorway (background, pictures, screens, blotch, quick mask, alpha masks).
struct IBaseColor;

struct _structOverlayCalc {
  unsigned short usPackageNr;
  char boBkgFlag;             // filled only in copies handed out
  unsigned short usModelPos;  // 0xFFFF background, 0xFFFE blotch
  IBaseColor* pIBaseColor;    // null for pictures and masks
  int ePixmapType;
  unsigned short usScreenNr;      // the mask number for mask entries
  int eHalftoneMode;              // shades of a screen; 2 background and blotch; 256 quick mask; else 0
  char* pboMarked;                // 256 mark flags of a marked screen, or null
  unsigned short usModelOpacity;  // 0-255
  unsigned short usRepeat;
  short shAlphaMask;  // index of the package's alpha mask entry, -1 none
  int eCMYKProperty;  // _ECMYKProperty of a screen, else 0
};
