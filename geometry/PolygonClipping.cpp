// The bridge to the clipping library: outline lists to integer polygons and back, and the boolean
// operations.
#include "geometry/VedidiPolygonClipperUtils.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/SysUtils.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The clipping library's types under the names the system uses for them; they
// stay inside this file.
using TIntPoint = ClipperLib::IntPoint;
using TPolygon = ClipperLib::Path;
using TPolygons = ClipperLib::Paths;
using TPolyFillType = ClipperLib::PolyFillType;
using TPolyType = ClipperLib::PolyType;

// Subjects and clip are both filled by the non-zero rule.
constexpr TPolyFillType cFillRule = ClipperLib::pftNonZero;
constexpr TPolyType cSubject = ClipperLib::ptSubject;
constexpr TPolyType cClip = ClipperLib::ptClip;

const char* const cNoElementsText = "No elements in Polygon Clipper input data : ";
const char* const cUnsupportedText = "Un-supported element in Polygon Clipper input data : ";

/// One kind of input the clipping could not take, in the run so far.
struct TProblemKind
{
  std::string Kind;
  int Count = 0;
  std::string FirstComment;
};

/// The tally of the run: kinds in the order they first came. The system runs on one thread.
std::vector<TProblemKind>& ProblemTally()
{
  static std::vector<TProblemKind> Tally;
  return Tally;
}

/// A start coordinate the integer conversion and the library's range check accept.
bool CoordinateInRange(double v)
{
  return std::isfinite(v) && std::fabs(v) < cClipperCoordinateLimitInHostUnits;
}

bool StartPointsInRange(const TBoardOutlineObjectList& aList)
{
  return std::all_of(aList.begin(), aList.end(),
                     [](const TBoardOutlineObjectList::TElement& Obj)
                     { return CoordinateInRange(Obj->X1) && CoordinateInRange(Obj->Y1); });
}

/// What the check before clipping makes of one input list.
enum class TInputCheck
{
  Taken,
  Empty,  // reported and passed over
  Refused // reported; the operation is not made
};

TInputCheck CheckInputList(const TBoardOutlineObjectList& aList)
{
  if (aList.IsEmpty())
    return TInputCheck::Empty;
  // Coordinates the conversion cannot take are refused before anything is consumed.
  if (!aList.ContainsLinesOnly() || !StartPointsInRange(aList))
    return TInputCheck::Refused;
  return TInputCheck::Taken;
}

/// One vertex per element, its start point rounded halves to even, no scaling.
TPolygon OutlineListToPolygon(const TBoardOutlineObjectList& aList)
{
  TPolygon P;
  P.reserve(static_cast<size_t>(aList.Count()));
  for (const auto& Obj : aList)
    P.emplace_back(static_cast<ClipperLib::cInt>(Round(Obj->X1)),
                   static_cast<ClipperLib::cInt>(Round(Obj->Y1)));
  return P;
}

/// One point record per vertex plus the first again, joined into a closed chain
/// of lines. A polygon that runs through its first vertex again chains into
/// several shapes: the first stays in aList, the others go to aFurtherShapes.
bool PolygonToOutlineList(const TPolygon& aPolygon, TBoardOutlineObjectList& aList,
                          TOutlineLists& aFurtherShapes)
{
  if (aPolygon.empty())
    return false;
  for (const TIntPoint& P : aPolygon)
    aList.AddLine(static_cast<double>(P.X), static_cast<double>(P.Y), 0.0, 0.0);
  aList.AddLine(static_cast<double>(aPolygon.front().X), static_cast<double>(aPolygon.front().Y),
                0.0, 0.0);
  return aList.PolygonPointsToNormalList(0.0, aFurtherShapes);
}

/// One new list per polygon in solution order (further shapes of a polygon
/// right after its first); stops with false at the first polygon that fails.
/// Each polygon is let go of once it is a list.
bool PolygonsToOutlineLists(TPolygons& aPolygons, TOutlineLists& aTarget)
{
  for (TPolygon& P : aPolygons)
  {
    auto L = std::make_shared<TBoardOutlineObjectList>();
    TOutlineLists Further;
    if (!PolygonToOutlineList(P, *L, Further))
      return false;
    TPolygon().swap(P);
    aTarget.Add(L);
    for (const auto& F : Further)
      aTarget.Add(F);
  }
  return true;
}

ClipperLib::ClipType ToClipperClipType(TClipType aClipType)
{
  switch (aClipType)
  {
  case ctIntersection:
    return ClipperLib::ctIntersection;
  case ctUnion:
    return ClipperLib::ctUnion;
  case ctDifference:
    return ClipperLib::ctDifference;
  case ctXor:
    return ClipperLib::ctXor;
  }
  return ClipperLib::ctUnion;
}
} // namespace

void NoteClipperInputProblem(const std::string& aKind, const TBoardOutlineObjectList& aList)
{
  auto& Tally = ProblemTally();
  auto It = std::find_if(Tally.begin(), Tally.end(),
                         [&](const TProblemKind& K) { return K.Kind == aKind; });
  if (It == Tally.end())
  {
    Tally.push_back({aKind, 0, aList.ListComment.empty() ? aList.ListName : aList.ListComment});
    It = Tally.end() - 1;
  }
  ++It->Count;
}

std::vector<std::string> TakeClipperInputProblems()
{
  std::vector<std::string> Rows;
  for (const TProblemKind& K : ProblemTally())
    Rows.push_back(K.Kind + IntToStr(K.Count) + " | " + K.FirstComment);
  ProblemTally().clear();
  return Rows;
}

bool ClipperRefusesList(const TBoardOutlineObjectList& aList)
{
  return CheckInputList(aList) == TInputCheck::Refused;
}

bool ValidateClipperInput(const TOutlineLists& Lists)
{
  for (int i = 0; i < Lists.Count(); ++i)
  {
    const TBoardOutlineObjectList& L = *Lists.Items(i);
    const TInputCheck Check = CheckInputList(L);
    if (Check == TInputCheck::Empty)
      NoteClipperInputProblem(cNoElementsText, L);
    else if (Check == TInputCheck::Refused)
    {
      NoteClipperInputProblem(cUnsupportedText, L);
      return false;
    }
  }
  return true;
}

struct TClipInput::TImpl
{
  /// One list added: the list itself, or none once the library has it.
  struct TEntry
  {
    std::shared_ptr<TBoardOutlineObjectList> List;
    int Group;
  };
  std::vector<TEntry> Entries;
  /// The groups of which a list was let go of, which the caller makes again when the check fails.
  std::vector<bool> LetGo;
  std::unique_ptr<ClipperLib::Clipper> Library = std::make_unique<ClipperLib::Clipper>();

  /// Lets go of the input and of the library with its edges, ready for a new input.
  void Finish()
  {
    std::vector<TEntry>().swap(Entries);
    std::vector<bool>().swap(LetGo);
    Library = std::make_unique<ClipperLib::Clipper>();
  }

  /// The lists as they were added, onto Lists.
  void GiveBack(TOutlineLists& Lists, const TRemake& aRemake) const
  {
    int Remade = -1;
    for (const TEntry& E : Entries)
    {
      const bool Whole = E.Group < 0 || static_cast<size_t>(E.Group) >= LetGo.size() ||
                         !LetGo[static_cast<size_t>(E.Group)];
      if (Whole)
        Lists.Add(E.List);
      else if (E.Group != Remade)
      {
        aRemake(E.Group, Lists);
        Remade = E.Group;
      }
    }
  }
};

TClipInput::TClipInput() : FImpl(std::make_unique<TImpl>()) {}

TClipInput::~TClipInput() = default;

bool TClipInput::IsEmpty() const
{
  return FImpl->Entries.empty();
}

void TClipInput::Add(const std::shared_ptr<TBoardOutlineObjectList>& aList, int aGroup)
{
  auto& Entries = FImpl->Entries;
  // Subjects go to the library in the order given, as ClipOutlineLists hands them over; a list
  // it cannot take stays whole, for the check to report it.
  if (!Entries.empty() && CheckInputList(*aList) == TInputCheck::Taken)
  {
    TPolygon P = OutlineListToPolygon(*aList);
    // All subjects run clockwise (negative area, Y up); the clip polygon stays as given.
    if (ClipperLib::Orientation(P))
      ClipperLib::ReversePath(P);
    FImpl->Library->AddPath(P, cSubject, true);
    if (aGroup >= 0)
    {
      auto& LetGo = FImpl->LetGo;
      if (static_cast<size_t>(aGroup) >= LetGo.size())
        LetGo.resize(static_cast<size_t>(aGroup) + 1, false);
      LetGo[static_cast<size_t>(aGroup)] = true;
      Entries.push_back({nullptr, aGroup});
      return;
    }
  }
  Entries.push_back({aList, aGroup});
}

bool TClipInput::Execute(TClipType aClipType, TOutlineLists& Lists, const TRemake& aRemake)
{
  auto& Entries = FImpl->Entries;
  if (Entries.empty())
    return false;
  // Held here: the entries are let go of before the operation.
  const auto FirstList = Entries.front().List;
  const TBoardOutlineObjectList& First = *FirstList;
  TBoardOutlineObjectList Properties;
  Properties.AddListProperties(First);
  Lists.Clear();
  for (size_t i = 0; i < Entries.size(); ++i)
  {
    if (!Entries[i].List)
      continue;
    const TInputCheck Check = CheckInputList(*Entries[i].List);
    if (Check == TInputCheck::Empty)
      NoteClipperInputProblem(cNoElementsText, *Entries[i].List);
    else if (Check == TInputCheck::Refused)
    {
      NoteClipperInputProblem(cUnsupportedText, *Entries[i].List);
      FImpl->GiveBack(Lists, aRemake);
      FImpl->Finish();
      return false;
    }
  }

  const TPolygon Clip = OutlineListToPolygon(First);
  for (const auto& E : Entries)
    if (E.List)
      E.List->FreeListObjects();

  ClipperLib::Clipper& C = *FImpl->Library;
  C.AddPath(Clip, cClip, true);
  TPolygons Solution;
  C.Execute(ToClipperClipType(aClipType), Solution, cFillRule, cFillRule);
  // The input and the library's edges are let go of before the result becomes outline lists.
  FImpl->Finish();

  if (!PolygonsToOutlineLists(Solution, Lists))
    return false;
  for (const auto& L : Lists)
    L->AddListProperties(Properties);
  return true;
}

bool ClipOutlineLists(TOutlineLists& Lists, TClipType aClipType)
{
  if (Lists.IsEmpty())
    return false;
  TClipInput Input;
  for (const auto& L : Lists)
    Input.Add(L);
  return Input.Execute(aClipType, Lists);
}

bool UnionOutlineLists(TOutlineLists& Lists)
{
  return ClipOutlineLists(Lists, ctUnion);
}

bool IntersectOutlineLists(TOutlineLists& Lists)
{
  return ClipOutlineLists(Lists, ctIntersection);
}

bool XorOutlineLists(TOutlineLists& Lists)
{
  return ClipOutlineLists(Lists, ctXor);
}
