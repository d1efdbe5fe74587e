// Where the game's files are: the game folder, the shared asset package,
// and the lookup of an asset name (without folder or extension) in both;
// beside them the small folder and number helpers the whole game shares.
// Paths inside the game use '/' as the separator we add; GameFolder ends
// with '/'.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace fbw {

// The program file's folder with a trailing '/'; set once by the entry.
extern std::string GameFolder;

using TExtensionList = std::span<const char *const>;
inline constexpr std::array<const char *, 3> ImageExtensions = {"bmp", "png", "xyz"};
inline constexpr std::array<const char *, 3> MusicExtensions = {"mid", "wav", "mp3"};
inline constexpr std::array<const char *, 1> SoundExtensions = {"wav"};
inline constexpr std::array<const char *, 2> MovieExtensions = {"avi", "mpg"};

// The settings key that stands for the registry value naming the package.
inline constexpr const char *PackagePathKey = "RuntimePackagePath";

// The asset file's path: the game folder first, then the package folder,
// each extension in list order; the bare Name when no file exists; the
// empty string for an empty Name or a Name that climbs out of its folder.
std::string FindAsset(const std::string &Name, const std::string &Folder, TExtensionList Extensions);
// The package folder with a trailing separator, or "" when there is none.
std::string GetPackageFolder();
void StorePackageFolder(const std::string &Path);
// True when "FBW_RT.ini" in the game folder sets FullPackageFlag to a non-zero number.
bool IsFullPackage();
// True when the file begins with "RIFF".
bool IsRiffFile(const std::string &Path);
// The folder of the program file with a trailing '/'.
std::string ExeFolder();
// Path with '/' appended unless it already ends in '/' or in a single-byte
// backslash (a Shift-JIS trail byte 0x5C does not count); "" gives "/".
std::string AddBackslash(const std::string &Path);
// The user's documents folder with a trailing '/', else the desktop; an
// Exception when neither exists.
std::string DocumentsFolder();
std::string DesktopFolder();
// Max when Value > Max; else Min when Value < Min; else Value.
int32_t Clamp(int32_t Value, int32_t Min, int32_t Max);
bool IsAsciiLetter(uint8_t Byte);
// True for a Shift-JIS lead byte (0x81-0x9F, 0xE0-0xFC).
bool IsLeadByte(uint8_t Byte);

} // namespace fbw
