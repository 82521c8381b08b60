// Packed shapes: elements made again bit for bit (lines sharing ends, arcs, circles, loop labels,
// negative zeros, a number that is none), lists whose elements differ in other fields or that
// hold one element left as they are, no element object held while packed, a shape at work
// unpacked for its step and packed again with the step's changes, and a shape moved and scaled
// while packed.
#include "geometry/PackedShape.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{

/// Every field of two elements is the same, numbers bit for bit.
void ExpectSameElement(const TOutlineObject& a, const TOutlineObject& b, int aIndex)
{
  const auto Same = [](double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; };
  EXPECT_EQ(a.Element, b.Element) << aIndex;
  for (auto Field :
       {&TOutlineObject::X1, &TOutlineObject::Y1, &TOutlineObject::X2, &TOutlineObject::Y2,
        &TOutlineObject::xc, &TOutlineObject::yc, &TOutlineObject::Rad, &TOutlineObject::StartAngle,
        &TOutlineObject::EndAngle, &TOutlineObject::WidthOrHeight, &TOutlineObject::HoleSize,
        &TOutlineObject::TextHeight, &TOutlineObject::TextWidthFactor,
        &TOutlineObject::TextHeightFactor})
    EXPECT_TRUE(Same(a.*Field, b.*Field)) << aIndex << ": " << a.*Field << " " << b.*Field;
  for (auto Field : {&TOutlineObject::IsCW, &TOutlineObject::IsMountingHole, &TOutlineObject::IsVia,
                     &TOutlineObject::IsKeepout, &TOutlineObject::Plated, &TOutlineObject::IsTtFont,
                     &TOutlineObject::TextIsBold, &TOutlineObject::TextIsItalic})
    EXPECT_EQ(a.*Field, b.*Field) << aIndex;
  for (auto Field :
       {&TOutlineObject::KeepoutType, &TOutlineObject::Comment, &TOutlineObject::FontName,
        &TOutlineObject::NetName, &TOutlineObject::PadDes, &TOutlineObject::ComponentDes})
    EXPECT_EQ((a.*Field).Str(), (b.*Field).Str()) << aIndex;
  EXPECT_EQ(a.LoopLabel, b.LoopLabel) << aIndex;
  EXPECT_EQ(a.LayerName, b.LayerName) << aIndex;
  EXPECT_EQ(a.IdfHoleType, b.IdfHoleType) << aIndex;
}

/// Exact copies of aList's elements.
std::vector<TOutlineObject> CopiesOf(const TBoardOutlineObjectList& aList)
{
  std::vector<TOutlineObject> Result;
  for (const auto& E : aList)
    Result.push_back(*E);
  return Result;
}

/// The fields a silkscreen text's elements share.
void Ink(TOutlineObject& E)
{
  E.LayerName = "Top Overlay";
  E.WidthOrHeight = 10;
  E.ComponentDes = "U7";
}

std::shared_ptr<TBoardOutlineObjectList> Square(double x, double y, double s)
{
  auto List = std::make_shared<TBoardOutlineObjectList>();
  List->AddLine(x, y, x + s, y);
  List->AddLine(x + s, y, x + s, y + s);
  List->AddLine(x + s, y + s, x, y + s);
  List->AddLine(x, y + s, x, y);
  for (const auto& E : *List)
    Ink(*E);
  List->ListName = "TopOverlayText";
  List->AttributeName = "VedidiStrokeFontShapeId";
  List->BodyHeight = 21000;
  return List;
}

/// A shape of every kind of value: a clockwise arc with a loop label, a line whose start is not
/// the arc's end, a negative zero, a circle, a number that is none.
std::shared_ptr<TBoardOutlineObjectList> Mixed()
{
  auto List = std::make_shared<TBoardOutlineObjectList>();
  List->Add(TOutlineObject::Create(etArc, 10, 0, 0, 10, 0, 0, 10, 0, 90, true));
  List->Add(TOutlineObject::Create(etLine, -0.0, 10.5, 3, -7.25, 0, 0, 0, 0, 0, false));
  List->Add(TOutlineObject::Create(etCircle, 0, 0, 0, 0, 4, 5, 2, 0, 360, false));
  List->Add(TOutlineObject::Create(etLine, 3, -7.25, 1e-300, 2, 0, 0, 0, 0, 0, false));
  List->GetRecord(0)->LoopLabel = 3;
  List->GetRecord(2)->LoopLabel = -1;
  List->GetRecord(3)->Rad = std::numeric_limits<double>::quiet_NaN();
  for (const auto& E : *List)
    Ink(*E);
  return List;
}

} // namespace

TEST(PackedShapeTest, ElementsAreMadeAgainBitForBitAndNoneIsHeldWhilePacked)
{
  struct TRow
  {
    const char* Name;
    std::function<std::shared_ptr<TBoardOutlineObjectList>()> Make;
  };
  const TRow Rows[] = {
      {"a square of lines, each starting where the last ends", [] { return Square(1, 2, 3); }},
      {"arcs, circles, labels, negative zero, not a number", Mixed},
  };
  for (const auto& Row : Rows)
  {
    SCOPED_TRACE(Row.Name);
    const auto Shape = Row.Make();
    const auto Want = CopiesOf(*Shape);
    std::weak_ptr<TOutlineObject> FirstElement = Shape->First();
    TShapePacker Packer;
    const auto Packed = Packer.Pack(Shape);

    ASSERT_NE(Packed, Shape);
    const auto* List = dynamic_cast<const TPackedShapeList*>(Packed.get());
    ASSERT_NE(List, nullptr);
    EXPECT_TRUE(List->IsPacked());
    // No element object is held: the list is empty, the elements are gone.
    EXPECT_EQ(Packed->Count(), 0);
    EXPECT_TRUE(Shape->IsEmpty());
    EXPECT_TRUE(FirstElement.expired());
    EXPECT_EQ(ElementCountOf(*Packed), static_cast<int>(Want.size()));
    EXPECT_EQ(Packed->ListName, Shape->ListName);
    EXPECT_EQ(Packed->AttributeName, Shape->AttributeName);
    EXPECT_EQ(Packed->BodyHeight, Shape->BodyHeight);

    UnpackShape(*Packed);
    EXPECT_FALSE(List->IsPacked());
    ASSERT_EQ(Packed->Count(), static_cast<int>(Want.size()));
    for (int i = 0; i < Packed->Count(); ++i)
      ExpectSameElement(*Packed->GetRecord(i), Want[static_cast<size_t>(i)], i);
  }
}

TEST(PackedShapeTest, AListOfOneElementOrOfElementsThatDifferBesideTheirGeometryStaysAsItIs)
{
  struct TRow
  {
    const char* Name;
    std::function<void(TBoardOutlineObjectList&)> Change;
  };
  const TRow Rows[] = {
      {"one element",
       [](TBoardOutlineObjectList& L)
       {
         while (L.Count() > 1)
           L.Delete(L.Count() - 1);
       }},
      {"another net", [](TBoardOutlineObjectList& L) { L.GetRecord(2)->NetName = "GND"; }},
      {"another width", [](TBoardOutlineObjectList& L) { L.GetRecord(3)->WidthOrHeight = 11; }},
      {"a via", [](TBoardOutlineObjectList& L) { L.GetRecord(1)->IsVia = true; }},
      {"another layer", [](TBoardOutlineObjectList& L) { L.GetRecord(1)->LayerName = "Top"; }},
  };
  for (const auto& Row : Rows)
  {
    SCOPED_TRACE(Row.Name);
    const auto Shape = Square(0, 0, 1);
    Row.Change(*Shape);
    const int Count = Shape->Count();
    TShapePacker Packer;
    const auto Packed = Packer.Pack(Shape);
    EXPECT_EQ(Packed, Shape);
    EXPECT_EQ(Packed->Count(), Count);
    EXPECT_EQ(ElementCountOf(*Packed), Count);
  }
}

TEST(PackedShapeTest, AShapeAtWorkIsUnpackedForItsStepAndPackedAgainWithTheStepsChanges)
{
  TShapePacker Packer;
  const auto Packed = Packer.Pack(Square(1, 2, 3));
  const auto Other = Square(0, 0, 1);
  const auto* List = dynamic_cast<const TPackedShapeList*>(Packed.get());
  ASSERT_TRUE(List && List->IsPacked());
  {
    const TShapeAtWork Work(*Packed, Packer);
    const TShapeAtWork Plain(*Other, Packer);
    EXPECT_FALSE(List->IsPacked());
    ASSERT_EQ(Packed->Count(), 4);
    Packed->ApplyFactor(0.5);
    for (const auto& E : *Packed)
      E->LayerName = "Bottom Overlay";
  }
  EXPECT_TRUE(List->IsPacked());
  EXPECT_EQ(Packed->Count(), 0);
  EXPECT_EQ(Other->Count(), 4) << "a list never packed is left as it is";
  UnpackShape(*Packed);
  ASSERT_EQ(Packed->Count(), 4);
  EXPECT_EQ(Packed->GetRecord(1)->X1, 2.0);
  EXPECT_EQ(Packed->GetRecord(1)->Y2, 2.5);
  EXPECT_EQ(Packed->GetRecord(3)->LayerName, "Bottom Overlay");
  EXPECT_EQ(Packed->BodyHeight, 10500);

  // Unpacking a list of every kind leaves none packed.
  TOutlineLists Lists;
  Lists.Add(Packer.Pack(Square(5, 5, 1)));
  Lists.Add(Square(6, 6, 1));
  UnpackShapes(Lists);
  for (const auto& L : Lists)
    EXPECT_EQ(L->Count(), 4);
}

TEST(PackedShapeTest, AShapeMovedAndScaledWhilePackedUnpacksAsTheShapeMovedAndScaledAsItWas)
{
  // Steps made while packed wait for the elements and are done to them in turn when they are made:
  // every number as the same steps give on the shape as it was, the list's own measures at once.
  struct TRow
  {
    const char* Name;
    std::function<void(TBoardOutlineObjectList&)> Steps;
  };
  const TRow Rows[] = {
      {"moved", [](TBoardOutlineObjectList& L) { MoveShape(L, -0.1, 1e5 / 3); }},
      {"scaled", [](TBoardOutlineObjectList& L) { ScaleShape(L, 2.54e-8); }},
      {"moved, then scaled",
       [](TBoardOutlineObjectList& L)
       {
         MoveShape(L, 7.3, -2.9);
         ScaleShape(L, 1.0 / 3);
       }},
      {"more steps than wait: the elements are made and packed again between",
       [](TBoardOutlineObjectList& L)
       {
         for (int i = 0; i < 3; ++i)
         {
           MoveShape(L, 0.7 * i, -0.3);
           ScaleShape(L, 1.1);
         }
       }},
  };
  // Lines that start where the last ends (their start is not held), and every other kind of value.
  const std::function<std::shared_ptr<TBoardOutlineObjectList>()> Shapes[] = {
      [] { return Square(1, 2, 3); }, Mixed};
  for (const auto& Row : Rows)
    for (const auto& Shape : Shapes)
    {
      SCOPED_TRACE(Row.Name);
      const auto Plain = Shape();
      Plain->BodyHeight = 21000;
      const auto Source = Shape();
      Source->BodyHeight = 21000;
      TShapePacker Packer;
      const auto Packed = Packer.Pack(Source);
      const auto* List = dynamic_cast<const TPackedShapeList*>(Packed.get());
      ASSERT_TRUE(List && List->IsPacked());

      Row.Steps(*Plain);
      Row.Steps(*Packed);
      EXPECT_TRUE(List->IsPacked());
      EXPECT_EQ(Packed->Count(), 0) << "no element is made for a step";
      EXPECT_EQ(Packed->BodyHeight, Plain->BodyHeight);

      UnpackShape(*Packed);
      ASSERT_EQ(Packed->Count(), Plain->Count());
      for (int i = 0; i < Packed->Count(); ++i)
        ExpectSameElement(*Packed->GetRecord(i), *Plain->GetRecord(i), i);
    }
}
