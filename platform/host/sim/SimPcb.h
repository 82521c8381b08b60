// Chief header of the substitute host's PCB editor: the PCB server with its object factory, rule
// factory, edit bracket and options, boards, primitives, regions and polygons, rules, bodies,
// libraries, iterators and board files.
#pragma once

#include "platform/host/Pcb.h"
#include "platform/host/sim/SimDocuments.h"
#include "platform/host/sim/SimGui.h"
#include "platform/host/sim/SimPcbBoard.h"
#include "platform/host/sim/SimPcbBodies.h"
#include "platform/host/sim/SimPcbIterators.h"
#include "platform/host/sim/SimPcbLibrary.h"
#include "platform/host/sim/SimPcbPrimitives.h"
#include "platform/host/sim/SimPcbRegions.h"
#include "platform/host/sim/SimPcbRules.h"
#include "platform/host/sim/SimStrokeFont.h"

#include <memory>
#include <string>

/// Gives a PCB document a new empty board (imperial, origin 0, 0) unless it has one; returns the
/// board.
std::shared_ptr<TSimBoard> AttachBoard(const std::shared_ptr<TSimServerDocument>& aDocument);

class TSimPcbServer;
/// Makes aLibrary the library of a PCB library document: the document holds the library's board
/// (renamed to the document's name) and the server keeps the library.
void AttachLibrary(TSimPcbServer& aServer, const std::shared_ptr<TSimServerDocument>& aDocument,
                   const std::shared_ptr<TSimLibrary>& aLibrary);

/// The PCB editor's options; a change of the online check is logged "pcb-online-drc" 0/1.
class TSimPcbSystemOptions : public IPCB_SystemOptions
{
public:
  explicit TSimPcbSystemOptions(TSimContextPtr aCtx) : Ctx(std::move(aCtx)) {}
  bool GetState_DoOnlineDRC() override { return DoOnlineDRC; }
  void SetState_DoOnlineDRC(bool aValue) override;
  TSimContextPtr Ctx;
  bool DoOnlineDRC = true;
};

// Object factory defaults (host units).
inline constexpr TCoord cSimMil = 10000;
inline constexpr TCoord cDefaultTrackWidth = 10 * cSimMil;
inline constexpr TCoord cDefaultPadSize = 60 * cSimMil;
inline constexpr TCoord cDefaultPadHole = 30 * cSimMil;
inline constexpr TCoord cDefaultViaSize = 50 * cSimMil;
inline constexpr TCoord cDefaultViaHole = 28 * cSimMil;
inline constexpr TCoord cDefaultTextSize = 60 * cSimMil;
inline constexpr TCoord cDefaultTextWidth = 10 * cSimMil;
inline constexpr TCoord cDefaultPlaneClearance = 20 * cSimMil;
inline constexpr TCoord cDefaultReliefExpansion = 20 * cSimMil;
inline constexpr TCoord cDefaultReliefAirGap = 10 * cSimMil;
inline constexpr TCoord cDefaultReliefConductorWidth = 10 * cSimMil;

/// A new object of a kind with the factory's defaults; nullptr for kinds this editor does not make.
std::shared_ptr<TSimPrimitive> NewSimObject(TObjectId aKind);

/// The PCB server module: keeps PCB and PCB library documents; the current board is the board of
/// the document in front when that is a PCB or a PCB library (the library's board), the current
/// library the library of the PCB library document in front. Logs "pcb-preprocess" and
/// "pcb-postprocess" with the nesting depth. Fault names "IPCB_ServerInterface.<Method>".
class TSimPcbServer : public TSimServerModule, public IPCB_ServerInterface
{
public:
  explicit TSimPcbServer(TSimContextPtr aCtx);
  std::shared_ptr<IPCB_Board> GetCurrentPCBBoard() override;
  /// Empty when EmptyFactoryResults is set or the answer "IPCB_ServerInterface.PCBObjectFactory"
  /// = "empty" is queued (used once).
  std::shared_ptr<IPCB_Primitive> PCBObjectFactory(TObjectId aObjectId,
                                                   TDimensionKind aDimensionKind,
                                                   TObjectCreationMode aCreationMode) override;
  void PreProcess() override;
  void PostProcess() override;
  std::shared_ptr<IPCB_SystemOptions> SystemOptions() override { return Options; }
  /// Empty under the same injection as the object factory (answer key
  /// "IPCB_ServerInterface.PCBRuleFactory").
  std::shared_ptr<IPCB_Rule> PCBRuleFactory(TRuleKind aRuleKind) override;
  std::shared_ptr<IPCB_Library> GetCurrentPCBLibrary() override;
  /// A new empty footprint (empty under EmptyFactoryResults).
  std::shared_ptr<IPCB_LibComponent> CreatePCBLibComp() override;

  /// The library whose board aBoard is; nullptr when none.
  std::shared_ptr<TSimLibrary> LibraryOfBoard(const IPCB_Board* aBoard) const;

  /// Boards of the open PCB documents, in document order.
  std::vector<std::shared_ptr<TSimBoard>> Boards() const;
  /// Iterators made and not handed back, over every open board.
  int LiveIteratorCount() const;

  std::shared_ptr<TSimPcbSystemOptions> Options;
  /// Libraries of the PCB library documents (AttachLibrary).
  std::vector<std::shared_ptr<TSimLibrary>> Libraries;
  bool EmptyFactoryResults = false;
  int ProcessDepth = 0;
};

/// The process launcher of a host with a PCB editor: "PCB:Jump" with Object=location moves the
/// current board's cursor to Location.X, Location.Y (display units, relative to the origin);
/// "PCB:DeSelect" with Scope=All clears the selection of the document in front (a board's
/// objects, or a library's footprint primitives).
class TSimPcbProcessLauncher : public TSimProcessLauncher
{
public:
  using TSimProcessLauncher::TSimProcessLauncher;
  void RunProcess(const std::string& aProcess, const std::string& aParameters,
                  const std::shared_ptr<IServerDocumentView>& aContext) override;
  /// The PCB editor whose libraries "PCB:DeSelect" looks through.
  std::weak_ptr<TSimPcbServer> Server;

private:
  void Jump(const std::string& aParameters);
  void DeselectAll(const std::string& aParameters);
};
