// Movies decoded with FFmpeg's libraries (libavformat, libavcodec,
// libswscale, libswresample); both backends use them.
#pragma once
#include <memory>

#include "platform/AudioDevice.h"
#include "platform/MovieStream.h"

namespace fbw {

// Streams whose sound mixes into Device; Device null: movies play silent.
std::unique_ptr<MovieFactory> CreateFfmpegMovieFactory(AudioDevice *Device);

} // namespace fbw
