// MP3 music decoded by mpg123 on the mixer's thread, a block at a time.
#pragma once
#include <memory>

#include "platform/AudioDevice.h"
#include "platform/Mp3Stream.h"

namespace fbw {

// Streams that mix into Device; null when mpg123 cannot be initialised.
std::unique_ptr<Mp3Factory> CreateMpg123Factory(AudioDevice& Device);

} // namespace fbw
