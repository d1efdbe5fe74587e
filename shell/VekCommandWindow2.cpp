#include "shell/VekCommandWindow2.h"

namespace fbw {

// placeholder: built by bwindows
void TVekCommandWindow2::DrawItem(int32_t AX, int32_t AY, int32_t AIndex) { (void)AX, (void)AY, (void)AIndex; }
// placeholder: built by bwindows
void TVekCommandWindow2::Update() { TVekWindow::Update(); }

} // namespace fbw
