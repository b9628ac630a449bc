/*
 * Opens a page design for reading, gathers its size, resolution and colour profile, and then hands
 * its rows one at a time to a callback. The constructor opens the file and finds the picture, so a
 * design that lacks either is refused before a row is asked for. Pixel data is read only in the
 * row loop, which holds one line at a time and checks its format against the width found at
 * opening. Failures are thrown as exceptions.
 */
#include "page_file.h"

#include "framework/interfaces/embedded_profile.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/line_data.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/raw_data.h"
#include "framework/scope_exit.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"
#include "platform/memory.h"

namespace veyra::print {

namespace {
constexpr int kFileError = 3;
}  // namespace

// Owns the open page. The model is let go before the page it came from is closed and destroyed, an
// order the members' own destruction would not give, since it runs after this body. Results are
// dropped because a destructor must not throw.
struct PageFile::Impl {
  ComPtr<IPattern> page;
  ComPtr<IImageModel> model;
  QString path;
  ~Impl() {
    model.Reset();
    if (page) {
      (void)page->CloseFile(0);
      (void)page->Destroy();
    }
  }
};

PageFile::PageFile(const QString& path) : impl_(new Impl) {
  // When a constructor throws, the class's destructor does not run, so this guard closes the page
  // and frees impl_ until it is dismissed at the end.
  ScopeExit undo([this] { delete impl_; });
  {
    impl_->path = path;
    HRESULT hr = S_OK;
    impl_->page = createInstance<IPattern>(CLSID_Pattern, &hr);
    if (FAILED(hr) || !impl_->page) MakeException(FAILED(hr) ? hr : E_FAIL, nullptr, VEYRA_SOURCE_FILE, __LINE__);
    IPattern* page = impl_->page.Get();
    VEYRA_CHECK(page->SetName(path), page);
    // Each row is read once, in order: the lines' cache is the least (a line), not what the
    // memory manager would grant (the whole page of gigabytes stayed resident as it was read).
    VEYRA_CHECK(page->OpenFileWithVariableModelSize(PatternAccess_Read, LoadModelMode_Min), page);
    ComPtr<IRawData> raw;
    VEYRA_CHECK(page->GetRawData(raw.ReleaseAndGetAddressOf()), page);
    VEYRA_REQUIRE_IN(raw.Get());
    // The design is as wide as the page is high: its lines are the page's rows.
    double resX = 0, resY = 0;
    // Width and height change places here, and the resolutions with them: a design 3000 wide and
    // 2000 high is a page of 3000 rows, each 2000 pixels. The factor 25.4 turns pixels per
    // millimetre into pixels per inch, so 20 becomes 508.
    VEYRA_CHECK(raw->GetWidthPixel(&facts_.height), raw.Get());
    VEYRA_CHECK(raw->GetHeightPixel(&facts_.width), raw.Get());
    VEYRA_CHECK(raw->GetResX(&resY), raw.Get());
    VEYRA_CHECK(raw->GetResY(&resX), raw.Get());
    facts_.dpiX = resX * 25.4;
    facts_.dpiY = resY * 25.4;
    if (facts_.width == 0 || facts_.height == 0)
      VEYRA_THROW_TEXT(kFileError, QStringLiteral("The page %1 has no pixels.").arg(path));
    ComPtr<IZizEmbeddedProfile> profile;
    // The profile is optional: a failure here leaves facts_.profile empty and the page is still
    // read. The bytes are copied before the buffer is freed.
    if (SUCCEEDED(page->GetProfile(profile.ReleaseAndGetAddressOf())) && profile) {
      unsigned char* bytes = nullptr;
      unsigned int size = 0;
      if (SUCCEEDED(profile->GetProfileBuffer(&bytes, &size)) && bytes) {
        facts_.profile = QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(size));
        CoTaskMemFree(bytes);
      }
    }
    ComPtr<IImageModelContainer> container;
    VEYRA_CHECK(page->GetImageModelContainer(0, container.ReleaseAndGetAddressOf()), page);
    if (!container) VEYRA_THROW_TEXT(kFileError, QStringLiteral("The page %1 holds no picture.").arg(path));
    VEYRA_CHECK(container->GetImageModel(impl_->model.ReleaseAndGetAddressOf(), 0), container.Get());
    if (!impl_->model) VEYRA_THROW_TEXT(kFileError, QStringLiteral("The page %1 holds no picture.").arg(path));
  }
  undo.dismiss();
}

PageFile::~PageFile() { delete impl_; }

// The pointer given to the callback holds only during that call, as the line is released and
// discarded before the next row. An exception from the callback ends the loop, and the line is
// still released.
void PageFile::rows(const std::function<void(unsigned int, const unsigned char*)>& each) {
  IImageModel* model = impl_->model.Get();
  for (unsigned int r = 0; r < facts_.height; ++r) {
    ILineData* line = nullptr;
    VEYRA_CHECK(model->ReadLines(int(r), 1, &line), model);
    if (!line) VEYRA_THROW_TEXT(kFileError, QStringLiteral("Row %1 of %2 is missing.").arg(r).arg(impl_->path));
    // Declared after the null test, so it always has a line to release, also when a check below
    // throws.
    struct Release {
      ILineData* l;
      ~Release() { l->Release(); }
    } const held{line};
    VEYRA_CHECK(line->Uncompress(), line);
    // A row is read as width true-colour pixels: a shorter or narrower line is refused.
    short bytes = 0;
    unsigned int pixels = 0;
    VEYRA_CHECK(line->GetBytesPerPixel(&bytes), line);
    VEYRA_CHECK(line->GetUncompressedSize(&pixels), line);
    // The callback gets no length, so this test is what backs its reading of width pixels. At a
    // width of 2000, a line of 2010 pixels passes and one of 1999 is refused.
    if (bytes != 4 || pixels < facts_.width)
      VEYRA_THROW_TEXT(kFileError, QStringLiteral("Row %1 of %2 holds %3 pixels of %4 bytes, not %5 colour pixels.")
                                       .arg(r)
                                       .arg(impl_->path)
                                       .arg(pixels)
                                       .arg(bytes)
                                       .arg(facts_.width));
    void* buffer = nullptr;
    VEYRA_CHECK(line->GetLine(&buffer), line);
    if (!buffer) VEYRA_THROW_TEXT(kFileError, QStringLiteral("Row %1 of %2 is missing.").arg(r).arg(impl_->path));
    each(r, static_cast<const unsigned char*>(buffer));
    (void)model->DiscardLines(int(r), 1);
  }
}

}  // namespace veyra::print
