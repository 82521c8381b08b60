// Sketches of the substitute CAD program: segments, the contour check, the sketch placement and
// the sketch manager that opens, closes and draws into sketches.
#include "platform/cad/sim/SimSldWorks.h"
#include "platform/cad/sim/SimSwMath.h"
#include "platform/cad/sim/SimSwProfile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <utility>

namespace
{

/// End points closer than this join two segments of a contour (metres).
constexpr double cContourJoin = 1e-8;

TSimSwFaultKind EnterOn(TSimSldWorks* aSession, const std::string& aCall,
                        const std::string& aDetail = "")
{
  return aSession ? aSession->Enter(aCall, aDetail) : sfException;
}

/// Steps of an arc's sweep in the shoelace term (TwiceSweptArea).
constexpr int cAreaSteps = 64;

/// Twice the signed area a line or arc sweeps from the origin when run from its first end to its
/// second (the shoelace term; an arc through its points along the sweep).
double TwiceSweptArea(const TSimSwEntity& aEntity)
{
  if (aEntity.Kind() != sekArc)
    return aEntity.X1 * aEntity.Y2 - aEntity.X2 * aEntity.Y1;
  const std::vector<TSimVec3> P = ArcPoints(aEntity, cAreaSteps);
  double A = 0;
  for (size_t I = 1; I < P.size(); ++I)
    A += P[I - 1].X * P[I].Y - P[I].X * P[I - 1].Y;
  return A;
}

/// TwiceSweptArea worked out without the arc's points: the same sum over the arc's points in
/// closed form (the chords between its inner points telescope: about the centre C each adds
/// R x (C, u(b) - u(a)) and R^2 sin(sweep / steps)), equal to it up to rounding, and in
/// aMagnitude a bound of the sum's terms taken whole, whose small part bounds that rounding.
double TwiceSweptAreaNear(const TSimSwEntity& E, double& aMagnitude)
{
  if (E.Kind() != sekArc)
  {
    aMagnitude = std::fabs(E.X1 * E.Y2) + std::fabs(E.X2 * E.Y1);
    return E.X1 * E.Y2 - E.X2 * E.Y1;
  }
  double S = 0, Sweep = 0;
  ArcStartAndSweep(E, S, Sweep);
  const double A1 = S + Sweep / cAreaSteps;
  const double ALast = S + Sweep * (cAreaSteps - 1) / cAreaSteps;
  const double U1x = std::cos(A1), U1y = std::sin(A1);
  const double ULx = std::cos(ALast), ULy = std::sin(ALast);
  const double Q1x = E.XC() + E.R() * U1x, Q1y = E.YC() + E.R() * U1y;
  const double QLx = E.XC() + E.R() * ULx, QLy = E.YC() + E.R() * ULy;
  const double Inner = E.R() * (E.XC() * (ULy - U1y) - E.YC() * (ULx - U1x)) +
                       (cAreaSteps - 2) * E.R() * E.R() * std::sin(Sweep / cAreaSteps);
  const double Reach = std::fabs(E.XC()) + std::fabs(E.YC()) + 2 * std::fabs(E.R());
  aMagnitude = cAreaSteps * Reach * Reach +
               (std::fabs(E.X1) + std::fabs(E.Y1) + std::fabs(E.X2) + std::fabs(E.Y2)) * Reach;
  return (E.X1 * Q1y - Q1x * E.Y1) + Inner + (QLx * E.Y2 - E.X2 * QLy);
}

} // namespace

// ---- The entity store
// ----------------------------------------------------------------------------

void TSimSwEntityStore::push_back(TSimSwEntity aEntity)
{
  if (FChunks->empty() || FChunks->back().size() == ChunkSize(FChunks->size() - 1))
  {
    FChunks->emplace_back();
    FChunks->back().reserve(ChunkSize(FChunks->size() - 1));
  }
  FChunks->back().push_back(std::move(aEntity));
  ++FSize;
}

void TSimSwEntityStore::Keep(const std::function<bool(size_t)>& aKeep)
{
  TSimSwEntityStore Kept;
  const bool Shared = FChunks.use_count() > 1;
  for (size_t I = 0; I < FSize; ++I)
    if (aKeep(I))
      Kept.push_back(Shared ? (*this)[I] : std::move((*this)[I]));
  *this = std::move(Kept);
}

// ---- The handles held on a sketch's entities
// -------------------------------------------------------

TSimSwSegment* TSimSwHandleTable::Find(size_t aIndex) const
{
  if (!FMany.empty())
  {
    const auto It = FMany.find(aIndex);
    return It == FMany.end() ? nullptr : It->second;
  }
  for (auto It = FFew.rbegin(); It != FFew.rend(); ++It)
    if (It->first == aIndex)
      return It->second;
  return nullptr;
}

void TSimSwHandleTable::Set(size_t aIndex, TSimSwSegment* aHandle)
{
  if (FMany.empty())
  {
    for (auto& Entry : FFew)
      if (Entry.first == aIndex)
      {
        Entry.second = aHandle;
        return;
      }
    if (FFew.size() < cFew)
    {
      FFew.emplace_back(aIndex, aHandle);
      return;
    }
    FMany.insert(FFew.begin(), FFew.end());
    FFew.clear();
  }
  FMany[aIndex] = aHandle;
}

void TSimSwHandleTable::Erase(size_t aIndex, const TSimSwSegment* aHandle)
{
  if (!FMany.empty())
  {
    if (const auto It = FMany.find(aIndex); It != FMany.end() && It->second == aHandle)
      FMany.erase(It);
    return;
  }
  for (auto It = FFew.rbegin(); It != FFew.rend(); ++It)
    if (It->first == aIndex)
    {
      if (It->second == aHandle)
      {
        *It = FFew.back();
        FFew.pop_back();
      }
      return;
    }
}

void TSimSwHandleTable::Clear()
{
  FFew.clear();
  FMany.clear();
}

// ---- Segments -----------------------------------------------------------------------------------

TSimSwSegment::~TSimSwSegment()
{
  if (FSketch)
    FSketch->FHandles.Erase(Position, this);
}

TSimSldWorks* TSimSwSegment::Calls() const
{
  auto S = Owner.lock();
  return S ? S->Calls() : nullptr;
}

int TSimSwSegment::GetType()
{
  EnterOn(Calls(), "ISketchSegment.GetType");
  switch (E().Kind())
  {
  case sekLine:
    return swSketchLINE;
  case sekText:
    return swSketchTEXT;
  case sekSpline:
    return swSketchSPLINE;
  case sekEllipse:
    return swSketchELLIPSE;
  case sekParabola:
    return swSketchPARABOLA;
  case sekPolyline:
    return swSketchPOLYLINE;
  default:
    return swSketchARC;
  }
}

void TSimSwSegment::SetConstructionGeometry(bool aConstruction)
{
  if (EnterOn(Calls(), "ISketchSegment.SetConstructionGeometry") != sfNone)
    return;
  E().SetConstruction(aConstruction);
  if (auto S = Owner.lock())
  {
    S->Changed();
    if (auto F = S->Feature.lock())
      F->Model->ChangedAt(*F);
  }
}

bool TSimSwSegment::Select4(bool aAppend, int aMark)
{
  auto S = Owner.lock();
  if (!S || EnterOn(Calls(), "ISketchSegment.Select4", std::to_string(aMark)) != sfNone)
    return false;
  auto F = S->Feature.lock();
  if (!F || !S->Holds(*this))
    return false;
  F->Model->Select(std::static_pointer_cast<ISketchSegment>(shared_from_this()), aAppend, aMark);
  return true;
}

std::shared_ptr<ISketch> TSimSwSegment::GetSketch()
{
  EnterOn(Calls(), "ISketchSegment.GetSketch");
  return Owner.lock();
}

std::shared_ptr<ISketchPoint> TSimSwLine::GetStartPoint2()
{
  EnterOn(Calls(), "ISketchLine.GetStartPoint2");
  return std::make_shared<TSimSwPoint>(E().X1, E().Y1);
}

std::shared_ptr<ISketchPoint> TSimSwLine::GetEndPoint2()
{
  EnterOn(Calls(), "ISketchLine.GetEndPoint2");
  return std::make_shared<TSimSwPoint>(E().X2, E().Y2);
}

std::shared_ptr<ISketchPoint> TSimSwArc::GetStartPoint2()
{
  EnterOn(Calls(), "ISketchArc.GetStartPoint2");
  return std::make_shared<TSimSwPoint>(E().X1, E().Y1);
}

std::shared_ptr<ISketchPoint> TSimSwArc::GetEndPoint2()
{
  EnterOn(Calls(), "ISketchArc.GetEndPoint2");
  return std::make_shared<TSimSwPoint>(E().X2, E().Y2);
}

std::shared_ptr<ISketchPoint> TSimSwArc::GetCenterPoint2()
{
  EnterOn(Calls(), "ISketchArc.GetCenterPoint2");
  return std::make_shared<TSimSwPoint>(E().XC(), E().YC());
}

std::shared_ptr<ISketchPoint> TSimSwText::GetCoordinates()
{
  EnterOn(Calls(), "ISketchText.GetCoordinates");
  return std::make_shared<TSimSwPoint>(E().X1, E().Y1);
}

bool TSimSwText::SetTextFormat(bool, const TSwTextFormat& aFormat)
{
  if (EnterOn(Calls(), "ISketchText.SetTextFormat") != sfNone || !(aFormat.CharHeight > 0))
    return false;
  E().EditExtra().Format = aFormat;
  if (auto S = Owner.lock())
    if (auto F = S->Feature.lock())
      F->Model->Modified();
  return true;
}

// ---- Sketches -----------------------------------------------------------------------------------

TSimSldWorks* TSimSwSketch::Calls() const
{
  auto F = Feature.lock();
  return F ? F->Calls() : nullptr;
}

TSimSwSketch::~TSimSwSketch()
{
  FHandles.ForEach(
      [this](size_t aIndex, TSimSwSegment* aHandle)
      {
        aHandle->FCopy = Entities[aIndex];
        aHandle->FSketch = nullptr;
      });
}

void TSimSwSketch::Append(const TSimSwEntity& aEntity)
{
  Entities.push_back(aEntity);
  Changed();
  if (auto F = Feature.lock())
    F->Model->ChangedAt(*F);
}

std::shared_ptr<TSimSwSegment> TSimSwSketch::Add(const TSimSwEntity& aEntity)
{
  Append(aEntity);
  return Segment(Entities.size() - 1);
}

std::shared_ptr<TSimSwSegment> TSimSwSketch::Segment(size_t aIndex)
{
  if (TSimSwSegment* Handle = FHandles.Find(aIndex))
    if (auto Held = Handle->weak_from_this().lock())
      return Held;
  const TSimSwEntityKind Kind = Entities[aIndex].Kind();
  std::shared_ptr<TSimSwSegment> S;
  if (Kind == sekLine)
    S = std::make_shared<TSimSwLine>();
  else if (Kind == sekText)
    S = std::make_shared<TSimSwText>();
  else if (Kind == sekSpline || IsUnreadEntity(Kind))
    S = std::make_shared<TSimSwSpline>();
  else
    S = std::make_shared<TSimSwArc>();
  S->Owner = weak_from_this();
  S->Position = aIndex;
  S->FSketch = this;
  FHandles.Set(aIndex, S.get());
  return S;
}

void TSimSwSketch::Remove(const std::function<bool(size_t)>& aGone)
{
  std::vector<bool> Gone(Entities.size());
  for (size_t I = 0; I < Gone.size(); ++I)
    Gone[I] = aGone(I);
  // The handles in the order of their entities, renumbered in one walk.
  std::vector<TSimSwSegment*> Handles;
  FHandles.ForEach([&Handles](size_t, TSimSwSegment* aHandle) { Handles.push_back(aHandle); });
  std::sort(Handles.begin(), Handles.end(),
            [](const TSimSwSegment* A, const TSimSwSegment* B)
            { return A->Position < B->Position; });
  FHandles.Clear();
  size_t Kept = 0, Next = 0;
  for (size_t I = 0; I < Gone.size(); ++I)
  {
    for (; Next < Handles.size() && Handles[Next]->Position == I; ++Next)
      if (Gone[I])
      {
        Handles[Next]->FCopy = Entities[I];
        Handles[Next]->FSketch = nullptr;
      }
      else
      {
        Handles[Next]->Position = Kept;
        FHandles.Set(Kept, Handles[Next]);
      }
    Kept += Gone[I] ? 0 : 1;
  }
  Entities.Keep([&Gone](size_t I) { return !Gone[I]; });
  Changed();
}

bool TSimSwSketch::Holds(const TSimSwSegment& aSegment) const
{
  if (aSegment.FSketch != this)
    return false;
  return FHandles.Find(aSegment.Position) == &aSegment;
}

size_t TSimSwSketch::HoldsOfSegments() const
{
  size_t Holds = 0;
  FHandles.ForEach([&Holds](size_t, const TSimSwSegment* aHandle)
                   { Holds += static_cast<size_t>(aHandle->weak_from_this().use_count()); });
  return Holds;
}

std::vector<std::shared_ptr<ISketchSegment>> TSimSwSketch::GetSketchSegments()
{
  if (EnterOn(Calls(), "ISketch.GetSketchSegments") != sfNone)
    return {};
  std::vector<std::shared_ptr<ISketchSegment>> List;
  List.reserve(Entities.size());
  for (size_t I = 0; I < Entities.size(); ++I)
    List.push_back(Segment(I));
  return List;
}

std::shared_ptr<IMathTransform> TSimSwSketch::ModelToSketchTransform()
{
  if (EnterOn(Calls(), "ISketch.ModelToSketchTransform") != sfNone)
    return nullptr;
  return std::make_shared<TSimSwMathTransform>(TSimTransform::FromFrame(Frame).Inverse(), Calls());
}

std::shared_ptr<ISwDispatch> TSimSwSketch::GetReferenceEntity(int& aKind)
{
  aKind = 0;
  if (EnterOn(Calls(), "ISketch.GetReferenceEntity") != sfNone)
    return nullptr;
  const auto Ref = RefFeature.lock();
  if (!Ref)
    return nullptr;
  if (RefFace < 0)
  {
    aKind = swSketchReferencePlane;
    return Ref->Plane() ? std::static_pointer_cast<ISwDispatch>(Ref->Plane()) : Ref;
  }
  Ref->Model->EnsureGeometry();
  if (RefFace >= static_cast<int>(Ref->Geometry().Faces.size()))
    return nullptr;
  aKind = swSketchReferenceFace;
  return Ref->Geometry().Faces[RefFace];
}

namespace
{

/// An end of a segment of a sketch's contour: its entity's index times two, plus one for the
/// entity's second end. 32 bits, as a sketch of the silkscreen holds millions of ends and the
/// check's tables are its largest passing cost in memory; the end's point is read from its entity.
using TEndIndex = uint32_t;
constexpr TEndIndex cNoEnd = UINT32_MAX;      // an end that joins none
constexpr TEndIndex cNotEnd = UINT32_MAX - 1; // an end of an entity no contour takes

/// The ends of a sketch's contour, each with the end of another segment it joins: one 32-bit
/// partner an end of every entity (cNotEnd for the entities no contour takes), so that the end is
/// its own place in the table and needs no list of its own.
class TSketchEnds
{
public:
  TSketchEnds(std::vector<TEndIndex>& aPartners, const TSimSwEntityStore& aEntities)
      : Partner(aPartners), FEntities(aEntities)
  {
  }
  struct TPoint
  {
    double X, Y;
  };
  TPoint Point(size_t aEnd) const
  {
    const TSimSwEntity& E = FEntities[aEnd >> 1];
    return (aEnd & 1) != 0 ? TPoint{E.X2, E.Y2} : TPoint{E.X1, E.Y1};
  }
  double X(size_t aEnd) const { return Point(aEnd).X; }
  bool IsEnd(size_t aEnd) const { return Partner[aEnd] != cNotEnd; }
  size_t Size() const { return Partner.size(); }

  std::vector<TEndIndex>& Partner;

private:
  const TSimSwEntityStore& FEntities;
};

/// Ends that can join lie in neighbouring cells of a grid twice the joining distance wide. The ends
/// are filed by the hash of their cell into slots, each slot one run of a list of the ends (so an
/// end costs four bytes in the list and a slot four, with half as many slots as ends: cells are
/// fewer than ends, as joined ends share one), and each end looks only at the slots of the cells
/// within reach of it: ends sharing one X (a column of a grid) are not all compared with each
/// other. A slot may hold the ends of other cells too, which lie too far to join.
class TSketchEndGrid
{
public:
  /// Files the ends; aEnds.Partner holds each end's slot meanwhile, and cNoEnd after.
  explicit TSketchEndGrid(const TSketchEnds& aEnds, size_t aCount) : FEnds(aEnds)
  {
    FRunStart.assign(std::max<size_t>(16, aCount / 2 + 1) + 1, 0);
    for (size_t I = 0; I < aEnds.Size(); ++I)
      if (aEnds.IsEnd(I))
      {
        const TSketchEnds::TPoint P = aEnds.Point(I);
        const size_t S = Slot(CellOf(P.X), CellOf(P.Y));
        aEnds.Partner[I] = static_cast<TEndIndex>(S);
        ++FRunStart[S + 1];
      }
    for (size_t S = 1; S < FRunStart.size(); ++S)
      FRunStart[S] += FRunStart[S - 1];
    FList.resize(aCount);
    // Each run filled from its start, which moves on to the next run's; then moved back.
    for (size_t I = 0; I < aEnds.Size(); ++I)
      if (aEnds.IsEnd(I))
      {
        FList[FRunStart[aEnds.Partner[I]]++] = static_cast<TEndIndex>(I);
        aEnds.Partner[I] = cNoEnd;
      }
    for (size_t S = FRunStart.size() - 1; S > 0; --S)
      FRunStart[S] = FRunStart[S - 1];
    FRunStart[0] = 0;
  }

  /// Calls aVisit once with each end filed in the slots of the cells an end joining end aEnd can
  /// lie in, aEnd included: of the nine cells around its own, those within reach of its point (as
  /// a cell is twice the joining distance wide, mostly four).
  template <class TVisit>
  void ForEachNear(size_t aEnd, TVisit aVisit) const
  {
    const TSketchEnds::TPoint P = FEnds.Point(aEnd);
    const auto [X0, X1] = Reach(P.X);
    const auto [Y0, Y1] = Reach(P.Y);
    size_t Seen[9];
    size_t SeenCount = 0;
    for (int64_t X = X0;; ++X)
    {
      for (int64_t Y = Y0;; ++Y)
      {
        const size_t S = Slot(X, Y);
        if (std::find(Seen, Seen + SeenCount, S) == Seen + SeenCount)
        {
          Seen[SeenCount++] = S;
          for (TEndIndex K = FRunStart[S]; K < FRunStart[S + 1]; ++K)
            aVisit(FList[K]);
        }
        if (Y == Y1)
          break;
      }
      if (X == X1)
        break;
    }
  }

private:
  static int64_t CellOf(double aValue)
  {
    constexpr double cLimit = 4e18;
    const double C = std::floor(aValue / (2 * cContourJoin));
    return C >= -cLimit && C <= cLimit ? static_cast<int64_t>(C)
                                       : (C > 0 ? INT64_MAX : INT64_MIN); // NaN lands low too
  }

  /// The first and last cell along one axis that an end joining one at aValue can lie in: the
  /// cells of the values half the joining distance further than it reaches (the cells grow with the
  /// value, and that half is far above the rounding of the sum wherever values a joining distance
  /// apart can be told), kept to the cell before and after aValue's own (the outermost cells hold
  /// what lies beyond).
  static std::pair<int64_t, int64_t> Reach(double aValue)
  {
    constexpr double cReach = 1.5 * cContourJoin;
    const int64_t Cell = CellOf(aValue);
    int64_t Low = CellOf(aValue - cReach), High = CellOf(aValue + cReach);
    if (Cell != INT64_MIN)
      Low = std::max(Low, Cell - 1);
    if (Cell != INT64_MAX)
      High = std::min(High, Cell + 1);
    return {std::min(Low, Cell), std::max(High, Cell)};
  }

  /// The slot of cell (aX, aY): the hash's high bits scaled to the number of slots.
  size_t Slot(int64_t aX, int64_t aY) const
  {
    uint64_t H = static_cast<uint64_t>(aX) * 0x9E3779B97F4A7C15ull ^
                 (static_cast<uint64_t>(aY) + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
    H ^= H >> 29;
    H *= 0xBF58476D1CE4E5B9ull;
    return static_cast<size_t>((static_cast<unsigned __int128>(H) * (FRunStart.size() - 1)) >> 64);
  }

  const TSketchEnds& FEnds;
  std::vector<TEndIndex> FRunStart; // each slot's first place in FList, and one past the last
  std::vector<TEndIndex> FList;     // the ends, slot by slot
};

/// Each end's place in the order of the ends sorted by X (a segment's two ends neighbours before
/// the sort), by end; the entries of entities no contour takes are unused.
std::vector<TEndIndex> RankByX(const TSketchEnds& aEnds, size_t aCount)
{
  std::vector<TEndIndex> Order;
  Order.reserve(aCount);
  for (size_t I = 0; I < aEnds.Size(); ++I)
    if (aEnds.IsEnd(I))
      Order.push_back(static_cast<TEndIndex>(I));
  std::sort(Order.begin(), Order.end(),
            [&](TEndIndex A, TEndIndex B) { return aEnds.X(A) < aEnds.X(B); });
  std::vector<TEndIndex> Rank(aEnds.Size(), 0);
  for (size_t K = 0; K < Order.size(); ++K)
    Rank[Order[K]] = static_cast<TEndIndex>(K);
  return Rank;
}

/// Each end joined to the joinable end of another segment that comes first in the order of the
/// ends sorted by X (the two ends of a segment neighbours before the sort); aCount ends.
void JoinSketchEnds(const TSketchEnds& aEnds, size_t aCount)
{
  // An end's partner is the joinable end of another segment that comes first in this order. Where
  // the X of two joinable ends decides, the order needs no sort; only where it cannot (two
  // joinable ends of one X) are all the ends sorted, and their places in the sort decide.
  std::vector<TEndIndex> Rank; // each end's place in the sorted order, once needed
  bool Tied = false;
  const auto Before = [&](size_t A, size_t B)
  {
    if (!Rank.empty())
      return Rank[A] < Rank[B];
    const double XA = aEnds.X(A), XB = aEnds.X(B);
    if (!(XA < XB) && !(XB < XA))
      Tied = true;
    return XA < XB;
  };
  const auto JoinEach = [&](const TSketchEndGrid& Grid)
  {
    for (size_t I = 0; I < aEnds.Size() && !(Tied && Rank.empty()); ++I)
    {
      if (!aEnds.IsEnd(I))
        continue;
      const TSketchEnds::TPoint A = aEnds.Point(I);
      size_t Best = SIZE_MAX;
      Grid.ForEachNear(I,
                       [&](size_t J)
                       {
                         if (J >> 1 == I >> 1)
                           return;
                         const TSketchEnds::TPoint B = aEnds.Point(J);
                         // Most ends a slot holds lie in other cells: told apart without the
                         // distance (which is at least either difference).
                         const double DX = B.X - A.X, DY = B.Y - A.Y;
                         if (std::fabs(DX) <= cContourJoin && std::fabs(DY) <= cContourJoin &&
                             std::hypot(DX, DY) <= cContourJoin &&
                             (Best == SIZE_MAX || Before(J, Best)))
                           Best = J;
                       });
      aEnds.Partner[I] = Best == SIZE_MAX ? cNoEnd : static_cast<TEndIndex>(Best);
    }
  };
  JoinEach(TSketchEndGrid(aEnds, aCount));
  if (Tied)
  {
    // The grid is filed again after the sort rather than kept through it: the sort's tables and
    // the grid are not held at once.
    Rank = RankByX(aEnds, aCount);
    JoinEach(TSketchEndGrid(aEnds, aCount));
  }
}

/// Whether a closed loop of the joined ends encloses nothing (a line drawn out and back). Each
/// loop is walked from end to joined end; a branching contour's area is not judged.
bool HasEmptyLoop(const std::vector<TEndIndex>& Partner, const TSimSwEntityStore& Entities)
{
  std::vector<bool> Walked(Partner.size() / 2, false);
  std::vector<size_t> Loop; // the ends the walk entered each segment of the loop by
  for (size_t Start = 0; Start < Partner.size(); Start += 2)
  {
    if (Walked[Start / 2] || Partner[Start] == cNotEnd)
      continue;
    Loop.clear();
    size_t In = Start; // the end the walk entered the current segment by
    bool Closed = false;
    for (size_t Steps = 0; Steps <= Walked.size(); ++Steps)
    {
      Walked[In / 2] = true;
      Loop.push_back(In);
      const size_t Next = Partner[In ^ 1];
      if (Next / 2 == Start / 2)
      {
        Closed = true;
        break;
      }
      if (Walked[Next / 2])
        break; // a branching contour: its area is not judged here
      In = Next;
    }
    if (!Closed)
      continue;
    // Most loops enclose far more than the limit: the closed form tells so without the arcs'
    // points, with a margin far above its rounding and the sum's. Only a loop it cannot tell is
    // summed term by term, as the limit is judged on that sum.
    double Near = 0, Magnitude = 0;
    for (const size_t I : Loop)
    {
      double M = 0;
      const double T = TwiceSweptAreaNear(Entities[I / 2], M);
      Near += I % 2 == 0 ? T : -T;
      Magnitude += M;
    }
    const double Margin = (1e-11 + 1e-15 * static_cast<double>(Loop.size())) * Magnitude;
    if (std::isfinite(Near) && std::isfinite(Margin) &&
        std::fabs(Near) / 2 > cContourJoin * cContourJoin + Margin)
      continue;
    double TwiceArea = 0;
    for (const size_t I : Loop)
    {
      const TSimSwEntity& E = Entities[I / 2];
      TwiceArea += I % 2 == 0 ? TwiceSweptArea(E) : -TwiceSweptArea(E);
    }
    if (std::fabs(TwiceArea) / 2 <= cContourJoin * cContourJoin)
      return true;
  }
  return false;
}

} // namespace

int TSimSwSketch::Check(int aSkipSegment) const
{
  if (aSkipSegment >= 0)
    return CheckNow(aSkipSegment);
  if (FCheckResult >= 0 && FCheckedAt == FChanges && FCheckedSize == Entities.size())
    return FCheckResult;
  FCheckResult = CheckNow(-1);
  FCheckedAt = FChanges;
  FCheckedSize = Entities.size();
  return FCheckResult;
}

int TSimSwSketch::CheckNow(int aSkipSegment) const
{
  // Two ends an entity; the indices must leave cNoEnd and cNotEnd free.
  if (Entities.size() >= cNotEnd / 2)
    throw std::length_error("sketch too large to check");
  std::vector<TEndIndex> Partner(2 * Entities.size(), cNotEnd);
  size_t Count = 0;
  bool AnyEntity = false;
  for (size_t I = 0; I < Entities.size(); ++I)
  {
    const TSimSwEntity& E = Entities[I];
    if (static_cast<int>(I) == aSkipSegment || E.Construction())
      continue;
    AnyEntity = true;
    // Circles, full arcs, splines back at their start and texts are closed by themselves.
    if (E.Kind() == sekLine ||
        ((E.Kind() == sekArc || E.Kind() == sekSpline) && !(E.X1 == E.X2 && E.Y1 == E.Y2)))
    {
      Partner[2 * I] = Partner[2 * I + 1] = cNoEnd;
      Count += 2;
    }
  }
  if (!AnyEntity)
    return swSketchCheckFeatureStatus_NoContour;
  JoinSketchEnds(TSketchEnds(Partner, Entities), Count);
  for (const TEndIndex P : Partner)
    if (P == cNoEnd)
      return swSketchCheckFeatureStatus_OpenContour;
  // A closed contour that encloses nothing (a line drawn out and back) is no contour a feature
  // can use: it counts as open.
  if (HasEmptyLoop(Partner, Entities))
    return swSketchCheckFeatureStatus_OpenContour;
  return swSketchCheckFeatureStatus_Ok;
}

int TSimSwSketch::CheckFeatureUse(int aFeatureKind)
{
  const TSimSwFaultKind Fault =
      EnterOn(Calls(), "ISketch.CheckFeatureUse", std::to_string(aFeatureKind));
  if (Fault == sfCode)
    return Calls()->CallLog.FaultCode();
  return Check();
}

std::shared_ptr<IFeature> TSimSwSketch::GetFeature()
{
  if (EnterOn(Calls(), "ISketch.GetFeature") != sfNone)
    return nullptr;
  return Feature.lock();
}

// ---- Sketch data arrays -------------------------------------------------------------------------

namespace
{

double RecordKind(const TSimSwEntity& E)
{
  return E.Construction() ? swSketchRecordConstruction : swSketchRecordProfile;
}

void AddPoint(TSwDoubles& aValues, double aX, double aY)
{
  aValues.push_back(aX + 0.0);
  aValues.push_back(aY + 0.0);
  aValues.push_back(0.0);
}

size_t CountOf(const TSimSwSketch& aSketch, bool (*aTake)(const TSimSwEntity&))
{
  size_t N = 0;
  for (const TSimSwEntity& E : aSketch.Entities)
    N += aTake(E) ? 1 : 0;
  return N;
}

bool IsLine(const TSimSwEntity& E)
{
  return E.Kind() == sekLine;
}

bool IsArc(const TSimSwEntity& E)
{
  return E.Kind() == sekArc || E.Kind() == sekCircle;
}

bool IsSpline(const TSimSwEntity& E)
{
  return E.Kind() == sekSpline;
}

} // namespace

TSimSwEntity TSimSwEntity::Spline(const std::vector<TSimVec3>& aPoints, bool aConstruction)
{
  TSimSwEntity E;
  E.SetKind(sekSpline);
  E.SetConstruction(aConstruction);
  E.EditExtra().Points = aPoints;
  if (!aPoints.empty())
  {
    E.X1 = aPoints.front().X;
    E.Y1 = aPoints.front().Y;
    E.X2 = aPoints.back().X;
    E.Y2 = aPoints.back().Y;
  }
  for (size_t I = 0; I + 1 < aPoints.size(); ++I)
  {
    TSimSwEntity Chord;
    Chord.SetKind(sekLine);
    Chord.SetConstruction(aConstruction);
    Chord.X1 = aPoints[I].X;
    Chord.Y1 = aPoints[I].Y;
    Chord.X2 = aPoints[I + 1].X;
    Chord.Y2 = aPoints[I + 1].Y;
    E.EditExtra().Chords.push_back(Chord);
  }
  return E;
}

int TSimSwSketch::GetLineCount()
{
  if (EnterOn(Calls(), "ISketch.GetLineCount") != sfNone)
    return 0;
  return static_cast<int>(CountOf(*this, IsLine));
}

TSwDoubles TSimSwSketch::GetLines2()
{
  if (EnterOn(Calls(), "ISketch.GetLines2") != sfNone)
    return {};
  TSwDoubles V;
  V.reserve(CountOf(*this, IsLine) * 7);
  for (const TSimSwEntity& E : Entities)
    if (IsLine(E))
    {
      V.push_back(RecordKind(E));
      AddPoint(V, E.X1, E.Y1);
      AddPoint(V, E.X2, E.Y2);
    }
  return V;
}

int TSimSwSketch::GetArcCount()
{
  if (EnterOn(Calls(), "ISketch.GetArcCount") != sfNone)
    return 0;
  return static_cast<int>(CountOf(*this, IsArc));
}

TSwDoubles TSimSwSketch::GetArcs2()
{
  if (EnterOn(Calls(), "ISketch.GetArcs2") != sfNone)
    return {};
  TSwDoubles V;
  V.reserve(CountOf(*this, IsArc) * 11);
  for (const TSimSwEntity& E : Entities)
  {
    if (!IsArc(E))
      continue;
    V.push_back(RecordKind(E));
    if (E.Kind() == sekCircle)
    {
      // A circle starts and ends at its point at angle 0.
      AddPoint(V, E.XC() + E.R(), E.YC());
      AddPoint(V, E.XC() + E.R(), E.YC());
    }
    else
    {
      AddPoint(V, E.X1, E.Y1);
      AddPoint(V, E.X2, E.Y2);
    }
    AddPoint(V, E.XC(), E.YC());
    V.push_back(E.Kind() == sekCircle ? 1.0 : static_cast<double>(E.Direction()));
  }
  return V;
}

int TSimSwSketch::GetSplineCount()
{
  if (EnterOn(Calls(), "ISketch.GetSplineCount") != sfNone)
    return 0;
  return static_cast<int>(CountOf(*this, IsSpline));
}

int TSimSwSketch::GetEllipseCount()
{
  if (EnterOn(Calls(), "ISketch.GetEllipseCount") != sfNone)
    return 0;
  return static_cast<int>(
      CountOf(*this, [](const TSimSwEntity& E) { return E.Kind() == sekEllipse; }));
}

int TSimSwSketch::GetParabolaCount()
{
  if (EnterOn(Calls(), "ISketch.GetParabolaCount") != sfNone)
    return 0;
  return static_cast<int>(
      CountOf(*this, [](const TSimSwEntity& E) { return E.Kind() == sekParabola; }));
}

int TSimSwSketch::GetPolylineCount()
{
  if (EnterOn(Calls(), "ISketch.GetPolylineCount") != sfNone)
    return 0;
  return static_cast<int>(
      CountOf(*this, [](const TSimSwEntity& E) { return E.Kind() == sekPolyline; }));
}

TSwDoubles TSimSwSketch::GetSplinePointData()
{
  if (EnterOn(Calls(), "ISketch.GetSplinePointData") != sfNone)
    return {};
  TSwDoubles V;
  for (const TSimSwEntity& E : Entities)
    if (IsSpline(E))
    {
      V.push_back(static_cast<double>(E.Extra().Points.size()));
      for (const TSimVec3& P : E.Extra().Points)
        AddPoint(V, P.X, P.Y);
    }
  return V;
}

TSwDoubles TSimSwSketch::GetSplineData()
{
  if (EnterOn(Calls(), "ISketch.GetSplineData") != sfNone)
    return {};
  TSwDoubles V;
  for (const TSimSwEntity& E : Entities)
    if (IsSpline(E))
    {
      V.push_back(0.0);
      V.push_back(RecordKind(E));
      V.push_back(static_cast<double>(E.Extra().Points.size()));
      for (const TSimVec3& P : E.Extra().Points)
        AddPoint(V, P.X, P.Y);
    }
  return V;
}

// ---- The sketch manager -------------------------------------------------------------------------

void TSimSwModel::InsertSketch(bool)
{
  if (Session->Enter("ISketchManager.InsertSketch") != sfNone)
    return;
  if (Active)
  {
    const auto Closed = Active->Feature.lock();
    Active.reset();
    if (Closed)
      ChangedAt(*Closed);
    else
      Changed();
    return;
  }
  // A selected sketch is opened again for editing.
  for (const auto& S : Selection)
    if (auto F = std::dynamic_pointer_cast<TSimSwFeature>(S.Object);
        F && F->Sketch() && Owns(F.get()))
    {
      Active = F->Sketch();
      ClearSelectionList();
      return;
    }
  EnsureGeometry();
  TSimFrame Frame;
  std::shared_ptr<TSimSwFeature> Ref;
  int RefFace = -1;
  if (!SimSwSelectionFrame(*this, Frame, Ref, RefFace))
    return;
  auto F = MakeFeature(sfkSketch, NextName("Sketch"), "ProfileFeature");
  F->Hold(std::make_shared<TSimSwSketch>());
  F->Sketch()->Feature = F;
  F->Sketch()->Frame = Frame;
  F->Sketch()->RefFeature = Ref;
  F->Sketch()->RefFace = RefFace;
  AddFeature(F);
  Active = F->Sketch();
  ClearSelectionList();
}

std::shared_ptr<ISketch> TSimSwModel::ActiveSketch()
{
  if (Session->Enter("ISketchManager.ActiveSketch") != sfNone)
    return nullptr;
  return Active;
}

std::shared_ptr<ISketchSegment> TSimSwModel::CreateLine(double aX1, double aY1, double, double aX2,
                                                        double aY2, double)
{
  static const std::string cCall = "ISketchManager.CreateLine";
  if (Session->Enter(cCall) != sfNone || !Active || (aX1 == aX2 && aY1 == aY2))
    return nullptr;
  TSimSwEntity E;
  E.SetKind(sekLine);
  E.X1 = aX1;
  E.Y1 = aY1;
  E.X2 = aX2;
  E.Y2 = aY2;
  return Active->Add(E);
}

std::shared_ptr<ISketchSegment> TSimSwModel::CreateArc(double aXC, double aYC, double, double aX1,
                                                       double aY1, double, double aX2, double aY2,
                                                       double, short aDirection)
{
  static const std::string cCall = "ISketchManager.CreateArc";
  if (Session->Enter(cCall) != sfNone || !Active)
    return nullptr;
  const double R = std::hypot(aX1 - aXC, aY1 - aYC);
  if (!(R > 0) || (aDirection != 1 && aDirection != -1))
    return nullptr;
  TSimSwEntity E;
  E.SetKind(sekArc);
  E.SetCentre(aXC, aYC);
  E.SetRadius(R);
  E.X1 = aX1;
  E.Y1 = aY1;
  E.X2 = aX2;
  E.Y2 = aY2;
  E.SetDirection(aDirection);
  return Active->Add(E);
}

std::shared_ptr<ISketchSegment> TSimSwModel::CreateCircle(double aXC, double aYC, double,
                                                          double aXP, double aYP, double)
{
  if (Session->Enter("ISketchManager.CreateCircle") != sfNone || !Active)
    return nullptr;
  const double R = std::hypot(aXP - aXC, aYP - aYC);
  if (!(R > 0))
    return nullptr;
  TSimSwEntity E;
  E.SetKind(sekCircle);
  E.SetCentre(aXC, aYC);
  E.SetRadius(R);
  E.X1 = E.X2 = aXP;
  E.Y1 = E.Y2 = aYP;
  return Active->Add(E);
}

std::shared_ptr<ISketchSegment> TSimSwModel::CreateSpline(const TSwDoubles& aPoints)
{
  if (Session->Enter("ISketchManager.CreateSpline", std::to_string(aPoints.size() / 3)) != sfNone ||
      !Active || aPoints.size() < 6 || aPoints.size() % 3 != 0)
    return nullptr;
  std::vector<TSimVec3> Points;
  for (size_t I = 0; I < aPoints.size(); I += 3)
  {
    if (!std::isfinite(aPoints[I]) || !std::isfinite(aPoints[I + 1]))
      return nullptr;
    Points.push_back({aPoints[I], aPoints[I + 1], 0});
  }
  return Active->Add(TSimSwEntity::Spline(Points));
}

namespace
{

std::vector<std::shared_ptr<ISketchSegment>> AddLoop(TSimSwSketch& aSketch,
                                                     const std::vector<TSimVec3>& aCorners)
{
  std::vector<std::shared_ptr<ISketchSegment>> Lines;
  for (size_t I = 0; I < aCorners.size(); ++I)
  {
    const TSimVec3& A = aCorners[I];
    const TSimVec3& B = aCorners[(I + 1) % aCorners.size()];
    TSimSwEntity E;
    E.SetKind(sekLine);
    E.X1 = A.X;
    E.Y1 = A.Y;
    E.X2 = B.X;
    E.Y2 = B.Y;
    Lines.push_back(aSketch.Add(E));
  }
  return Lines;
}

} // namespace

std::vector<std::shared_ptr<ISketchSegment>>
TSimSwModel::CreateCornerRectangle(double aX1, double aY1, double, double aX2, double aY2, double)
{
  if (Session->Enter("ISketchManager.CreateCornerRectangle") != sfNone || !Active || aX1 == aX2 ||
      aY1 == aY2)
    return {};
  return AddLoop(*Active, {{aX1, aY1, 0}, {aX2, aY1, 0}, {aX2, aY2, 0}, {aX1, aY2, 0}});
}

std::vector<std::shared_ptr<ISketchSegment>>
TSimSwModel::CreateParallelogram(double aX1, double aY1, double, double aX2, double aY2, double,
                                 double aX3, double aY3, double)
{
  if (Session->Enter("ISketchManager.CreateParallelogram") != sfNone || !Active)
    return {};
  const double Cross = (aX2 - aX1) * (aY3 - aY2) - (aY2 - aY1) * (aX3 - aX2);
  if (Cross == 0)
    return {};
  return AddLoop(
      *Active,
      {{aX1, aY1, 0}, {aX2, aY2, 0}, {aX3, aY3, 0}, {aX1 + aX3 - aX2, aY1 + aY3 - aY2, 0}});
}

bool TSimSwModel::GetAddToDB()
{
  return Session->CallLog.ReadSwitch("ISketchManager.GetAddToDB", AddToDB);
}

void TSimSwModel::SetAddToDB(bool aOn)
{
  Session->CallLog.WriteSwitch("ISketchManager.SetAddToDB", AddToDB, aOn);
}

bool TSimSwModel::GetDisplayWhenAdded()
{
  return Session->CallLog.ReadSwitch("ISketchManager.GetDisplayWhenAdded", DisplayWhenAdded);
}

void TSimSwModel::SetDisplayWhenAdded(bool aOn)
{
  Session->CallLog.WriteSwitch("ISketchManager.SetDisplayWhenAdded", DisplayWhenAdded, aOn);
}

std::shared_ptr<ISketchText> TSimSwModel::InsertSketchText(double aX, double aY, double,
                                                           const std::string& aText, int aAlignment,
                                                           int aFlipDirection,
                                                           int aHorizontalMirror, int aWidthFactor,
                                                           int aSpaceBetweenChars)
{
  if (Session->Enter("IModelDoc2.InsertSketchText", aText) != sfNone || !Active || aText.empty())
    return nullptr;
  TSimSwEntity E;
  E.SetKind(sekText);
  E.X1 = aX;
  E.Y1 = aY;
  E.X2 = aX;
  E.Y2 = aY;
  // The text runs along the construction line selected for it.
  for (const auto& S : Selection)
    if (auto Line = std::dynamic_pointer_cast<TSimSwLine>(S.Object))
    {
      E.X2 = aX + (Line->E().X2 - Line->E().X1);
      E.Y2 = aY + (Line->E().Y2 - Line->E().Y1);
      break;
    }
  TSimSwEntityExtra& X = E.EditExtra();
  X.Text = aText;
  X.Alignment = aAlignment;
  X.Flip = aFlipDirection;
  X.Mirror = aHorizontalMirror;
  X.WidthPercent = aWidthFactor;
  X.Spacing = aSpaceBetweenChars;
  return std::dynamic_pointer_cast<ISketchText>(Active->Add(E));
}
