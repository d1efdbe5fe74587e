// The sample game's movie: a short movie of a sunrise over the hills,
// written with FFmpeg's own encoders, and the projectionist beside the
// start who plays it in the middle of the screen when spoken to, then turns
// a switch on.
#pragma once
#include <cstdint>
#include <string>

namespace fbw {
class TVekMap;
} // namespace fbw

namespace fbw::sample {

inline constexpr const char *MovieName = "Sunrise";
// Where the projectionist stands on the start map, left of the start.
inline constexpr int32_t ProjectionistX = 8, ProjectionistY = 11;
// The rectangle of the game screen the movie plays in.
inline constexpr int32_t MovieLeft = 80, MovieTop = 60, MovieWidth = 160, MovieHeight = 120;
// Pictures, pictures a second, and the movie's white frame (pixels wide).
inline constexpr int32_t MovieFrames = 45, MovieFps = 15, MovieBorder = 3;
// Turned on once the movie has been shown.
inline constexpr int32_t MovieSeenSwitch = 31;

// Writes Movie/Sunrise.avi into the game folder Root; false with Error when it cannot.
bool WriteSampleMovie(const std::string &Root, std::string &Error);
// The projectionist, on the start map only.
void AddSampleProjectionist(TVekMap &Map);

} // namespace fbw::sample
