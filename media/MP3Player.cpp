// The MP3 player over the platform's MP3 streams.
#include "media/MP3Player.h"

#include <algorithm>
#include <cstdio>

#include "media/AudioSonarel.h"
#include "media/MidiPlay.h"
#include "platform/Clock.h"
#include "platform/Mp3Stream.h"
#include "platform/Platform.h"
#include "platform/Timers.h"
#include "resources/StringTable.h"

namespace fbw {

namespace {

// The result numbers and names the error message shows.
constexpr int32_t UnsupportedStream = int32_t(0x80040265u);

uint64_t NowMs() {
  auto& P = Platform::Current();
  return P.clock ? P.clock->NowMs() : 0;
}

std::string RenderMessage(const char* Name) {
  char Buf[160];
  std::snprintf(Buf, sizeof Buf, SDirectShowError, Name);
  return Buf;
}

} // namespace

int32_t TMP3Player::VolumeMapping(int32_t V, int32_t F) {
  int64_t P = int64_t(V) * F; // 64-bit: a fade with a negative time can push the level far
  if (P == 0) return -10000;
  return int32_t(std::clamp<int64_t>(-35 * (100 - P / 100), -10000, 0));
}

TMP3Player::TMP3Player() {
  auto& P = Platform::Current();
  if (!P.mp3 || !P.audio) throw Exception(SNoMp3Decoder);
  if (P.timers) {
    // A failing step is dropped here rather than ending the game.
    TimerId = P.timers->StartWindowTimer(50, [this] {
      try {
        Update();
      } catch (const std::exception&) {
      }
    });
    NoticeTimerId = P.timers->StartWindowTimer(10, [this] {
      try {
        HandleNotices();
      } catch (const std::exception&) {
      }
    });
  }
}

TMP3Player::~TMP3Player() {
  try {
    auto& P = Platform::Current();
    if (P.timers) {
      if (TimerId) P.timers->StopWindowTimer(TimerId);
      if (NoticeTimerId) P.timers->StopWindowTimer(NoticeTimerId);
    }
  } catch (const std::exception&) {
  }
  Stop();
}

void TMP3Player::Play(const std::string& FileName) {
  Stop();
  std::vector<uint8_t> Bytes = ReadAudioFile(FileName);
  std::unique_ptr<Mp3Stream> S;
  Mp3Result R = Platform::Current().mp3->Open(std::move(Bytes), S);
  if (R == Mp3Result::OutOfMemory) throw EOutOfMemory();
  if (R != Mp3Result::Ok || !S) throw EMP3DirectShowError(RenderMessage("VFW_E_UNSUPPORTED_STREAM"), UnsupportedStream);
  FGraph = std::move(S);
  // The volume is applied before the first sample, so a silent or fading-in music never
  // starts at full volume; balance and tempo apply when next set.
  FGraph->SetVolume(VolumeMapping(Volume, FadeLevel));
  FGraph->Run();
  FPlaying = true;
}

void TMP3Player::Stop() {
  if (FGraph) {
    FGraph->Pause();
    FGraph.reset(); // its queued notices go with it
  }
  FPlaying = false;
  FLooped = false;
}

void TMP3Player::FadeIn(int32_t Ms) {
  if (FadingIn) return;
  FadingIn = true;
  FadingOut = false;
  FadeTime = Ms;
  FadeLevel = 0;
  FadeStart = NowMs();
  if (Ms == 0) {
    FadingIn = false;
    FadeLevel = 100;
  }
  Update();
}

void TMP3Player::FadeOut(int32_t Ms) {
  if (FadingOut) return;
  FadingIn = false;
  FadingOut = true;
  FadeTime = Ms;
  FadeLevel = 100; // deliberate: a fade-out starts from full level, whatever the level was
  FadeStart = NowMs();
  if (Ms == 0) {
    FadingOut = false;
    FadeLevel = 0;
  }
  Update();
}

void TMP3Player::SetVolume(int32_t Value) {
  Volume = std::clamp(Value, 0, 100);
  Update();
}

void TMP3Player::SetBalance(int32_t Value) {
  Balance = std::clamp(Value, 0, 100);
  if (FGraph) FGraph->SetBalance(BalanceMapping(Balance));
}

void TMP3Player::SetTempo(int32_t Value) {
  Tempo = std::clamp(Value, 1, 10000);
  if (FGraph) FGraph->SetRate(RateMapping(Tempo));
}

double TMP3Player::Position() {
  if (!FGraph) throw Exception(SNoMp3Decoder);
  return FGraph->Position();
}

void TMP3Player::Update() {
  int64_t Elapsed = int64_t(NowMs() - FadeStart);
  int32_t E32 = int32_t(std::clamp<int64_t>(Elapsed, INT32_MIN / 128, INT32_MAX / 128));
  if (FadingIn) {
    FadeLevel = MulDiv(E32, 100, FadeTime);
    if (FadeLevel >= 100) {
      FadeLevel = 100;
      FadingIn = false;
    }
  }
  if (FadingOut) {
    FadeLevel = 100 - MulDiv(E32, 100, FadeTime);
    if (FadeLevel <= 0) {
      FadeLevel = 0;
      FadingOut = false;
    }
  }
  if (FGraph) FGraph->SetVolume(VolumeMapping(Volume, FadeLevel));
}

void TMP3Player::HandleNotices() {
  if (FGraph && FGraph->TakeCompletion()) {
    FGraph->SetPosition(0);
    FGraph->Run();
    FLooped = true;
  }
}

} // namespace fbw
