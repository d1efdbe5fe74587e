/*
 * Checks the header string, then walks the sections of a save stream by id and length, reads each
 * body into the matching singleton of a temporary root and prints it before going on to the next.
 * Those singletons are reached through the same globals as a running game's, so the pointers are
 * kept before the root is built and put back after it is gone.
 */
#include "world/SaveDump.h"

#include <tuple>

#include "battlers/VGD_Monster.h"
#include "battlers/VGD_Player.h"
#include "data/Ber.h"
#include "data/CatalogDump.h"
#include "resources/StringTable.h"
#include "shell/ShellContext.h"
#include "world/SaveData.h"
#include "world/VGD_CommonEvent.h"
#include "world/VGD_Map.h"
#include "world/VGD_Panorama.h"
#include "world/VGD_Party.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_Picture.h"
#include "world/VGD_Screen.h"
#include "world/VGD_Scripter.h"
#include "world/VGD_Ship.h"
#include "world/VGD_System.h"
#include "world/VGD_Teleport.h"

namespace fbw {

namespace {

// The dump's own root takes over the singletons' globals while it lives;
// whatever game the caller runs gets them back afterwards.
class TGlobalsKeeper {
public:
  // Copies pointers only and owns nothing; the caller's objects stay alive and unchanged while the
  // globals point elsewhere.
  TGlobalsKeeper()
      : Kept{VekgSaveHeader, VekgSystem,   VekgScreen,      VekgPicture,   VekgParty,         VekgShip1,
             VekgShip2,      VekgShip3,    VekgPlayer,      VekgPartyInfo, VekgTeleport,      VekgMap,
             VekgPanorama,   VekgScripter, VekgCommonEvent, VekgMonster,   VekgBattleScripter},
        Shell(ShellContext()) {}
  // Also runs when a read error unwinds the dump, so the caller gets its globals back after a
  // damaged file too.
  ~TGlobalsKeeper() {
    std::tie(VekgSaveHeader, VekgSystem, VekgScreen, VekgPicture, VekgParty, VekgShip1, VekgShip2, VekgShip3,
             VekgPlayer, VekgPartyInfo, VekgTeleport, VekgMap, VekgPanorama, VekgScripter, VekgCommonEvent,
             VekgMonster, VekgBattleScripter) = Kept;
    SetShellContext(Shell);
  }

private:
  std::tuple<TVekgSaveHeader *, TVekgSystem *, TVekgScreen *, TVekgPicture *, TVekgParty *, TVekgShip *,
             TVekgShip *, TVekgShip *, TVekgPlayer *, TVekgPartyInfo *, TVekgTeleport *, TVekgMap *,
             TVekgPanorama *, TVekgScripter *, TVekgCommonEvent *, TVekgMonster *, TVekgBattleScripter *>
      Kept;
  TShellContext *Shell;
};

} // namespace

void DumpSaveFile(TMemoryStream &Stream, std::string &Out) {
  // Must stand before Root: locals are destroyed in reverse order, so Root frees its singletons
  // first and the kept pointers return last. Declared after Root, the keeper would save Root's own
  // pointers.
  TGlobalsKeeper Keeper;
  TVekgSaveData Root;
  std::string Header;
  ReadBerString(Stream, Header);
  if (Header != SaveFileHeader)
    throw EReadError(SBadSaveFileHeader);
  while (Stream.Position() < Stream.Size()) {
    int32_t Id = ReadBerInteger(Stream);
    int32_t Length = ReadBerInteger(Stream);
    // A negative length would move the position back at the end of the loop, and the same bytes
    // could be read for ever.
    if (Length < 0)
      RaiseStreamReadError();
    int64_t Body = Stream.Position();
    std::string Section = "Section" + std::to_string(Id);
    DumpLine(Out, Section + ".Length", std::to_string(Length));
    // The plain record reads of the base classes, without the load hooks.
    auto Record = [&](TCatalogBaseItem &R, const char *Name) {
      // The qualified name calls the base version directly and bypasses any override.
      R.TCatalogBaseItem::LoadFromStream(Stream);
      DumpRecord(R, Name, Out);
    };
    auto List = [&](TCatalog &L, const char *Name) {
      L.TCatalog::LoadFromStream(Stream);
      DumpList(L, Name, Out);
    };
    switch (Id) {
    case 100:
      Record(*VekgSaveHeader, "VekgSaveHeader");
      break;
    case 101:
      Record(*VekgSystem, "VekgSystem");
      break;
    case 102:
      Record(*VekgScreen, "VekgScreen");
      break;
    case 103:
      List(*VekgPicture, "VekgPicture");
      break;
    case 104:
      // Must come before the counter is copied to the map, which needs the party's value just
      // read.
      Record(*VekgParty, "VekgParty");
      // The dump shows the saved map events whatever map file exists now.
      VekgMap->LoadedMapSaveCounter = VekgParty->MapSaveCount;
      break;
    case 105:
      Record(*VekgShip1, "VekgShip1");
      break;
    case 106:
      Record(*VekgShip2, "VekgShip2");
      break;
    case 107:
      Record(*VekgShip3, "VekgShip3");
      break;
    case 108:
      List(*VekgPlayer, "VekgPlayer");
      break;
    case 109:
      Record(*VekgPartyInfo, "VekgPartyInfo");
      break;
    case 110:
      List(*VekgTeleport, "VekgTeleport");
      break;
    case 111:
      Record(*VekgMap, "VekgMap");
      break;
    case 112:
      Record(*VekgPanorama, "VekgPanorama");
      break;
    case 113:
      Record(*VekgScripter, "VekgScripter");
      break;
    case 114:
      List(*VekgCommonEvent, "VekgCommonEvent");
      break;
    // A section with an unknown id leaves only its length line.
    default:
      break;
    }
    // The declared length decides where the next section starts, however much the reader took: a
    // body at 40 with length 12 leads to 52.
    Stream.SetPosition(Body + Length);
  }
}

} // namespace fbw
