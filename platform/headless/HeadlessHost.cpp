// The headless window: keeps the last presented picture, counts frames,
// feeds the input script at frame boundaries, and answers message boxes at
// once (printing them, so a run's output shows them).
#include <algorithm>
#include <cstdio>

#include "platform/NoticePicture.h"
#include "platform/headless/HeadlessPlatform.h"

namespace fbw {

bool HeadlessHost::Open() {
  if (!OpenResult)
    return false;
  Opened = true;
  RunScript(); // events of frame 0 come before the first frame
  return true;
}

void HeadlessHost::ShowWindowed(int Width, int Height) {
  FullScreen = false;
  WindowWidth = Width;
  WindowHeight = Height;
}

void HeadlessHost::ShowFullScreen() {
  FullScreen = true;
}

void HeadlessHost::Present(const uint16_t *Pixels, int Width, int Height, int Pitch, const HostRect &Dest) {
  ++Presents;
  LastDest = Dest;
  if (!Pixels || Width <= 0 || Height <= 0)
    return;
  PictureWidth = Width;
  PictureHeight = Height;
  LastPicture.resize(static_cast<size_t>(Width) * static_cast<size_t>(Height));
  for (int Y = 0; Y < Height; ++Y)
    for (int X = 0; X < Width; ++X)
      LastPicture[static_cast<size_t>(Y) * static_cast<size_t>(Width) + static_cast<size_t>(X)] =
          Pixels[static_cast<size_t>(Y) * static_cast<size_t>(Pitch) + static_cast<size_t>(X)];
}

bool HeadlessHost::PollEvent(HostEvent &Event) {
  if (Pending.empty())
    return false;
  Event = Pending.front();
  Pending.pop_front();
  return true;
}

bool HeadlessHost::WaitEvent(uint32_t TimeoutMs) {
  ++Waits;
  if (!Pending.empty())
    return true;
  // Scripted input comes only at frame boundaries, but a timer that fires
  // on the way may queue a message.
  Time.AdvanceTo(Time.NowMs() + std::min(TimeoutMs, LongestWaitMs));
  return !Pending.empty();
}

void HeadlessHost::PaintNotice(const std::string &Text) {
  Notice = Text;
  NoticePicture = RenderNotice(Services ? Services->glyphs.get() : nullptr, Text, WindowWidth, WindowHeight);
}

void HeadlessHost::MessageBox(const std::string &BoxCaption, const std::string &Text, MessageIcon Icon) {
  MessageBoxes.push_back(Box{BoxCaption, Text, Icon});
  if (PrintMessageBoxes) {
    std::fprintf(stderr, "MESSAGEBOX %s: %s\n", BoxCaption.c_str(), Text.c_str());
    std::fflush(stderr);
  }
}

void HeadlessHost::FrameWaited() {
  ++Frames;
  if (OnFrame)
    OnFrame(Frames);
  RunScript();
  if (FrameLimit != 0 && Frames == FrameLimit)
    PostCloseRequest();
}

void HeadlessHost::KeyDown(int VirtualKey) {
  Keys.Press(VirtualKey);
  HostEvent E;
  E.Type = HostEvent::KeyDown;
  E.VirtualKey = VirtualKey;
  E.Alt = Keys.Held(VK::Menu);
  Queue(E);
}

void HeadlessHost::KeyUp(int VirtualKey) {
  Keys.Release(VirtualKey);
}

void HeadlessHost::SetScript(std::vector<ScriptEvent> Events) {
  // Stable by frame, so lines of one frame keep their order.
  std::stable_sort(Events.begin(), Events.end(),
                   [](const ScriptEvent &A, const ScriptEvent &B) { return A.Frame < B.Frame; });
  Script = std::move(Events);
  ScriptPos = 0;
  if (Opened)
    RunScript();
}

void HeadlessHost::RunScript() {
  while (ScriptPos < Script.size() && Script[ScriptPos].Frame <= Frames) {
    const ScriptEvent &E = Script[ScriptPos++];
    if (E.Key == ScriptCloseKey)
      PostCloseRequest();
    else if (E.Down)
      KeyDown(E.Key);
    else
      KeyUp(E.Key);
  }
}

} // namespace fbw
