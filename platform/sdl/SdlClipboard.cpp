// The desktop's clipboard over SDL (see SdlServices.h).
#include "platform/ClipboardText.h"
#include "platform/sdl/SdlServices.h"

namespace fbw {

// Passes clipboard data through SDL as text, converted by format in both directions; Ready starts
// video if it is not up, and only that start is undone here.
SdlClipboard::~SdlClipboard() {
  if (VideoUp)
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlClipboard::Ready() {
  if (SDL_WasInit(SDL_INIT_VIDEO))
    return true;
  // One attempt only: after a failure, calls return false until video is started elsewhere.
  if (!Tried) {
    Tried = true;
    VideoUp = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  }
  return VideoUp;
}

bool SdlClipboard::SetData(const std::string &Format, const std::vector<uint8_t> &Bytes) {
  return Ready() && SDL_SetClipboardText(ClipboardToText(Format, Bytes).c_str()) == 0;
}

std::optional<std::vector<uint8_t>> SdlClipboard::GetData(const std::string &Format) {
  if (!Ready() || !SDL_HasClipboardText())
    return std::nullopt;
  char *Text = SDL_GetClipboardText();
  if (!Text)
    return std::nullopt;
  // Copied before SDL_free releases SDL's buffer.
  std::string S(Text);
  SDL_free(Text);
  return ClipboardFromText(Format, S);
}

} // namespace fbw
