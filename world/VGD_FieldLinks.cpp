// The installed field links, or the defaults.
#include "world/VGD_FieldLinks.h"

namespace fbw {

namespace {
TVekgFieldLinks DefaultLinks;
TVekgFieldLinks *Installed = nullptr;
} // namespace

TVekgFieldLinks &FieldLinks() {
  return Installed ? *Installed : DefaultLinks;
}

void SetFieldLinks(TVekgFieldLinks *Links) {
  Installed = Links;
}

} // namespace fbw
