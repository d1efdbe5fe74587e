// TVekHelpWindow: one line of help text across the top of a scene. Blanks
// in the text are shown as the narrow 3-pixel space; setting the text it
// already shows does not redraw it.
#pragma once
#include <string>
#include <string_view>

#include "shell/GameWindows.h"

namespace fbw {

class TVekHelpWindow : public TVekWindow {
public:
  void SetText(std::string_view Text);
  void Refresh() override;
  void Hide() override;

  std::string HelpText;
};

} // namespace fbw
