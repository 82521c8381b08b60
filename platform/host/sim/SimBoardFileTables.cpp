// The board file's names (object kinds, shapes, layers) and the field table of each object kind.
#include "platform/host/sim/SimBoardFileTables.h"

#include "platform/host/sim/SimBoardFile.h"
#include "platform/host/sim/SimPcb.h"

#include <map>

using namespace BoardFileFormat;

namespace BoardFileFormat
{

// Holds the vocabulary of the board file: texts for enum values, names for layers, and for each
// object kind a table that ties JSON keys to object members. TableFor picks the table of an object
// and DefaultFor the object that holds its default values; both are built on first use and then
// shared. Rules are looked up by rule kind, other objects by object kind. BoardFileLayerName and
// BoardFileLayerFromName translate layer ids in the two directions from the same two lists, so a
// layer name added to a list serves both.
const TNames cShapeNames = {{eNoShape, "none"},
                            {eRounded, "round"},
                            {eRectangular, "rectangle"},
                            {eOctagonal, "octagon"},
                            {eCircleShape, "circle"},
                            {eArcShape, "arc"},
                            {eTerminator, "terminator"},
                            {eRoundRectShape, "roundRect"},
                            {eRotatedRectShape, "rotatedRect"}};
// These texts are stored in files, so changing one changes the format. They name the kind only;
// the keys an object may have come from FieldTable or RuleTable.
const TNames cKindNames = {{eTrackObject, "track"},
                           {eArcObject, "arc"},
                           {ePadObject, "pad"},
                           {eViaObject, "via"},
                           {eTextObject, "text"},
                           {eFillObject, "fill"},
                           {eComponentObject, "component"},
                           {eRegionObject, "region"},
                           {ePolyObject, "polygon"},
                           {eSplitPlaneObject, "splitPlane"},
                           {eComponentBodyObject, "body"},
                           {eRuleObject, "rule"}};

} // namespace BoardFileFormat

namespace
{

// The pad's "holeType" is stored with these texts, through the pointer to this list in its field
// entry. The lists here must therefore outlive the tables, which they do as namespace constants.
const TNames cHoleTypeNames = {{eRoundHole, "round"}, {eSquareHole, "square"}, {eSlotHole, "slot"}};
const TNames cPlaneStyleNames = {
    {ePlaneNoConnect, "none"}, {ePlaneReliefConnect, "relief"}, {ePlaneDirectConnect, "direct"}};
const TNames cComponentKindNames = {
    {eComponentKind_Standard, "standard"},        {eComponentKind_Mechanical, "mechanical"},
    {eComponentKind_Graphical, "graphical"},      {eComponentKind_NetTie_BOM, "netTieBom"},
    {eComponentKind_NetTie_NoBOM, "netTieNoBom"}, {eComponentKind_Standard_NoBOM, "standardNoBom"}};

// Fixed layer names of the partitions without a number.
const std::vector<std::pair<TLayerPartition, const char*>> cFixedLayerNames = {
    {eV7_TopLayer, "Top"},
    {eV7_BottomLayer, "Bottom"},
    {eV7_TopOverlay, "TopOverlay"},
    {eV7_BottomOverlay, "BottomOverlay"},
    {eV7_TopPaste, "TopPaste"},
    {eV7_BottomPaste, "BottomPaste"},
    {eV7_TopSolder, "TopSolder"},
    {eV7_BottomSolder, "BottomSolder"},
    {eV7_DrillGuide, "DrillGuide"},
    {eV7_KeepOutLayer, "KeepOut"},
    {eV7_DrillDrawing, "DrillDrawing"},
    {eV7_MultiLayer, "MultiLayer"},
    {eV7_ConnectLayer, "Connect"},
    {eV7_BackGroundLayer, "Background"},
    {eV7_DRCErrorLayer, "DRCError"},
    {eV7_HighlightLayer, "Highlight"},
    {eV7_GridColor1, "GridColor1"},
    {eV7_GridColor10, "GridColor10"},
    {eV7_PadHoleLayer, "PadHoles"},
    {eV7_ViaHoleLayer, "ViaHoles"},
    {eV7_TopPadMasterPlot, "TopPadMasterPlot"},
    {eV7_BottomPadMasterPlot, "BottomPadMasterPlot"},
    {eV7_DRCDetailLayer, "DRCDetail"}};

// Numbered layer names: prefix, partition and the identifier maker.
struct TNumberedLayer
{
  // Text before the number, as in Mech for Mech16. The reader requires at least one more character
  // after it.
  const char* Prefix;
  // Compared with GetLayerPartition of an id when a name is written, so each partition should
  // stand in the list once.
  TLayerPartition Partition;
  // Turns the number of the name into an id. For a mid layer this is the number as written, 1 for
  // Mid1, and not the signal layer number 2.
  TV7_Layer (*Make)(uint32_t);
};
// No prefix here is the beginning of another. The reader depends on that: once a prefix fits, a
// bad number refuses the name at once and later entries are not tried.
const std::vector<TNumberedLayer> cNumberedLayers = {
    {"Mid", eMidLayers, MidLayerV7},
    {"Plane", eInternalPlaneLayers, InternalPlaneV7},
    {"Mech", eMechanicalLayers, MechanicalLayerV7},
    {"Dielectric", eMidDielectricLayers, DielectricLayerV7}};

// Finds the id for a partition that has a single layer. Some partitions are answered directly; the
// rest are found by converting classic layer numbers until one falls into the wanted partition.
TV7_Layer FixedLayerId(TLayerPartition aPartition)
{
  switch (aPartition)
  {
  case eV7_TopLayer:
    return TopLayerV7();
  case eV7_BottomLayer:
    return BottomLayerV7();
  case eV7_TopPadMasterPlot:
    return cTopPadMasterPlotNumber;
  case eV7_BottomPadMasterPlot:
    return cBottomPadMasterPlotNumber;
  case eV7_DRCDetailLayer:
    return cDRCDetailNumber;
  default:
    // The search starts at the top overlay, so classic numbers below it are never considered. The
    // first match wins.
    for (int classic = eV6_TopOverlay; classic <= eV6_MaxLayer; ++classic)
      if (GetLayerPartition(V6LayerToV7Layer(classic)) == aPartition)
        return V6LayerToV7Layer(classic);
    // No classic number fits. 0 is also the id that the name NoLayer stands for.
    return 0;
  }
}

// These come first in each table, and table order is the order of writing. TearDrop is a member of
// the same base class but is left out here; the track and arc cases add it themselves.
TFields CommonFields()
{
  return {
      MakeField<TSimPrimitive>("layer", TFieldType::Layer, true, &TSimPrimitive::Layer),
      MakeField<TSimPrimitive>("selected", TFieldType::Bool, false, &TSimPrimitive::Selected),
      MakeField<TSimPrimitive>("keepout", TFieldType::Bool, false, &TSimPrimitive::Keepout),
      MakeField<TSimPrimitive>("moveable", TFieldType::Bool, false, &TSimPrimitive::Moveable),
      MakeField<TSimPrimitive>("inPolygon", TFieldType::Bool, false, &TSimPrimitive::InPolygon)};
}

// Shared by pads and vias, which append these after their own fields. The member pointers belong
// to the base class TSimPlaneConnected, so a change here reaches both kinds.
TFields PlaneFields()
{
  using P = TSimPlaneConnected;
  return {MakeField<P>("planeConnection", TFieldType::Enum, false, &P::PlaneConnectionStyle,
                       &cPlaneStyleNames),
          MakeField<P>("planeClearance", TFieldType::Length, false, &P::PowerPlaneClearance),
          MakeField<P>("reliefExpansion", TFieldType::Length, false, &P::PowerPlaneReliefExpansion),
          MakeField<P>("reliefAirGap", TFieldType::Length, false, &P::ReliefAirGap),
          MakeField<P>("reliefConductorWidth", TFieldType::Length, false, &P::ReliefConductorWidth),
          MakeField<P>("reliefEntries", TFieldType::Int, false, &P::ReliefEntries)};
}

/// A text's fields; a component's designator and comment texts have the same, flags included.
TFields TextFields()
{
  using T = TSimText;
  // The common fields are already included, so a caller must not add them again.
  TFields fields = CommonFields();
  // Plain members are reached by member pointer. Entries that name a Set method go through it when
  // a value is stored, so whatever that method does besides storing also happens on reading a
  // file.
  TFields own = {
      MakeField<T>("text", TFieldType::String, true, &T::Text),
      MakeField<T>("x", TFieldType::Coordinate, true, &T::X),
      MakeField<T>("y", TFieldType::Coordinate, true, &T::Y),
      MakeField<T>("size", TFieldType::Length, true, &T::Size),
      MakeField<T>("width", TFieldType::Length, true, &T::Width),
      MakeField<T>("rotation", TFieldType::Angle, false, &T::Rotation),
      MakeField<T>("fontId", TFieldType::Int, false, &T::FontID),
      MakeAccessorField<T, bool>(
          "mirror", TFieldType::Bool, false, [](const T& aText) { return aText.Mirror; },
          [](T& aText, bool aValue) { aText.Mirror = aValue; }),
      MakeAccessorField<T, bool>(
          "trueType", TFieldType::Bool, false, [](const T& aText) { return aText.UseTTFonts; },
          [](T& aText, bool aValue) { aText.UseTTFonts = aValue; }),
      MakeAccessorField<T, bool>(
          "bold", TFieldType::Bool, false, [](const T& aText) { return aText.Bold; },
          [](T& aText, bool aValue) { aText.Bold = aValue; }),
      MakeAccessorField<T, bool>(
          "italic", TFieldType::Bool, false, [](const T& aText) { return aText.Italic; },
          [](T& aText, bool aValue) { aText.Italic = aValue; }),
      MakeAccessorField<T, bool>(
          "inverted", TFieldType::Bool, false, [](const T& aText) { return aText.Inverted; },
          [](T& aText, bool aValue) { aText.Inverted = aValue; }),
      MemberAccessorField<T>("invertedBorder", TFieldType::Length, false, &T::InvertedTTTextBorder,
                             &T::SetInvertedTTTextBorder),
      TextField<T>("fontName", &T::FontName, &T::SetFontName),
      MemberAccessorField<T>("ttfWidth", TFieldType::Length, false, &T::TTFWidth, &T::SetTTFWidth),
      MemberAccessorField<T>("ttfHeight", TFieldType::Length, false, &T::TTFHeight,
                             &T::SetTTFHeight)};
  fields.insert(fields.end(), own.begin(), own.end());
  return fields;
}

/// The fields of a kind in the order they are written; the net, the track's and arc's dimension and
/// the component's texts and children are handled beside the table.
TFields FieldsOf(TObjectId aKind)
{
  // Cases that break leave their fields in own, which is appended to these at the end. A case that
  // returns must supply the common fields itself.
  TFields fields = CommonFields();
  TFields own;
  switch (aKind)
  {
  case eTrackObject:
  {
    using T = TSimTrack;
    own = {MakeField<T>("x1", TFieldType::Coordinate, true, &T::X1),
           MakeField<T>("y1", TFieldType::Coordinate, true, &T::Y1),
           MakeField<T>("x2", TFieldType::Coordinate, true, &T::X2),
           MakeField<T>("y2", TFieldType::Coordinate, true, &T::Y2),
           MakeField<T>("width", TFieldType::Length, true, &T::Width),
           MakeField<TSimPrimitive>("tearDrop", TFieldType::Bool, false, &TSimPrimitive::TearDrop)};
    break;
  }
  case eArcObject:
  {
    using T = TSimArc;
    // The key "width" is stored in LineWidth; the keys follow the file's wording and need not
    // match the member names.
    own = {MakeField<T>("cx", TFieldType::Coordinate, true, &T::CenterX),
           MakeField<T>("cy", TFieldType::Coordinate, true, &T::CenterY),
           MakeField<T>("radius", TFieldType::Length, true, &T::Radius),
           MakeField<T>("width", TFieldType::Length, true, &T::LineWidth),
           MakeField<T>("startAngle", TFieldType::Angle, true, &T::StartAngle),
           MakeField<T>("endAngle", TFieldType::Angle, true, &T::EndAngle),
           MakeField<TSimPrimitive>("tearDrop", TFieldType::Bool, false, &TSimPrimitive::TearDrop)};
    break;
  }
  case ePadObject:
  {
    using T = TSimPad;
    // The file gives one size and one shape, and they go to the top-layer members: "xSize" to
    // TopXSize, "ySize" to TopYSize and "shape" to TopShape.
    own = {MakeField<T>("name", TFieldType::String, true, &T::Name),
           MakeField<T>("x", TFieldType::Coordinate, true, &T::X),
           MakeField<T>("y", TFieldType::Coordinate, true, &T::Y),
           MakeField<T>("xSize", TFieldType::Length, true, &T::TopXSize),
           MakeField<T>("ySize", TFieldType::Length, true, &T::TopYSize),
           MakeField<T>("shape", TFieldType::Enum, true, &T::TopShape, &cShapeNames),
           MakeField<T>("holeSize", TFieldType::Length, true, &T::HoleSize),
           MakeField<T>("holeType", TFieldType::Enum, false, &T::HoleType, &cHoleTypeNames),
           MakeField<T>("holeWidth", TFieldType::Length, false, &T::HoleWidth),
           MakeField<T>("holeRotation", TFieldType::Angle, false, &T::HoleRotation),
           MakeField<T>("plated", TFieldType::Bool, false, &T::Plated),
           MakeField<T>("rotation", TFieldType::Angle, false, &T::Rotation)};
    TFields plane = PlaneFields();
    own.insert(own.end(), plane.begin(), plane.end());
    break;
  }
  case eViaObject:
  {
    using T = TSimVia;
    // The layer span is stored as "startLayer" in LowLayer and "stopLayer" in HighLayer.
    own = {MakeField<T>("x", TFieldType::Coordinate, true, &T::X),
           MakeField<T>("y", TFieldType::Coordinate, true, &T::Y),
           MakeField<T>("size", TFieldType::Length, true, &T::Size),
           MakeField<T>("holeSize", TFieldType::Length, true, &T::HoleSize),
           MakeField<T>("startLayer", TFieldType::Layer, true, &T::LowLayer),
           MakeField<T>("stopLayer", TFieldType::Layer, true, &T::HighLayer)};
    TFields plane = PlaneFields();
    own.insert(own.end(), plane.begin(), plane.end());
    break;
  }
  case eTextObject:
    // Returns at once because TextFields already begins with the common fields; breaking out
    // instead would list "layer" and the others twice.
    return TextFields();
  case eFillObject:
  {
    using T = TSimFill;
    own = {MakeField<T>("x1", TFieldType::Coordinate, true, &T::X1),
           MakeField<T>("y1", TFieldType::Coordinate, true, &T::Y1),
           MakeField<T>("x2", TFieldType::Coordinate, true, &T::X2),
           MakeField<T>("y2", TFieldType::Coordinate, true, &T::Y2),
           MakeField<T>("rotation", TFieldType::Angle, false, &T::Rotation)};
    break;
  }
  case eComponentObject:
  {
    using T = TSimComponent;
    // Only the component's own values are listed. The Set methods named for the source texts and
    // the model run when those are read.
    own = {MakeField<T>("pattern", TFieldType::String, true, &T::Pattern),
           MakeField<T>("x", TFieldType::Coordinate, true, &T::X),
           MakeField<T>("y", TFieldType::Coordinate, true, &T::Y),
           MakeField<T>("rotation", TFieldType::Angle, false, &T::Rotation),
           MakeField<T>("height", TFieldType::Length, false, &T::Height),
           MakeField<T>("componentKind", TFieldType::Enum, false, &T::ComponentKind,
                        &cComponentKindNames),
           MakeField<T>("nameOn", TFieldType::Bool, false, &T::NameOn),
           MakeField<T>("commentOn", TFieldType::Bool, false, &T::CommentOn),
           TextField<T>("sourceLibReference", &T::SourceLibReference, &T::SetSourceLibReference),
           TextField<T>("sourceUniqueId", &T::SourceUniqueId, &T::SetSourceUniqueId),
           TextField<T>("sourceDescription", &T::SourceDescription, &T::SetSourceDescription),
           TextField<T>("defaultPcb3DModel", &T::DefaultPCB3DModel, &T::SetDefaultPCB3DModel)};
    break;
  }
  default:
    // Regions, polygons, split planes, bodies and rules get their fields here. For a rule these
    // are just the ones shared by all rule kinds; RuleTable adds the rest.
    own = ShapeFieldsOf(aKind);
    break;
  }
  fields.insert(fields.end(), own.begin(), own.end());
  return fields;
}

/// The factory object of each kind, whose values are the defaults a file may leave out.
TSimPrimitive& DefaultOf(TObjectId aKind)
{
  static std::map<TObjectId, std::shared_ptr<TSimPrimitive>> defaults;
  // The index operator adds an empty pointer for a new kind, which the test below then fills.
  // Later calls return the same object.
  auto& object = defaults[aKind];
  if (!object)
    object = NewSimObject(aKind);
  // One object serves all callers and is not const. Writing to it would change the defaults of
  // that kind for the rest of the run.
  return *object;
}
// Kept apart from DefaultOf because the factory takes a rule kind here: two rules share an object
// kind but may start with different values.
TSimPrimitive& RuleDefault(TRuleKind aKind)
{
  static std::map<TRuleKind, std::shared_ptr<TSimRule>> defaults;
  auto& rule = defaults[aKind];
  if (!rule)
    rule = NewSimRule(aKind);
  return *rule;
}

} // namespace

namespace BoardFileFormat
{

/// The fields of each kind, built once.
const TFieldTable& FieldTable(TObjectId aKind)
{
  // References handed out stay valid as further kinds are added, because a std::map does not move
  // its elements. A container that relocates them would leave callers with dangling references.
  static std::map<TObjectId, TFieldTable> tables;
  auto it = tables.find(aKind);
  if (it == tables.end())
    it = tables.emplace(aKind, TFieldTable(FieldsOf(aKind))).first;
  // For eRuleObject this table lacks the fields of the particular rule kind, so code that has an
  // object at hand should go through TableFor.
  return it->second;
}

/// A rule's fields and defaults depend on its rule kind.
const TFieldTable& RuleTable(TRuleKind aKind)
{
  static std::map<TRuleKind, TFieldTable> tables;
  auto it = tables.find(aKind);
  if (it == tables.end())
  {
    // The order is common fields, then those shared by rules, then those of this rule kind, and it
    // is kept when the vectors are joined.
    TFields fields = FieldsOf(eRuleObject);
    TFields own = RuleFieldsOf(aKind);
    fields.insert(fields.end(), own.begin(), own.end());
    it = tables.emplace(aKind, TFieldTable(std::move(fields))).first;
  }
  return it->second;
}

// Must choose in the same way as TableFor, so that the fields of the table fit the class of the
// default object. For a rule, RuleKind has to be set before the call, or the defaults of another
// kind are returned.
TSimPrimitive& DefaultFor(TSimPrimitive& aObject)
{
  if (auto* rule = OfKind<TSimRule>(aObject, eRuleObject))
    return RuleDefault(rule->RuleKind);
  return DefaultOf(aObject.Kind);
}

// A rule whose RuleKind changes gets a different table on the next call, so a reference should not
// be kept across such a change.
const TFieldTable& TableFor(TSimPrimitive& aObject)
{
  if (auto* rule = OfKind<TSimRule>(aObject, eRuleObject))
    return RuleTable(rule->RuleKind);
  return FieldTable(aObject.Kind);
}

// A table of its own, built from the same list as that of free texts: a field added to TextFields
// appears in both.
const TFieldTable& ComponentTextFields()
{
  static const TFieldTable fields(TextFields());
  return fields;
}

} // namespace BoardFileFormat

// Builds the text that BoardFileLayerFromName reads back. Signal layer 2 is a mid layer, so its
// number is lowered by one and it is written as Mid1; planes, mechanical and dielectric layers
// keep their number.
std::string BoardFileLayerName(TV7_Layer aLayer)
{
  const TLayerPartition partition = GetLayerPartition(aLayer);
  // Tested before the lists, so id 0 is NoLayer whatever partition it is counted in.
  if (aLayer == 0)
    return "NoLayer";
  for (const auto& numbered : cNumberedLayers)
    if (numbered.Partition == partition)
      return numbered.Prefix + std::to_string(partition == eMidLayers ? LayerNumber(aLayer) - 1
                                                                      : LayerNumber(aLayer));
  for (const auto& [fixed, name] : cFixedLayerNames)
    if (fixed == partition)
      return name;
  // A partition in neither list gives empty text and no error, so a caller that needs a name has
  // to check for it.
  return "";
}

// Tries NoLayer, then the fixed names, then prefix and number. aLayer is set only when the result
// is true; after a refusal it holds what it held before.
bool BoardFileLayerFromName(const std::string& aName, TV7_Layer& aLayer)
{
  if (SameText(aName, "NoLayer"))
  {
    aLayer = 0;
    return true;
  }
  // Whole names are compared, so Top does not catch TopOverlay and GridColor1 does not catch
  // GridColor10.
  for (const auto& [partition, name] : cFixedLayerNames)
    if (SameText(aName, name))
    {
      aLayer = FixedLayerId(partition);
      return true;
    }
  for (const auto& numbered : cNumberedLayers)
  {
    const std::string prefix = numbered.Prefix;
    // The name must be longer than the prefix, which makes sure that digits[0] below exists. Plain
    // Mid is passed over here and ends as not found.
    if (aName.size() <= prefix.size() || !SameText(aName.substr(0, prefix.size()), prefix))
      continue;
    const std::string digits = aName.substr(prefix.size());
    // Five digits at most and nothing but digits: std::stoul can then neither throw nor overflow.
    // A leading zero is refused, so Mid01 is not a second spelling of Mid1.
    if (digits.size() > 5 || digits[0] == '0' ||
        digits.find_first_not_of("0123456789") != std::string::npos)
      return false;
    // At most 99999 at this point. Mech70000 passes the digit test but is refused below, being
    // above 65535.
    const uint32_t n = static_cast<uint32_t>(std::stoul(digits));
    // Mid n is signal layer n + 1, which must stay below the bottom layer's number.
    if (n == 0 || (numbered.Partition == eMidLayers ? n + 1 >= cBottomSignalNumber : n > 0xFFFF))
      return false;
    // For Plane3 the number 3 goes to InternalPlaneV7. The range has been checked by now, so the
    // maker gets only numbers this function accepts.
    aLayer = numbered.Make(n);
    return true;
  }
  return false;
}
