// The headless mixer: frames are owed for every virtual millisecond that
// passed; each touch of the device mixes what is owed, so a sound started
// at virtual time T is heard from sample T x 44.1 on, exactly, every run.
#include "platform/headless/HeadlessAudio.h"

#include <algorithm>
#include <iterator>

namespace fbw {

namespace {

void Put16(uint8_t* P, uint32_t V) {
  P[0] = uint8_t(V);
  P[1] = uint8_t(V >> 8);
}
void Put32(uint8_t* P, uint32_t V) {
  Put16(P, V & 0xFFFF);
  Put16(P + 2, V >> 16);
}

void WriteHeader(std::FILE* F, uint64_t DataBytes) {
  uint32_t D = DataBytes > 0xFFFFFFF0u - 36 ? 0xFFFFFFF0u - 36 : uint32_t(DataBytes);
  uint8_t H[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
  Put32(H + 4, 36 + D);
  Put32(H + 16, 16);
  Put16(H + 20, 1);
  Put16(H + 22, 2);
  Put32(H + 24, AudioDevice::OutputRate);
  Put32(H + 28, AudioDevice::OutputRate * 4);
  Put16(H + 32, 4);
  Put16(H + 34, 16);
  H[36] = 'd', H[37] = 'a', H[38] = 't', H[39] = 'a';
  Put32(H + 40, D);
  std::fseek(F, 0, SEEK_SET);
  std::fwrite(H, 1, sizeof H, F);
  std::fseek(F, 0, SEEK_END);
}

} // namespace

HeadlessAudioDevice::HeadlessAudioDevice(Clock& C, const std::string& Path) : Time(C), WavPath(Path) {
  if (!WavPath.empty()) {
    File = std::fopen(WavPath.c_str(), "wb+");
    if (File) WriteHeader(File, 0);
  }
  // Mixing starts at the device's birth: frames owed before it are silence.
  uint64_t Owed = Time.NowMs() * OutputRate / 1000;
  if (File && Owed > 0) {
    std::fill(std::begin(Block), std::end(Block), int16_t(0));
    for (uint64_t Left = Owed; Left > 0;) {
      uint32_t N = Left > 1024 ? 1024 : uint32_t(Left);
      std::fwrite(Block, 4, N, File);
      DataBytes += uint64_t(N) * 4;
      Left -= N;
    }
  }
  Start = Owed;
}

HeadlessAudioDevice::~HeadlessAudioDevice() {
  Sync();
  FinishFile();
}

void HeadlessAudioDevice::Sync() {
  if (Syncing) return; // a source touching the device while it mixes
  Syncing = true;
  uint64_t Target = Time.NowMs() * OutputRate / 1000;
  for (;;) {
    uint64_t Done = Start + FramesRendered();
    if (Done >= Target) break;
    uint32_t N = Target - Done > 1024 ? 1024 : uint32_t(Target - Done);
    Render(Block, N);
    if (Capture) Capture->insert(Capture->end(), Block, Block + 2 * N);
    if (File) {
      std::fwrite(Block, 4, N, File);
      DataBytes += uint64_t(N) * 4;
    }
  }
  Syncing = false;
}

void HeadlessAudioDevice::FinishFile() {
  if (!File) return;
  WriteHeader(File, DataBytes);
  std::fclose(File);
  File = nullptr;
}

} // namespace fbw
