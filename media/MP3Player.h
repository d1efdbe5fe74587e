// Placeholder until the player lands.
#pragma once
namespace fbw {
class TMP3Player {};
} // namespace fbw
