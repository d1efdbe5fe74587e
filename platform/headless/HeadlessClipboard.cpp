// The headless clipboard (see HeadlessPlatform.h).
#include "platform/headless/HeadlessPlatform.h"

namespace fbw {

// Each store replaces the block before it, and a read returns a copy only when the format name
// matches exactly; Refuse fails both and leaves the held block alone.
bool HeadlessClipboard::SetData(const std::string &AFormat, const std::vector<uint8_t> &ABytes) {
  if (Refuse)
    return false;
  Format = AFormat;
  Bytes = ABytes;
  return true;
}

std::optional<std::vector<uint8_t>> HeadlessClipboard::GetData(const std::string &AFormat) {
  if (Refuse || Format.empty() || Format != AFormat)
    return std::nullopt;
  return Bytes;
}

} // namespace fbw
