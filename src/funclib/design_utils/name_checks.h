#pragma once
// Name checks of a design's screens, packages, masks, colorways and pictures: characters that
// file names cannot hold are removed, the name is shortened and, except for pictures, made
// unique among the names of its kind by numbering it.
//
// Each takes the name in and out and the index of the object being named (its own name and
// trailing number do not count; -1 for a new object). Failed calls of the design's objects or
// of the text manager leave as CVeyraException and leave the name as it was.
#include <QString>

struct IPattern;

// How the name was changed; trimming and shortening do not count.
enum _ENameChanged : int {
  NameChanged_None = 0,
  NameChanged_ForbiddenCharacters = 1,
  NameChanged_EmptyPicture = 2,
  NameChanged_Duplicate = 3,
};

// At most 20 characters, unique among the screens of package 0.
_ENameChanged CheckScreenName(IPattern* u_pPattern, QString* u_pbstrName, short u_shOwnNr);
// At most 20 characters, unique among the packages.
_ENameChanged CheckPackageName(IPattern* u_pPattern, QString* u_pbstrName, short u_shOwnNr);
// At most 20 characters, unique among the ordinary and alpha masks.
_ENameChanged CheckMaskName(IPattern* u_pPattern, QString* u_pbstrName, short u_shOwnNr);
// At most 10 characters, unique among the colorways; an empty name starts from the default
// colorway text, and a leading digit survives numbering.
_ENameChanged CheckColorwayName(IPattern* u_pPattern, QString* u_pbstrName, short u_shOwnNr);
// Trimmed only; an empty name or one with forbidden characters becomes the default picture
// text. Pictures are not compared with each other.
_ENameChanged CheckPictureName(IPattern* u_pPattern, QString* u_pbstrName, short u_shOwnNr);
