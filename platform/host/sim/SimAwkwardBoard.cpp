// Seeded awkward boards: every object kind of the board file, drawn every way a designer or another
// program draws it, and settings drawn with them.
#include "platform/host/sim/SimAwkwardBoard.h"

#include "platform/host/sim/SimBoardFile.h"
#include "platform/host/sim/SimBoardNumbers.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

namespace
{

using namespace BoardNumbers;
using nlohmann::json;

/// A point in mil.
struct TPoint
{
  double X, Y;
};

/// One segment of a closed shape: from Start to the next segment's start, straight or along the
/// arc (Cx, Cy, R) whose anticlockwise sweep runs from A1 to A2 degrees.
struct TSegment
{
  TPoint Start;
  bool Arc = false;
  double Cx = 0, Cy = 0, R = 0, A1 = 0, A2 = 0;
};

/// A number rounded to 0.01 mil, so that the file holds short numbers.
double Mil(double aValue)
{
  // Adding 0.0 turns a negative zero into plain zero: -0.001 rounds to -0.0, which would otherwise
  // be written with its sign.
  return std::round(aValue * 100) / 100 + 0.0;
}

TPoint OnCircle(double aCx, double aCy, double aR, double aDegrees)
{
  // Degrees run anticlockwise from the positive X axis: radius 100 about (0, 0) at 90 degrees
  // gives (0, 100). Angles of 360 and more need no reduction here.
  const double A = aDegrees * std::numbers::pi / 180;
  return {Mil(aCx + aR * std::cos(A)), Mil(aCy + aR * std::sin(A))};
}

json PointList(const std::vector<TPoint>& aPoints)
{
  // Started as an array, so an empty list is written as [] and not as null. Each point becomes a
  // two-number array.
  json List = json::array();
  for (const auto& P : aPoints)
    List.push_back({P.X, P.Y});
  return List;
}

class TAwkwardMaker
{
public:
  // A size of zero or less counts as 1, so at least one object is made and the ranges derived from
  // fSize stay valid.
  TAwkwardMaker(uint32_t aSeed, int aSize) : fRandom(aSeed), fSeed(aSeed), fSize(std::max(aSize, 1))
  {
  }
  TAwkwardBoard Make();

private:
  // Hand-made draws on a fixed engine: the same numbers on every platform.
  int Int(int aLow, int aHigh)
  {
    // Both ends are included: Int(0, 4) gives 0 to 4. aHigh must not be below aLow, since one less
    // would make the divisor zero. Each call takes one draw, also when both ends are equal, so
    // adding or moving a call changes everything drawn later for a seed.
    return aLow + static_cast<int>(fRandom() % static_cast<uint32_t>(aHigh - aLow + 1));
  }
  // True once in aCount draws on average. In a condition such as A && OneIn(2) the draw is skipped
  // when A is false, which also shifts the later draws.
  bool OneIn(int aCount) { return fRandom() % static_cast<uint32_t>(aCount) == 0; }
  template <typename T>
  const T& Pick(const std::vector<T>& aList)
  {
    // The list must not be empty. The result refers into the list, so a value picked from a
    // temporary vector has to be copied within the same statement.
    return aList[fRandom() % aList.size()];
  }
  // Tallies a feature under its description; the tally is handed out as the result's Kinds.
  void Count(const std::string& aKind, int aBy = 1) { fKinds[aKind] += aBy; }
  /// The next free cell's centre.
  TPoint TakeCell();

  void MakeStack();
  void MakeOutline();
  std::vector<TSegment> OutlineSegments();
  std::vector<TSegment> Stroked(const std::vector<TSegment>& aShape);
  void MakeSettings();
  void MakeObject();
  void MakeCutOut(bool aNearEdge);
  void MakeHole(TPoint aAt);
  void MakeFreePad(TPoint aAt);
  void MakeCopper(TPoint aAt);
  void MakePolygons(TPoint aAt);
  void MakeKeepout(TPoint aAt);
  void MakeRoom(TPoint aAt);
  void MakeVia(TPoint aAt);
  void MakeComponents();
  void MakeSilkSliver();
  void MakeParameters();
  json Component(const json& aPattern, const std::string& aDesignator, TPoint aAt);
  json Pattern(int aIndex);

  std::mt19937 fRandom;
  uint32_t fSeed;
  int fSize;
  json fBoard, fObjects = json::array();
  json fSettings = json::array();
  std::map<std::string, int> fKinds;
  /// The copper layers from the top, as the board file names them.
  std::vector<std::string> fCopper = {"Top", "Bottom"};
  // The board's bounding rectangle in mil. The upper corner is known only once Make has sized the
  // grid, and the outline and the cut-outs near the edge rely on it.
  double fX0 = cOriginMil, fY0 = cOriginMil, fX1 = 0, fY1 = 0;
  int fColumns = 0, fRows = 0;
  // Cell centres in the order they are handed out: the shuffled edge cells first, then the
  // shuffled others.
  std::vector<TPoint> fCells;
  size_t fNextCell = 0;
  // fMade counts cells taken, which is what Make's loop compares with the size asked for. fNames
  // is the running number behind the names of pads, regions, pours, rooms and texts.
  int fMade = 0, fNames = 0;
  // Board thickness in mil, set by MakeStack.
  double fThickness = 0;
  // Set once a component with a height stands on the bottom side.
  bool fBottomParts = false;
  /// Per board: slot holes drawn, designators repeated, one height per footprint.
  bool fSlots = false, fRepeats = false, fSharedHeights = false;
};

TPoint TAwkwardMaker::TakeCell()
{
  // Make sizes the grid with cells to spare, so running out means that the sizing and the objects
  // drawn no longer agree.
  if (fNextCell >= fCells.size())
    throw std::logic_error("awkward board: no cell left");
  ++fMade;
  return fCells[fNextCell++];
}

void TAwkwardMaker::MakeStack()
{
  // Drawn in whole microns, then turned into millimetres and mil: 1600 micron would be 1.6 mm,
  // about 63 mil, and count as over 62.
  const double Thickness = Int(cMinThicknessMicron, cMaxThicknessMicron) / 1000.0 * cMilPerMm;
  fThickness = Thickness;
  Count(Thickness > 62 ? "board over 62 mil" : "board up to 62 mil");
  const int Kind = Int(0, 4);
  int Copper = 0;
  switch (Kind)
  {
  // No stack in the board: the thickness goes into the settings instead, in ten-thousandths of a
  // mil, so 62 mil is written as 620000. The early return leaves fCopper at Top and Bottom and the
  // layer list empty.
  case 0:
    Count("stack none");
    fSettings.push_back({{"name", "BoardThickness"},
                         {"type", "REG_DWORD"},
                         {"data", static_cast<int>(std::round(Thickness * 10000))}});
    return;
  case 1:
    Count("stack one record");
    Copper = 1;
    break;
  default:
    // Kinds 2, 3 and 4 give 2, 4 and 6 copper layers.
    Copper = 2 * (Kind - 1);
    Count("stack " + std::to_string(Copper) + " copper");
  }
  fCopper.clear();
  // Four layers become Top, Mid1, Mid2, Bottom. The test for the first layer comes first, so a
  // single layer is named Top and not Bottom.
  for (int I = 0; I < Copper; ++I)
    fCopper.push_back(I == 0 ? "Top" : I == Copper - 1 ? "Bottom" : "Mid" + std::to_string(I));
  json Layers = json::array(), Entries = json::array();
  // One dielectric between each pair of copper layers, but at least one, so that a single copper
  // layer still has a board under it.
  const int Dielectrics = std::max(Copper - 1, 1);
  // Outer copper is 1.4 mil and inner copper 0.7, the same values the entries below get.
  const double CopperMil = Copper == 1 ? 1.4 : 1.4 * 2 + 0.7 * (Copper - 2);
  // What the copper leaves is shared out evenly: 63 mil with four layers leaves 58.8 for three
  // dielectrics, 19.6 each. Rounding may move the sum a few hundredths off the thickness drawn.
  const double Each = Mil((Thickness - CopperMil) / Dielectrics);
  for (int I = 0; I < Copper; ++I)
  {
    json Entry = {{"layer", fCopper[I]}, {"copper", I == 0 || I == Copper - 1 ? 1.4 : 0.7}};
    // An entry names the dielectric beneath its copper, so with two or more copper layers the
    // bottom one has none.
    if (I < Dielectrics)
    {
      const std::string Dielectric = "Dielectric" + std::to_string(I + 1);
      Entry["dielectric"] = Dielectric;
      // Core and prepreg alternate with a core in the middle: four layers give prepreg, core,
      // prepreg, and six give core, prepreg, core, prepreg, core. The second test makes the only
      // dielectric under a single copper layer a core.
      const bool Core = I % 2 == (Copper / 2 + 1) % 2 || Dielectrics == 1;
      Layers.push_back({{"layer", Dielectric},
                        {"name", Core ? "Core" : "Prepreg"},
                        {"type", Core ? "core" : "prepreg"},
                        {"height", Each},
                        {"constant", 4.2}});
    }
    Entries.push_back(Entry);
  }
  // Replaces the whole layer list, so this has to happen before MakeOutline appends its mechanical
  // layer.
  fBoard["layers"] = Layers;
  fBoard["stackup"] = {{"name", "Stack" + std::to_string(Copper)},
                       {"id", "LS" + std::to_string(fSeed)},
                       {"style", "layerPairs"},
                       {"layers", Entries}};
}

/// The outline anticlockwise from the bottom-left corner: each corner square, rounded or
/// chamfered, and now and then a concave bite out of the bottom edge.
std::vector<TSegment> TAwkwardMaker::OutlineSegments()
{
  std::vector<TSegment> Shape;
  // Per corner (bottom-left, bottom-right, top-right, top-left): the corner and the start angle of
  // its rounding, which turns anticlockwise through 90 degrees.
  const TPoint Corners[4] = {{fX0, fY0}, {fX1, fY0}, {fX1, fY1}, {fX0, fY1}};
  // The direction from each corner into the board, by which the centre of a rounding is moved R
  // inward on both axes.
  const double Inward[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
  for (int C = 0; C < 4; ++C)
  {
    // The bottom-left rounding turns from 180 to 270 degrees, the bottom-right one from 270 to
    // 360, and so on round the board.
    const double Start = 180 + 90 * C;
    // Of six equal chances three leave the corner square, two round it and one chamfers it. The
    // radius is drawn in each case, so a square corner uses up the same draws as the others.
    const int Kind = Int(0, 5);
    const double R = Int(60, cMaxCornerMil);
    const TPoint Centre = {Corners[C].X + Inward[C][0] * R, Corners[C].Y + Inward[C][1] * R};
    if (Kind <= 2)
      Shape.push_back({Corners[C]});
    else if (Kind <= 4)
    {
      // The stored angles start below 360: the top-right rounding starts at 360 and is kept as 0
      // to 90. The second segment pushed is the straight run from the arc's end to the next
      // corner.
      Shape.push_back({OnCircle(Centre.X, Centre.Y, R, Start), true, Centre.X, Centre.Y, R,
                       std::fmod(Start, 360), std::fmod(Start, 360) + 90});
      Shape.push_back({OnCircle(Centre.X, Centre.Y, R, Start + 90)});
      Count("outline convex arc");
    }
    else
    {
      // A chamfer: the two ends R from the corner, the one on the edge walked in first.
      const TPoint OnSide = {Corners[C].X, Centre.Y}, OnFoot = {Centre.X, Corners[C].Y};
      // Walking anticlockwise, the bottom-left and top-right corners are reached along a vertical
      // side, the other two along a horizontal one. The wrong order would make the outline cross
      // itself.
      Shape.push_back({C % 2 == 0 ? OnSide : OnFoot});
      Shape.push_back({C % 2 == 0 ? OnFoot : OnSide});
      Count("outline chamfer");
    }
    // Only after the bottom-left corner, because the segments that follow it run along the bottom
    // edge.
    if (C == 0 && OneIn(3))
    {
      // A half-round bite into the bottom edge, drawn clockwise within the anticlockwise outline.
      const double Bite = Int(50, cEdgeMarginMil / 2), Mid = Mil((fX0 + fX1) / 2);
      // The walk goes from the 180-degree end to the 0-degree end, yet the angles are kept as 0 to
      // 180, since a segment's sweep is always stored anticlockwise. The radius is at most half
      // the edge margin, which keeps the bite clear of the cells.
      Shape.push_back({{Mid - Bite, fY0}, true, Mid, fY0, Bite, 0, 180});
      Shape.push_back({{Mid + Bite, fY0}});
      Count("outline concave arc");
    }
  }
  return Shape;
}

/// aShape with each arc stroked: points every 1 to 10 degrees along it.
std::vector<TSegment> TAwkwardMaker::Stroked(const std::vector<TSegment>& aShape)
{
  std::vector<TSegment> Result;
  // One step for the whole outline, so all its arcs are stroked equally finely.
  const int Step = Int(cMinStrokeDegrees, cMaxStrokeDegrees);
  for (size_t I = 0; I < aShape.size(); ++I)
  {
    const TSegment& S = aShape[I];
    Result.push_back({S.Start});
    if (!S.Arc)
      continue;
    // From the start's end of the arc to the other: the start lies at A1 or at A2.
    const TPoint AtA1 = OnCircle(S.Cx, S.Cy, S.R, S.A1);
    // Roundings start at A1 and the bite at A2, so the direction is found by comparing points. The
    // tolerance of 1 mil absorbs the rounding of the coordinates.
    const bool FromA1 = std::hypot(AtA1.X - S.Start.X, AtA1.Y - S.Start.Y) < 1;
    // A 90-degree arc in steps of 7 gives 13 steps, so points are added at 7 to 84 degrees. The
    // arc's end is left out because it is the start of the next segment and would appear twice.
    const int Steps = static_cast<int>(std::ceil((S.A2 - S.A1) / Step));
    for (int K = 1; K < Steps; ++K)
    {
      const double A = FromA1 ? S.A1 + K * Step : S.A2 - K * Step;
      Result.push_back({OnCircle(S.Cx, S.Cy, S.R, A)});
    }
  }
  return Result;
}

json SegmentsJson(const std::vector<TSegment>& aShape)
{
  json Segments = json::array();
  for (const auto& S : aShape)
    if (S.Arc)
      Segments.push_back({{"kind", "arc"},
                          {"x", S.Start.X},
                          {"y", S.Start.Y},
                          {"cx", S.Cx},
                          {"cy", S.Cy},
                          {"radius", S.R},
                          {"angle1", S.A1},
                          {"angle2", S.A2}});
    else
      Segments.push_back({{"kind", "line"}, {"x", S.Start.X}, {"y", S.Start.Y}});
  return Segments;
}

void TAwkwardMaker::MakeOutline()
{
  std::vector<TSegment> Shape = OutlineSegments();
  if (OneIn(3))
  {
    Shape = Stroked(Shape);
    Count("outline arcs stroked");
  }
  if (OneIn(2))
  {
    // Clockwise: the same segments walked the other way.
    std::vector<TSegment> Reversed;
    const size_t N = Shape.size();
    for (size_t J = 0; J < N; ++J)
    {
      TSegment S = Shape[N - 1 - J];
      // A segment walked backwards starts where it used to end, which is the start of the one
      // after it. With four segments the first reversed one is segment 3, starting at the start of
      // segment 0. An arc's centre and angles stay, as its sweep does not depend on the walk.
      S.Start = Shape[(N - J) % N].Start;
      Reversed.push_back(S);
    }
    Shape = Reversed;
    Count("outline clockwise");
  }
  else
    Count("outline anticlockwise");
  // Any segment may come first. The shape is closed, so this changes the list but not the outline.
  std::rotate(Shape.begin(), Shape.begin() + Int(0, static_cast<int>(Shape.size()) - 1),
              Shape.end());
  fBoard["outline"] = {{"trackSize", 10}, {"segments", SegmentsJson(Shape)}};
  if (!OneIn(3))
    return;
  // The outline drawn again on a mechanical layer, which the settings name as the outline layer.
  const int Mech = Pick(std::vector<int>{1, 4, 13});
  // The settings value is 56 plus the layer's number, so Mech4 is written as 60. The layer number,
  // layer record, setting and objects below must all agree.
  const std::string Layer = "Mech" + std::to_string(Mech);
  fBoard["layers"].push_back({{"layer", Layer}, {"name", "Outline"}, {"enabled", true}});
  fSettings.push_back({{"name", "OutlineLayer"}, {"type", "REG_DWORD"}, {"data", 56 + Mech}});
  for (size_t I = 0; I < Shape.size(); ++I)
  {
    const TSegment& S = Shape[I];
    // The end of a segment is the next one's start, and the modulo brings the last segment back to
    // the first.
    const TPoint& E = Shape[(I + 1) % Shape.size()].Start;
    if (S.Arc)
      fObjects.push_back({{"kind", "arc"},
                          {"layer", Layer},
                          {"cx", S.Cx},
                          {"cy", S.Cy},
                          {"radius", S.R},
                          {"width", 10},
                          {"startAngle", S.A1},
                          {"endAngle", S.A2}});
    else
      fObjects.push_back({{"kind", "track"},
                          {"layer", Layer},
                          {"x1", S.Start.X},
                          {"y1", S.Start.Y},
                          {"x2", E.X},
                          {"y2", E.Y},
                          {"width", 10}});
  }
  Count("outline on a mechanical layer");
}

void TAwkwardMaker::MakeSettings()
{
  for (const char* Option : {"DoPads", "DoVias", "DoTracks", "DoPolygons", "DoPlanes", "DoOverlays",
                             "DoOverlayText", "DoAllPadHoles", "DoAllViaHoles", "DoCutOuts",
                             "DoKeepouts", "DoHeightRules", "MultiLayerMode", "OrientationIsFront"})
  {
    // On in two cases of three. Each option takes one draw in list order, so adding or moving an
    // option changes the later options and objects of every seed.
    const bool On = !OneIn(3);
    fSettings.push_back({{"name", Option}, {"type", "REG_DWORD"}, {"data", On ? 1 : 0}});
    Count(std::string(Option) + (On ? " on" : " off"));
  }
}

} // namespace

namespace
{

/// A closed point list round aShape's kind, centred on (0, 0), at most aSpan across.
std::vector<TPoint> Circle(double aR, int aStep)
{
  std::vector<TPoint> Points;
  // Stops short of 360, so the first point is not repeated at the end. A step of 7 gives 52
  // points, the last at 357 degrees.
  for (int A = 0; A < 360; A += aStep)
    Points.push_back(OnCircle(0, 0, aR, A));
  return Points;
}

/// A rectangle aW x aH with corners of radius aR (a half-round end where aR is half a side),
/// stroked every aStep degrees.
std::vector<TPoint> RoundedRectangle(double aW, double aH, double aR, int aStep)
{
  std::vector<TPoint> Points;
  // The corner centres run top-right, top-left, bottom-left, bottom-right, so that corner C covers
  // the quarter starting at C * 90 degrees. The straight sides arise between the last point of one
  // quarter and the first of the next.
  const double Cx[4] = {aW / 2 - aR, -aW / 2 + aR, -aW / 2 + aR, aW / 2 - aR};
  const double Cy[4] = {aH / 2 - aR, aH / 2 - aR, -aH / 2 + aR, -aH / 2 + aR};
  for (int C = 0; C < 4; ++C)
    for (int A = 0; A <= 90; A += aStep)
    {
      const TPoint P = OnCircle(Cx[C], Cy[C], aR, C * 90 + std::min(A, 90));
      // Leaves out points that nearly coincide. At radius 10 and a step of 1 degree neighbours are
      // about 0.17 mil apart, so roughly each third is kept. It also drops the doubled point where
      // two quarters meet in a half-round end.
      if (Points.empty() || std::hypot(P.X - Points.back().X, P.Y - Points.back().Y) > 0.5)
        Points.push_back(P);
    }
  // The same test across the seam: where the right-hand end is half-round, the last quarter can
  // end on the first point.
  if (std::hypot(Points.front().X - Points.back().X, Points.front().Y - Points.back().Y) < 0.5)
    Points.pop_back();
  return Points;
}

} // namespace

void TAwkwardMaker::MakeCutOut(bool aNearEdge)
{
  static const std::vector<std::string> Shapes = {"rectangle",         "circle",  "obround",
                                                  "rounded rectangle", "polygon", "stroked arcs"};
  const std::string Shape = Pick(Shapes);
  const int Step = Int(cMinStrokeDegrees, cMaxStrokeDegrees);
  // Drawn for every shape, including those that use neither. The shapes are built about (0, 0) and
  // moved to their cell at the end.
  const double W = Int(80, 300), H = Int(80, 300);
  std::vector<TPoint> Points;
  if (Shape == "rectangle")
    Points = {{W / 2, -H / 2}, {W / 2, H / 2}, {-W / 2, H / 2}, {-W / 2, -H / 2}};
  else if (Shape == "circle")
    Points = Circle(std::min(W, H) / 2, Step);
  else if (Shape == "obround")
    Points = RoundedRectangle(W, H, std::min(W, H) / 2, Step);
  else if (Shape == "rounded rectangle")
    Points = RoundedRectangle(W, H, Int(10, static_cast<int>(std::min(W, H) / 2) - 5), Step);
  else if (Shape == "polygon")
  {
    const int Corners = Int(3, 8);
    // Each corner has a radius of its own, so the polygon may be concave. Corners are at least 45
    // degrees apart and move by at most 20, so they keep their order and the sides do not cross.
    for (int K = 0; K < Corners; ++K)
      Points.push_back(OnCircle(0, 0, Int(60, 150), K * 360.0 / Corners + Int(0, 20)));
  }
  else
  {
    // A ring sector: the outer arc one way, the inner arc back.
    const double Outer = Int(100, 150), Inner = Int(30, 80), From = Int(0, 359),
                 Sweep = Int(60, 270);
    for (double A = From; A <= From + Sweep; A += Step)
      Points.push_back(OnCircle(0, 0, Outer, A));
    for (double A = From + Sweep; A >= From; A -= Step)
      Points.push_back(OnCircle(0, 0, Inner, A));
  }
  // Either direction and any first point, so neither can be taken for granted when a cut-out is
  // read.
  if (OneIn(2))
    std::reverse(Points.begin(), Points.end());
  std::rotate(Points.begin(), Points.begin() + Int(0, static_cast<int>(Points.size()) - 1),
              Points.end());
  TPoint At = TakeCell();
  if (aNearEdge)
  {
    // Pushed toward the nearest board edge, a small gap left.
    double MinX = 1e9, MaxX = -1e9, MaxY = -1e9;
    // The shape's extent about its own centre. The lowest Y is not needed, because no cut-out is
    // pushed toward the bottom edge.
    for (const auto& P : Points)
      MinX = std::min(MinX, P.X), MaxX = std::max(MaxX, P.X), MaxY = std::max(MaxY, P.Y);
    const double Gap = Int(cCutOutEdgeGapMinMil, cCutOutEdgeGapMaxMil);
    // Cells of the first column lie half a cell inside the margin and go to the left edge, those
    // of the last column to the right, the others to the top. With MinX at -100 and a gap of 20
    // the centre goes to fX0 + 120, which puts the leftmost point 20 inside the edge. This relies
    // on the cut-out having been given an edge cell.
    if (At.X - fX0 < cEdgeMarginMil + cCellMil)
      At.X = fX0 + Gap - MinX;
    else if (fX1 - At.X < cEdgeMarginMil + cCellMil)
      At.X = fX1 - Gap - MaxX;
    else
      At.Y = fY1 - Gap - MaxY;
    Count("cut-out near the edge");
  }
  for (auto& P : Points)
    P = {Mil(P.X + At.X), Mil(P.Y + At.Y)};
  fObjects.push_back({{"kind", "region"},
                      {"layer", "MultiLayer"},
                      {"regionKind", "boardCutout"},
                      {"name", "CutOut_" + std::to_string(++fNames)},
                      {"points", PointList(Points)}});
  Count("cut-out " + Shape);
}

void TAwkwardMaker::MakeHole(TPoint aAt)
{
  // On a board without slots the first test fails and no draw is taken for it.
  const bool Slot = fSlots && OneIn(2), Plated = OneIn(2), Mounting = !OneIn(3);
  const double Hole = Int(20, 150);
  json Pad = {{"kind", "pad"},
              {"layer", "MultiLayer"},
              {"name", (Mounting ? "MH" : "H") + std::to_string(++fNames)},
              {"x", aAt.X},
              {"y", aAt.Y},
              {"holeSize", Hole},
              {"plated", Plated}};
  if (Slot)
  {
    // holeSize stays the slot's narrow side and holeWidth takes its length. A hole of 50 with 60
    // added gives a slot 110 long, in a pad 120 to 150 by 60 to 90.
    const double Length = Hole + Int(20, 120);
    Pad["xSize"] = Length + Int(10, 40), Pad["ySize"] = Hole + Int(10, 40);
    Pad["shape"] = "round", Pad["holeType"] = "slot", Pad["holeWidth"] = Length;
    if (OneIn(2))
    {
      Pad["rotation"] = 90;
      Count("hole slot turned");
    }
  }
  else
  {
    // Nothing may be added, which gives a pad exactly as large as its hole, with no copper ring
    // round it.
    const double Size = Hole + Int(0, 80);
    Pad["xSize"] = Size, Pad["ySize"] = Size;
    Pad["shape"] = Pick(std::vector<std::string>{"round", "rectangle", "octagon"});
  }
  // Drawn whether or not the hole is plated, so a non-plated hole can carry a net as well.
  if (OneIn(2))
  {
    Pad["net"] = Pick(std::vector<std::string>{"GND", "VCC"});
    Count("hole with net");
  }
  fObjects.push_back(Pad);
  Count(std::string("hole ") + (Slot ? "slot " : "round ") + (Plated ? "plated" : "non-plated") +
        (Mounting ? " mounting" : ""));
}

void TAwkwardMaker::MakeFreePad(TPoint aAt)
{
  static const std::vector<std::string> Shapes = {"round", "rectangle", "octagon", "roundRect",
                                                  "rotatedRect"};
  const std::string Shape = Pick(Shapes);
  const bool Bottom = OneIn(2);
  json Pad = {{"kind", "pad"},
              {"layer", Bottom ? "Bottom" : "Top"},
              {"name", "P" + std::to_string(++fNames)},
              {"x", aAt.X},
              {"y", aAt.Y},
              {"xSize", Int(20, 120)},
              {"ySize", Int(20, 120)},
              {"shape", Shape},
              {"holeSize", 0}};
  if (Shape == "roundRect")
    Pad["cornerRadius"] = Int(10, 50);
  // A rotated rectangle always gets an angle, which may still be 0. The other shapes get one in a
  // quarter of the cases.
  if (Shape == "rotatedRect" || OneIn(4))
    Pad["rotation"] = Int(0, 359);
  if (OneIn(2))
    Pad["net"] = "GND";
  fObjects.push_back(Pad);
  Count("pad " + Shape + (Bottom ? " bottom" : " top"));
}

void TAwkwardMaker::MakeCopper(TPoint aAt)
{
  // Picked from the stack's own layers, so copper never lands on a layer the board lacks.
  const std::string Layer = Pick(fCopper);
  const std::string Where = Layer == "Top" || Layer == "Bottom" ? Layer : "inner";
  // A null stands for no net; the key is then left out of the tracks instead of being written as
  // null.
  const json Net = OneIn(2) ? json("VCC") : json();
  const int Tracks = Int(1, 3);
  // The tracks form a chain from the left of the cell to the right. Each advances at most 100 mil,
  // so three of them end at +150 at the latest and stay within their cell's middle 300 mil.
  double X = aAt.X - 150, Y = aAt.Y + Int(-150, 150);
  for (int T = 0; T < Tracks; ++T)
  {
    const double X2 = X + Int(30, 100), Y2 = aAt.Y + Int(-150, 150);
    json Track = {{"kind", "track"}, {"layer", Layer},     {"x1", X}, {"y1", Y}, {"x2", X2},
                  {"y2", Y2},        {"width", Int(5, 30)}};
    if (!Net.is_null())
      Track["net"] = Net;
    fObjects.push_back(Track);
    X = X2, Y = Y2;
  }
  Count("track " + Where, Tracks);
  if (OneIn(2))
  {
    // The end angle is not reduced: a start of 350 with a sweep of 360 is written as 710, a full
    // circle.
    const double A1 = Int(0, 359);
    fObjects.push_back({{"kind", "arc"},
                        {"layer", Layer},
                        {"cx", aAt.X},
                        {"cy", aAt.Y},
                        {"radius", Int(20, 120)},
                        {"width", Int(5, 20)},
                        {"startAngle", A1},
                        {"endAngle", A1 + Int(10, 360)}});
    Count("arc " + Where);
  }
  if (OneIn(2))
  {
    // The third choice is the copper layer of the tracks above, so some texts are copper. Only
    // text on BottomOverlay is mirrored.
    const std::string TextLayer =
        Pick(std::vector<std::string>{"TopOverlay", "BottomOverlay", Layer});
    json Text = {
        {"kind", "text"},     {"layer", TextLayer},        {"text", "T" + std::to_string(fNames++)},
        {"x", aAt.X - 100},   {"y", aAt.Y - 180},          {"size", Int(20, 60)},
        {"width", Int(3, 8)}, {"rotation", Int(0, 3) * 90}};
    if (TextLayer == "BottomOverlay")
      Text["mirror"] = true;
    fObjects.push_back(Text);
    Count("text " +
          std::string(TextLayer.find("Overlay") != std::string::npos ? "overlay" : "copper"));
  }
}

void TAwkwardMaker::MakePolygons(TPoint aAt)
{
  const std::string Layer = Pick(fCopper);
  const int Nets = Int(1, 3);
  // The nets share a strip 300 mil wide and each pour keeps 10 mil from its part's sides, so
  // neighbours are 20 apart. Three nets give -140 to -60, -40 to 40 and 60 to 140 about the cell's
  // centre.
  const double Width = 300.0 / Nets;
  for (int N = 0; N < Nets; ++N)
  {
    const double X0 = aAt.X - 150 + N * Width + 10, X1 = aAt.X - 150 + (N + 1) * Width - 10;
    const std::vector<TPoint> Points = {{Mil(X0), aAt.Y - 150},
                                        {Mil(X1), aAt.Y - 150},
                                        {Mil(X1), aAt.Y + 150},
                                        {Mil(X0), aAt.Y + 150}};
    const std::string Net = std::vector<std::string>{"GND", "VCC", "N1"}[N];
    std::vector<TSegment> Shape;
    for (const auto& P : Points)
      Shape.push_back({P});
    // The one poured piece has the same corners as the polygon's outline, so the pour fills it
    // completely. Segments and piece are built from the same points and must stay in step.
    fObjects.push_back({{"kind", "polygon"},
                        {"layer", Layer},
                        {"net", Net},
                        {"name", "Pour" + std::to_string(++fNames)},
                        {"hatchStyle", "solid"},
                        {"segments", SegmentsJson(Shape)},
                        {"pieces", json::array({{{"kind", "region"},
                                                 {"layer", Layer},
                                                 {"net", Net},
                                                 {"points", PointList(Points)}}})}});
  }
  Count("polygons of " + std::to_string(Nets) + " nets on one layer");
}

void TAwkwardMaker::MakeKeepout(TPoint aAt)
{
  std::vector<std::string> Layers = {"Top", "Bottom", "KeepOut"};
  // An inner layer is offered only where the stack has one.
  if (fCopper.size() > 2)
    Layers.push_back("Mid1");
  const std::string Layer = Pick(Layers);
  const std::string Where = Layer == "Mid1" ? "inner" : Layer;
  // Each side has its own distance of 60 to 150 from the cell's centre, so the centre is always
  // inside but seldom in the middle.
  const double X0 = aAt.X - Int(60, 150), Y0 = aAt.Y - Int(60, 150), X1 = aAt.X + Int(60, 150),
               Y1 = aAt.Y + Int(60, 150);
  const auto Track = [&](double aX1, double aY1, double aX2, double aY2)
  {
    fObjects.push_back({{"kind", "track"},
                        {"layer", Layer},
                        {"keepout", true},
                        {"x1", aX1},
                        {"y1", aY1},
                        {"x2", aX2},
                        {"y2", aY2},
                        {"width", 10}});
  };
  const auto Arc = [&](double aCx, double aCy, double aR, double aA1, double aA2)
  {
    fObjects.push_back({{"kind", "arc"},
                        {"layer", Layer},
                        {"keepout", true},
                        {"cx", aCx},
                        {"cy", aCy},
                        {"radius", aR},
                        {"width", 10},
                        {"startAngle", aA1},
                        {"endAngle", aA2}});
  };
  static const std::vector<std::string> Forms = {
      "ring of tracks", "ring of tracks and arcs", "ring of arcs", "open track", "fill", "region"};
  const std::string Form = Pick(Forms);
  if (Form == "ring of tracks")
  {
    // Each track starts where the one before it ended, and the last returns to the first corner,
    // so the ring is closed.
    Track(X0, Y0, X1, Y0), Track(X1, Y0, X1, Y1), Track(X1, Y1, X0, Y1), Track(X0, Y1, X0, Y0);
  }
  else if (Form == "ring of tracks and arcs")
  {
    // The sides are at least 120 long, so a corner radius of 40 leaves at least 40 of straight
    // track between two arcs.
    const double R = 40;
    Track(X0 + R, Y0, X1 - R, Y0), Arc(X1 - R, Y0 + R, R, 270, 360);
    Track(X1, Y0 + R, X1, Y1 - R), Arc(X1 - R, Y1 - R, R, 0, 90);
    Track(X1 - R, Y1, X0 + R, Y1), Arc(X0 + R, Y1 - R, R, 90, 180);
    Track(X0, Y1 - R, X0, Y0 + R), Arc(X0 + R, Y0 + R, R, 180, 270);
  }
  else if (Form == "ring of arcs")
  {
    const double From = Int(0, 359), R = Int(50, 140);
    // Two half circles that meet at both ends. The angles may pass 360, up to 719.
    Arc(aAt.X, aAt.Y, R, From, From + 180), Arc(aAt.X, aAt.Y, R, From + 180, From + 360);
  }
  else if (Form == "open track")
    Track(X0, Y0, X1, Y1);
  else if (Form == "fill")
    fObjects.push_back({{"kind", "fill"},
                        {"layer", Layer},
                        {"keepout", true},
                        {"x1", X0},
                        {"y1", Y0},
                        {"x2", X1},
                        {"y2", Y1}});
  else
    fObjects.push_back(
        {{"kind", "region"},
         {"layer", Layer},
         {"keepout", true},
         {"points", PointList({{X0, Y0}, {X1, Y0}, {X1, aAt.Y}, {aAt.X, Y1}, {X0, Y1}})}});
  Count("keep-out " + Form);
  Count("keep-out on " + Where);
}

void TAwkwardMaker::MakeRoom(TPoint aAt)
{
  const bool Bottom = OneIn(2);
  const std::string Name = "Room" + std::to_string(++fNames);
  const double H = 150;
  std::vector<TSegment> Shape = {{{aAt.X - H, aAt.Y - H}},
                                 {{aAt.X + H, aAt.Y - H}},
                                 {{aAt.X + H, aAt.Y + H}},
                                 {{aAt.X - H, aAt.Y + H}}};
  fObjects.push_back({{"kind", "rule"},
                      {"ruleKind", "room"},
                      {"layer", Bottom ? "Bottom" : "Top"},
                      {"name", Name},
                      {"confine", "in"},
                      {"segments", SegmentsJson(Shape)}});
  const int Max = Int(50, 500);
  // The height rule finds its room by name through its scope, so the name has to be the one
  // written above. Room7 on the top side gives OnLayer('Top Layer') and TouchesRoom(Room7).
  fObjects.push_back({{"kind", "rule"},
                      {"ruleKind", "height"},
                      {"name", Name + "Height"},
                      {"scope1", std::string("OnLayer('") + (Bottom ? "Bottom" : "Top") +
                                     " Layer') and TouchesRoom(" + Name + ")"},
                      {"maxHeight", Max},
                      {"preferedHeight", Int(10, Max)}});
  Count(std::string("room with height rule ") + (Bottom ? "bottom" : "top"));
}

void TAwkwardMaker::MakeObject()
{
  // Twelve equal chances; the kinds with two cases come twice as often. Every branch takes exactly
  // one cell, which Make's loop counts on to end at the right number. Components are not drawn
  // here but in MakeComponents.
  switch (Int(0, 11))
  {
  case 0:
  case 1:
    MakeHole(TakeCell());
    break;
  case 2:
    MakeVia(TakeCell());
    break;
  case 3:
  case 4:
    MakeFreePad(TakeCell());
    break;
  case 5:
  case 6:
    MakeCopper(TakeCell());
    break;
  case 7:
    MakePolygons(TakeCell());
    break;
  case 8:
  case 9:
    MakeKeepout(TakeCell());
    break;
  case 10:
    MakeRoom(TakeCell());
    break;
  default:
    MakeCutOut(false);
  }
}

void TAwkwardMaker::MakeVia(TPoint aAt)
{
  const double Hole = Int(8, 30);
  json Via = {{"kind", "via"},       {"layer", "MultiLayer"},     {"x", aAt.X},
              {"y", aAt.Y},          {"size", Hole + Int(8, 40)}, {"holeSize", Hole},
              {"startLayer", "Top"}, {"stopLayer", "Bottom"}};
  // A blind via needs an inner layer to stop at, so it is drawn only with more than two copper
  // layers. It is counted twice, here and as a plain via.
  if (fCopper.size() > 2 && OneIn(3))
  {
    Via["stopLayer"] = "Mid1";
    Count("via blind");
  }
  if (OneIn(2))
    Via["net"] = "GND";
  fObjects.push_back(Via);
  Count("via");
}

/// A footprint: its pads about the origin (through-hole or not), and now and then a body whose
/// middle is off the origin.
json TAwkwardMaker::Pattern(int aIndex)
{
  const bool Through = OneIn(3);
  // The 2 is listed twice so that two-pad footprints come up twice as often as each larger one.
  const int Pads = Through ? Int(2, 3) : Pick(std::vector<int>{2, 2, 4, 6, 8});
  const double Pitch = Int(40, 100), Row = Int(60, 140);
  json PadList = json::array();
  for (int P = 0; P < Pads; ++P)
  {
    // Up to three pads stand in one centred row: three at a pitch of 60 lie at -60, 0 and 60. More
    // pads form two rows at half the pitch: six at 60 lie at -30, 0 and 30 in each row.
    const double X = Pads <= 3 ? (P - (Pads - 1) / 2.0) * Pitch
                               : (P % (Pads / 2) - (Pads / 2 - 1) / 2.0) * Pitch / 2;
    const double Y = Pads <= 3 ? 0 : (P < Pads / 2 ? -Row / 2 : Row / 2);
    // The first pad is rectangular, which marks it as pad 1.
    PadList.push_back({{"x", Mil(X)}, {"y", Mil(Y)}, {"shape", P == 0 ? "rectangle" : "round"}});
  }
  json Pattern = {{"name", "FP" + std::to_string(aIndex) + (Through ? "-TH" : "-SMD")},
                  {"through", Through},
                  {"pads", PadList},
                  {"padSize", Through ? Int(50, 80) : Int(20, 40)}};
  // One footprint in four has no height. The value is used only on boards whose components share
  // their footprint's height.
  if (!OneIn(4))
    Pattern["height"] = Int(10, 500);
  if (OneIn(2))
  {
    Pattern["body"] = {
        {"dx", Int(-40, 40)}, {"dy", Int(-40, 40)}, {"w", Int(60, 200)}, {"h", Int(60, 200)}};
  }
  return Pattern;
}

json TAwkwardMaker::Component(const json& aPattern, const std::string& aDesignator, TPoint aAt)
{
  const bool Bottom = OneIn(3);
  // Half of the components stand at a multiple of 45 degrees, the rest at any whole degree.
  const double Rotation = OneIn(2) ? Int(0, 7) * 45 : Int(0, 359);
  const std::string Side = Bottom ? "Bottom" : "Top", Overlay = Side + "Overlay";
  // Turns a point of the footprint about the footprint's origin and moves it to the component: the
  // offset (30, 0) at 90 degrees becomes (0, 30) from aAt. Pads, silkscreen line and body all pass
  // through here, so they stay together. The same turn serves both sides of the board.
  const auto Turned = [&](double aX, double aY)
  {
    const TPoint P =
        OnCircle(0, 0, std::hypot(aX, aY), std::atan2(aY, aX) * 180 / std::numbers::pi + Rotation);
    return TPoint{Mil(aAt.X + P.X), Mil(aAt.Y + P.Y)};
  };
  json Children = json::array();
  int Number = 0;
  const bool Through = aPattern["through"];
  const double Size = aPattern["padSize"];
  for (const auto& Local : aPattern["pads"])
  {
    const TPoint P = Turned(Local["x"], Local["y"]);
    // A through-hole pad goes on MultiLayer with a drill of half its size; any other sits on the
    // component's side without a hole.
    json Pad = {{"kind", "pad"},
                {"layer", Through ? "MultiLayer" : Side},
                {"name", std::to_string(++Number)},
                {"x", P.X},
                {"y", P.Y},
                {"xSize", Size},
                {"ySize", Size},
                {"shape", Local["shape"]},
                {"holeSize", Through ? Size / 2 : 0}};
    if (Rotation != 0)
      Pad["rotation"] = Rotation;
    // Only pad 1 is connected; the others carry no net.
    if (Number == 1)
      Pad["net"] = "GND";
    Children.push_back(Pad);
  }
  const TPoint A = Turned(-100, 90), B = Turned(100, 90);
  Children.push_back({{"kind", "track"},
                      {"layer", Overlay},
                      {"x1", A.X},
                      {"y1", A.Y},
                      {"x2", B.X},
                      {"y2", B.Y},
                      {"width", 5}});
  json Made = {{"kind", "component"},
               {"layer", Side},
               {"pattern", aPattern["name"]},
               {"x", aAt.X},
               {"y", aAt.Y}};
  if (Rotation != 0)
    Made["rotation"] = Rotation;
  // On some boards each footprint has one height (or none) for all its components.
  const bool Height = fSharedHeights ? aPattern.contains("height") : !OneIn(4);
  // Drawn even when the footprint's shared height is used instead.
  const int Drawn = Int(10, 500);
  if (Height)
    Made["height"] = fSharedHeights ? aPattern["height"].get<int>() : Drawn;
  if (aPattern.contains("body"))
  {
    const json& Body = aPattern["body"];
    const double Dx = Body["dx"], Dy = Body["dy"], W = Body["w"], H = Body["h"];
    std::vector<TPoint> Contour = {Turned(Dx - W / 2, Dy - H / 2), Turned(Dx + W / 2, Dy - H / 2),
                                   Turned(Dx + W / 2, Dy + H / 2), Turned(Dx - W / 2, Dy + H / 2)};
    // The body takes the component's height, or 20 mil where the component has none, so a body
    // always has a height.
    Children.push_back({{"kind", "body"},
                        {"layer", Side},
                        {"identifier", aPattern["name"].get<std::string>() + "-Body"},
                        {"overallHeight", Height ? Made["height"] : json(20)},
                        {"points", PointList(Contour)}});
    Count("component body off its origin");
  }
  // Placed at a fixed offset from the component and not turned with it.
  json Text = {{"layer", Overlay},      {"text", aDesignator}, {"x", Mil(aAt.X - 100)},
               {"y", Mil(aAt.Y + 150)}, {"size", 40},          {"width", 6}};
  if (Bottom)
    Text["mirror"] = true;
  Made["designator"] = Text;
  Made["children"] = Children;
  Count(std::string("component ") + (Bottom ? "bottom" : "top"));
  // The right angles are tested first because they are multiples of 45 too. A rotation of 135
  // fails the first test and passes the second.
  Count(std::fmod(Rotation, 90) == 0   ? "component at a right angle"
        : std::fmod(Rotation, 45) == 0 ? "component at 45 degrees"
                                       : "component at another angle");
  Count(Height ? "component with height" : "component without height");
  return Made;
}

void TAwkwardMaker::MakeComponents()
{
  const int Mode = Int(0, 7);
  // One board in eight has no component and one in eight a single one. The inner maximum keeps the
  // range valid for small sizes, where a third of fSize would fall below 2.
  const int Components = Mode == 0 ? 0 : Mode == 1 ? 1 : Int(2, std::max(2, fSize / 3));
  Count(Components == 0   ? "board without components"
        : Components == 1 ? "board with one component"
                          : "board with several components");
  // Both flags have to be set before the loop below, as Component reads the second one for each
  // part it makes.
  fRepeats = OneIn(3), fSharedHeights = OneIn(2);
  std::vector<json> Patterns;
  // The number of footprints is drawn once, as the loop's start. They are named FP1, FP2 and FP3
  // in the order they are made.
  for (int P = Int(1, 3); P > 0; --P)
    Patterns.push_back(Pattern(static_cast<int>(Patterns.size()) + 1));
  std::map<std::string, std::vector<std::pair<bool, double>>> HeightsOf;
  int Made = 0, Designator = 0;
  while (Made < Components)
  {
    // Now and then two to four components under one designator.
    const int Same = fRepeats && OneIn(2) ? std::min(Int(2, 4), Components - Made) : 1;
    // The number runs on over both letters, as in U1, R2, U3, so two groups never share a
    // designator.
    const std::string Name = (OneIn(2) ? "U" : "R") + std::to_string(++Designator);
    if (Same > 1)
      Count("designator repeated");
    for (int K = 0; K < Same; ++K, ++Made)
    {
      const json& Pattern = Pick(Patterns);
      json Placed = Component(Pattern, Name, TakeCell());
      // Whether there is a height is kept beside its value, so that a component without one
      // differs from any component with one.
      HeightsOf[Pattern["name"]].emplace_back(Placed.contains("height"),
                                              Placed.value("height", 0.0));
      if (Placed["layer"] == "Bottom" && Placed.contains("height"))
        fBottomParts = true;
      fObjects.push_back(Placed);
    }
  }
  // Compared with the footprint's first component only, which is enough to find a difference. The
  // break leaves the inner loop, so each footprint counts once at most.
  for (const auto& [Name, Heights] : HeightsOf)
    for (const auto& H : Heights)
      if (H != Heights.front())
      {
        Count("footprint with several heights");
        break;
      }
}

/// Now and then a silkscreen region of no area (three points on one line) below the bottom row
/// of cells, as two silkscreen lines drawn over each other leave one: the build must leave out
/// the sliver alone, and the outlining check name it. Drawn from an engine of its own, so that
/// every other object of a seed stays as it was.
void TAwkwardMaker::MakeSilkSliver()
{
  // The unsigned product wraps for large seeds, which is well defined. The factors differ from
  // those in MakeParameters, so the two engines start differently.
  std::mt19937 Apart(fSeed * 2654435761u + 97u);
  // One seed in eight.
  if (Apart() % 8 != 0)
    return;
  // The cells begin at the edge margin, so 30 mil less puts the line in the free strip below them.
  const double Y = Mil(fY0 + cEdgeMarginMil - 30), X = Mil(fX0 + cEdgeMarginMil);
  fObjects.push_back({{"kind", "region"},
                      {"layer", Apart() % 2 == 0 ? "TopOverlay" : "BottomOverlay"},
                      {"points", PointList({{X, Y}, {X + 100, Y}, {X + 200, Y}})}});
  Count("silkscreen sliver of no area");
}

/// Now and then the components' schematic parameters, written into their parts when "PdmSupport"
/// is on: each component a unique id of its own (also where designators repeat) and its own part
/// number and value, some components without a schematic part. Drawn from an engine of its own, so
/// that every other object of a seed stays as it was.
void TAwkwardMaker::MakeParameters()
{
  // Must run after the components are made, since the loop below looks for them in fObjects.
  std::mt19937 Apart(fSeed * 2246822519u + 13u);
  if (Apart() % 2 != 0)
    return;
  static const std::vector<std::string> Selections = {"PN|Value", "PN|Value|DesList",
                                                      "Comment|Footprint"};
  const std::string& Selected = Selections[Apart() % Selections.size()];
  fSettings.push_back({{"name", "PdmSupport"}, {"type", "REG_DWORD"}, {"data", 1}});
  fSettings.push_back({{"name", "SelectedSchParameters"}, {"type", "REG_SZ"}, {"data", Selected}});
  Count("parameters " + Selected);
  static const std::vector<std::string> Values = {"10k", "4k7", "100n", "22p", "1u", "LM358"};
  json Parts = json::array();
  int Number = 0;
  for (auto& Object : fObjects)
  {
    if (Object["kind"] != "component")
      continue;
    std::string Id;
    // Eight capital letters.
    for (int K = 0; K < 8; ++K)
      Id += static_cast<char>('A' + Apart() % 26);
    // The path ends in the same id that the part's entry gets below, which ties the two together
    // even where a designator repeats. It is set before the next test, so a component left without
    // a part still carries an id, with no part to match it.
    Object["sourceUniqueId"] = "\\Sheet\\" + Id;
    if (Apart() % 6 == 0)
    {
      Count("component without a schematic part");
      continue;
    }
    // Number rises only for components that get a part, so the part numbers run PN-1001, PN-1002
    // and on without gaps.
    Parts.push_back({{"designator", Object["designator"]["text"]},
                     {"uniqueId", Id},
                     {"parameters",
                      {{"PN", "PN-" + std::to_string(1000 + ++Number)},
                       {"Value", Values[Apart() % Values.size()]}}}});
  }
  // With no part at all the project block is left out instead of being written empty.
  if (!Parts.empty())
    fBoard["project"] = {{"schematicParts", Parts}};
}

TAwkwardBoard TAwkwardMaker::Make()
{
  TAwkwardBoard Result;
  Result.PcbName = "C:\\Designs\\Seed" + std::to_string(fSeed) + ".PcbDoc";
  fBoard = {{"format", "vedidi-board"},
            {"version", 1},
            {"units", "mil"},
            {"fileName", Result.PcbName},
            {"displayUnit", "imperial"},
            {"origin", {{"x", cOriginMil}, {"y", cOriginMil}}},
            {"layers", json::array()}};
  // Comes first: it sets the copper layers that later objects choose from and replaces the layer
  // list.
  MakeStack();
  // Room for every object (components included) in cells of their own, and a ring of cells
  // along three edges for the cut-outs near the edge.
  const int Need = fSize + fSize / 3 + 6;
  fColumns = std::max(4, static_cast<int>(std::ceil(std::sqrt(Need * 1.5))));
  fRows = std::max(4, (Need + fColumns - 1) / fColumns + 2);
  fX1 = fX0 + fColumns * cCellMil + 2 * cEdgeMarginMil;
  fY1 = fY0 + fRows * cCellMil + 2 * cEdgeMarginMil;
  std::vector<TPoint> Edge;
  for (int Column = 0; Column < fColumns; ++Column)
    for (int Row = 0; Row < fRows; ++Row)
    {
      const TPoint Centre = {fX0 + cEdgeMarginMil + (Column + 0.5) * cCellMil,
                             fY0 + cEdgeMarginMil + (Row + 0.5) * cCellMil};
      // Corner cells are kept out of the edge list and join the ordinary ones. The bottom row is
      // not an edge row either, so edge cells lie at the left, right and top only.
      const bool Corner = (Column == 0 || Column == fColumns - 1) && (Row == 0 || Row == fRows - 1);
      const bool OnEdge = Column == 0 || Column == fColumns - 1 || Row == fRows - 1;
      (OnEdge && !Corner ? Edge : fCells).push_back(Centre);
    }
  // A shuffle with the class's own draws, because the standard does not fix which order
  // std::shuffle gives for an engine. The edge cells are shuffled apart, so they can go in front
  // as a group.
  for (auto* List : {&Edge, &fCells})
    for (int I = static_cast<int>(List->size()) - 1; I > 0; --I)
      std::swap((*List)[I], (*List)[Int(0, I)]);
  const int EdgeCutOuts = Int(0, 2);
  // TakeCell hands out cells from the front, so the cut-outs made first get edge cells.
  // MakeCutOut(true) must therefore run before anything else that takes a cell.
  fCells.insert(fCells.begin(), Edge.begin(), Edge.end());
  MakeOutline();
  MakeSettings();
  // Has to be set before MakeObject draws the first hole.
  fSlots = OneIn(2);
  for (int K = 0; K < EdgeCutOuts; ++K)
    MakeCutOut(true);
  // The edge cells left over take objects as any other.
  MakeComponents();
  // Components and edge cut-outs already count. Size 10 with one edge cut-out and three components
  // leaves seven objects to make, until fMade is 11.
  while (fMade < fSize + EdgeCutOuts)
    MakeObject();
  if (fThickness > 62 && fBottomParts)
    Count("board over 62 mil with bottom parts");
  // These two draw from their own engines and take no cells, so they disturb neither the count nor
  // the draws above.
  MakeSilkSliver();
  MakeParameters();
  // Empty only when the board has no stack and its outline was not repeated on a mechanical layer.
  if (fBoard["layers"].empty())
    fBoard.erase("layers");
  // Every net name the objects use has to be listed here.
  fBoard["nets"] = {"GND", "VCC", "N1"};
  fBoard["objects"] = fObjects;

  // Through the board file reader and writer: the canonical text a save gives.
  const TBoardFileRead Read = ReadBoardJson(fBoard.dump(), Result.PcbName, nullptr);
  // A board the reader refuses means the maker wrote something invalid, so it stops with the seed
  // and the reader's message.
  if (!Read.Board)
    throw std::logic_error("awkward board " + std::to_string(fSeed) + ": " + Read.Error);
  Result.Board = WriteBoardJson(*Read.Board);
  // Built last, because the stack, outline, settings and parameter steps all add to fSettings.
  const json Registry = {
      {"format", "vantori-registry"},
      {"version", 1},
      {"keys",
       {{{"key", "HKEY_CURRENT_USER\\Software\\Tessarynth\\Vedidi\\Ra14\\SolidWorks"},
         {"values", fSettings}}}}};
  Result.Settings = Registry.dump(2) + "\n";
  Result.Kinds = fKinds;
  return Result;
}

TAwkwardBoard GenerateAwkwardBoard(uint32_t aSeed, int aSize)
{
  // A maker serves for one board: its cells, names, tallies and draws run on and are not reset, so
  // each call starts a new one.
  return TAwkwardMaker(aSeed, aSize).Make();
}
