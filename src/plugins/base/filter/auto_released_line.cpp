#include "auto_released_line.h"

#include "framework/veyra_exception.h"
#include "platform/log_hook.h"

namespace veyra {

template <class Lines>
CAutoReleasedLineT<Lines>::~CAutoReleasedLineT() {
  if (!held_) return;
  held_ = false;
  line_ = nullptr;  // the borrower's reference goes before the line does
  if (FAILED(Lines::discard(model_.Get(), lineNr_)))
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Line %1 of a filter run could not be given back.").arg(lineNr_));
}

template <class Lines>
void CAutoReleasedLineT<Lines>::Reset(int line, bool writeBack, IImageModel* model) {
  Finish();
  VEYRA_REQUIRE_IN(model);
  model_ = model;
  lineNr_ = line;
  writeBack_ = writeBack;
  keepUnwritten_ = false;
  ComPtr<ILineData> read;
  VEYRA_CHECK(Lines::read(model, line, read.ReleaseAndGetAddressOf()), model);
  VEYRA_REQUIRE_IN(read.Get());
  line_ = std::move(read);
  held_ = true;
}

template <class Lines>
void CAutoReleasedLineT<Lines>::Finish() {
  if (!held_) return;
  held_ = false;
  line_ = nullptr;
  IImageModel* model = model_.Get();
  if (writeBack_ && !keepUnwritten_) {
    const HRESULT written = Lines::write(model, lineNr_);
    if (FAILED(written)) {
      Lines::discard(model, lineNr_);
      MakeException(written, model, VEYRA_SOURCE_FILE, __LINE__);
    }
    return;
  }
  VEYRA_CHECK(Lines::discard(model, lineNr_), model);
}

template class CAutoReleasedLineT<filter::PlainLines>;
template class CAutoReleasedLineT<filter::SecondaryLines>;

}  // namespace veyra
