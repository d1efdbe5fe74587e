// Placeholder until the player lands.
#pragma once
namespace fbw {
class TMidiPlayer {};
} // namespace fbw
