// Asset lookup and folder helpers (see the header).
#include "data/AssetLookup.h"

#include "data/IniFile.h"
#include "media/Exceptions.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/Platform.h"
#include "platform/Settings.h"
#include "resources/StringTable.h"

namespace fbw {

std::string GameFolder;

namespace {

// A name from game data that would leave its asset folder: absolute, or
// with a ".." component between separators ('/' or a single-byte '\').
bool ClimbsOut(const std::string &Name) {
  if (Name[0] == '/' || Name[0] == '\\')
    return true;
  std::string Part;
  for (size_t I = 0; I <= Name.size(); ++I) {
    if (I < Name.size() && IsLeadByte(static_cast<uint8_t>(Name[I])) && I + 1 < Name.size()) {
      Part += Name[I];
      Part += Name[I + 1];
      ++I;
      continue;
    }
    if (I == Name.size() || Name[I] == '/' || Name[I] == '\\') {
      if (Part == "..")
        return true;
      Part.clear();
    } else {
      Part += Name[I];
    }
  }
  return false;
}

std::string FindIn(const std::string &Base, const std::string &Name, const std::string &Folder,
                   TExtensionList Extensions) {
  Files &F = *Platform::Current().files;
  for (const char *E : Extensions) {
    std::string P = Base + Folder + "/" + Name + "." + E;
    if (F.FileExists(P))
      return P;
  }
  return {};
}

} // namespace

bool IsLeadByte(uint8_t B) {
  return (B >= 0x81 && B <= 0x9F) || (B >= 0xE0 && B <= 0xFC);
}

std::string FindAsset(const std::string &Name, const std::string &Folder, TExtensionList Extensions) {
  if (Name.empty())
    return {};
  // Mended: a name that climbs out of its folder names no file at all.
  if (ClimbsOut(Name))
    return {};
  std::string P = FindIn(GameFolder, Name, Folder, Extensions);
  if (!P.empty())
    return P;
  // Mended: without a package folder there is no package search (never
  // relative to the current folder).
  std::string Package = GetPackageFolder();
  if (!Package.empty()) {
    P = FindIn(Package, Name, Folder, Extensions);
    if (!P.empty())
      return P;
  }
  return Name;
}

std::string GetPackageFolder() {
  Platform &P = Platform::Current();
  std::string Value = P.settings->Get(PackagePathKey).value_or("");
  if (Value.empty()) {
    std::string Qpk = ExeFolder() + "QPK";
    if (P.files->FolderExists(Qpk)) {
      Value = Qpk;
      StorePackageFolder(Value);
    }
  }
  return Value.empty() ? std::string() : AddBackslash(Value);
}

void StorePackageFolder(const std::string &Path) {
  Platform::Current().settings->Set(PackagePathKey, Path);
}

bool IsFullPackage() {
  return ReadIniInteger(GameFolder + "FBW_RT.ini", "FBW_RT", "FullPackageFlag", 0) != 0;
}

bool IsRiffFile(const std::string &Path) {
  auto Head = Platform::Current().files->ReadHead(Path, 4);
  return Head && Head->size() == 4 && (*Head)[0] == 'R' && (*Head)[1] == 'I' && (*Head)[2] == 'F' &&
         (*Head)[3] == 'F';
}

std::string ExeFolder() {
  const std::string &Exe = Platform::Current().programPath;
  size_t Slash = Exe.rfind('/');
  return Slash == std::string::npos ? std::string("/") : Exe.substr(0, Slash + 1);
}

std::string AddBackslash(const std::string &Path) {
  if (Path.empty())
    return "/";
  // Walk by characters so that a trail byte 0x5C is not taken for a separator.
  bool EndsInSeparator = false;
  for (size_t I = 0; I < Path.size(); ++I) {
    uint8_t C = static_cast<uint8_t>(Path[I]);
    if (IsLeadByte(C) && I + 1 < Path.size()) {
      ++I;
      EndsInSeparator = false;
    } else {
      EndsInSeparator = C == '/' || C == '\\';
    }
  }
  return EndsInSeparator ? Path : Path + "/";
}

std::string DocumentsFolder() {
  std::string D = Platform::Current().folders->Documents();
  if (!D.empty())
    return AddBackslash(D);
  return DesktopFolder();
}

std::string DesktopFolder() {
  std::string D = Platform::Current().folders->Desktop();
  if (D.empty())
    throw Exception(SDesktopNotFound);
  return AddBackslash(D);
}

int32_t Clamp(int32_t Value, int32_t Min, int32_t Max) {
  int32_t R = Value;
  if (R > Max)
    R = Max;
  // The minimum is tested last: with Min above Max it wins for smaller values.
  if (Value < Min)
    R = Min;
  return R;
}

bool IsAsciiLetter(uint8_t B) {
  return (B >= 'A' && B <= 'Z') || (B >= 'a' && B <= 'z');
}

} // namespace fbw
