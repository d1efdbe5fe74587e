// MP3 decoding into the mixer.
#pragma once

namespace fbw {

class Mp3Factory {
public:
  virtual ~Mp3Factory() = default;
};

} // namespace fbw
