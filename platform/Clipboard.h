// The system clipboard, holding one block of bytes under a format name at a
// time (as the editor's record clipboard uses it). The headless backend
// keeps it in memory; the real one puts it on the desktop's clipboard.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fbw {

class Clipboard {
public:
  virtual ~Clipboard() = default;
  // Replaces the clipboard's contents with Bytes under Format; false when
  // the clipboard cannot be written.
  virtual bool SetData(const std::string &Format, const std::vector<uint8_t> &Bytes) = 0;
  // The block held under Format; nothing when the clipboard holds another
  // format, nothing at all, or cannot be read.
  virtual std::optional<std::vector<uint8_t>> GetData(const std::string &Format) = 0;
};

} // namespace fbw
