// B-rep of a part's bodies. Sketch contours are chained into wires (lines straight, arcs and
// circles exact), wires nested into faces, faces extruded or turned. A body whose cuts go through
// it is built flat: its profile face takes every such cut loop as an inner wire (loops that cross
// the outline or each other are cut from the face in one planar boolean) and is extruded once.
// Only cuts that stop inside the body are 3D booleans, all tools of one cut feature in one
// operation; consecutive bosses merged into a body are one fuse.
#include "platform/cad/sim/kernel/SimSwKernel.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <Geom_Circle.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <algorithm>
#include <cmath>
#include <gp_Ax2.hxx>
#include <gp_Ax3.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>
#include <unordered_map>

void KernelQuiet()
{
  static const bool Done = []
  {
    Message::DefaultMessenger()->ChangePrinters().Clear();
    return true;
  }();
  (void)Done;
}

namespace
{

constexpr double cJoinTolerance = 1e-8; // metres: contour ends closer than this meet
constexpr double cThroughMargin = 1e-3; // metres added to the open ends of a through-all tool
constexpr int cArcSamples = 32;         // polygon points per full turn for the inside tests

double Wrap(double A)
{
  A = std::fmod(A, 2 * M_PI);
  return A < 0 ? A + 2 * M_PI : A;
}

/// One edge of a loop: the entity (in the loop's sketch axes) and whether it is walked from its
/// end to its start.
struct TLoopEdge
{
  TSimSwEntity E;
  bool Reversed = false;
};

struct TLoop
{
  std::vector<TLoopEdge> Edges;
  bool Closed = false;
  std::vector<TSimVec3> Polygon; // sketch axes, for inside tests
  double Area = 0;               // signed: > 0 counter-clockwise about the sketch normal
  TSimBox Box;
};

TSimVec3 StartOf(const TLoopEdge& aEdge)
{
  return aEdge.Reversed ? TSimVec3{aEdge.E.X2, aEdge.E.Y2, 0} : TSimVec3{aEdge.E.X1, aEdge.E.Y1, 0};
}

/// Sweep of an arc from its start (signed: > 0 counter-clockwise); a full turn when the ends meet.
double ArcSweep(const TSimSwEntity& E)
{
  const double A1 = std::atan2(E.Y1 - E.YC(), E.X1 - E.XC());
  const double A2 = std::atan2(E.Y2 - E.YC(), E.X2 - E.XC());
  double Sweep = E.Direction() >= 0 ? Wrap(A2 - A1) : -Wrap(A1 - A2);
  if (Sweep == 0)
    Sweep = E.Direction() >= 0 ? 2 * M_PI : -2 * M_PI;
  return Sweep;
}

double RadiusOf(const TSimSwEntity& E)
{
  return E.Kind() == sekCircle || E.R() > 0 ? E.R() : std::hypot(E.X1 - E.XC(), E.Y1 - E.YC());
}

void FinishLoop(TLoop& L)
{
  for (const TLoopEdge& Edge : L.Edges)
  {
    const TSimSwEntity& E = Edge.E;
    if (E.Kind() == sekCircle)
    {
      for (int I = 0; I < cArcSamples; ++I)
      {
        const double A = 2 * M_PI * I / cArcSamples;
        L.Polygon.push_back({E.XC() + E.R() * std::cos(A), E.YC() + E.R() * std::sin(A), 0});
      }
      continue;
    }
    L.Polygon.push_back(StartOf(Edge));
    if (E.Kind() == sekArc)
    {
      const double Sweep = ArcSweep(E);
      const int Steps =
          std::max(2, static_cast<int>(std::ceil(std::fabs(Sweep) / (2 * M_PI) * cArcSamples)));
      const double A1 = std::atan2(E.Y1 - E.YC(), E.X1 - E.XC());
      const double R = RadiusOf(E);
      for (int I = 1; I < Steps; ++I)
      {
        const double T =
            Edge.Reversed ? 1 - static_cast<double>(I) / Steps : static_cast<double>(I) / Steps;
        const double A = A1 + Sweep * T;
        L.Polygon.push_back({E.XC() + R * std::cos(A), E.YC() + R * std::sin(A), 0});
      }
    }
  }
  for (size_t I = 0; I < L.Polygon.size(); ++I)
  {
    const TSimVec3& P = L.Polygon[I];
    const TSimVec3& Q = L.Polygon[(I + 1) % L.Polygon.size()];
    L.Area += (P.X * Q.Y - Q.X * P.Y) / 2;
    L.Box.Add(P);
  }
}

bool InsidePolygon(const std::vector<TSimVec3>& aPolygon, double aX, double aY)
{
  bool In = false;
  for (size_t I = 0, J = aPolygon.size() - 1; I < aPolygon.size(); J = I++)
  {
    const TSimVec3& A = aPolygon[I];
    const TSimVec3& B = aPolygon[J];
    if ((A.Y > aY) != (B.Y > aY) && aX < (B.X - A.X) * (aY - A.Y) / (B.Y - A.Y) + A.X)
      In = !In;
  }
  return In;
}

bool BoxInside(const TSimBox& aInner, const TSimBox& aOuter)
{
  return aInner.Low.X >= aOuter.Low.X && aInner.Low.Y >= aOuter.Low.Y &&
         aInner.High.X <= aOuter.High.X && aInner.High.Y <= aOuter.High.Y;
}

bool BoxesOverlap(const TSimBox& A, const TSimBox& B)
{
  return A.Low.X <= B.High.X && B.Low.X <= A.High.X && A.Low.Y <= B.High.Y && B.Low.Y <= A.High.Y;
}

/// Whether two ends meet (within cJoinTolerance).
bool EndsMeet(double aX1, double aY1, double aX2, double aY2)
{
  return std::hypot(aX1 - aX2, aY1 - aY2) <= cJoinTolerance;
}

/// The ends of contour entities (a circle has none) filed by cell in a hash table, so that the
/// entity with an end at a point is looked for in the nine cells around it.
class TEntityEnds
{
public:
  explicit TEntityEnds(const std::vector<TSimSwEntity>& aEntities) : FEntities(aEntities)
  {
    for (size_t I = 0; I < aEntities.size(); ++I)
      if (aEntities[I].Kind() != sekCircle)
      {
        const TSimSwEntity& E = aEntities[I];
        FEnds.emplace(Key(CellOf(E.X1), CellOf(E.Y1)), I);
        FEnds.emplace(Key(CellOf(E.X2), CellOf(E.Y2)), I);
      }
  }

  /// The first entity not marked in aUsed with an end at (aX, aY), -1 for none; aAtEnd says
  /// whether the match is its second end.
  long long FindAt(double aX, double aY, const std::vector<char>& aUsed, bool& aAtEnd) const
  {
    long long Best = -1;
    const long long CX = CellOf(aX), CY = CellOf(aY);
    for (long long DX = -1; DX <= 1; ++DX)
      for (long long DY = -1; DY <= 1; ++DY)
      {
        const auto Range = FEnds.equal_range(Key(CX + DX, CY + DY));
        for (auto It = Range.first; It != Range.second; ++It)
        {
          const size_t J = It->second;
          if (aUsed[J] || (Best >= 0 && static_cast<long long>(J) >= Best))
            continue;
          const TSimSwEntity& E = FEntities[J];
          if (EndsMeet(E.X1, E.Y1, aX, aY))
          {
            Best = static_cast<long long>(J);
            aAtEnd = false;
          }
          else if (EndsMeet(E.X2, E.Y2, aX, aY))
          {
            Best = static_cast<long long>(J);
            aAtEnd = true;
          }
        }
      }
    return Best;
  }

private:
  // Unsigned arithmetic: the products wrap, as a hash may, instead of overflowing.
  static unsigned long long Key(long long aX, long long aY)
  {
    return (static_cast<unsigned long long>(aX) * 73856093ULL) ^
           (static_cast<unsigned long long>(aY) * 19349663ULL);
  }

  // A cell number held well inside the integers (a neighbour's too), however far the point lies:
  // points that far out share the outermost cells and are still told apart by their distance.
  static long long CellOf(double V)
  {
    const double Cell = 1e-6;
    constexpr double cOutermost = 4e18;
    const double C = std::floor(V / Cell);
    return static_cast<long long>(!(C >= -cOutermost) ? -cOutermost
                                  : C > cOutermost    ? cOutermost
                                                      : C);
  }

  const std::vector<TSimSwEntity>& FEntities;
  std::unordered_multimap<unsigned long long, size_t> FEnds; // cell -> entity
};

/// Chains contour entities into loops in drawing order (ends meet within cJoinTolerance).
std::vector<TLoop> ChainLoops(const std::vector<TSimSwEntity>& aEntities)
{
  std::vector<TLoop> Loops;
  const TEntityEnds Ends(aEntities);
  std::vector<char> Used(aEntities.size(), 0);
  // The first unused entity with an end at (X, Y): its index and whether the match is its end.
  auto FindAt = [&](double aX, double aY, bool& aAtEnd)
  { return Ends.FindAt(aX, aY, Used, aAtEnd); };
  for (size_t I = 0; I < aEntities.size(); ++I)
  {
    if (Used[I])
      continue;
    Used[I] = 1;
    TLoop L;
    const TSimSwEntity& E = aEntities[I];
    L.Edges.push_back({E, false});
    if (E.Kind() == sekCircle)
    {
      L.Closed = true;
      FinishLoop(L);
      Loops.push_back(std::move(L));
      continue;
    }
    double SX = E.X1, SY = E.Y1, CX = E.X2, CY = E.Y2;
    while (!EndsMeet(SX, SY, CX, CY))
    {
      bool AtEnd = false;
      const long long J = FindAt(CX, CY, AtEnd);
      if (J < 0)
        break;
      Used[J] = 1;
      const TSimSwEntity& N = aEntities[J];
      L.Edges.push_back({N, AtEnd});
      CX = AtEnd ? N.X1 : N.X2;
      CY = AtEnd ? N.Y1 : N.Y2;
    }
    if (!EndsMeet(SX, SY, CX, CY))
      for (;;)
      {
        bool AtEnd = false;
        const long long J = FindAt(SX, SY, AtEnd);
        if (J < 0)
          break;
        Used[J] = 1;
        const TSimSwEntity& N = aEntities[J];
        L.Edges.insert(L.Edges.begin(), {N, !AtEnd});
        SX = AtEnd ? N.X1 : N.X2;
        SY = AtEnd ? N.Y1 : N.Y2;
      }
    L.Closed = EndsMeet(SX, SY, CX, CY) && !(L.Edges.size() == 1 && E.Kind() == sekLine);
    FinishLoop(L);
    Loops.push_back(std::move(L));
  }
  return Loops;
}

/// Faces of closed loops: each outer loop with the loops directly inside it as holes.
struct TRegion
{
  size_t Outer = 0;
  std::vector<size_t> Holes;
};

std::vector<TRegion> NestLoops(const std::vector<TLoop>& aLoops)
{
  std::vector<size_t> Order;
  for (size_t I = 0; I < aLoops.size(); ++I)
    if (aLoops[I].Closed && aLoops[I].Polygon.size() >= 2)
      Order.push_back(I);
  std::stable_sort(Order.begin(), Order.end(),
                   [&](size_t A, size_t B)
                   { return std::fabs(aLoops[A].Area) > std::fabs(aLoops[B].Area); });
  std::vector<int> Depth(aLoops.size(), 0);
  std::vector<long long> Parent(aLoops.size(), -1);
  for (size_t K = 0; K < Order.size(); ++K)
  {
    const TLoop& L = aLoops[Order[K]];
    const TSimVec3& P = L.Polygon.front();
    for (size_t M = K; M-- > 0;)
    {
      const TLoop& O = aLoops[Order[M]];
      if (BoxInside(L.Box, O.Box) && InsidePolygon(O.Polygon, P.X, P.Y))
      {
        Parent[Order[K]] = static_cast<long long>(Order[M]);
        Depth[Order[K]] = Depth[Order[M]] + 1;
        break;
      }
    }
  }
  std::vector<TRegion> Regions;
  std::unordered_map<size_t, size_t> RegionOf;
  for (size_t I : Order)
    if (Depth[I] % 2 == 0)
    {
      RegionOf[I] = Regions.size();
      Regions.push_back({I, {}});
    }
  for (size_t I : Order)
    if (Depth[I] % 2 == 1)
      Regions[RegionOf.at(static_cast<size_t>(Parent[I]))].Holes.push_back(I);
  // Regions in drawing order of their outer loops.
  std::sort(Regions.begin(), Regions.end(),
            [](const TRegion& A, const TRegion& B) { return A.Outer < B.Outer; });
  return Regions;
}

/// Builds wires of loops in a sketch frame, at height Z along its normal, in millimetres.
class TWireMaker
{
public:
  TWireMaker(const TSimFrame& aFrame, double aZ) : FFrame(aFrame), FZ(aZ) {}

  gp_Pnt Point(double aX, double aY) const { return SimMm(FFrame.ToModel(aX, aY, FZ)); }

  gp_Ax2 Axes(double aXC, double aYC) const
  {
    return gp_Ax2(Point(aXC, aYC), SimDir(FFrame.N), SimDir(FFrame.U));
  }

  /// The loop's wire, oriented counter-clockwise about the normal (aOuter) or clockwise (a hole).
  TopoDS_Wire Wire(const TLoop& L, bool aOuter) const
  {
    BRepBuilderAPI_MakeWire W;
    if (L.Edges.size() == 1 && L.Edges.front().E.Kind() == sekCircle)
    {
      const TSimSwEntity& E = L.Edges.front().E;
      W.Add(BRepBuilderAPI_MakeEdge(gp_Circ(Axes(E.XC(), E.YC()), E.R() * cSimMmPerM)).Edge());
    }
    else
    {
      const size_t N = L.Edges.size();
      std::vector<TopoDS_Vertex> V(N);
      for (size_t K = 0; K < N; ++K)
      {
        const TSimVec3 P = StartOf(L.Edges[K]);
        V[K] = BRepBuilderAPI_MakeVertex(Point(P.X, P.Y)).Vertex();
      }
      for (size_t K = 0; K < N; ++K)
      {
        const TLoopEdge& Edge = L.Edges[K];
        const TopoDS_Vertex& From = V[K];
        const TopoDS_Vertex& To = V[(K + 1) % N];
        if (Edge.E.Kind() == sekLine)
        {
          if (BRep_Tool::Pnt(From).Distance(BRep_Tool::Pnt(To)) > 0)
            W.Add(BRepBuilderAPI_MakeEdge(From, To).Edge());
          continue;
        }
        W.Add(ArcEdge(Edge, From, To));
      }
    }
    if (!W.IsDone())
      throw Standard_Failure("a sketch contour does not make a wire");
    TopoDS_Wire Result = W.Wire();
    if ((L.Area > 0) != aOuter)
      Result.Reverse();
    return Result;
  }

  /// Faces of the regions (outer loop and holes), in millimetres.
  std::vector<TopoDS_Face> Faces(const std::vector<TLoop>& aLoops,
                                 const std::vector<TRegion>& aRegions) const
  {
    std::vector<TopoDS_Face> List;
    const gp_Pln Plane(gp_Ax3(Point(0, 0), SimDir(FFrame.N), SimDir(FFrame.U)));
    for (const TRegion& R : aRegions)
    {
      BRepBuilderAPI_MakeFace F(Plane, Wire(aLoops[R.Outer], true), true);
      for (size_t H : R.Holes)
        F.Add(Wire(aLoops[H], false));
      if (!F.IsDone())
        throw Standard_Failure("a sketch region does not make a face");
      List.push_back(F.Face());
    }
    return List;
  }

private:
  /// An arc edge between two joint vertices; vertex tolerances widen to gaps the sketch allowed.
  TopoDS_Edge ArcEdge(const TLoopEdge& aEdge, const TopoDS_Vertex& aFrom,
                      const TopoDS_Vertex& aTo) const
  {
    const TSimSwEntity& E = aEdge.E;
    Handle(Geom_Circle) C = new Geom_Circle(Axes(E.XC(), E.YC()), RadiusOf(E) * cSimMmPerM);
    const double A1 = std::atan2(E.Y1 - E.YC(), E.X1 - E.XC());
    const double Sweep = ArcSweep(E);
    // The circle runs counter-clockwise: an arc drawn clockwise runs from its end to its start.
    const double Low = Sweep > 0 ? A1 : A1 + Sweep;
    const double High = Low + std::fabs(Sweep);
    const bool Natural = (Sweep > 0) != aEdge.Reversed; // walked from Low to High
    TopoDS_Vertex VLow = Natural ? aFrom : aTo, VHigh = Natural ? aTo : aFrom;
    BRep_Builder B;
    for (auto [Vertex, Param] : {std::pair{VLow, Low}, std::pair{VHigh, High}})
    {
      const double Gap = C->Value(Param).Distance(BRep_Tool::Pnt(Vertex));
      if (Gap > BRep_Tool::Tolerance(Vertex))
        B.UpdateVertex(Vertex, Gap * 1.5);
    }
    BRepBuilderAPI_MakeEdge M(C, VLow, VHigh, Low, High);
    if (!M.IsDone())
      throw Standard_Failure("a sketch arc does not make an edge");
    TopoDS_Edge Result = M.Edge();
    if (!Natural)
      Result.Reverse();
    return Result;
  }

  TSimFrame FFrame;
  double FZ;
};

TopoDS_Shape OneShape(const std::vector<TopoDS_Shape>& aShapes)
{
  if (aShapes.size() == 1)
    return aShapes.front();
  TopoDS_Compound C;
  BRep_Builder B;
  B.MakeCompound(C);
  for (const TopoDS_Shape& S : aShapes)
    B.Add(C, S);
  return C;
}

TopoDS_Shape Boolean(const TopoDS_Shape& aObject, const std::vector<TopoDS_Shape>& aTools,
                     bool aCut)
{
  TopTools_ListOfShape Arguments, Tools;
  Arguments.Append(aObject);
  for (const TopoDS_Shape& T : aTools)
    Tools.Append(T);
  std::unique_ptr<BRepAlgoAPI_BooleanOperation> Op;
  if (aCut)
    Op = std::make_unique<BRepAlgoAPI_Cut>();
  else
    Op = std::make_unique<BRepAlgoAPI_Fuse>();
  Op->SetArguments(Arguments);
  Op->SetTools(Tools);
  Op->Build();
  if (!Op->IsDone() || Op->HasErrors())
    throw Standard_Failure(aCut ? "a cut failed in the kernel" : "a fuse failed in the kernel");
  return Op->Shape();
}

/// The profile entities of a sketch in its own axes, splines as their chords; texts left out (noted
/// in the call log).
std::vector<TSimSwEntity> Profile(const TSimSwSketch& aSketch, TSimSldWorks* aCalls)
{
  std::vector<TSimSwEntity> List;
  for (const TSimSwEntity& E : aSketch.Entities)
  {
    if (E.Kind() == sekText)
    {
      if (aCalls && !E.Construction())
        aCalls->CallLog.Enter("Brep.TextLeftOut", E.Extra().Text);
      continue;
    }
    if (E.Construction() || IsUnreadEntity(E.Kind()))
      continue;
    // A spline stands as its chords, as in the contour check.
    if (E.Kind() == sekSpline)
      List.insert(List.end(), E.Extra().Chords.begin(), E.Extra().Chords.end());
    else
      List.push_back(E);
  }
  return List;
}

/// The entities of a sketch moved into the axes of another frame lying parallel to it.
std::vector<TSimSwEntity> InFrame(std::vector<TSimSwEntity> aEntities, const TSimFrame& aFrom,
                                  const TSimFrame& aTo)
{
  const int Handed = Dot(aFrom.N, aTo.N) > 0 ? 1 : -1;
  auto Move = [&](double& aX, double& aY)
  {
    const TSimVec3 P = aTo.ToSketch(aFrom.ToModel(aX, aY));
    aX = P.X;
    aY = P.Y;
  };
  for (TSimSwEntity& E : aEntities)
  {
    Move(E.X1, E.Y1);
    Move(E.X2, E.Y2);
    double XC = E.XC(), YC = E.YC();
    Move(XC, YC);
    E.SetCentre(XC, YC);
    E.SetDirection(static_cast<int16_t>(E.Direction() * Handed));
  }
  return aEntities;
}

TopoDS_Shape Prism(const std::vector<TopoDS_Face>& aFaces, const TSimFrame& aFrame, double aLength)
{
  std::vector<TopoDS_Shape> Solids;
  const gp_Vec V(SimDir(aFrame.N).XYZ() * (aLength * cSimMmPerM));
  for (const TopoDS_Face& F : aFaces)
    Solids.push_back(BRepPrimAPI_MakePrism(F, V).Shape());
  return OneShape(Solids);
}

/// The solid of a boss or cut between its extents (through-all ends widened), or of a revolve.
TopoDS_Shape FeatureSolid(const TSimSwFeature& F, TSimSldWorks* aCalls)
{
  const TSimSwSketch& S = *F.ProfileSketch();
  std::vector<TSimSwEntity> Entities = Profile(S, aCalls);
  if (F.Kind == sfkRevolve)
  {
    const int AxisIndex = F.Solid()->AxisSegment;
    if (AxisIndex < 0 || AxisIndex >= static_cast<int>(S.Entities.size()))
      throw Standard_Failure("a revolve without its axis");
    const TSimSwEntity& Axis = S.Entities[AxisIndex];
    std::vector<TLoop> Loops = ChainLoops(Entities);
    // A profile left open on the axis (the axis drawn as construction) closes along the axis.
    for (TLoop& L : Loops)
      if (!L.Closed)
      {
        const TSimVec3 A = StartOf(L.Edges.front());
        const TLoopEdge& Last = L.Edges.back();
        const TSimVec3 B =
            Last.Reversed ? TSimVec3{Last.E.X1, Last.E.Y1, 0} : TSimVec3{Last.E.X2, Last.E.Y2, 0};
        const TSimVec3 D{Axis.X2 - Axis.X1, Axis.Y2 - Axis.Y1, 0};
        auto OnAxis = [&](const TSimVec3& P)
        {
          const double Cross2 = (P.X - Axis.X1) * D.Y - (P.Y - Axis.Y1) * D.X;
          return std::fabs(Cross2) <= cJoinTolerance * std::sqrt(Dot(D, D));
        };
        if (!OnAxis(A) || !OnAxis(B))
          continue;
        TSimSwEntity Close;
        Close.SetKind(sekLine);
        Close.X1 = B.X;
        Close.Y1 = B.Y;
        Close.X2 = A.X;
        Close.Y2 = A.Y;
        L.Edges.push_back({Close, false});
        L.Closed = true;
        L.Polygon.clear();
        L.Area = 0;
        L.Box = {};
        FinishLoop(L);
      }
    const TWireMaker Maker(S.Frame, 0);
    const std::vector<TopoDS_Face> Faces = Maker.Faces(Loops, NestLoops(Loops));
    const TSimVec3 A0 = S.Frame.ToModel(Axis.X1, Axis.Y1), A1 = S.Frame.ToModel(Axis.X2, Axis.Y2);
    const gp_Ax1 Ax(SimMm(A0), SimDir(A1 - A0));
    const double Angle =
        F.Solid()->Angle > 0 && F.Solid()->Angle < 2 * M_PI ? F.Solid()->Angle : 2 * M_PI;
    std::vector<TopoDS_Shape> Solids;
    for (const TopoDS_Face& Face : Faces)
      Solids.push_back(BRepPrimAPI_MakeRevol(Face, Ax, Angle).Shape());
    return OneShape(Solids);
  }
  double Low = 0, High = 0;
  ExtrusionExtent(*F.Solid(), F.Kind == sfkCut, Low, High);
  const double Lo =
      std::isinf(Low) ? F.Geometry().ExtentLow - cThroughMargin : F.Geometry().ExtentLow;
  const double Hi =
      std::isinf(High) ? F.Geometry().ExtentHigh + cThroughMargin : F.Geometry().ExtentHigh;
  const std::vector<TLoop> Loops = ChainLoops(Entities);
  const TWireMaker Maker(S.Frame, Lo);
  return Prism(Maker.Faces(Loops, NestLoops(Loops)), S.Frame, Hi - Lo);
}

/// A cut's range along the creator's normal; false when it does not lie parallel to its caps.
bool CutRangeAlong(const TSimSwFeature& aCut, const TSimFrame& aFrame, double& aLow, double& aHigh)
{
  const TSimSwSketch& S = *aCut.ProfileSketch();
  const double Along = Dot(S.Frame.N, aFrame.N);
  if (std::fabs(std::fabs(Along) - 1) > 1e-12)
    return false;
  double Low = 0, High = 0;
  ExtrusionExtent(*aCut.Solid(), true, Low, High);
  const double Offset = Dot(S.Frame.Origin - aFrame.Origin, aFrame.N);
  aLow = Along > 0 ? Offset + Low : Offset - High;
  aHigh = Along > 0 ? Offset + High : Offset - Low;
  return true;
}

/// The flat build: the creator's profile with the through cuts' loops, extruded once.
TopoDS_Shape FlatSolid(const TSimSwFeature& aCreator,
                       const std::vector<const TSimSwFeature*>& aCuts, TSimSldWorks* aCalls)
{
  const TSimSwSketch& S = *aCreator.ProfileSketch();
  const double Low = aCreator.Geometry().ExtentLow, High = aCreator.Geometry().ExtentHigh;
  std::vector<TLoop> Loops = ChainLoops(Profile(S, aCalls));
  std::vector<TRegion> Regions = NestLoops(Loops);
  // Cut loops in the creator's axes. A cut whose own loops nest (a ring) is cut from the face
  // as its regions; the other cut loops are candidates for inner wires.
  std::vector<size_t> Candidates;
  std::vector<TRegion> ToolRegions;
  for (const TSimSwFeature* Cut : aCuts)
  {
    const TSimSwSketch& CS = *Cut->ProfileSketch();
    std::vector<TLoop> CutLoops = ChainLoops(InFrame(Profile(CS, aCalls), CS.Frame, S.Frame));
    const std::vector<TRegion> CutRegions = NestLoops(CutLoops);
    bool Nested = false;
    for (const TRegion& R : CutRegions)
      Nested = Nested || !R.Holes.empty();
    const size_t Base = Loops.size();
    for (TLoop& L : CutLoops)
      Loops.push_back(std::move(L));
    for (const TRegion& R : CutRegions)
    {
      if (!Nested)
      {
        Candidates.push_back(Base + R.Outer);
        continue;
      }
      TRegion Moved{Base + R.Outer, {}};
      for (size_t H : R.Holes)
        Moved.Holes.push_back(Base + H);
      ToolRegions.push_back(std::move(Moved));
    }
  }
  // A cut loop becomes an inner wire when it lies inside one region's material and touches no
  // other inner loop; otherwise it is cut from the face.
  std::vector<long long> RegionOfLoop(Loops.size(), -1);
  std::vector<char> Overlaps(Loops.size(), 0);
  for (size_t I : Candidates)
  {
    const TLoop& L = Loops[I];
    for (size_t R = 0; R < Regions.size() && RegionOfLoop[I] < 0; ++R)
    {
      const TLoop& Outer = Loops[Regions[R].Outer];
      if (!BoxInside(L.Box, Outer.Box))
        continue;
      bool In = true;
      for (const TSimVec3& P : L.Polygon)
      {
        In = InsidePolygon(Outer.Polygon, P.X, P.Y);
        for (size_t H : Regions[R].Holes)
          In = In &&
               !(BoxesOverlap(L.Box, Loops[H].Box) && InsidePolygon(Loops[H].Polygon, P.X, P.Y));
        if (!In)
          break;
      }
      if (In)
        RegionOfLoop[I] = static_cast<long long>(R);
    }
  }
  // Inner loops whose boxes overlap each other go to the boolean.
  std::vector<size_t> Inner;
  for (const TRegion& R : Regions)
    Inner.insert(Inner.end(), R.Holes.begin(), R.Holes.end());
  for (size_t I : Candidates)
    if (RegionOfLoop[I] >= 0)
      Inner.push_back(I);
  std::sort(Inner.begin(), Inner.end(),
            [&](size_t A, size_t B) { return Loops[A].Box.Low.X < Loops[B].Box.Low.X; });
  for (size_t K = 0; K < Inner.size(); ++K)
    for (size_t M = K + 1;
         M < Inner.size() && Loops[Inner[M]].Box.Low.X <= Loops[Inner[K]].Box.High.X; ++M)
      if (BoxesOverlap(Loops[Inner[K]].Box, Loops[Inner[M]].Box))
      {
        Overlaps[Inner[K]] = 1;
        Overlaps[Inner[M]] = 1;
      }
  for (size_t I : Candidates)
    if (RegionOfLoop[I] >= 0 && !Overlaps[I])
      Regions[static_cast<size_t>(RegionOfLoop[I])].Holes.push_back(I);
    else
      ToolRegions.push_back({I, {}});
  const TWireMaker Maker(S.Frame, Low);
  std::vector<TopoDS_Face> Faces = Maker.Faces(Loops, Regions);
  if (!ToolRegions.empty())
  {
    std::vector<TopoDS_Shape> ToolFaces;
    for (const TopoDS_Face& F : Maker.Faces(Loops, ToolRegions))
      ToolFaces.push_back(F);
    const TopoDS_Shape Cut =
        Boolean(OneShape(std::vector<TopoDS_Shape>(Faces.begin(), Faces.end())), ToolFaces, true);
    Faces.clear();
    for (TopExp_Explorer X(Cut, TopAbs_FACE); X.More(); X.Next())
      Faces.push_back(TopoDS::Face(X.Current()));
  }
  return Prism(Faces, S.Frame, High - Low);
}

/// One body: its creating feature, then the features merged into it and cut from it, in order.
TopoDS_Shape BodySolid(const std::vector<const TSimSwFeature*>& aFeatures, TSimSldWorks* aCalls)
{
  const TSimSwFeature& Creator = *aFeatures.front();
  const bool Flat = Creator.Kind == sfkExtrude;
  const TSimFrame& Frame = Creator.ProfileSketch()->Frame;
  // Cuts before the first merged boss that go through the creator join its profile.
  std::vector<const TSimSwFeature*> FlatCuts;
  std::vector<const TSimSwFeature*> Rest;
  bool BossSeen = false;
  for (size_t I = 1; I < aFeatures.size(); ++I)
  {
    const TSimSwFeature* F = aFeatures[I];
    BossSeen = BossSeen || F->Kind != sfkCut;
    double Low = 0, High = 0;
    if (Flat && !BossSeen && CutRangeAlong(*F, Frame, Low, High) &&
        Low <= Creator.Geometry().ExtentLow + 1e-12 &&
        High >= Creator.Geometry().ExtentHigh - 1e-12)
      FlatCuts.push_back(F);
    else
      Rest.push_back(F);
  }
  TopoDS_Shape Shape = Flat ? FlatSolid(Creator, FlatCuts, aCalls) : FeatureSolid(Creator, aCalls);
  for (size_t I = 0; I < Rest.size();)
  {
    const bool Cut = Rest[I]->Kind == sfkCut;
    std::vector<TopoDS_Shape> Tools;
    if (Cut)
      Tools.push_back(FeatureSolid(*Rest[I++], aCalls));
    else
      while (I < Rest.size() && Rest[I]->Kind != sfkCut)
        Tools.push_back(FeatureSolid(*Rest[I++], aCalls));
    Shape = Boolean(Shape, Tools, Cut);
  }
  return Shape;
}

} // namespace

void KernelBuildBreps(TSimSwModel& aModel, std::string& aError)
{
  KernelQuiet();
  TSimSldWorks* Calls = aModel.Session;
  for (const auto& Body : aModel.Bodies())
  {
    if (Body->Brep)
      continue;
    std::vector<const TSimSwFeature*> Features;
    for (const auto& F : aModel.Top)
      if (!F->Suppressed && F->ProfileSketch() && F->Geometry().BodyOf.lock() == Body)
        Features.push_back(F.get());
    if (Features.empty())
      continue;
    try
    {
      auto Shape = std::make_shared<TSimBrepShape>();
      Shape->Shape = BodySolid(Features, Calls);
      Body->Brep = Shape;
    }
    catch (const Standard_Failure& E)
    {
      aError = "Body " + Body->BodyName + ": " + SimKernelMessage(E);
    }
  }
}

namespace
{

/// A read of a shape with the kernel's exceptions turned into ESimKernelFailure.
template <class TRead>
auto Guarded(TRead aRead)
{
  try
  {
    return aRead();
  }
  catch (const Standard_Failure& E)
  {
    throw ESimKernelFailure(SimKernelMessage(E));
  }
}

} // namespace

TSimMass KernelMass(const TSimBrepShape& aShape)
{
  return Guarded(
      [&]
      {
        TSimMass Mass;
        GProp_GProps Surface;
        BRepGProp::SurfaceProperties(aShape.Shape, Surface);
        Mass.Area = Surface.Mass() / (cSimMmPerM * cSimMmPerM);
        gp_Pnt Centre = Surface.CentreOfMass();
        if (KernelType(aShape) == cSimSolidBody)
        {
          GProp_GProps Volume;
          BRepGProp::VolumeProperties(aShape.Shape, Volume);
          Mass.Volume = Volume.Mass() / (cSimMmPerM * cSimMmPerM * cSimMmPerM);
          Centre = Volume.CentreOfMass();
        }
        Mass.Centre = {Centre.X() / cSimMmPerM, Centre.Y() / cSimMmPerM, Centre.Z() / cSimMmPerM};
        return Mass;
      });
}

TSimBox KernelBox(const TSimBrepShape& aShape)
{
  return Guarded(
      [&]
      {
        TSimBox Box;
        Bnd_Box B;
        BRepBndLib::AddOptimal(aShape.Shape, B, false, false);
        if (B.IsVoid())
          return Box;
        double X0, Y0, Z0, X1, Y1, Z1;
        B.Get(X0, Y0, Z0, X1, Y1, Z1);
        Box.Add({X0 / cSimMmPerM, Y0 / cSimMmPerM, Z0 / cSimMmPerM});
        Box.Add({X1 / cSimMmPerM, Y1 / cSimMmPerM, Z1 / cSimMmPerM});
        return Box;
      });
}

int KernelType(const TSimBrepShape& aShape)
{
  return Guarded(
      [&] {
        return TopExp_Explorer(aShape.Shape, TopAbs_SOLID).More() ? cSimSolidBody : cSimSheetBody;
      });
}

int KernelSolids(const TSimBrepShape& aShape)
{
  return Guarded(
      [&]
      {
        int Count = 0;
        for (TopExp_Explorer X(aShape.Shape, TopAbs_SOLID); X.More(); X.Next())
          ++Count;
        return Count;
      });
}
