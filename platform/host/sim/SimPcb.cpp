// The substitute host's PCB server: object factory, edit bracket, options and the jump process.
#include "platform/host/sim/SimPcb.h"

#include "platform/host/HostError.h"
#include "platform/host/Processes.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <limits>

// Gives the substitute host a working PCB editor: it makes boards and objects with default sizes,
// tells which board or library is in front, and runs the jump, deselect and layer-step processes.
// Server calls and processes start from the context's current document and go on to the board it
// holds. The context also carries the script, which hears of a factory call before an object is
// made, and the log that records cursor moves, option changes and edit brackets. A library is
// reached through its board, so AttachLibrary must have tied the two before LibraryOfBoard can
// find it.
std::shared_ptr<TSimBoard> AttachBoard(const std::shared_ptr<TSimServerDocument>& aDocument)
{
  if (!aDocument->Board)
  {
    aDocument->Board = std::make_shared<TSimBoard>(aDocument->FileName, aDocument->Ctx);
    // Without this link the board would go by its own copy of the file name, and its edits would
    // not mark the document as modified.
    aDocument->Board->Document = aDocument;
  }
  return aDocument->Board;
}

void TSimPcbSystemOptions::SetState_DoOnlineDRC(bool aValue)
{
  DoOnlineDRC = aValue;
  // Logged on each call, also when the value stays the same.
  Ctx->Log.Add("pcb-online-drc", {aValue ? "1" : "0"});
}

void TSimPcbSystemOptions::SetState_PolygonRepour(TPolygonRepourMode aMode)
{
  // TSimBoard::RepourMode reads this through the context when a repour message arrives.
  PolygonRepour = aMode;
  Ctx->Log.Add("pcb-polygon-repour", {IntToStr(static_cast<int>(aMode))});
}

// Picks the class by kind and fills in default sizes. The object lies on no board until
// AddPCBObject takes it. The board's add builders cast the result without a check, so the class
// made for a kind must stay the one its builder expects, or derive from it.
std::shared_ptr<TSimPrimitive> NewSimObject(TObjectId aKind)
{
  switch (aKind)
  {
  case eTrackObject:
  {
    auto track = std::make_shared<TSimTrack>();
    // 10 mil, that is 10 * 10000 = 100000 host units.
    track->Width = cDefaultTrackWidth;
    return track;
  }
  case eArcObject:
  {
    auto arc = std::make_shared<TSimArc>();
    arc->LineWidth = cDefaultTrackWidth;
    return arc;
  }
  case ePadObject:
  {
    auto pad = std::make_shared<TSimPad2>();
    // Starts as a multi-layer pad with a 30 mil hole in 60 mil copper, which leaves a ring 15 mil
    // wide.
    pad->Layer = MultiLayerV7();
    pad->TopXSize = pad->TopYSize = pad->MidXSize = pad->MidYSize = pad->BotXSize = pad->BotYSize =
        cDefaultPadSize;
    pad->HoleSize = cDefaultPadHole;
    pad->PowerPlaneClearance = cDefaultPlaneClearance;
    pad->PowerPlaneReliefExpansion = cDefaultReliefExpansion;
    pad->ReliefAirGap = cDefaultReliefAirGap;
    pad->ReliefConductorWidth = cDefaultReliefConductorWidth;
    return pad;
  }
  case eViaObject:
  {
    auto via = std::make_shared<TSimVia>();
    via->Size = cDefaultViaSize;
    via->HoleSize = cDefaultViaHole;
    via->PowerPlaneClearance = cDefaultPlaneClearance;
    via->PowerPlaneReliefExpansion = cDefaultReliefExpansion;
    via->ReliefAirGap = cDefaultReliefAirGap;
    via->ReliefConductorWidth = cDefaultReliefConductorWidth;
    return via;
  }
  case eTextObject:
  {
    auto text = std::make_shared<TSimText>();
    text->Size = cDefaultTextSize;
    text->Width = cDefaultTextWidth;
    return text;
  }
  case eFillObject:
    return std::make_shared<TSimFill>();
  case eRegionObject:
    return std::make_shared<TSimRegion>();
  case ePolyObject:
    return std::make_shared<TSimPolygon>();
  case eSplitPlaneObject:
    return std::make_shared<TSimSplitPlane>();
  case eComponentBodyObject:
    return std::make_shared<TSimComponentBody>();
  case eComponentObject:
  {
    auto component = TSimComponent::Create();
    // The component brings its own two texts; they get the same size and stroke width as a free
    // text.
    for (auto* text : {component->DesignatorText.get(), component->CommentText.get()})
    {
      text->Size = cDefaultTextSize;
      text->Width = cDefaultTextWidth;
    }
    return component;
  }
  default:
    return nullptr;
  }
}

TSimPcbServer::TSimPcbServer(TSimContextPtr aCtx)
    : TSimServerModule(std::move(aCtx), cPcbServerModuleName, {"PCB", "PCBLIB"}),
      Options(std::make_shared<TSimPcbSystemOptions>(Ctx))
{
  // Boards read the options from the context, so they need no link to this server.
  Ctx->PcbOptions = Options;
}

std::shared_ptr<IPCB_Board> TSimPcbServer::GetCurrentPCBBoard()
{
  // The script hears of the call before the document is looked at, so also when the answer is
  // nullptr.
  Ctx->Script.Hit("IPCB_ServerInterface.GetCurrentPCBBoard");
  auto document = Ctx->CurrentDocument.lock();
  if (!document || !(SameText(document->Kind, "PCB") || SameText(document->Kind, "PCBLIB")))
    return nullptr;
  return document->Board;
}

std::shared_ptr<TSimLibrary> TSimPcbServer::LibraryOfBoard(const IPCB_Board* aBoard) const
{
  // Without this test a null board would match a library that has no board yet.
  if (!aBoard)
    return nullptr;
  for (const auto& library : Libraries)
    if (library->LibraryBoard.get() == aBoard)
      return library;
  return nullptr;
}

std::shared_ptr<IPCB_Library> TSimPcbServer::GetCurrentPCBLibrary()
{
  Ctx->Script.Hit("IPCB_ServerInterface.GetCurrentPCBLibrary");
  auto document = Ctx->CurrentDocument.lock();
  if (!document || !SameText(document->Kind, "PCBLIB"))
    return nullptr;
  // A PCBLIB document whose board belongs to no attached library gives nullptr here.
  return LibraryOfBoard(document->Board.get());
}

std::shared_ptr<IPCB_LibComponent> TSimPcbServer::CreatePCBLibComp()
{
  Ctx->Script.Hit("IPCB_ServerInterface.CreatePCBLibComp");
  if (EmptyFactoryResults)
    return nullptr;
  return std::make_shared<TSimLibComponent>();
}

std::shared_ptr<IPCB_Rule> TSimPcbServer::PCBRuleFactory(TRuleKind aRuleKind)
{
  Ctx->Script.Hit("IPCB_ServerInterface.PCBRuleFactory");
  std::string answer;
  // A queued "empty" fails this one call, while EmptyFactoryResults below fails each call for as
  // long as it is set.
  if (Ctx->Script.TakeAnswer("IPCB_ServerInterface.PCBRuleFactory", answer) &&
      SameText(answer, "empty"))
    return nullptr;
  if (EmptyFactoryResults)
    return nullptr;
  return NewSimRule(aRuleKind);
}

void AttachLibrary(TSimPcbServer& aServer, const std::shared_ptr<TSimServerDocument>& aDocument,
                   const std::shared_ptr<TSimLibrary>& aLibrary)
{
  // Keeps the board's own name in step, for when the document is gone and GetState_FileName falls
  // back to it.
  aLibrary->LibraryBoard->FileName = aDocument->FileName;
  aLibrary->LibraryBoard->Document = aDocument;
  aDocument->Board = aLibrary->LibraryBoard;
  // Attaching the same library again must not list it twice.
  if (std::find(aServer.Libraries.begin(), aServer.Libraries.end(), aLibrary) ==
      aServer.Libraries.end())
    aServer.Libraries.push_back(aLibrary);
}

std::shared_ptr<IPCB_Primitive> TSimPcbServer::PCBObjectFactory(TObjectId aObjectId, TDimensionKind,
                                                                TObjectCreationMode)
{
  Ctx->Script.Hit("IPCB_ServerInterface.PCBObjectFactory");
  std::string answer;
  if (Ctx->Script.TakeAnswer("IPCB_ServerInterface.PCBObjectFactory", answer) &&
      SameText(answer, "empty"))
    return nullptr;
  if (EmptyFactoryResults)
    return nullptr;
  auto object = NewSimObject(aObjectId);
  // A region from the editor logs its member calls.
  if (auto region = std::dynamic_pointer_cast<TSimRegion>(object))
    region->Ctx = Ctx;
  return object;
}

void TSimPcbServer::PreProcess()
{
  Ctx->Script.Hit("IPCB_ServerInterface.PreProcess");
  // Counted up before logging, while PostProcess logs before counting down, so both ends of a
  // bracket show the same depth: two nested brackets log 1, 2, 2, 1.
  ++ProcessDepth;
  Ctx->Log.Add("pcb-preprocess", {IntToStr(ProcessDepth)});
}

void TSimPcbServer::PostProcess()
{
  Ctx->Script.Hit("IPCB_ServerInterface.PostProcess");
  Ctx->Log.Add("pcb-postprocess", {IntToStr(ProcessDepth)});
  // An unmatched PostProcess logs 0 and leaves the depth at 0.
  if (ProcessDepth > 0)
    --ProcessDepth;
}

std::vector<std::shared_ptr<TSimBoard>> TSimPcbServer::Boards() const
{
  std::vector<std::shared_ptr<TSimBoard>> boards;
  for (const auto& document : DocumentList)
    if (document && document->Board)
      boards.push_back(document->Board);
  return boards;
}

int TSimPcbServer::LiveIteratorCount() const
{
  int count = 0;
  for (const auto& board : Boards())
    count += board->LiveIterators();
  return count;
}

namespace
{

/// A host unit value from a display-unit text ("." or "," as decimal separator).
bool DisplayToCoord(std::string aText, TUnit aUnit, double& aValue)
{
  // "2,54" and "2.54" both read as 2.54, whatever the system's separator is.
  for (char& c : aText)
    if (c == ',')
      c = '.';
  TFormatSettings dot;
  dot.DecimalSeparator = '.';
  double value = 0;
  if (!TryStrToFloat(aText, value, dot))
    return false;
  // A metric value is turned into mils first: 2.54 mm is 100 mil. The result is written only when
  // the text was a number.
  aValue = aUnit == eMetric ? value * cHostUnitsPerMil / cMmPerMil : value * cHostUnitsPerMil;
  return true;
}

} // namespace

void TSimPcbProcessLauncher::RunProcess(const std::string& aProcess, const std::string& aParameters,
                                        const std::shared_ptr<IServerDocumentView>& aContext)
{
  // The base launcher handles each process first; names not matched below end there.
  TSimProcessLauncher::RunProcess(aProcess, aParameters, aContext);
  if (SameText(aProcess, "PCB:Jump"))
    Jump(aParameters);
  else if (SameText(aProcess, "PCB:DeSelect"))
    DeselectAll(aParameters);
  else if (SameText(aProcess, "PCB:SetCurrentLayer"))
    StepLayer(aParameters);
}

void TSimPcbProcessLauncher::StepLayer(const std::string& aParameters)
{
  std::string layer;
  auto document = Ctx->CurrentDocument.lock();
  if (document && SameText(document->Kind, "PCB") && document->Board &&
      GetParameter(aParameters, "LayerName", layer) && SameText(layer, "Next"))
    document->Board->StepCurrentLayer();
}

void TSimPcbProcessLauncher::DeselectAll(const std::string& aParameters)
{
  std::string scope;
  // A missing scope is treated like a scope other than All: nothing is deselected.
  if (!GetParameter(aParameters, "Scope", scope) || !SameText(scope, "All"))
    return;
  auto document = Ctx->CurrentDocument.lock();
  auto board = document ? document->Board : nullptr;
  if (!board)
    return;
  for (const auto& object : board->Objects())
    object->Selected = false;
  // Footprint primitives are reached through the Children lists of the library that owns this
  // board, as the loop above covers only what lies on the board itself.
  if (auto server = Server.lock())
    for (const auto& library : server->Libraries)
      if (library && library->LibraryBoard == board)
        for (const auto& footprint : library->Components)
          for (const auto& child : footprint->Children)
            child->Selected = false;
}

void TSimPcbProcessLauncher::Jump(const std::string& aParameters)
{
  std::string object, x, y;
  if (!GetParameter(aParameters, "Object", object) || !SameText(object, "location"))
    return;
  auto document = Ctx->CurrentDocument.lock();
  auto board = document && SameText(document->Kind, "PCB") ? document->Board : nullptr;
  if (!board || !GetParameter(aParameters, "Location.X", x) ||
      !GetParameter(aParameters, "Location.Y", y))
    return;
  // Both texts are converted before the cursor is touched, so a bad Y does not leave X moved. With
  // the origin at 1000000, "100" in mils gives 2000000.
  double dx = 0, dy = 0;
  if (!DisplayToCoord(x, board->DisplayUnit, dx) || !DisplayToCoord(y, board->DisplayUnit, dy))
    return;
  // A location the board's 32-bit coordinates cannot hold is refused, not wrapped round.
  const double cx = board->XOrigin + dx, cy = board->YOrigin + dy;
  // The limits reach half a unit past the range because the value is rounded afterwards.
  auto fits = [](double v)
  {
    return v >= std::numeric_limits<TCoord>::min() - 0.5 &&
           v < std::numeric_limits<TCoord>::max() + 0.5;
  };
  if (!fits(cx) || !fits(cy))
    throw EHostError("PCB:Jump : location outside the board's coordinate range");
  board->XCursor = static_cast<TCoord>(Round(cx));
  board->YCursor = static_cast<TCoord>(Round(cy));
  // The log holds absolute coordinates, not those relative to the origin that the parameters gave.
  Ctx->Log.Add("pcb-cursor",
               {board->GetState_FileName(), IntToStr(board->XCursor), IntToStr(board->YCursor)});
}
