// The harness's input script: one "FRAME KEY down|up|tap" a line.
#include <cctype>
#include <cstdlib>
#include <sstream>

#include "platform/headless/HeadlessPlatform.h"

namespace fbw {

// Turns script text into a flat list of key events, in the order of the lines and not of their
// frames; HeadlessHost::SetScript sorts them later. The parser takes a line at a time, checks its
// frame number, deals with a close request itself and looks up any other key name in the table
// here, where 0 means unknown. The first bad line ends the parse, and events of the lines before
// it stay in Out, which is appended to and never cleared.
int ScriptKeyCode(const std::string &Name) {
  static const struct {
    const char *Name;
    int Code;
  } Keys[] = {{"Down", VK::Down},
              {"Left", VK::Left},
              {"Right", VK::Right},
              {"Up", VK::Up},
              {"Enter", VK::Return},
              {"Space", VK::Space},
              {"Escape", VK::Escape},
              {"Z", 'Z'},
              {"X", 'X'},
              {"C", 'C'},
              {"Shift", VK::Shift},
              {"Ctrl", VK::Control},
              {"Alt", VK::Menu},
              {"F4", VK::F4},
              {"F5", VK::F5},
              {"F8", VK::F8},
              {"F9", VK::F9},
              {"F10", VK::F10},
              {"F12", VK::F12},
              {"Add", VK::Add},
              {"Subtract", VK::Subtract},
              {"Multiply", VK::Multiply},
              {"Divide", VK::Divide},
              {"Decimal", VK::Decimal},
              {"MouseLeft", VK::LButton},
              {"MouseRight", VK::RButton}};
  for (const auto &K : Keys)
    if (Name == K.Name)
      return K.Code;
  if (Name.size() == 1 && Name[0] >= '0' && Name[0] <= '9')
    return Name[0];
  // "Num7" gives VK::Numpad0 + 7, while a bare "7" was already taken above as the character code
  // '7'.
  if (Name.size() == 4 && Name.compare(0, 3, "Num") == 0 && Name[3] >= '0' && Name[3] <= '9')
    return VK::Numpad0 + (Name[3] - '0');
  return 0;
}

bool ParseInputScript(const std::string &Text, std::vector<ScriptEvent> &Out, std::string &Error) {
  std::istringstream In(Text);
  std::string Line;
  int LineNo = 0;
  while (std::getline(In, Line)) {
    ++LineNo;
    // Keeps the '\r' of a CRLF file out of the error text; the word reads below would skip it as
    // white space anyway.
    if (!Line.empty() && Line.back() == '\r')
      Line.pop_back();
    std::istringstream Words(Line);
    std::string FrameWord, Key, Action, Extra;
    // '#' counts only at the start of the first word: "5 Z tap # note" fails below for its extra
    // words.
    if (!(Words >> FrameWord) || FrameWord[0] == '#')
      continue;
    auto Fail = [&](const std::string &Why) {
      Error = "input line " + std::to_string(LineNo) + ": " + Why + ": " + Line;
      return false;
    };
    bool Digits = !FrameWord.empty();
    for (char C : FrameWord)
      Digits = Digits && std::isdigit(static_cast<unsigned char>(C));
    // Eighteen digits stay below 10^18, so neither the conversion nor the Frame + 1 of a tap can
    // overflow 64 bits.
    if (!Digits || FrameWord.size() > 18)
      return Fail("bad frame number");
    uint64_t Frame = std::strtoull(FrameWord.c_str(), nullptr, 10);
    if (!(Words >> Key))
      return Fail("missing key");
    if (Key == "close") {
      // "FRAME close", or like a key "FRAME close down|tap" (the request at
      // FRAME) and "FRAME close up" (nothing: a close has no release).
      if (Words >> Action) {
        if ((Words >> Extra) || (Action != "down" && Action != "up" && Action != "tap"))
          return Fail("expected down, up or tap");
        if (Action == "up")
          continue;
      }
      Out.push_back(ScriptEvent{Frame, ScriptCloseKey, true});
      continue;
    }
    int Code = ScriptKeyCode(Key);
    if (Code == 0)
      return Fail("unknown key");
    if (!(Words >> Action) || (Words >> Extra))
      return Fail("expected down, up or tap");
    if (Action == "down")
      Out.push_back(ScriptEvent{Frame, Code, true});
    else if (Action == "up")
      Out.push_back(ScriptEvent{Frame, Code, false});
    else if (Action == "tap") {
      Out.push_back(ScriptEvent{Frame, Code, true});
      // "10 Z tap" is down at 10 and up at 11. A later line "11 Z down" sorts after that release,
      // so the key ends up held.
      Out.push_back(ScriptEvent{Frame + 1, Code, false});
    } else
      return Fail("expected down, up or tap");
  }
  return true;
}

} // namespace fbw
