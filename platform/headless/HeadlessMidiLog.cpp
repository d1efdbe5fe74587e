// The headless MIDI output: one log line per message, "MS B1 B2 B3" with
// the bytes in two-digit upper-case hex, a sysex whole, a reset as RESET.
#include "platform/headless/HeadlessAudio.h"

namespace fbw {

HeadlessMidiOut::HeadlessMidiOut(Clock& C, const std::string& Path, AudioDevice* D, std::unique_ptr<MidiOut> S)
    : Time(C), LogPath(Path), Device(D), Synth(std::move(S)) {
  if (!LogPath.empty()) Log = std::fopen(LogPath.c_str(), "w");
}

HeadlessMidiOut::~HeadlessMidiOut() {
  Synth.reset();
  if (Log) std::fclose(Log);
}

void HeadlessMidiOut::SendShort(uint32_t M) {
  if (Device) Device->Sync();
  if (Log) {
    // Program change and channel pressure carry one data byte, other channel messages two.
    uint8_t Status = uint8_t(M);
    int Bytes = Status >= 0xF0 ? 1 : (Status >= 0xC0 && Status <= 0xDF) ? 2 : 3;
    std::fprintf(Log, "%llu", static_cast<unsigned long long>(Time.NowMs()));
    for (int I = 0; I < Bytes; ++I) std::fprintf(Log, " %02X", unsigned((M >> (8 * I)) & 0xFF));
    std::fputc('\n', Log);
  }
  if (Synth) Synth->SendShort(M);
}

void HeadlessMidiOut::SendSysEx(const uint8_t* Data, size_t Size) {
  if (Device) Device->Sync();
  if (Log) {
    std::fprintf(Log, "%llu", static_cast<unsigned long long>(Time.NowMs()));
    for (size_t I = 0; I < Size; ++I) std::fprintf(Log, " %02X", unsigned(Data[I]));
    std::fputc('\n', Log);
  }
  if (Synth) Synth->SendSysEx(Data, Size);
}

void HeadlessMidiOut::Reset() {
  if (Device) Device->Sync();
  if (Log) std::fprintf(Log, "%llu RESET\n", static_cast<unsigned long long>(Time.NowMs()));
  if (Synth) Synth->Reset();
}

} // namespace fbw
