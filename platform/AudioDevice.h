// The sound device and its buffers, mixed by our own mixer.
#pragma once

namespace fbw {

class AudioDevice {
public:
  virtual ~AudioDevice() = default;
};

} // namespace fbw
