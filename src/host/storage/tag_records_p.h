#pragma once
// Tag objects (tag 2000: the object's own record) and buffers (tag 3000: id, size, bytes)
// in the undo storage file.
#include "host/storage/undo_file_p.h"
#include "platform/unknown.h"

namespace veyra::storage {

void saveTagObject(UndoFile& file, char undo, IUnknown* object);
// Loads the first entry of the flag whose main id, sub id and version equal the object's;
// without one nothing is loaded.
void loadTagObject(UndoFile& file, char undo, IUnknown* object);

// Appends the buffer; a second buffer of the same flag and id is logged and stored anyway.
void saveUndoBuffer(UndoFile& file, char undo, unsigned int id, const char* data, unsigned int size);
// The first buffer of the flag and id from CoTaskMemAlloc (null for size 0 or none stored).
char* loadUndoBuffer(UndoFile& file, char undo, unsigned int id, unsigned int* size);

}  // namespace veyra::storage
