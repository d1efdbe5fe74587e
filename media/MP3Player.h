// The MP3 player: one music stream that restarts from the beginning each
// time it completes, with volume, fade level, balance and tempo. Fades step
// on a 50 ms window timer; the stream's completion notices are fetched on a
// second, short window timer that stands for the player's notice window.
// Volume, balance, tempo and the fade live in the player and survive from
// one music to the next.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "media/Exceptions.h"

namespace fbw {

class Mp3Stream;

// "DirectShow Error\r(NAME)": the file could not be rendered; the result is kept.
class EMP3DirectShowError : public Exception {
public:
  EMP3DirectShowError(const std::string& Message, int32_t Result) : Exception(Message), Result(Result) {}
  int32_t Result;
};

class TMP3Player {
public:
  // Fails with a plain Exception when the platform has no MP3 decoder.
  TMP3Player();
  ~TMP3Player();
  TMP3Player(const TMP3Player&) = delete;
  TMP3Player& operator=(const TMP3Player&) = delete;

  void Play(const std::string& FileName);
  void Stop();
  void FadeIn(int32_t Ms);
  void FadeOut(int32_t Ms);
  void SetVolume(int32_t Value);
  void SetBalance(int32_t Value);
  void SetTempo(int32_t Value);
  double Position();
  void Update();
  // Fetches the stream's notices: a completion restarts it from position 0.
  void HandleNotices();

  bool Playing() const { return FPlaying; }
  bool Looped() const { return FLooped; }
  int32_t GetVolume() const { return Volume; }
  int32_t GetBalance() const { return Balance; }
  int32_t GetTempo() const { return Tempo; }
  int32_t GetFadeLevel() const { return FadeLevel; }
  Mp3Stream* Graph() const { return FGraph.get(); }

  // The stream settings for the player's values.
  static int32_t VolumeMapping(int32_t Volume, int32_t FadeLevel);
  static int32_t BalanceMapping(int32_t Balance) { return (Balance - 50) * 60; }
  static double RateMapping(int32_t Tempo) { return Tempo / 100.0; }

private:
  std::unique_ptr<Mp3Stream> FGraph;
  bool FPlaying = false, FLooped = false;
  // Deliberate: all 0 until set, so music before the first SetVolume is silent.
  int32_t Balance = 0, Volume = 0, Tempo = 0;
  bool FadingIn = false, FadingOut = false;
  int32_t FadeTime = 0, FadeLevel = 0;
  uint64_t FadeStart = 0;
  int TimerId = 0, NoticeTimerId = 0;
};

} // namespace fbw
