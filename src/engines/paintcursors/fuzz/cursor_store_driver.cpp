/*
 * Feeds a block of bytes to a new cursor store as if it were a cursor file, then checks that the
 * store answers consistently. LoadCursorStore wraps the bytes in a memory file, lets the store
 * look for its tag there and passes the store to readBack, which walks all categories and cursors.
 * A refused file is a normal result, returned as an HRESULT; a contradiction in the store ends the
 * process with abort.
 */
#include "cursor_store_driver.h"

#include <cstdlib>

#include "framework/interfaces/pre_def_cursor.h"
#include "framework/interfaces/tag_object.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "tagfile/header_archiver.h"
#include "testsupport/fuzz_memory_file.h"

namespace veyra::paintcursors {

namespace {

// Every cursor of every category answers, and its preview is as large as it says.
void readBack(IPreDefCursor* store) {
  unsigned int categories = 0;
  if (store->GetNrOfCategories(&categories) != S_OK) std::abort();
  for (unsigned int c = 0; c < categories; ++c) {
    unsigned int count = 0;
    // c and k stay below the counts the store has just reported, so anything but S_OK means that
    // it contradicts itself.
    if (store->GetNrOfSavedCursors(c, &count) != S_OK) std::abort();
    for (unsigned int k = 0; k < count; ++k) {
      unsigned int diameter = 0, bytes = 0;
      unsigned int* preview = nullptr;
      if (store->GetDiameter(c, k, &diameter) != S_OK) std::abort();
      if (FAILED(store->GetOverview(c, k, &bytes, &preview))) continue;  // out of memory
      // An empty preview must come with a null pointer and a filled one without, and the size must
      // be whole 32-bit values.
      if ((bytes == 0) != (preview == nullptr) || bytes % 4 != 0) std::abort();
      // Touches the last value the reported size promises; for 4 bytes that is index 0.
      if (bytes > 0) (void)preview[bytes / 4 - 1];
      CoTaskMemFree(preview);
    }
  }
}

}  // namespace

HRESULT LoadCursorStore(const std::uint8_t* data, std::size_t size) {
  const veyra::test::MemoryFile input(data, size);
  const ComPtr<IPreDefCursor> store = createInstance<IPreDefCursor>(CLSID_PreDefCursor);
  if (!store) std::abort();
  const ComPtr<ITagObject> tag = store.As<ITagObject>();
  HRESULT hr = E_FAIL;
  try {
    CHeaderBinFileArchiver file;
    file.Open(input.path(), FileService_File64, CFile::modeRead);
    hr = tag->LookForAndLoad_COM(&file, 22384, 0, -1);
    file.Close();
  } catch (const CVeyraException&) {
    return E_FAIL;  // not a file of the container at all
  }
  // Runs even when hr is a failure, because a refused load must still leave a store that can be
  // read.
  readBack(store.Get());
  return hr;
}

}  // namespace veyra::paintcursors
