// Movie decoding for the display's movie playback.
#pragma once

namespace fbw {

class MovieFactory {
public:
  virtual ~MovieFactory() = default;
};

} // namespace fbw
