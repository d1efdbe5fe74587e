// The help window (see the header).
#include "shell/VekHelpWindow.h"

#include "platform/GlyphRaster.h"

namespace fbw {

// Converts the text before comparing it, because HelpText holds the converted form. A lead byte is
// copied together with its second byte, which is therefore not tested as a blank; a lead byte at
// the very end is copied alone, so nothing past the text is read.
void TVekHelpWindow::SetText(std::string_view Text) {
  std::string Narrow;
  Narrow.reserve(Text.size());
  for (size_t I = 0; I < Text.size(); ++I) {
    const uint8_t B = static_cast<uint8_t>(Text[I]);
    if (GlyphRaster::IsLeadByte(B) && I + 1 < Text.size()) {
      Narrow.push_back(Text[I]);
      Narrow.push_back(Text[++I]);
    } else {
      Narrow.push_back(B == ' ' ? '\x01' : Text[I]);
    }
  }
  if (Narrow == HelpText)
    return;
  HelpText = std::move(Narrow);
  Refresh();
}

void TVekHelpWindow::Refresh() {
  TVekWindow::Refresh();
  DrawText(8, 8, HelpText, 0, true);
}

void TVekHelpWindow::Hide() {
  // With the text forgotten, setting the same line after a hide draws it again.
  HelpText.clear();
  TVekWindow::Hide();
}

} // namespace fbw
