// The message box's seams (see the header).
#include "shell/VekMessageLinks.h"

#include "shell/VekMessagePool.h"
#include "shell/VekMessageWindow.h"
#include "world/VGD_FieldLinks.h"
#include "world/VGD_ScripterLinks.h"

namespace fbw {

namespace {

// Two adapters let code that knows only the link interfaces work the message window and its queue
// of lines. Every call goes straight to the live object and no state is copied, so a change made
// through one adapter is seen at once through the other when both were made for the same window.
// They hold plain references, so the window and the pool must outlive them.
class TMessageBoxLinks final : public TVekgMessageLinks {
public:
  explicit TMessageBoxLinks(TVekMessageWindow &AWindow) : Window(AWindow) {}
  bool MessageVisible() override { return Window.IsVisible(); }
  bool MessageAtTop() override { return Window.Position == 0; }
  int32_t MessageCloseStep() override { return Window.CloseStep; }
  // Resets only the flag; the window itself is neither closed nor redrawn.
  void ClearMessageWasOpen() override { Window.WasOpen = false; }
  void UpdateMessage() override { Window.Update(); }
  void CloseMessage() override { Window.Close(); }
  void DrawMessage() override { Window.Draw(); }

private:
  TVekMessageWindow &Window;
};

class TScripterMessageLinks final : public TVekgScripterMessageLinks {
public:
  TScripterMessageLinks(TVekMessageWindow &AWindow, TVekMessagePool &APool) : Window(AWindow), Pool(APool) {}
  bool WasOpen() override { return Window.WasOpen; }
  void OpenPage() override { Window.OpenPage(); }
  void SetupBattle() override { Window.SetupBattle(); }
  void AddLine(const std::string &Text) override { Window.AddLine(Text); }
  int32_t LineCount() override { return Window.LineCount(); }
  bool InnCheck() override { return Window.InnCheck; }
  void SetInnCheck(bool Value) override { Window.InnCheck = Value; }
  int32_t InnPrice() override { return Window.InnPrice; }
  TVekgBranchTarget ChoiceTarget() override { return Window.ChoiceTarget; }
  bool QueueEmpty() override { return Pool.Count() == 0; }
  // Taking a line also removes it from the pool, so a second call does not return the same entry.
  std::string TakeQueuedLine() override {
    std::string Line;
    Pool.Pop(Line);
    return Line;
  }

private:
  TVekMessageWindow &Window;
  TVekMessagePool &Pool;
};

} // namespace

// The caller owns the returned adapter, and destroying it leaves the window untouched.
std::unique_ptr<TVekgMessageLinks> MakeMessageLinks(TVekMessageWindow &Window) {
  return std::make_unique<TMessageBoxLinks>(Window);
}

std::unique_ptr<TVekgScripterMessageLinks> MakeScripterMessageLinks(TVekMessageWindow &Window,
                                                                    TVekMessagePool &Pool) {
  return std::make_unique<TScripterMessageLinks>(Window, Pool);
}

} // namespace fbw
