// Draws the start-up logo, a 320 x 240 8-bit picture of our own, and writes
// it as an XYZ1 picture embedded in a C++ source (resources/Logo1.cpp).
// Usage: fbw-makelogo OUTPUT.cpp [OUTPUT.xyz]
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int W = 320, H = 240;

// A 5 x 7 block alphabet, only the letters the logo needs.
struct Letter {
  char C;
  const char* Rows[7];
};
const Letter Alphabet[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},
    {'_', {".....", ".....", ".....", ".....", ".....", ".....", "#####"}},
};

const Letter* Find(char C) {
  for (const Letter& L : Alphabet)
    if (L.C == C) return &L;
  return nullptr;
}

std::vector<uint8_t> Pixels(W * H, 0);
uint8_t Palette[768] = {};

void Dot(int X, int Y, uint8_t Index) {
  if (X >= 0 && X < W && Y >= 0 && Y < H) Pixels[Y * W + X] = Index;
}

// Text centred on CenterX with its top at Y, each block Scale pixels.
void Text(const std::string& S, int CenterX, int Y, int Scale, uint8_t Ink, uint8_t Shadow) {
  const int Advance = 6 * Scale;
  const int Left = CenterX - (int(S.size()) * Advance - Scale) / 2;
  for (int Pass = 0; Pass < 2; ++Pass) {
    const int Off = Pass == 0 ? Scale / 2 + 1 : 0;
    for (size_t I = 0; I < S.size(); ++I) {
      const Letter* L = Find(S[I]);
      if (!L) continue;
      for (int R = 0; R < 7; ++R)
        for (int C = 0; C < 5; ++C)
          if (L->Rows[R][C] == '#')
            for (int Dy = 0; Dy < Scale; ++Dy)
              for (int Dx = 0; Dx < Scale; ++Dx)
                Dot(Left + int(I) * Advance + C * Scale + Dx + Off, Y + R * Scale + Dy + Off,
                    Pass == 0 ? Shadow : uint8_t(Ink + R * 2));
    }
  }
}

void Draw() {
  // 0: black; 16..79: night-blue gradient; 100..115: gold ramp; 120: shadow; 130: pale line.
  for (int I = 0; I < 64; ++I) {
    Palette[(16 + I) * 3 + 0] = uint8_t(8 + I / 4);
    Palette[(16 + I) * 3 + 1] = uint8_t(12 + I / 2);
    Palette[(16 + I) * 3 + 2] = uint8_t(40 + I * 2);
  }
  for (int I = 0; I < 16; ++I) {
    Palette[(100 + I) * 3 + 0] = 255;
    Palette[(100 + I) * 3 + 1] = uint8_t(236 - I * 6);
    Palette[(100 + I) * 3 + 2] = uint8_t(150 - I * 8);
  }
  Palette[120 * 3 + 0] = 6, Palette[120 * 3 + 1] = 8, Palette[120 * 3 + 2] = 24;
  Palette[130 * 3 + 0] = 210, Palette[130 * 3 + 1] = 220, Palette[130 * 3 + 2] = 255;
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X) {
      // A soft glow around the centre over a vertical gradient, dithered in 2 x 2.
      const double Dx = (X - 160) / 160.0, Dy = (Y - 110) / 120.0;
      const double Glow = std::max(0.0, 1.0 - std::sqrt(Dx * Dx + Dy * Dy));
      const double V = 0.25 + 0.35 * (1.0 - double(Y) / H) + 0.4 * Glow;
      const double Dither = ((X & 1) * 2 + (Y & 1)) / 4.0 - 0.375;
      int Level = int(V * 63 + Dither);
      Level = std::min(63, std::max(0, Level));
      Pixels[Y * W + X] = uint8_t(16 + Level);
    }
  // Stars.
  uint32_t Seed = 20261221u;
  for (int I = 0; I < 60; ++I) {
    Seed = Seed * 1103515245u + 12345u;
    const int X = int((Seed >> 8) % W);
    Seed = Seed * 1103515245u + 12345u;
    const int Y = int((Seed >> 8) % 70);
    Dot(X, Y, 130);
  }
  Text("FBW_RT", 160, 72, 6, 100, 120);
  for (int X = 60; X < 260; ++X) Dot(X, 124, 130);
  Text("FABLEWRIGHT RUNTIME", 160, 134, 2, 102, 120);
}

} // namespace

int main(int Argc, char** Argv) {
  if (Argc < 2) {
    std::fprintf(stderr, "usage: fbw-makelogo OUTPUT.cpp [OUTPUT.xyz]\n");
    return 2;
  }
  Draw();
  std::vector<uint8_t> Raw(Palette, Palette + 768);
  Raw.insert(Raw.end(), Pixels.begin(), Pixels.end());
  uLongf PackedSize = compressBound(uLong(Raw.size()));
  std::vector<uint8_t> Packed(PackedSize);
  if (compress2(Packed.data(), &PackedSize, Raw.data(), uLong(Raw.size()), Z_DEFAULT_COMPRESSION) != Z_OK) {
    std::fprintf(stderr, "fbw-makelogo: deflate failed\n");
    return 1;
  }
  Packed.resize(PackedSize);
  std::vector<uint8_t> File = {'X', 'Y', 'Z', '1', uint8_t(W), uint8_t(W >> 8), uint8_t(H), uint8_t(H >> 8)};
  File.insert(File.end(), Packed.begin(), Packed.end());

  FILE* Out = std::fopen(Argv[1], "w");
  if (!Out) return 1;
  std::fprintf(Out, "// The start-up logo \"LOGO1\" as an XYZ1 picture. Made by tools/fbw-makelogo; do not edit.\n");
  std::fprintf(Out, "#include <cstddef>\n#include <cstdint>\n\nnamespace fbw {\n\n");
  std::fprintf(Out, "extern const uint8_t Logo1Xyz[];\nextern const size_t Logo1XyzSize;\n\n");
  std::fprintf(Out, "const uint8_t Logo1Xyz[] = {");
  for (size_t I = 0; I < File.size(); ++I) std::fprintf(Out, "%s%u,", I % 24 == 0 ? "\n    " : "", File[I]);
  std::fprintf(Out, "\n};\nconst size_t Logo1XyzSize = sizeof(Logo1Xyz);\n\n} // namespace fbw\n");
  std::fclose(Out);
  if (Argc > 2) {
    FILE* X = std::fopen(Argv[2], "wb");
    if (!X) return 1;
    std::fwrite(File.data(), 1, File.size(), X);
    std::fclose(X);
  }
  return 0;
}
