#pragma once
// Where the parts of a design lie in its files: the records of the design file, the
// classes the pattern creates its parts with, and the additional information of failures.
#include "platform/guid.h"

namespace veyra::pattern {

// One record of the design file: main id and sub id (-1: any).
struct RecordId {
  short mainID;
  short subID;
};

inline constexpr RecordId kRawDataRecord{16984, 0};
inline constexpr RecordId kCommentsRecord{16984, 20};
inline constexpr RecordId kColorInfoRecord{16584, 0};
inline constexpr RecordId kHeaderRecord{16904, -1};
inline constexpr RecordId kAnnotationRecord{21384, 0};
inline constexpr RecordId kVectorListRecord{21884, 0};
inline constexpr RecordId kEmbeddedObjRecord{24384, 0};
inline constexpr RecordId kOverviewRecord{17784, 0};
inline constexpr RecordId kPolygonRecord{17884, 0};
inline constexpr RecordId kAutoCutRecord{17384, 0};
inline constexpr RecordId kProfileRecord{23384, 0};

// Classes of the parts (the colour information's interface is declared by its component).
inline constexpr CLSID kColorInfoClass = GUID::parse("{B79636AF-ABC6-11D3-AB87-00902788CDDD}");
// An embedded object of this class keeps the blend opacity at 0.
inline constexpr CLSID kKeepOpacityObjectClass = GUID::parse("{48CB2312-1BD0-4342-AE22-9EF1D04AEFDE}");
// The blend opacity of no blend: the pictures beneath the screens, both whole.
inline constexpr unsigned short kNoBlendOpacity = 0xFFFF;

// Additional information of the file methods' failures.
inline constexpr int kInfoOpenForCreation = 4097;
inline constexpr int kInfoOpen = 4098;
inline constexpr int kInfoSave = 4100;
inline constexpr int kInfoNewFile = 4101;

// Open flags of the system's file-open call.
inline constexpr unsigned int kOpenReadWriteDenyWrite = 0x22;
inline constexpr unsigned int kOpenReadDenyWrite = 0x20;
inline constexpr unsigned int kOpenCreateReadWriteDenyWrite = 0x1022;
inline constexpr unsigned int kOpenCreateExclusive = 0x1012;
inline constexpr unsigned int kOpenReadUnlocked = 0x50;

// The file exception cause of a refused access.
inline constexpr int kCauseAccessDenied = 5;

}  // namespace veyra::pattern
