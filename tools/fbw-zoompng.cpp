// fbw-zoompng IN.png OUT.png FACTOR: writes the picture enlarged FACTOR times
// (1 to 8), each pixel a square of FACTOR x FACTOR, so the README can show a
// 320 x 240 capture at a readable size without blurring its pixels.
// A picture that cannot be read or written ends with its message and status 1.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "media/Exceptions.h"
#include "media/NimbraPng.h"
#include "media/Streams.h"
#include "platform/headless/HeadlessPlatform.h"

using namespace fbw;

namespace {

TBitmap Zoom(const TBitmap& In, int32_t Factor) {
  TBitmap Out;
  Out.SetFormat(In.BitsPerPixel(), In.Width() * Factor, In.Height() * Factor);
  Out.Palette = In.Palette;
  const int Bytes = In.BytesPerPixel();
  for (int32_t Y = 0; Y < Out.Height(); ++Y) {
    const uint8_t* Src = In.ScanLine(Y / Factor);
    uint8_t* Dst = Out.ScanLine(Y);
    for (int32_t X = 0; X < Out.Width(); ++X)
      std::memcpy(Dst + X * Bytes, Src + (X / Factor) * Bytes, static_cast<size_t>(Bytes));
  }
  return Out;
}

} // namespace

int main(int Argc, char** Argv) {
  const int Factor = Argc == 4 ? std::atoi(Argv[3]) : 0;
  if (Argc != 4 || Factor < 1 || Factor > 8) {
    std::fprintf(stderr, "usage: fbw-zoompng IN.png OUT.png FACTOR (1 to 8)\n");
    return 2;
  }
  // The picture files go through the file services, which need a platform.
  HeadlessConfig Config;
  Config.Home = "/nonexistent-fbw-zoompng-home";
  HeadlessRun Run = CreateHeadlessPlatform(Config);
  Platform::Install(Run.Services.get());
  int Status = 0;
  try {
    TNimbraPng In;
    LoadPngFile(In, Argv[1]);
    if (In.BitsPerPixel() != 8 && In.BitsPerPixel() != 24)
      throw EInvalidGraphic("Unsupported PNG Image");
    TMemoryStream S;
    WritePngImage(Zoom(In, Factor), S);
    S.SaveToFile(Argv[2]);
  } catch (const Exception& E) {
    std::fprintf(stderr, "%s\n", E.Message().c_str());
    Status = 1;
  }
  Platform::Install(nullptr);
  return Status;
}
