// Placeholder until the player lands.
#pragma once
namespace fbw {
class TWavePlayer {};
} // namespace fbw
