// Named collection of outline lists: copying, transforms, look-up by name and the largest shape.
#include "geometry/ListOfOutlines.h"

#include "geometry/GeometryNumbers.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>

void TListOfOutlines::AddSingleList(const TBoardOutlineObjectList& aList)
{
  auto Copy = std::make_shared<TBoardOutlineObjectList>();
  Copy->AddFromList(aList);
  Add(Copy);
}

void TListOfOutlines::AddFromList(const TListOfOutlines& aList)
{
  // Snapshot first: aList may be this collection.
  const std::vector<TItem> Sources(aList.begin(), aList.end());
  // Adding while walking aList itself would change the collection being read and could invalidate
  // its iterators. Each entry must hold a list, as it is used without a test.
  for (const auto& L : Sources)
    AddSingleList(*L);
}

void TListOfOutlines::ApplyOffset(double aX, double aY)
{
  for (const auto& L : FItems)
    L->AddOffsetToList(aX, aY);
}

void TListOfOutlines::ApplyScaleFactor(double aFactor)
{
  for (const auto& L : FItems)
    L->ApplyFactor(aFactor);
}

int TListOfOutlines::GetIndexOfListByName(const std::string& aListName) const
{
  for (int i = 0; i < Count(); ++i)
    if (SameText(FItems[static_cast<size_t>(i)]->ListName, aListName))
      return i;
  return -1;
}

const TListOfOutlines::TItem& TListOfOutlines::GetRecord(int index) const
{
  const TItem& Item = Items(index);
  // An entry inside the range can still be empty. It is reported with the same error as a bad
  // index, so callers may use the result without a null test.
  if (!Item)
    throw EListIndexError(index);
  return Item;
}

void TListOfOutlines::MoveLargestShapeToStart()
{
  int Candidate = 0;
  double BestWidth = 0.0;
  double BestHeight = 0.0;
  // The rectangle carries over: a list without elements keeps the values of
  // the list before it.
  double xl = 0.0, yl = 0.0, xh = 0.0, yh = 0.0;
  for (int i = 0; i < Count(); ++i)
  {
    FItems[static_cast<size_t>(i)]->GetBoundingRectangle(xl, yl, xh, yh);
    const double Width = xh - xl;
    const double Height = yh - yl;
    // Both sides must grow. With 10 x 2, 8 x 5 and 12 x 6 the second is not wider than the first,
    // so the third wins; a 20 x 1 list would not replace the 10 x 2 one. A list of zero width or
    // height cannot become the candidate.
    if (Width > BestWidth && Height > BestHeight)
    {
      Candidate = i;
      BestWidth = Width;
      BestHeight = Height;
    }
  }
  // Candidate 0 means that the first list is already the choice or that no list qualified, so the
  // order stays as it is.
  if (Candidate > 0)
    Move(Candidate, 0);
}

void TListOfOutlines::GetBoundingRect(double& xl, double& yl, double& xh, double& yh) const
{
  if (FItems.empty())
    return;
  // The limits start inside out, so the first real rectangle replaces all four.
  xl = cSearchStartHighInHostUnits;
  yl = cSearchStartHighInHostUnits;
  xh = cSearchStartLowInHostUnits;
  yh = cSearchStartLowInHostUnits;
  for (const auto& L : FItems)
  {
    // Each list gets fresh inside-out limits, so one without elements adds nothing to the union
    // instead of repeating the rectangle before it.
    double lxl = cSearchStartHighInHostUnits, lyl = cSearchStartHighInHostUnits,
           lxh = cSearchStartLowInHostUnits, lyh = cSearchStartLowInHostUnits;
    L->GetBoundingRectangle(lxl, lyl, lxh, lyh);
    xl = std::min(xl, lxl);
    yl = std::min(yl, lyl);
    xh = std::max(xh, lxh);
    yh = std::max(yh, lyh);
  }
}
