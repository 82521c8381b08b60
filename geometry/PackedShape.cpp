// Packed shapes: the elements of a list as their numbers, made again while the list is worked on.
#include "geometry/PackedShape.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <new>

namespace
{

// Every field of an element is either packed per element or compared in SameOtherFields: a field
// added to the element must be added to one of them (and this size changed).
static_assert(sizeof(TOutlineObject) == 232, "a new element field must be packed");

/// The nine numbers of an element's geometry, in their packing order.
constexpr std::array<double TOutlineObject::*, 9> cGeometry = {
    &TOutlineObject::X1,  &TOutlineObject::Y1,         &TOutlineObject::X2,
    &TOutlineObject::Y2,  &TOutlineObject::xc,         &TOutlineObject::yc,
    &TOutlineObject::Rad, &TOutlineObject::StartAngle, &TOutlineObject::EndAngle};

// The head of a packed element: bits 0..8 tell which geometry numbers are held (the others are
// zero, bit for bit), and the flags below.
constexpr uint16_t cStartIsLastEnd = 1u << 9; ///< X1, Y1 not held: the previous element's X2, Y2
constexpr uint16_t cClockwise = 1u << 10;
constexpr uint16_t cLoopLabelHeld = 1u << 11;
constexpr uint16_t cKindHeld = 1u << 12; ///< not a line

uint64_t Bits(double aValue)
{
  uint64_t Result;
  std::memcpy(&Result, &aValue, sizeof Result);
  return Result;
}

bool SameNumber(double a, double b)
{
  return Bits(a) == Bits(b);
}

/// Every field but the kind, the geometry, the loop label and the direction is the same.
bool SameOtherFields(const TOutlineObject& a, const TOutlineObject& b)
{
  return a.IsMountingHole == b.IsMountingHole && a.IsVia == b.IsVia && a.IsKeepout == b.IsKeepout &&
         a.KeepoutType == b.KeepoutType && a.Comment == b.Comment && a.FontName == b.FontName &&
         a.LayerName == b.LayerName && a.NetName == b.NetName && a.IdfHoleType == b.IdfHoleType &&
         a.Plated == b.Plated && SameNumber(a.WidthOrHeight, b.WidthOrHeight) &&
         SameNumber(a.HoleSize, b.HoleSize) && SameNumber(a.TextHeight, b.TextHeight) &&
         a.IsTtFont == b.IsTtFont && a.TextIsBold == b.TextIsBold &&
         a.TextIsItalic == b.TextIsItalic && SameNumber(a.TextWidthFactor, b.TextWidthFactor) &&
         SameNumber(a.TextHeightFactor, b.TextHeightFactor) && a.PadDes == b.PadDes &&
         a.ComponentDes == b.ComponentDes;
}

template <class T>
unsigned char* Put(unsigned char* aTo, const T& aValue)
{
  std::memcpy(aTo, &aValue, sizeof(T));
  return aTo + sizeof(T);
}

template <class T>
T Take(const unsigned char*& aFrom)
{
  T Result;
  std::memcpy(&Result, aFrom, sizeof(T));
  aFrom += sizeof(T);
  return Result;
}

/// The most bytes an element takes packed: its head, kind, loop label and nine numbers.
constexpr size_t cMostPackedBytes = sizeof(uint16_t) + 2 * sizeof(int32_t) + 9 * sizeof(double);

void PackElement(const TOutlineObject& E, const TOutlineObject* aLast,
                 std::vector<unsigned char>& aTo)
{
  uint16_t Head = 0;
  if (aLast && Bits(E.X1) == Bits(aLast->X2) && Bits(E.Y1) == Bits(aLast->Y2))
    Head |= cStartIsLastEnd;
  for (size_t k = 0; k < cGeometry.size(); ++k)
    if (Bits(E.*cGeometry[k]) != 0)
      Head |= static_cast<uint16_t>(1u << k);
  if (E.IsCW)
    Head |= cClockwise;
  if (E.LoopLabel != 0)
    Head |= cLoopLabelHeld;
  if (E.Element != etLine)
    Head |= cKindHeld;
  const size_t Start = aTo.size();
  aTo.resize(Start + cMostPackedBytes);
  unsigned char* To = Put(aTo.data() + Start, Head);
  if (Head & cKindHeld)
    To = Put(To, static_cast<int32_t>(E.Element));
  if (Head & cLoopLabelHeld)
    To = Put(To, E.LoopLabel);
  for (size_t k = (Head & cStartIsLastEnd) ? 2 : 0; k < cGeometry.size(); ++k)
    if (Head & (1u << k))
      To = Put(To, E.*cGeometry[k]);
  aTo.resize(static_cast<size_t>(To - aTo.data()));
}

void UnpackElement(const unsigned char*& aFrom, const TOutlineObject* aLast, TOutlineObject& E)
{
  const auto Head = Take<uint16_t>(aFrom);
  E.Element = (Head & cKindHeld) ? static_cast<TElementType>(Take<int32_t>(aFrom)) : etLine;
  E.LoopLabel = (Head & cLoopLabelHeld) ? Take<int32_t>(aFrom) : 0;
  E.IsCW = (Head & cClockwise) != 0;
  size_t First = 0;
  if (Head & cStartIsLastEnd)
  {
    E.X1 = aLast->X2;
    E.Y1 = aLast->Y2;
    First = 2;
  }
  for (size_t k = First; k < cGeometry.size(); ++k)
    E.*cGeometry[k] = (Head & (1u << k)) ? Take<double>(aFrom) : 0.0;
}

} // namespace

TPackedShapeList::TPackedShapeList(const TBoardOutlineObjectList& aList)
    : TBoardOutlineObjectList(aList)
{
}

bool TPackedShapeList::Repack(std::shared_ptr<const TOutlineObject>& aShared)
{
  if (FPacked || Count() < 2)
    return false;
  const TOutlineObject& First = *FItems.front();
  for (size_t i = 1; i < FItems.size(); ++i)
    if (!SameOtherFields(*FItems[i], First))
      return false;
  // The numbers are gathered in one scratch list, then held in a list of their exact size.
  thread_local std::vector<unsigned char> Scratch;
  Scratch.clear();
  const TOutlineObject* Last = nullptr;
  for (const auto& E : FItems)
  {
    PackElement(*E, Last, Scratch);
    Last = E.get();
  }
  FData.assign(Scratch.begin(), Scratch.end());
  if (!aShared || !SameOtherFields(*aShared, First))
    aShared = std::make_shared<const TOutlineObject>(First);
  FFields = aShared;
  FPackedCount = Count();
  FPacked = true;
  // The element list's room goes too: emptied, it would keep a pointer's room for each element.
  std::vector<TItem>().swap(FItems);
  return true;
}

void TPackedShapeList::Unpack()
{
  if (!FPacked)
    return;
  Reserve(FPackedCount);
  const unsigned char* From = FData.data();
  const TOutlineObject* Last = nullptr;
  for (int i = 0; i < FPackedCount; ++i)
  {
    auto E = TOutlineObject::CreateCopy(*FFields);
    UnpackElement(From, Last, *E);
    Last = E.get();
    Add(std::move(E));
  }
  FData = {};
  FFields.reset();
  FPackedCount = 0;
  FPacked = false;
}

std::shared_ptr<TBoardOutlineObjectList>
TShapePacker::Pack(const std::shared_ptr<TBoardOutlineObjectList>& aShape)
{
  if (!aShape || aShape->Count() < 2)
    return aShape;
  auto Packed = std::make_shared<TPackedShapeList>(*aShape);
  if (!Packed->Repack(FShared))
    return aShape;
  aShape->Clear();
  return Packed;
}

void TShapePacker::Repack(TBoardOutlineObjectList& aList)
{
  if (auto* Packed = dynamic_cast<TPackedShapeList*>(&aList))
    Packed->Repack(FShared);
}

int ElementCountOf(const TBoardOutlineObjectList& aList)
{
  const auto* Packed = dynamic_cast<const TPackedShapeList*>(&aList);
  return Packed ? Packed->ElementCount() : aList.Count();
}

void UnpackShape(TBoardOutlineObjectList& aList)
{
  if (auto* Packed = dynamic_cast<TPackedShapeList*>(&aList))
    Packed->Unpack();
}

void UnpackShapes(const TOutlineLists& aLists)
{
  for (const auto& List : aLists)
    UnpackShape(*List);
}

TShapeAtWork::TShapeAtWork(TBoardOutlineObjectList& aList, TShapePacker& aPacker) : FPacker(aPacker)
{
  auto* Packed = dynamic_cast<TPackedShapeList*>(&aList);
  if (Packed && Packed->IsPacked())
  {
    Packed->Unpack();
    FList = Packed;
  }
}

TShapeAtWork::~TShapeAtWork()
{
  if (!FList)
    return;
  try
  {
    FPacker.Repack(*FList);
  }
  catch (const std::bad_alloc&)
  {
    // Without room to pack, the list keeps its elements as they are.
  }
}
