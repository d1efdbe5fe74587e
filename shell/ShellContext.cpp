// Holder of the installed shell context.
#include "shell/ShellContext.h"

namespace fbw {

namespace {
TShellContext* Installed = nullptr;
}

TShellContext* ShellContext() { return Installed; }
void SetShellContext(TShellContext* Context) { Installed = Context; }

} // namespace fbw
