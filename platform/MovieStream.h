// Movie decoding for the display's movie playback. A stream is one opened
// movie file: its pictures are asked for by movie time, and its sound plays
// into the mixer while the stream runs. The display component keeps the
// movie clock (real time, or virtual time in the headless backend), so the
// picture and the sound stay together however fast the clock moves.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace fbw {

class MovieStream {
public:
  virtual ~MovieStream() = default;
  // Size of the movie's picture in pixels; 0 x 0 when it has none.
  virtual int Width() = 0;
  virtual int Height() = 0;
  // The sound goes into the mix while running; a paused stream is silent.
  virtual void Run() = 0;
  virtual void Pause() = 0;
  // Decodes up to movie time Ms (milliseconds from the start) and keeps the
  // sound queued a little ahead of it. True when the picture due at Ms
  // differs from the one last drawn.
  virtual bool Advance(int64_t Ms) = 0;
  // The picture due at the last Advance, scaled to Width x Height RGB565
  // pixels into Out (Pitch in pixels); false when no picture is due yet.
  virtual bool DrawPicture(uint16_t *Out, int Width, int Height, int Pitch) = 0;
  // True once nothing of the movie is left to show or to hear at movie time
  // Ms (also for a movie that turned out to hold nothing decodable).
  virtual bool Ended(int64_t Ms) = 0;
};

enum class MovieResult { Ok, NotFound, Unsupported, OutOfMemory };

class MovieFactory {
public:
  virtual ~MovieFactory() = default;
  // A paused stream at time 0 over the file at Path (a real path), or the
  // reason none could be made: NotFound when the file cannot be opened,
  // Unsupported when it holds no picture or sound that can be decoded.
  virtual MovieResult Open(const std::string &Path, std::unique_ptr<MovieStream> &Out) = 0;
};

} // namespace fbw
