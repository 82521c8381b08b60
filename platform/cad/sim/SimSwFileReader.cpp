// The document reader of the substitute CAD program: a document's tree read into a document,
// feature by feature, references by name resolved once every feature exists.
#include "platform/cad/sim/SimSwFileFormat.h"
#include "platform/cad/sim/SimSwStep.h"
#include "platform/rtl/JsonPath.h"
#include "platform/rtl/PathUtils.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/win/Files.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace SwFileFormat
{

namespace
{

/// Reads a document; references by name are resolved once every feature exists.
class TDocumentReader
{
public:
  // One reader serves one document. FModel, FNames, FPending and FComponents gather state during
  // Read and nothing clears them, so a second Read on the same object would trip over the first
  // document's names and run its pending steps again. The session is held by reference and has to
  // outlive the reader.
  TDocumentReader(TSimSldWorks& aSession, std::string aFolder)
      : FSession(aSession), FFolder(std::move(aFolder))
  {
  }

  /// Reads a document from its tree without the top-level features (J, "features" an empty list)
  /// and its features from aFeatures, one at a time.
  std::shared_ptr<TSimSwModel> Read(const json& J, const TFeatureSource& aFeatures)
  {
    const std::string P = "$";
    // The list names the entries this reader looks up at the top level, so a new entry has to be
    // added both here and where it is read. P starts every error location, which grows on the way
    // down, as in "$.features[2].sketch.entities[0]".
    Keys(J, P,
         {"format", "version", "type", "needsRebuild", "features", "configurations",
          "activeConfiguration", "customProperties", "summary", "material", "attributeDefinitions",
          "nameCounters", "views", "toggles"});
    if (Str(Need(J, "format", P), "$.format") != cFormat)
      Fail("$.format", std::string("\"") + cFormat + "\" expected");
    // Kept in a member because ReadPointTable asks for it much later; it has to be set before the
    // first feature is read.
    FVersion = Int(Need(J, "version", P), "$.version");
    if (FVersion < cFirstVersion || FVersion > cVersion)
      Fail("$.version", "version " + std::to_string(cFirstVersion) + " to " +
                            std::to_string(cVersion) + " expected");
    const std::string Type = Str(Need(J, "type", P), "$.type");
    if (Type != "part" && Type != "assembly")
      Fail("$.type", "\"part\" or \"assembly\" expected");
    // The model has to exist before anything else is read, because the methods below reach it
    // through FModel. Its type, part or assembly, also decides which feature kinds they accept.
    FModel = FSession.MakeDocument(Type == "assembly" ? swDocASSEMBLY : swDocPART);
    if (const json* N = Opt(J, "needsRebuild"))
      FModel->NeedsRebuild = Bool(*N, "$.needsRebuild");
    // Definitions come before features because ReadAttribute looks its definition up at once,
    // through Definition, and does not queue it as references to features are queued.
    if (const json* D = Opt(J, "attributeDefinitions"))
      ReadDefinitions(*D, "$.attributeDefinitions");
    // Only the presence and the array form of this entry are checked. The features themselves
    // arrive through the callback below, so items in this list would not be read.
    const json& Features = Need(J, "features", P);
    if (!Features.is_array())
      Fail("$.features", "an array expected");
    // The null parent marks a top-level feature. A feature joins the model only after ReadFeature
    // has returned with its sub-features complete, and the index serves only to name the place in
    // errors.
    aFeatures(
        [this](size_t I, const json& F)
        { FModel->AddFeature(ReadFeature(F, "$.features[" + std::to_string(I) + "]", nullptr)); });
    // The steps run in the order they were queued. Each seed and each folder member appends itself
    // in its own step, so both lists end up in document order.
    for (const auto& Resolve : FPending)
      Resolve();
    ReadDocumentParts(J);
    // Only a whole document registers its definitions.
    for (auto& D : FModel->StoredDefinitions)
    {
      // D is a reference into the model's list, so a definition already registered under this name
      // takes the place of the one read. Otherwise the one read becomes the session's, and the
      // model and the session share it.
      if (const auto Existing = FSession.Registered(D->DefName))
        D = Existing;
      else
      {
        D->Registered = true;
        FSession.Definitions[SimSwKey(D->DefName)] = D;
      }
    }
    // Cleared after the last step that fills the model, so that reading alone does not leave the
    // document marked as changed.
    FModel->Dirty = false;
    return FModel;
  }

private:
  TSimSldWorks& FSession;
  /// The folder of the document file being read (empty for text); a component file that is not
  /// where the document says is looked for there, as the CAD program does.
  std::string FFolder;
  int FVersion = cVersion;
  std::shared_ptr<TSimSwModel> FModel;
  // Steps that resolve names, queued while features are read and run by Read afterwards. They copy
  // the strings they need, because the JSON of a feature is only lent for one callback. The raw
  // pointers they capture belong to features that FModel keeps alive until the steps have run.
  std::vector<std::function<void()>> FPending;
  // Components by the key of their whole name, base and instance together. ReadComponent fills it,
  // and the queued steps of top-level attributes look their owners up in it.
  std::map<std::string, std::shared_ptr<TSimSwComponent>> FComponents;

  // Each definition is stored only once it is complete, so the search by Definition sees just the
  // earlier ones and doubles as the test for repeated names. Parameter names are compared the same
  // way, against those already added.
  void ReadDefinitions(const json& J, const std::string& aPath)
  {
    if (!J.is_array())
      Fail(aPath, "an array expected");
    for (size_t I = 0; I < J.size(); ++I)
    {
      const std::string P = aPath + "[" + std::to_string(I) + "]";
      Keys(J[I], P, {"name", "parameters"});
      auto D = std::make_shared<TSimSwAttributeDef>();
      D->DefName = Str(Need(J[I], "name", P), P + ".name");
      // The session itself must be owned by a shared_ptr; shared_from_this throws otherwise.
      D->Session = FSession.shared_from_this();
      if (D->DefName.empty() || Definition(D->DefName))
        Fail(P + ".name", "an empty or repeated definition name");
      const json& Params = Need(J[I], "parameters", P);
      if (!Params.is_array())
        Fail(P + ".parameters", "an array expected");
      for (size_t K = 0; K < Params.size(); ++K)
      {
        const std::string PP = P + ".parameters[" + std::to_string(K) + "]";
        Keys(Params[K], PP, {"name", "type", "default", "options"});
        TSimSwParameterDef Param{Str(Need(Params[K], "name", PP), PP + ".name"),
                                 Int(Need(Params[K], "type", PP), PP + ".type"),
                                 Num(Need(Params[K], "default", PP), PP + ".default"),
                                 Int(Need(Params[K], "options", PP), PP + ".options")};
        for (const auto& Other : D->Parameters)
          if (SameText(Other.Name, Param.Name))
            Fail(PP + ".name", "a repeated parameter name");
        D->Parameters.push_back(Param);
      }
      FModel->StoredDefinitions.push_back(D);
    }
  }

  // Searches the definitions stored in this document, not those registered in the session, and
  // returns null when none has the name.
  std::shared_ptr<TSimSwAttributeDef> Definition(const std::string& aName) const
  {
    for (const auto& D : FModel->StoredDefinitions)
      if (SameText(D->DefName, aName))
        return D;
    return nullptr;
  }

  // Reads one feature and, through ReadSubFeatures, everything below it; aParent is null at the
  // top level. The order matters: the kind decides which entries are allowed, the entries are
  // checked before they are read, and the checks of a solid against its sketch wait until the
  // sub-features are there.
  std::shared_ptr<TSimSwFeature> ReadFeature(const json& J, const std::string& aPath,
                                             TSimSwFeature* aParent)
  {
    Keys(J, aPath,
         {"name", "type", "description", "suppressed", "material", "plane", "sketch", "solid",
          "members", "attribute", "component", "transform", "pattern", "imported", "subFeatures"});
    const std::string Name = Str(Need(J, "name", aPath), aPath + ".name");
    const std::string Type = Str(Need(J, "type", aPath), aPath + ".type");
    const TSimSwFeatureKind Kind = FeatureKindOf(Type, aPath);
    if (Kind == sfkReference && (aParent || FModel->DocType != swDocASSEMBLY))
      Fail(aPath + ".type", "components belong at the top of an assembly");
    // This catches a top-level attribute without its entry before a feature is made for it. The
    // same gap below a feature is reported by CheckEntriesOfKind.
    if (Kind == sfkAttribute && !aParent && !Opt(J, "attribute"))
      Fail(aPath, "missing \"attribute\"");
    auto F = FModel->MakeFeature(Kind, Name, Type);
    // Names are claimed for the whole tree, not per parent: a sub-feature may not repeat the name
    // of a feature elsewhere, since references carry a bare name. Components are left out because
    // ReadComponent checks their names by its own rules.
    if (Kind != sfkReference)
    {
      if (Name.empty() || !FNames.insert(SimSwKey(Name)).second)
        Fail(aPath + ".name", "an empty or repeated feature name");
    }
    if (const json* D = Opt(J, "description"))
      F->SetFeatureDescription(Str(*D, aPath + ".description"));
    if (const json* S = Opt(J, "suppressed"))
      F->Suppressed = Bool(*S, aPath + ".suppressed");
    if (const json* M = Opt(J, "material"))
      F->SetMaterial(NumberArray(*M, aPath + ".material", 3, 16));
    // This has to come first: it settles that the entry of the feature's kind is present and that
    // no other kind's entry is, so ReadDataOfKind can go straight to the one it needs.
    CheckEntriesOfKind(*F, Kind, J, aPath, aParent);
    ReadDataOfKind(F, Kind, Name, J, aPath, aParent);
    ReadSubFeatures(F, J, aPath);
    // These checks need the sketch, which is a sub-feature and so is read after the solid's own
    // data. ReadSolid has already refused a negative axis; here the upper end is tested. A sketch
    // with 4 entities accepts axis 0 to 3, and axis 4 fails.
    if (F->IsSolid())
    {
      if (F->Subs().empty() || F->Subs().front()->Kind != sfkSketch)
        Fail(aPath + ".subFeatures", "a solid holds its sketch as first sub-feature");
      if (F->Kind == sfkRevolve &&
          F->Solid()->AxisSegment >= static_cast<int>(F->Subs().front()->Sketch()->Entities.size()))
        Fail(aPath + ".solid.axis", "no such segment in the sketch");
    }
    return F;
  }

  /// The kind of a feature's type name; fails for a type the format does not know.
  TSimSwFeatureKind FeatureKindOf(const std::string& aType, const std::string& aPath)
  {
    // Two type names may share a kind: "Extrusion" and "Boss" are both sfkExtrude. The type name
    // goes to MakeFeature next to the kind, so the distinction is still available there.
    static const std::map<std::string, TSimSwFeatureKind> Kinds = {
        {"RefPlane", sfkPlane},    {"ProfileFeature", sfkSketch},
        {"Extrusion", sfkExtrude}, {"Boss", sfkExtrude},
        {"Cut", sfkCut},           {"Revolution", sfkRevolve},
        {"FtrFolder", sfkFolder},  {"Attribute", sfkAttribute},
        {"CoordSys", sfkCoordSys}, {"Reference", sfkReference},
        {"LPattern", sfkPattern},  {"BaseBody", sfkImported}};
    const auto Kind = Kinds.find(aType);
    if (Kind == Kinds.end())
      Fail(aPath + ".type", "unknown feature type \"" + aType + "\"");
    return Kind->second;
  }

  /// Each kind's own entry is there, and no entry of another kind is.
  void CheckEntriesOfKind(const TSimSwFeature& F, TSimSwFeatureKind aKind, const json& J,
                          const std::string& aPath, const TSimSwFeature* aParent)
  {
    // One comparison covers both mistakes. A "Cut" with a "plane" entry has it without being a
    // plane, so true differs from false and the entry is refused. A "RefPlane" without one gives
    // false against true and is reported as missing.
    auto Require = [&](const char* aKey, TSimSwFeatureKind aFor)
    {
      const bool Has = Opt(J, aKey) != nullptr;
      if (Has != (aKind == aFor))
        Fail(aPath + "." + aKey, Has ? "does not belong to a feature of this type"
                                     : "missing for a feature of this type");
    };
    Require("plane", sfkPlane);
    Require("sketch", sfkSketch);
    Require("members", sfkFolder);
    Require("component", sfkReference);
    Require("transform", sfkCoordSys);
    Require("pattern", sfkPattern);
    Require("imported", sfkImported);
    if (aKind == sfkImported && (aParent || FModel->DocType != swDocPART))
      Fail(aPath + ".type", "imported bodies belong at the top of a part");
    // Three kinds share the "solid" entry, so the test asks IsSolid and not for a single kind.
    // IsSolid has to answer from the kind alone here, because the solid's data is attached only
    // later, by ReadSolid.
    if ((Opt(J, "solid") != nullptr) != F.IsSolid())
      Fail(aPath + ".solid", F.IsSolid() ? "missing for a solid" : "does not belong to this type");
    if ((Opt(J, "attribute") != nullptr) != (aKind == sfkAttribute))
      Fail(aPath + ".attribute", "belongs to \"Attribute\" entries only");
  }

  /// The entry of the feature's kind: plane, sketch, solid, members, tag, frame or component.
  void ReadDataOfKind(const std::shared_ptr<TSimSwFeature>& F, TSimSwFeatureKind aKind,
                      const std::string& aName, const json& J, const std::string& aPath,
                      TSimSwFeature* aParent)
  {
    switch (aKind)
    {
    case sfkPlane:
      ReadPlane(*F, Need(J, "plane", aPath), aPath + ".plane");
      break;
    case sfkSketch:
      ReadSketch(*F, Need(J, "sketch", aPath), aPath + ".sketch");
      break;
    case sfkExtrude:
    case sfkCut:
    case sfkRevolve:
      ReadSolid(*F, Need(J, "solid", aPath), aPath + ".solid");
      break;
    case sfkFolder:
      ReadMembers(*F, Need(J, "members", aPath), aPath + ".members");
      break;
    case sfkAttribute:
      ReadAttribute(F, Need(J, "attribute", aPath), aPath + ".attribute", aParent);
      break;
    case sfkCoordSys:
      F->CoordSys() = TransformArray(Need(J, "transform", aPath), aPath + ".transform");
      break;
    case sfkReference:
      ReadComponent(F, aName, Need(J, "component", aPath), aPath);
      break;
    case sfkPattern:
      if (aParent || FModel->DocType != swDocPART)
        Fail(aPath + ".type", "a pattern belongs at the top of a part");
      ReadPattern(*F, Need(J, "pattern", aPath), aPath + ".pattern");
      break;
    case sfkImported:
    {
      const json& I = Need(J, "imported", aPath);
      Keys(I, aPath + ".imported", {"step"});
      // The body is read from its step text at once, not on first use, so a text that cannot be
      // read fails the document here, with the message that SimSwReadImported gives.
      F->Hold(std::make_shared<TSimSwImported>());
      F->Imported()->Step = Str(Need(I, "step", aPath + ".imported"), aPath + ".imported.step");
      std::string Error;
      if (!SimSwReadImported(*F->Imported(), Error))
        Fail(aPath + ".imported.step", Error);
      break;
    }
    }
  }

  /// The sketches and tags under a feature, nested at most cMaxSubFeatureNesting levels.
  void ReadSubFeatures(const std::shared_ptr<TSimSwFeature>& F, const json& J,
                       const std::string& aPath)
  {
    const json* Subs = Opt(J, "subFeatures");
    if (!Subs)
      return;
    if (!Subs->is_array())
      Fail(aPath + ".subFeatures", "an array expected");
    // A hostile file could nest sub-features until the reader's stack runs out.
    if (!Subs->empty() && FNesting >= cMaxSubFeatureNesting)
      Fail(aPath + ".subFeatures",
           "sub-features nested deeper than " + std::to_string(cMaxSubFeatureNesting) + " levels");
    // The count is 0 while a top-level feature's list is checked and 8 while a feature eight
    // levels down has its own list checked. That one is refused if it holds anything, while an
    // empty list passes at any depth.
    ++FNesting;
    // Lowers the count on every way out of the scope, an exception included, so that siblings read
    // later start from the right level.
    TScopeExit Leave([this] { --FNesting; });
    for (size_t I = 0; I < Subs->size(); ++I)
    {
      const std::string SP = aPath + ".subFeatures[" + std::to_string(I) + "]";
      auto Sub = ReadFeature((*Subs)[I], SP, F.get());
      if (Sub->Kind != sfkSketch && Sub->Kind != sfkAttribute)
        Fail(SP + ".type", "sub-features are sketches and attributes");
      // The parent is set only after ReadFeature has returned, which is why aParent is handed down
      // as an argument: while a sub-feature is being read, its Parent() cannot be relied on. The
      // index is taken before the append, so the first sub-feature gets 0.
      Sub->SetParent(F.get());
      Sub->Index = static_cast<uint32_t>(F->Subs().size());
      F->EditSubs().push_back(Sub);
    }
  }

  // Keys of the feature names taken so far, at all levels, without those of components.
  std::set<std::string> FNames;
  /// Sub-feature levels being read; real documents use two (a feature, its sketch, its tag).
  static constexpr int cMaxSubFeatureNesting = 8;
  int FNesting = 0;

  // Finds a feature by name or fails at aPath, so callers may use the result without a null test.
  // It is called only from queued steps, since during reading a name may still refer to a feature
  // further on.
  TSimSwFeature* Named(const std::string& aName, const std::string& aPath)
  {
    TSimSwFeature* F = FModel->FindFeature(aName);
    if (!F)
      Fail(aPath, "no feature named \"" + aName + "\"");
    return F;
  }

  // The frame is needed in either case. When a "base" is named, "offset" and "reverse" become
  // mandatory and "baseFace" stays optional; the base feature itself is looked up later, as it may
  // not have been read yet.
  void ReadPlane(TSimSwFeature& F, const json& J, const std::string& aPath)
  {
    Keys(J, aPath, {"frame", "base", "baseFace", "offset", "reverse", "hidden"});
    F.Hold(std::make_shared<TSimSwRefPlane>());
    F.Plane()->Feature = F.shared_from_this();
    F.Plane()->Frame = ReadFrame(Need(J, "frame", aPath), aPath + ".frame");
    if (const json* H = Opt(J, "hidden"))
      F.Plane()->Hidden = Bool(*H, aPath + ".hidden");
    if (const json* B = Opt(J, "base"))
    {
      const std::string Base = Str(*B, aPath + ".base");
      F.Plane()->Offset = Len(Need(J, "offset", aPath), aPath + ".offset");
      F.Plane()->Reverse = Bool(Need(J, "reverse", aPath), aPath + ".reverse");
      if (const json* Face = Opt(J, "baseFace"))
        F.Plane()->BaseFace = Int(*Face, aPath + ".baseFace");
      TSimSwRefPlane* Plane = F.Plane().get();
      FPending.push_back([this, Plane, Base, aPath]
                         { Plane->Base = Named(Base, aPath + ".base")->shared_from_this(); });
    }
  }

  /// A sketch's point table, which the rows of its lines and arcs index (none before version 2).
  std::vector<TSimVec3> ReadPointTable(const json& J, const std::string& aPath) const
  {
    std::vector<TSimVec3> Points;
    const json* Table = Opt(J, "points");
    if (!Table)
      return Points;
    const std::string TP = aPath + ".points";
    // Tested only when a table is present, so a version 1 document without one reads normally and
    // gets an empty list.
    if (FVersion < 2)
      Fail(TP, "a point table needs version 2");
    if (!Table->is_array())
      Fail(TP, "an array expected");
    Points.reserve(Table->size());
    for (size_t I = 0; I < Table->size(); ++I)
      Points.push_back(Vec((*Table)[I], TP + "[" + std::to_string(I) + "]", 2));
    return Points;
  }

  void ReadSketch(TSimSwFeature& F, const json& J, const std::string& aPath)
  {
    Keys(J, aPath, {"frame", "on", "entities", "points"});
    F.Hold(std::make_shared<TSimSwSketch>());
    F.Sketch()->Feature = F.shared_from_this();
    F.Sketch()->Frame = ReadFrame(Need(J, "frame", aPath), aPath + ".frame");
    // Read ahead of the entities because their rows refer to points by index.
    const std::vector<TSimVec3> Points = ReadPointTable(J, aPath);
    const json& Entities = Need(J, "entities", aPath);
    if (!Entities.is_array())
      Fail(aPath + ".entities", "an array expected");
    // Declared outside the loop so that it carries over from one row to the next. An entity may be
    // an array, read as a row with the point table and this value, or an object, which gets
    // neither. Both forms may be mixed in one sketch.
    size_t LastEnd = cNoRowEnd;
    for (size_t I = 0; I < Entities.size(); ++I)
    {
      const std::string EP = aPath + ".entities[" + std::to_string(I) + "]";
      F.Sketch()->Append(Entities[I].is_array() ? ReadEntityRow(Entities[I], Points, LastEnd, EP)
                                                : ReadEntity(Entities[I], EP));
    }
    if (const json* On = Opt(J, "on"))
    {
      const std::string OP = aPath + ".on";
      Keys(*On, OP, {"feature", "face"});
      const std::string Ref = Str(Need(*On, "feature", OP), OP + ".feature");
      if (const json* Face = Opt(*On, "face"))
        F.Sketch()->RefFace = Int(*Face, OP + ".face");
      TSimSwSketch* Sketch = F.Sketch().get();
      // Whether the target is a solid is known only once it can be found by name. Face 2 on a
      // solid passes, as both sides are true; a solid without a face fails, and so does a face on
      // a feature that is no solid. This relies on RefFace being negative when no "face" was
      // given.
      FPending.push_back(
          [this, Sketch, Ref, OP]
          {
            TSimSwFeature* Target = Named(Ref, OP + ".feature");
            if ((Sketch->RefFace >= 0) != Target->IsSolid())
              Fail(OP, "a sketch lies on a plane, or on a face of a solid");
            Sketch->RefFeature = Target->shared_from_this();
          });
    }
  }

  // Every entry but "axis" and "angle" is mandatory, whichever end conditions are used. Those two
  // are required for a revolve and refused for the other solids.
  void ReadSolid(TSimSwFeature& F, const json& J, const std::string& aPath)
  {
    Keys(J, aPath,
         {"bothDirections", "reverse", "end1", "end2", "depth1", "depth2", "merge", "start",
          "startOffset", "flipStartOffset", "axis", "angle"});
    auto& S = F.Hold(std::make_shared<TSimSwSolid>());
    S->Feature = F.shared_from_this();
    S->Both = Bool(Need(J, "bothDirections", aPath), aPath + ".bothDirections");
    S->Reverse = Bool(Need(J, "reverse", aPath), aPath + ".reverse");
    S->End1 = EndCondition(Need(J, "end1", aPath), aPath + ".end1");
    S->End2 = EndCondition(Need(J, "end2", aPath), aPath + ".end2");
    S->Depth1 = Len(Need(J, "depth1", aPath), aPath + ".depth1");
    S->Depth2 = Len(Need(J, "depth2", aPath), aPath + ".depth2");
    S->Merge = Bool(Need(J, "merge", aPath), aPath + ".merge");
    const std::string Start = Str(Need(J, "start", aPath), aPath + ".start");
    if (Start != "sketchPlane" && Start != "offset")
      Fail(aPath + ".start", "\"sketchPlane\" or \"offset\" expected");
    S->StartCondition = Start == "offset" ? swStartOffset : swStartSketchPlane;
    S->StartOffset = Len(Need(J, "startOffset", aPath), aPath + ".startOffset");
    S->FlipStartOffset = Bool(Need(J, "flipStartOffset", aPath), aPath + ".flipStartOffset");
    if (F.Kind == sfkRevolve)
    {
      S->AxisSegment = Int(Need(J, "axis", aPath), aPath + ".axis");
      S->Angle = Num(Need(J, "angle", aPath), aPath + ".angle");
      // Only the lower end can be tested here, because the sketch has not been read yet;
      // ReadFeature compares the index with the number of entities afterwards.
      if (S->AxisSegment < 0)
        Fail(aPath + ".axis", "a segment index expected");
    }
    else if (Opt(J, "axis") || Opt(J, "angle"))
      Fail(aPath, "\"axis\" and \"angle\" belong to a revolve");
    // Only a blind first end needs a depth above 0; with another end condition this check lets 0
    // through. The negated comparison would refuse NaN as well, which "Depth1 <= 0" would not.
    if (F.Kind != sfkRevolve && S->End1 == swEndCondBlind && !(S->Depth1 > 0))
      Fail(aPath + ".depth1", "a depth above 0 expected");
  }

  /// More instances than this in one pattern are refused: a hostile count would exhaust memory.
  static constexpr int64_t cMaxPatternInstances = 1000000;

  // Both directions of a pattern pass through here, so the second is mandatory too. A count of 1
  // is the least allowed and leaves the product of the two counts in ReadPattern unchanged.
  TSimSwPatternDirection ReadDirection(const json& J, const std::string& aPath)
  {
    Keys(J, aPath, {"axisKind", "vector", "spacing", "count", "reverse"});
    TSimSwPatternDirection D;
    D.AxisKind = Int(Need(J, "axisKind", aPath), aPath + ".axisKind");
    const TSimVec3 V = Vec(Need(J, "vector", aPath), aPath + ".vector", 3);
    // The vector is stored with length 1: (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8). The
    // negated test refuses zero and NaN, and isfinite refuses components so large that their
    // squares overflow to infinity.
    const double Length = std::sqrt(Dot(V, V));
    if (!(Length > 0) || !std::isfinite(Length))
      Fail(aPath + ".vector", "a direction of non-zero length expected");
    D.Vector = Length == 1 ? V : V * (1 / Length);
    D.Spacing = Len(Need(J, "spacing", aPath), aPath + ".spacing");
    if (D.Spacing < 0)
      Fail(aPath + ".spacing", "a spacing of 0 or more expected");
    D.Count = Int(Need(J, "count", aPath), aPath + ".count");
    if (D.Count < 1 || D.Count > cMaxPatternInstances)
      Fail(aPath + ".count",
           "an instance count from 1 to " + std::to_string(cMaxPatternInstances) + " expected");
    D.Reverse = Bool(Need(J, "reverse", aPath), aPath + ".reverse");
    return D;
  }

  void ReadPattern(TSimSwFeature& F, const json& J, const std::string& aPath)
  {
    Keys(J, aPath, {"seeds", "direction1", "direction2", "seedOnly"});
    auto& P = F.Hold(std::make_shared<TSimSwPattern>());
    P->Feature = F.shared_from_this();
    P->D1 = ReadDirection(Need(J, "direction1", aPath), aPath + ".direction1");
    P->D2 = ReadDirection(Need(J, "direction2", aPath), aPath + ".direction2");
    P->SeedOnly = Bool(Need(J, "seedOnly", aPath), aPath + ".seedOnly");
    // Each count may be as high as 1000000, so their product can reach 10^12 and would overflow a
    // 32-bit int without the cast. 1000 by 1000 is just allowed, 1001 by 1000 is not.
    if (static_cast<int64_t>(P->D1.Count) * P->D2.Count > cMaxPatternInstances)
      Fail(aPath, "more than " + std::to_string(cMaxPatternInstances) + " instances");
    const json& Seeds = Need(J, "seeds", aPath);
    if (!Seeds.is_array() || Seeds.empty())
      Fail(aPath + ".seeds", "an array of feature names expected");
    for (size_t I = 0; I < Seeds.size(); ++I)
    {
      const std::string SP = aPath + ".seeds[" + std::to_string(I) + "]";
      const std::string Seed = Str(Seeds[I], SP);
      TSimSwPattern* Pattern = P.get();
      TSimSwFeature* Owner = &F;
      // The indices are compared in a queued step, when all features are in the model. A pattern
      // at index 5 takes a solid at index 3 but not one at index 7. The parent test is needed as
      // well, because a sub-feature's index counts among its siblings and cannot be compared with
      // a top-level one.
      FPending.push_back(
          [this, Pattern, Owner, Seed, SP]
          {
            TSimSwFeature* S = Named(Seed, SP);
            if (!S->IsSolid() || S->Parent() || S->Index >= Owner->Index)
              Fail(SP, "a pattern repeats solids that come before it");
            Pattern->Seeds.push_back(S->shared_from_this());
          });
    }
  }

  // An empty folder is accepted, unlike a pattern without seeds. Members are resolved later, and a
  // folder inside a folder is refused, so membership is one level deep.
  void ReadMembers(TSimSwFeature& F, const json& J, const std::string& aPath)
  {
    if (!J.is_array())
      Fail(aPath, "an array expected");
    for (size_t I = 0; I < J.size(); ++I)
    {
      const std::string P = aPath + "[" + std::to_string(I) + "]";
      const std::string Member = Str(J[I], P);
      TSimSwFeature* Folder = &F;
      FPending.push_back(
          [this, Folder, Member, P]
          {
            TSimSwFeature* M = Named(Member, P);
            if (M->Parent() || M->Kind == sfkFolder)
              Fail(P, "folders hold top-level features");
            Folder->EditMembers().push_back(M->shared_from_this());
          });
    }
  }

  // An attribute gets its owner in one of three ways: the feature it is nested under, the
  // document, or a named component. The first two are at hand and set at once; a component may
  // come later in the document, so that lookup is queued.
  void ReadAttribute(const std::shared_ptr<TSimSwFeature>& F, const json& J,
                     const std::string& aPath, TSimSwFeature* aParent)
  {
    Keys(J, aPath, {"definition", "values", "component", "document"});
    auto A = std::make_shared<TSimSwAttribute>();
    A->Feature = F.get();
    F->Hold(A);
    const std::string Name = Str(Need(J, "definition", aPath), aPath + ".definition");
    const std::shared_ptr<TSimSwAttributeDef> Def = Definition(Name);
    if (!Def)
      Fail(aPath + ".definition", "no stored definition \"" + Name + "\"");
    A->Definition = Def;
    const json& Values = Need(J, "values", aPath);
    if (!Values.is_object())
      Fail(aPath + ".values", "an object expected");
    // Each value must belong to a parameter of the definition. Parameters that the entry leaves
    // out are not touched here.
    for (const auto& Item : Values.items())
    {
      const std::string VP = aPath + ".values" + JsonPathMember(Item.key());
      const TSimSwParameterDef* Param = nullptr;
      for (const auto& P : Def->Parameters)
        if (P.Name == Item.key())
          Param = &P;
      if (!Param)
        Fail(VP, "not a parameter of \"" + Def->DefName + "\"");
      A->Values.Set(Def->Parameters, Param->Name, Str(Item.value(), VP));
    }
    const json* Component = Opt(J, "component");
    // Below a feature the position already names the owner, so a "component" entry would
    // contradict it. The attribute is also listed with its parent, so that it can be found from
    // both sides.
    if (aParent)
    {
      if (Component)
        Fail(aPath + ".component", "an attribute below a feature belongs to that feature");
      if (aParent->Kind == sfkAttribute || aParent->Kind == sfkFolder)
        Fail(aPath, "attributes belong to features and components");
      A->Owner = aParent->shared_from_this();
      aParent->EditAttributes().push_back(A);
      return;
    }
    // "document" counts only when no "component" is given. It must be true, because false would
    // leave the attribute without an owner.
    if (const json* Document = Opt(J, "document"); !Component && Document)
    {
      if (!Bool(*Document, aPath + ".document"))
        Fail(aPath + ".document", "true expected");
      A->Owner = FModel;
      return;
    }
    if (!Component)
      Fail(aPath, "a top-level attribute names its \"component\" or \"document\"");
    const std::string Owner = Str(*Component, aPath + ".component");
    // The step captures the attribute as a shared_ptr and links both ways: the owner into the
    // attribute, and the attribute into the component's list.
    FPending.push_back(
        [this, A, Owner, aPath]
        {
          const auto It = FComponents.find(SimSwKey(Owner));
          if (It == FComponents.end())
            Fail(aPath + ".component", "no component named \"" + Owner + "\"");
          A->Owner = It->second;
          It->second->Attributes.Add(A);
        });
  }

  /// Where a component's file is, kept full. A relative name is resolved against the assembly's
  /// folder, then the CAD program's working folder, never the process's: a document loaded by a
  /// name relative to the process would miss its full name later. A full name that is not there
  /// is looked for by its name beside the assembly, as the CAD program does.
  std::string ComponentFile(const std::string& aFile) const
  {
    // A leading path delimiter or a drive makes a name full. For a document read from text, with
    // no folder, such a name is returned as it is, whether the file exists or not.
    const bool Full =
        (!aFile.empty() && IsPathDelimiter(aFile[0])) || !ExtractFileDrive(aFile).empty();
    if (Full)
    {
      if (FFolder.empty() || FileExists(aFile))
        return aFile;
      const std::string Beside = IncludeTrailingPathDelimiter(FFolder) + ExtractFileName(aFile);
      return FileExists(Beside) ? Beside : aFile;
    }
    // For "sub/bolt", with the document in "asm" and the working folder "work", the order is
    // "asm/sub/bolt", "work/sub/bolt", then "asm/bolt". The first that exists wins, and an empty
    // folder is skipped.
    std::vector<std::string> Candidates;
    for (const std::string& Folder : {FFolder, FSession.WorkingFolder})
      if (!Folder.empty())
        Candidates.push_back(IncludeTrailingPathDelimiter(Folder) + aFile);
    if (!FFolder.empty())
      Candidates.push_back(IncludeTrailingPathDelimiter(FFolder) + ExtractFileName(aFile));
    for (const std::string& Candidate : Candidates)
      if (FileExists(Candidate))
        return Candidate;
    // When nothing exists, the first candidate is still returned, so the component keeps a name
    // made from a known folder. Only without any folder does the relative name come back
    // unchanged.
    return Candidates.empty() ? aFile : Candidates.front();
  }

  void ReadComponent(const std::shared_ptr<TSimSwFeature>& F, const std::string& aName,
                     const json& J, const std::string& aPath)
  {
    const std::string P = aPath + ".component";
    Keys(J, P, {"file", "transform", "fixed", "configuration", "hidden", "suppressed"});
    auto C = std::make_shared<TSimSwComponent>();
    C->Assembly = FModel.get();
    C->Feature = F;
    F->Hold(C);
    // The split is at the last dash, so "Plate-A-12" gives the base "Plate-A" and instance 12.
    // Turning the number back into text must give the same characters: "Bolt-01" is refused,
    // because 1 is written "1". "-3" fails for its empty base and "Bolt-0" for its instance.
    const size_t Dash = aName.rfind('-');
    int Instance = 0;
    if (Dash == std::string::npos || Dash == 0 || !TryStrToInt(aName.substr(Dash + 1), Instance) ||
        Instance < 1 || aName.substr(Dash + 1) != std::to_string(Instance))
      Fail(aPath + ".name", "a component name is a base, \"-\" and an instance number");
    C->Base = aName.substr(0, Dash);
    C->Instance = Instance;
    // The emplace both detects a repeated name and registers the component for the attributes that
    // will look for it. The model is asked to claim the instance only when the name is new.
    if (!FComponents.emplace(SimSwKey(aName), C).second ||
        !FModel->ClaimInstance(C->Base, Instance))
      Fail(aPath + ".name", "a repeated component name");
    const std::string File = ComponentFile(Str(Need(J, "file", P), P + ".file"));
    const TSimTransform Placement = TransformArray(Need(J, "transform", P), P + ".transform");
    // A component is placed by turning and moving it, never by stretching: a rotation part that
    // is not orthonormal (or a scale other than 1) would give the model sizes it does not have.
    const auto& R = Placement.R;
    for (int I = 0; I < 3; ++I)
      for (int K = 0; K < 3; ++K)
      {
        const double Product =
            R[3 * I] * R[3 * K] + R[3 * I + 1] * R[3 * K + 1] + R[3 * I + 2] * R[3 * K + 2];
        if (!(std::fabs(Product - (I == K ? 1.0 : 0.0)) <= 1e-9))
          Fail(P + ".transform", "the rotation must be orthonormal");
      }
    if (Placement.Scale != 1)
      Fail(P + ".transform", "a component's scale must be 1");
    C->SetPlacement(Placement);
    C->Fixed = Bool(Need(J, "fixed", P), P + ".fixed");
    C->SetConfiguration(Str(Need(J, "configuration", P), P + ".configuration"));
    if (const json* Hidden = Opt(J, "hidden"))
      C->Hidden = Bool(*Hidden, P + ".hidden");
    if (const json* Suppressed = Opt(J, "suppressed"))
      C->Suppressed = Bool(*Suppressed, P + ".suppressed");
    // A null model is not an error in itself: if the file does not exist, the component is kept
    // without a model and its file name is still passed to SetModel.
    std::shared_ptr<TSimSwModel> Placed = FSession.ModelForComponent(File);
    // A file that is there but does not load (it places itself, nests too deep or is malformed)
    // fails this document too: a component silently without its model would pass for whole.
    if (!Placed && FileExists(File))
      Fail(P + ".file", FSession.LastLoadError);
    // Should the session hand back the very document being read, the link is dropped, so that an
    // assembly does not hold itself as a component's model.
    if (Placed.get() == FModel.get())
      Placed.reset();
    C->SetModel(Placed, File);
  }

  /// The kept states of the configurations not shown, from their "suppressed" names and
  /// "componentConfigurations"; names that are no feature or component of the document fail.
  void ReadConfigStates(const std::vector<std::pair<std::string, const json*>>& aStates)
  {
    // Built once for all configurations, after every feature is in the model. Components are
    // entered under their full name, other features under their feature name; if two keys were
    // equal, emplace would keep the first.
    std::unordered_map<std::string, TSimSwFeature*> ByName;
    FModel->ForEachFeature(
        [&](TSimSwFeature& F) {
          ByName.emplace(SimSwKey(F.Component() ? F.Component()->FullName() : F.FeatureName), &F);
        });
    for (const auto& [CP, CJ] : aStates)
    {
      const std::string Name = Str(Need(*CJ, "name", CP), CP + ".name");
      // For the active configuration the names are still checked but nothing is stored, since its
      // state is the one the features and components carry themselves.
      const bool Shown = SameText(Name, FModel->ActiveConfigurationName);
      const std::string Key = SimSwKey(Name);
      // Each feature first gets a default state, not suppressed and with the component's current
      // configuration, and the lists below then change the named ones. With "suppressed" holding
      // only "Cut1", Cut1 ends up true and all the others false.
      if (!Shown)
        for (const auto& [Entry, F] : ByName)
          F->KeptStates()[Key] = {false,
                                  F->Component() ? F->Component()->Configuration() : std::string()};
      if (const json* List = Opt(*CJ, "suppressed"))
      {
        if (!List->is_array())
          Fail(CP + ".suppressed", "an array of names expected");
        for (size_t I = 0; I < List->size(); ++I)
        {
          const std::string IP = CP + ".suppressed[" + std::to_string(I) + "]";
          const auto Found = ByName.find(SimSwKey(Str((*List)[I], IP)));
          if (Found == ByName.end())
            Fail(IP, "no feature or component of that name");
          if (!Shown)
            Found->second->KeptStates()[Key].Suppressed = true;
        }
      }
      if (const json* Map = Opt(*CJ, "componentConfigurations"))
      {
        if (!Map->is_object())
          Fail(CP + ".componentConfigurations", "an object expected");
        for (const auto& Item : Map->items())
        {
          const std::string IP = CP + ".componentConfigurations" + JsonPathMember(Item.key());
          const auto Found = ByName.find(SimSwKey(Item.key()));
          if (Found == ByName.end() || !Found->second->Component())
            Fail(IP, "no component of that name");
          const std::string Configuration = Str(Item.value(), IP);
          if (!Shown)
            Found->second->KeptStates()[Key].Configuration = Configuration;
        }
      }
    }
  }

  // Runs after the features are read and resolved, because the configuration states refer to them
  // by name. Each entry is optional, and one that is left out keeps what the model already has,
  // apart from the active configuration, which is always set.
  void ReadDocumentParts(const json& J)
  {
    std::vector<std::pair<std::string, const json*>> ConfigStates;
    if (const json* Configurations = Opt(J, "configurations"))
    {
      const std::string P = "$.configurations";
      if (!Configurations->is_array() || Configurations->empty())
        Fail(P, "an array of at least one configuration expected");
      // Replaces the configurations the new model came with. If the entry is absent those stay,
      // and the fallback to front() below relies on there being at least one.
      FModel->Configurations.clear();
      for (size_t I = 0; I < Configurations->size(); ++I)
      {
        const std::string CP = P + "[" + std::to_string(I) + "]";
        const json& CJ = (*Configurations)[I];
        Keys(CJ, CP,
             {"name", "comment", "alternateName", "suppressByDefault", "hideByDefault",
              "minFeatureManager", "inheritProperties", "options", "properties", "suppressed",
              "componentConfigurations"});
        // Keeps pointers into J, which stays unchanged for the whole of this method. The states
        // cannot be read in this loop because the active configuration is not known yet.
        ConfigStates.emplace_back(CP, &CJ);
        auto C = std::make_shared<TSimSwConfiguration>();
        C->Model = FModel.get();
        C->ConfigName = Str(Need(CJ, "name", CP), CP + ".name");
        // C joins the list only at the end of the loop body, so the search finds earlier
        // configurations and never C itself.
        if (C->ConfigName.empty() || FModel->FindConfiguration(C->ConfigName))
          Fail(CP + ".name", "an empty or repeated configuration name");
        C->ConfigComment = Str(Need(CJ, "comment", CP), CP + ".comment");
        C->ConfigAlternateName = Str(Need(CJ, "alternateName", CP), CP + ".alternateName");
        C->SuppressByDefault = Bool(Need(CJ, "suppressByDefault", CP), CP + ".suppressByDefault");
        C->HideByDefault = Bool(Need(CJ, "hideByDefault", CP), CP + ".hideByDefault");
        C->MinFeatureManager = Bool(Need(CJ, "minFeatureManager", CP), CP + ".minFeatureManager");
        C->InheritProperties = Bool(Need(CJ, "inheritProperties", CP), CP + ".inheritProperties");
        C->Options = Int(Need(CJ, "options", CP), CP + ".options");
        C->Properties = ReadProperties(Need(CJ, "properties", CP), CP + ".properties");
        FModel->Configurations.push_back(C);
      }
    }
    if (const json* A = Opt(J, "activeConfiguration"))
    {
      const std::string Name = Str(*A, "$.activeConfiguration");
      const TSimSwConfiguration* C = FModel->FindConfiguration(Name);
      if (!C)
        Fail("$.activeConfiguration", "no configuration named \"" + Name + "\"");
      // Takes the spelling from the configuration that was found, not from the entry.
      FModel->ActiveConfigurationName = C->ConfigName;
    }
    else
      FModel->ActiveConfigurationName = FModel->Configurations.front()->ConfigName;
    // Has to follow the choice of the active configuration, which ReadConfigStates compares with
    // each name to decide whether to store its state.
    ReadConfigStates(ConfigStates);
    if (const json* Props = Opt(J, "customProperties"))
      FModel->Properties = ReadProperties(*Props, "$.customProperties");
    if (const json* S = Opt(J, "summary"))
    {
      if (!S->is_object())
        Fail("$.summary", "an object expected");
      for (const auto& Item : S->items())
      {
        int Field = -1;
        // The number must read back as the same text: "07" parses as 7 but is written "7", so it
        // is refused. Otherwise "7" and "07" could both be present and one would overwrite the
        // other.
        if (!TryStrToInt(Item.key(), Field) || Field < 0 || std::to_string(Field) != Item.key())
          Fail("$.summary" + JsonPathMember(Item.key()), "summary fields are numbered from 0");
        FModel->Summary[Field] = Str(Item.value(), "$.summary" + JsonPathMember(Item.key()));
      }
    }
    if (const json* M = Opt(J, "material"))
    {
      Keys(*M, "$.material", {"values", "name", "database"});
      FModel->MaterialValues =
          NumberArray(Need(*M, "values", "$.material"), "$.material.values", 3, 16);
      FModel->MaterialName = Str(Need(*M, "name", "$.material"), "$.material.name");
      FModel->MaterialDatabase = Str(Need(*M, "database", "$.material"), "$.material.database");
    }
    if (const json* N = Opt(J, "nameCounters"))
    {
      if (!N->is_object())
        Fail("$.nameCounters", "an object expected");
      // The stored numbers are written over the counters the model has by now, so this belongs
      // after the features have been made.
      for (const auto& Item : N->items())
        FModel->NameCounters[Item.key()] =
            Int(Item.value(), "$.nameCounters" + JsonPathMember(Item.key()));
    }
    if (const json* V = Opt(J, "views"))
    {
      Keys(*V, "$.views", {"named", "zoomToFit"});
      // This local name hides the method Named for the rest of the block.
      const json& Named = Need(*V, "named", "$.views");
      if (!Named.is_array())
        Fail("$.views.named", "an array expected");
      for (size_t I = 0; I < Named.size(); ++I)
        FModel->NamedViews.push_back(Str(Named[I], "$.views.named[" + std::to_string(I) + "]"));
      FModel->ZoomToFitCount = Int(Need(*V, "zoomToFit", "$.views"), "$.views.zoomToFit");
    }
    if (const json* T = Opt(J, "toggles"))
    {
      if (!T->is_object())
        Fail("$.toggles", "an object expected");
      for (const auto& Item : T->items())
      {
        int Toggle = -1;
        // The same round trip as for the summary fields, but negative numbers are allowed here:
        // "-1" passes, "01" does not.
        if (!TryStrToInt(Item.key(), Toggle) || std::to_string(Toggle) != Item.key())
          Fail("$.toggles" + JsonPathMember(Item.key()), "toggles are numbered");
        FModel->Toggles[Toggle] = Bool(Item.value(), "$.toggles" + JsonPathMember(Item.key()));
      }
    }
  }
};

} // namespace

// Makes a new reader for each call, so no names or pending steps pass from one document to the
// next. An empty folder stands for a document read from text, which ComponentFile then treats
// accordingly.
std::shared_ptr<TSimSwModel> ReadDocumentTree(TSimSldWorks& aSession, const std::string& aFolder,
                                              const json& aTree, const TFeatureSource& aFeatures)
{
  TDocumentReader Reader(aSession, aFolder);
  return Reader.Read(aTree, aFeatures);
}

} // namespace SwFileFormat
