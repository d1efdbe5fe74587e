#include "data/VD_Event.h"

#include <algorithm>

#include "data/Ber.h"
#include "data/CatalogDump.h"

namespace fbw {

// ---- TVekEventScriptList ----

TVekEventScriptLine* TVekEventScriptList::Add(std::unique_ptr<TVekEventScriptLine> Line) {
  if (!Line) return nullptr;
  Lines.push_back(std::move(*Line));
  return &Lines.back();
}

TVekEventScriptLine* TVekEventScriptList::Add(int32_t Code, int32_t Indent, std::string Text,
                                              std::vector<int32_t> Params) {
  TVekEventScriptLine& L = Lines.emplace_back();
  L.Code = Code;
  L.Indent = Indent;
  L.Text = std::move(Text);
  L.Params = std::move(Params);
  return &L;
}

void TVekEventScriptList::ReadFrom(TStream& Stream) {
  // The commands are decoded into the lines already held, reusing their text
  // and parameter storage (a reload of the same list allocates nothing); the
  // lines past the last one decoded go at the end, also on a read error, so
  // the list then holds exactly the commands decoded whole.
  size_t N = 0;
  try {
    ReadThroughView(Stream, [this, &N](TByteViewStream& View) {
      while (!View.AtEnd()) {
        if (N == Lines.size()) Lines.emplace_back();
        TVekEventScriptLine& L = Lines[N];
        L.Code = ReadBerInteger(View);
        L.Indent = ReadBerInteger(View);
        ReadBerString(View, L.Text);
        int32_t Count = ReadBerInteger(View);
        // Every parameter takes at least one byte: a count the bytes left cannot
        // hold (or a negative one) is a read error before anything is allocated.
        if (Count < 0 || Count > View.Left()) RaiseStreamReadError();
        L.Params.resize(static_cast<size_t>(Count));
        for (auto& P : L.Params) P = ReadBerInteger(View);
        ++N;
      }
    });
  } catch (...) {
    Lines.resize(N);
    throw;
  }
  Lines.resize(N);
}

void TVekEventScriptList::WriteTo(TStream& Stream) const {
  for (const auto& L : Lines) {
    WriteBerInteger(Stream, L.Code);
    WriteBerInteger(Stream, L.Indent);
    WriteBerString(Stream, L.Text);
    WriteBerInteger(Stream, L.ParamCount());
    for (int32_t P : L.Params) WriteBerInteger(Stream, P);
  }
}

void TVekEventScriptList::Assign(const TVekEventScriptList& Other) {
  if (&Other == this) return;
  TMemoryStream S;
  Other.WriteTo(S);
  S.SetPosition(0);
  ReadFrom(S);
}

// ---- TVekBaseEventPageItem ----

void TVekBaseEventPageItem::BindCommands(int32_t FieldId, int32_t CountId, TCatalogVarData& V) {
  if (FieldId == CountId) V.BindInteger("CommandBytesCount", &CommandBytesCount, 0);
  if (FieldId == CountId + 1) V.BindGrowableBlock("CommandBytes", &CommandBytes, CommandBytesCount);
}

void TVekBaseEventPageItem::Clear() {
  CommandBytesCount = 4;
  CommandBytes.assign(4, 0);
  // While a load reads the fields, the decode waits for the bytes read.
  if (Loading)
    DecodePending = true;
  else
    DecodeCommands();
}

void TVekBaseEventPageItem::DecodeCommands() {
  // Only the stored bytes are decoded when the count and the block disagree.
  size_t N = std::min(CommandBytes.size(), static_cast<size_t>(std::max<int32_t>(0, CommandBytesCount)));
  TByteViewStream S(CommandBytes.data(), static_cast<int64_t>(N));
  Commands.ReadFrom(S);
}

void TVekBaseEventPageItem::EncodeCommands() {
  TMemoryStream S;
  Commands.WriteTo(S);
  CommandBytes = std::move(S.Bytes());
  CommandBytesCount = static_cast<int32_t>(CommandBytes.size());
}

void TVekBaseEventPageItem::LoadFromStream(TStream& Stream) {
  // The fields start from Clear, whose one empty command would be decoded
  // only to be replaced: the list is decoded once, from the bytes read. A read
  // error leaves the commands of the cleared record, as a decode right in
  // Clear would have.
  Loading = true;
  DecodePending = false;
  try {
    ReadFields(Stream);
  } catch (...) {
    Loading = false;
    if (DecodePending) {
      const uint8_t Empty[4] = {0, 0, 0, 0};
      TByteViewStream S(Empty, 4);
      Commands.ReadFrom(S);
    }
    throw;
  }
  Loading = false;
  DecodeCommands();
}

void TVekBaseEventPageItem::SaveToStream(TStream& Stream) {
  EncodeCommands();
  WriteFields(Stream);
}

void TVekBaseEventPageItem::DumpDecoded(const std::string& Path, std::string& Out) {
  for (int32_t I = 0; I < Commands.Count(); ++I) {
    const TVekEventScriptLine& L = *Commands.Items(I);
    std::string V = "code " + std::to_string(L.Code) + " indent " + std::to_string(L.Indent) + " text " +
                    DumpQuote(L.Text) + " params [";
    for (size_t K = 0; K < L.Params.size(); ++K) V += (K ? ", " : "") + std::to_string(L.Params[K]);
    DumpLine(Out, Path + ".Commands[" + std::to_string(I) + "]", V + "]");
  }
}

// ---- TVekEventCondition ----

void TVekEventCondition::GetField(int32_t FieldId, TCatalogVarData& V, bool) {
  switch (FieldId) {
    case 1: V.BindBlock("Flags", &Flags); break;
    case 2: V.BindInteger("SwitchA", &SwitchA, 1); break;
    case 3: V.BindInteger("SwitchB", &SwitchB, 1); break;
    case 4: V.BindInteger("VariableId", &VariableId, 1); break;
    case 5: V.BindInteger("VariableValue", &VariableValue, 0); break;
    case 6: V.BindInteger("ItemId", &ItemId, 1); break;
    // Deliberately written against 0 while Clear gives 1: a stored 0 reads back as hero 1, as stored files expect.
    case 7: V.BindInteger("HeroId", &HeroId, 0); break;
    case 8: V.BindInteger("Timer1Seconds", &Timer1Seconds, 0); break;
    case 9: V.BindInteger("Timer2Seconds", &Timer2Seconds, 0); break;
    case 10: V.BindInteger("VariableCompare", &VariableCompare, 1); break;
  }
}

void TVekEventCondition::Clear() {
  Flags = 0;
  SwitchA = SwitchB = VariableId = 1;
  VariableValue = 0;
  ItemId = 1;
  HeroId = 1;
  Timer1Seconds = Timer2Seconds = 0;
  VariableCompare = 1;
}

bool TVekEventCondition::VariableHolds(int32_t Value) const {
  switch (VariableCompare) {
    case 0: return Value == VariableValue;
    case 1: return Value >= VariableValue;
    case 2: return Value <= VariableValue;
    case 3: return Value > VariableValue;
    case 4: return Value < VariableValue;
    case 5: return Value != VariableValue;
    default: return true;
  }
}

// ---- TVekEventPageItem ----

void TVekEventPageItem::GetField(int32_t FieldId, TCatalogVarData& V, bool) {
  switch (FieldId) {
    case 2: V.BindRecord("Condition", &Condition); break;
    case 21: V.BindString("SheetName", &SheetName, true); break;
    case 22: V.BindInteger("SheetIndex", &SheetIndex, 0); break;
    case 23: V.BindBlock("Direction", &Direction); break;
    case 24: V.BindInteger("Pattern", &Pattern, 1); break;
    case 25: V.BindBlock("Transparent", &Transparent); break;
    case 31: V.BindBlock("MoveType", &MoveType); break;
    case 32: V.BindInteger("MoveFrequency", &MoveFrequency, 3); break;
    case 33: V.BindBlock("Trigger", &Trigger); break;
    case 34: V.BindBlock("Layer", &Layer); break;
    case 35: V.BindBlock("ForbidOverlap", &ForbidOverlap); break;
    case 36: V.BindBlock("AnimationType", &AnimationType); break;
    case 37: V.BindInteger("Speed", &Speed, 3); break;
    case 41: V.BindRecord("MoveRoute", &MoveRoute); break;
    default: BindCommands(FieldId, 51, V); break;
  }
}

void TVekEventPageItem::Clear() {
  TVekBaseEventPageItem::Clear();
  Condition.Clear();
  SheetName.clear();
  SheetIndex = 0;
  Direction = 2;
  Pattern = 1;
  Transparent = 0;
  MoveType = 0;
  MoveFrequency = 3;
  Trigger = 0;
  Layer = 0;
  ForbidOverlap = 0;
  AnimationType = 0;
  Speed = 3;
  MoveRoute.Clear();
}

// ---- TVekEventItem ----

void TVekEventItem::GetField(int32_t FieldId, TCatalogVarData& V, bool) {
  switch (FieldId) {
    case 1: V.BindString("Name", &Name, true); break;
    case 2: V.BindInteger("X", &X, 0); break;
    case 3: V.BindInteger("Y", &Y, 0); break;
    case 5: V.BindList("Pages", &Pages); break;
  }
}

void TVekEventItem::Clear() {
  Name.clear();
  X = Y = 0;
  Pages.SetCount(1);
}

} // namespace fbw
