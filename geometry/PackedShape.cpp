// Packed shapes: the elements of a list as their numbers, made again while the list is worked on.
#include "geometry/PackedShape.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <new>
#include <typeinfo>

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

/// Packs E after aLast (null for the first element) at aTo; gives the end of what it wrote.
unsigned char* PackElement(const TOutlineObject& E, const TOutlineObject* aLast, unsigned char* aTo)
{
  uint16_t Head = 0;
  size_t First = 0;
  if (aLast && Bits(E.X1) == Bits(aLast->X2) && Bits(E.Y1) == Bits(aLast->Y2))
  {
    Head |= cStartIsLastEnd;
    First = 2;
  }
  for (size_t k = 0; k < cGeometry.size(); ++k)
    if (Bits(E.*cGeometry[k]) != 0)
      Head |= static_cast<uint16_t>(1u << k);
  if (E.IsCW)
    Head |= cClockwise;
  if (E.LoopLabel != 0)
    Head |= cLoopLabelHeld;
  if (E.Element != etLine)
    Head |= cKindHeld;
  unsigned char* To = Put(aTo, Head);
  if (Head & cKindHeld)
    To = Put(To, static_cast<int32_t>(E.Element));
  if (Head & cLoopLabelHeld)
    To = Put(To, E.LoopLabel);
  for (size_t k = First; k < cGeometry.size(); ++k)
    if (Head & (1u << k))
      To = Put(To, E.*cGeometry[k]);
  return To;
}

/// The end of the element unpacked last, as it was packed.
struct TPackedEnd
{
  double X = 0.0;
  double Y = 0.0;
};

void UnpackElement(const unsigned char*& aFrom, TPackedEnd& aLastEnd, TOutlineObject& E)
{
  const auto Head = Take<uint16_t>(aFrom);
  E.Element = (Head & cKindHeld) ? static_cast<TElementType>(Take<int32_t>(aFrom)) : etLine;
  E.LoopLabel = (Head & cLoopLabelHeld) ? Take<int32_t>(aFrom) : 0;
  E.IsCW = (Head & cClockwise) != 0;
  const auto TakeHeld = [&](unsigned aBit) { return (Head & aBit) ? Take<double>(aFrom) : 0.0; };
  if (Head & cStartIsLastEnd)
  {
    E.X1 = aLastEnd.X;
    E.Y1 = aLastEnd.Y;
  }
  else
  {
    E.X1 = TakeHeld(1u << 0);
    E.Y1 = TakeHeld(1u << 1);
  }
  E.X2 = TakeHeld(1u << 2);
  E.Y2 = TakeHeld(1u << 3);
  E.xc = TakeHeld(1u << 4);
  E.yc = TakeHeld(1u << 5);
  E.Rad = TakeHeld(1u << 6);
  E.StartAngle = TakeHeld(1u << 7);
  E.EndAngle = TakeHeld(1u << 8);
  aLastEnd = {E.X2, E.Y2};
}

/// The most element objects a packer keeps for the next shape: more than a stroke text's shape
/// holds.
constexpr size_t cMostSpareElements = 4096;

/// Keeps aElement for the next list unpacked, when no one else holds it and aStore has room.
void KeepSpare(TPackingStore& aStore, const std::shared_ptr<TOutlineObject>& aElement)
{
  if (aElement.use_count() == 1 && aStore.Spare.size() < cMostSpareElements)
    aStore.Spare.push_back(aElement);
}

/// aList as a packed list, or null. Asked of every list at each step, so asked by its exact type
/// (the class is final), which costs less than a cast through the hierarchy.
TPackedShapeList* PackedOf(TBoardOutlineObjectList& aList)
{
  return typeid(aList) == typeid(TPackedShapeList) ? static_cast<TPackedShapeList*>(&aList)
                                                   : nullptr;
}

const TPackedShapeList* PackedOf(const TBoardOutlineObjectList& aList)
{
  return typeid(aList) == typeid(TPackedShapeList) ? static_cast<const TPackedShapeList*>(&aList)
                                                   : nullptr;
}

} // namespace

TPackedShapeList::TPackedShapeList(const TBoardOutlineObjectList& aList)
    : TBoardOutlineObjectList(aList)
{
}

bool TPackedShapeList::Repack(TPackingStore& aStore)
{
  if (FPacked || Count() < 2)
    return false;
  const TOutlineObject& First = *FItems.front();
  for (size_t i = 1; i < FItems.size(); ++i)
    if (!SameOtherFields(*FItems[i], First))
      return false;
  // The numbers are written in the store's room, then held in their exact size.
  const size_t Most = FItems.size() * cMostPackedBytes;
  if (aStore.Room.size() < Most)
    aStore.Room.resize(Most);
  unsigned char* const Start = aStore.Room.data();
  unsigned char* To = Start;
  const TOutlineObject* Last = nullptr;
  for (const auto& E : FItems)
  {
    To = PackElement(*E, Last, To);
    Last = E.get();
  }
  FData.assign(Start, To);
  if (!aStore.Shared || !SameOtherFields(*aStore.Shared, First))
    aStore.Shared = std::make_shared<const TOutlineObject>(First);
  FFields = aStore.Shared;
  FPackedCount = Count();
  FPacked = true;
  for (const auto& E : FItems)
    KeepSpare(aStore, E);
  // The element list's room goes too: emptied, it would keep a pointer's room for each element.
  std::vector<TItem>().swap(FItems);
  return true;
}

void TPackedShapeList::Unpack(TPackingStore* aStore)
{
  if (!FPacked)
    return;
  Reserve(FPackedCount);
  const unsigned char* From = FData.data();
  TPackedEnd LastEnd;
  for (int i = 0; i < FPackedCount; ++i)
  {
    // Each element an object of its own, as the steps that own a list's elements expect.
    TItem E;
    if (aStore && !aStore->Spare.empty())
    {
      E = std::move(aStore->Spare.back());
      aStore->Spare.pop_back();
      *E = *FFields;
    }
    else
      E = TOutlineObject::CreateCopy(*FFields);
    UnpackElement(From, LastEnd, *E);
    if (FMoveWaits)
      E->OffsetObject(FMoveX, FMoveY);
    if (FScaleWaits)
      E->ScaleObject(FScale);
    FItems.push_back(std::move(E));
  }
  FData = {};
  FFields.reset();
  FMoveWaits = false;
  FScaleWaits = false;
  FPackedCount = 0;
  FPacked = false;
}

void TPackedShapeList::MoveBy(double aX, double aY)
{
  if (FPacked && (FMoveWaits || FScaleWaits))
    Settle();
  if (!FPacked)
  {
    AddOffsetToList(aX, aY);
    return;
  }
  FMoveX = aX;
  FMoveY = aY;
  FMoveWaits = true;
}

void TPackedShapeList::ScaleBy(double aFactor)
{
  if (FPacked && FScaleWaits)
    Settle();
  // The list's own measures are scaled at once, the elements too when they are at hand.
  ApplyFactor(aFactor);
  if (!FPacked)
    return;
  FScale = aFactor;
  FScaleWaits = true;
}

void TPackedShapeList::Settle()
{
  TPackingStore Store{.Shared = FFields, .Spare = {}, .Room = {}};
  Unpack();
  Repack(Store);
}

std::shared_ptr<TBoardOutlineObjectList>
TShapePacker::Pack(const std::shared_ptr<TBoardOutlineObjectList>& aShape)
{
  if (!aShape || aShape->Count() < 2)
    return aShape;
  auto Packed = std::make_shared<TPackedShapeList>(*aShape);
  if (!Packed->Repack(FStore))
    return aShape;
  aShape->Clear();
  return Packed;
}

void TShapePacker::Unpack(TBoardOutlineObjectList& aList)
{
  if (auto* Packed = PackedOf(aList))
    Packed->Unpack(&FStore);
}

void TShapePacker::LetGo(TBoardOutlineObjectList& aList)
{
  for (const auto& E : aList)
    KeepSpare(FStore, E);
  aList.Clear();
}

void TShapePacker::Repack(TBoardOutlineObjectList& aList)
{
  if (auto* Packed = PackedOf(aList))
    Packed->Repack(FStore);
}

bool IsPackedShape(const TBoardOutlineObjectList& aList)
{
  const auto* Packed = PackedOf(aList);
  return Packed && Packed->IsPacked();
}

int ElementCountOf(const TBoardOutlineObjectList& aList)
{
  const auto* Packed = PackedOf(aList);
  return Packed ? Packed->ElementCount() : aList.Count();
}

void MoveShape(TBoardOutlineObjectList& aList, double aX, double aY)
{
  if (auto* Packed = PackedOf(aList))
    Packed->MoveBy(aX, aY);
  else
    aList.AddOffsetToList(aX, aY);
}

void ScaleShape(TBoardOutlineObjectList& aList, double aFactor)
{
  if (auto* Packed = PackedOf(aList))
    Packed->ScaleBy(aFactor);
  else
    aList.ApplyFactor(aFactor);
}

void UnpackShape(TBoardOutlineObjectList& aList)
{
  if (auto* Packed = PackedOf(aList))
    Packed->Unpack();
}

void UnpackShapes(const TOutlineLists& aLists)
{
  for (const auto& List : aLists)
    UnpackShape(*List);
}

TShapeAtWork::TShapeAtWork(TBoardOutlineObjectList& aList, TShapePacker& aPacker) : FPacker(aPacker)
{
  auto* Packed = PackedOf(aList);
  if (Packed && Packed->IsPacked())
  {
    FPacker.Unpack(*Packed);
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
