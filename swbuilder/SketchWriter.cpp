// The sketch writer: outline lists in metres become entities of the open sketch, with the sign
// multipliers, orientation and gap closing that fit a list to its sketch.
#include "core/FontUtils.h"
#include "geometry/PackedShape.h"
#include "platform/host/StatusBar.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "swbuilder/DirectAdding.h"
#include "swbuilder/SendToSw.h"
#include "swbuilder/SwBuilderNumbers.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace
{

// The result is empty when the sketch or its transform is absent. Holds then answers false for its
// pairs, so the axis sign methods keep +1 for both axes and the orientation of a bottom list takes
// its plain mirror branch.
TSwDoubles TransformOf(const std::shared_ptr<ISketch>& aSketch)
{
  const auto T = aSketch ? aSketch->ModelToSketchTransform() : nullptr;
  return T ? T->ArrayData() : TSwDoubles{};
}

/// Whether element aIndex of the array equals aValue exactly, for each pair given.
bool Holds(const TSwDoubles& aT, std::initializer_list<std::pair<int, double>> aPairs)
{
  // The comparison is exact, with no tolerance: an element of 0.9999999 does not match 1, and a
  // slightly turned sketch falls to the caller's default case. An index beyond the array counts as
  // no match, not as an error.
  for (const auto& [Index, Value] : aPairs)
    if (static_cast<size_t>(Index) >= aT.size() || aT[static_cast<size_t>(Index)] != Value)
      return false;
  return true;
}

// These are the same three kinds that PlaceSketchElement draws as circles, so a kind added in one
// place belongs in the other too.
bool IsCircleKind(TElementType aKind)
{
  return aKind == etCircle || aKind == etCircularPad || aKind == etHole;
}

/// The pass of PlaceSketchElementsByKind that writes an element: lines, then arcs and circles,
/// then rectangles, then texts; kinds it writes in no pass come after.
int PassByKindOf(TElementType aKind)
{
  if (aKind == etLine)
    return 0;
  // Cylinders and spheres share this pass because its placing step draws everything that is not an
  // arc as a circle from xc, yc and Rad.
  if (aKind == etArc || IsCircleKind(aKind) || aKind == etCylinder || aKind == etSphere)
    return 1;
  if (aKind == etRectangle)
    return 2;
  // No pass is run with number 3: PlaceSketchTexts writes the texts after the three passes. The
  // number is there so that sorting puts texts behind the rectangles.
  return aKind == etText ? 3 : 4;
}

/// Puts the list in the order the writer by kind writes it, each kind in list order, so that
/// PlaceSketchElements writes the entities in the same order.
void OrderAsWrittenByKind(TBoardOutlineObjectList& aList)
{
  // The sort works on a copy of the list's handles, which are then written back slot by slot. The
  // sort must be stable to keep list order within a kind: text, line A, arc, line B becomes line
  // A, line B, arc, text.
  std::vector<TBoardOutlineObjectList::TElement> Elements(aList.begin(), aList.end());
  std::stable_sort(Elements.begin(), Elements.end(),
                   [](const auto& a, const auto& b)
                   { return PassByKindOf(a->Element) < PassByKindOf(b->Element); });
  for (size_t i = 0; i < Elements.size(); ++i)
    aList.SetItem(static_cast<int>(i), Elements[i]);
}

/// A run of the sketch writer: direct adding on, and a progress bar of aCount steps when shown,
/// both ended with the run; aPlace places the elements.
template <class F>
void PlacingRun(const std::shared_ptr<ISketchManager>& aSketches, bool aShowProgress,
                const std::string& aListName, int aCount, F&& aPlace)
{
  TDirectAdding Adding(aSketches);
  if (aShowProgress)
    BeginProgress("Placing sketch elements : " + aListName, aCount);
  // The guard is set up after the bar has begun and before anything is placed, so the bar also
  // ends when aPlace throws. Being declared after Adding, it runs first: the bar closes before
  // direct adding ends.
  TScopeExit EndRun(
      [&]
      {
        if (aShowProgress)
          EndProgress();
      });
  aPlace();
}

} // namespace

// With no list to release, the elements stay in aList and the caller can use them again.
void TToSw::PlaceSketchElements(const std::shared_ptr<IModelDoc2>& aDoc,
                                const TBoardOutlineObjectList& aList, bool aShowProgress)
{
  PlaceSketchElementsOf(aDoc, aList, aShowProgress, nullptr);
}

// The list is passed twice, once to be read and once to be emptied slot by slot as its elements
// are placed. The final Clear also runs when there was no document to write to, so the list comes
// back empty in that case too.
void TToSw::PlaceAndReleaseSketchElements(const std::shared_ptr<IModelDoc2>& aDoc,
                                          TBoardOutlineObjectList& aList, bool aShowProgress)
{
  PlaceSketchElementsOf(aDoc, aList, aShowProgress, &aList);
  aList.Clear();
}

// Only the name and the side are taken from aProperties; the elements come from aShapes, which is
// used up by the call. aPrepare, when given, sees each shape after it is unpacked and before it is
// drawn, which is the place to orient or fit it.
void TToSw::PlaceAndReleaseSketchShapes(
    const std::shared_ptr<IModelDoc2>& aDoc, TOutlineLists& aShapes,
    const TBoardOutlineObjectList& aProperties, bool aShowProgress,
    const std::function<void(TBoardOutlineObjectList&)>& aPrepare)
{
  const auto Sketches = aDoc ? aDoc->SketchManager() : nullptr;
  if (!Sketches)
  {
    aShapes.Clear();
    return;
  }
  // The bar covers all shapes together, so the total is needed before the first one is placed.
  // Empty slots add nothing here and are skipped in the loop.
  int Count = 0;
  for (const auto& Shape : aShapes)
    Count += Shape ? ElementCountOf(*Shape) : 0;
  // A packed shape's elements are made only now, for the sketch, of the objects of the packed
  // shape placed before; any other list's elements go one by one as they are placed.
  TShapePacker Packer;
  PlacingRun(Sketches, aShowProgress, aProperties.ListName, Count,
             [&]
             {
               for (int k = 0; k < aShapes.Count(); ++k)
               {
                 if (const auto Shape = aShapes[k])
                 {
                   // This is asked before Unpack changes the shape, because the answer decides
                   // below how the elements are given up.
                   const bool Packed = IsPackedShape(*Shape);
                   Packer.Unpack(*Shape);
                   if (aPrepare)
                     aPrepare(*Shape);
                   // A packed shape is not released element by element: its objects must still be
                   // there for LetGo, which hands them on for the next packed shape. The side
                   // comes from aProperties, not from the shape's own Top.
                   PlaceElementsOfList(aDoc, *Sketches, *Shape, aProperties.Top, aShowProgress,
                                       Packed ? nullptr : Shape.get());
                   if (Packed)
                     Packer.LetGo(*Shape);
                 }
                 // The shape's list goes with its elements, its room with it.
                 aShapes.SetItem(k, nullptr);
               }
             });
  aShapes.Clear();
}

// aRelease is either null or the very list passed as aList. Passing a different list would empty
// slots that were never drawn.
void TToSw::PlaceSketchElementsOf(const std::shared_ptr<IModelDoc2>& aDoc,
                                  const TBoardOutlineObjectList& aList, bool aShowProgress,
                                  TBoardOutlineObjectList* aRelease)
{
  const auto Sketches = aDoc ? aDoc->SketchManager() : nullptr;
  if (!Sketches)
    return;
  PlacingRun(Sketches, aShowProgress, aList.ListName, aList.Count(),
             [&]
             { PlaceElementsOfList(aDoc, *Sketches, aList, aList.Top, aShowProgress, aRelease); });
}

// Each slot must hold a record, as it is dereferenced without a test. A placed element's slot is
// set to null instead of being removed, so the count and the indexes of the elements still to come
// do not shift during the loop.
void TToSw::PlaceElementsOfList(const std::shared_ptr<IModelDoc2>& aDoc, ISketchManager& aSketches,
                                const TBoardOutlineObjectList& aList, bool aTop, bool aShowProgress,
                                TBoardOutlineObjectList* aRelease)
{
  for (int i = 0; i < aList.Count(); ++i)
  {
    if (aShowProgress)
      StepProgress();
    PlaceSketchElement(aDoc, aSketches, *aList.GetRecord(i), aTop);
    if (aRelease)
      aRelease->SetItem(i, nullptr);
  }
}

// Coordinates go to the sketch as they stand, with z at 0. Any mirroring or arc reversal must
// therefore be done on the list beforehand, for example by FitListForSketch.
void TToSw::PlaceSketchElement(const std::shared_ptr<IModelDoc2>& aDoc, ISketchManager& Sketches,
                               const TOutlineObject& E, bool aTop)
{
  switch (E.Element)
  {
  case etLine:
    Sketches.CreateLine(E.X1, E.Y1, 0, E.X2, E.Y2, 0);
    break;
  case etArc:
    // The direction flag is 1 for a clockwise arc here and -1 in PlaceSketchElementsByKind.
    // Changing one alone breaks the ByKind case of FitListForSketch, which reverses the arcs to
    // make up for the difference.
    Sketches.CreateArc(E.xc, E.yc, 0, E.X1, E.Y1, 0, E.X2, E.Y2, 0, E.IsCW ? 1 : -1);
    break;
  case etCircle:
  case etCircularPad:
  case etHole:
    // A circle is given by its centre and a point on its rim: centre (0.01, 0.02) with Rad 0.005
    // gives the rim point (0.015, 0.02).
    Sketches.CreateCircle(E.xc, E.yc, 0, E.xc + E.Rad, E.yc, 0);
    break;
  case etRectangle:
  case etSquare:
  case etRectangularPad:
    // Two opposite corners are enough while the sides follow the axes. With any other angle three
    // corners are needed, and xc, yc is passed as the second of them.
    if (E.StartAngle == 0)
      Sketches.CreateCornerRectangle(E.X1, E.Y1, 0, E.X2, E.Y2, 0);
    else
      Sketches.CreateParallelogram(E.X1, E.Y1, 0, E.xc, E.yc, 0, E.X2, E.Y2, 0);
    break;
  case etText:
  {
    const TSketchTextPlacement Text = SketchTextPlacementOf(E, aTop);
    // The text needs a line to sit on. It is made construction geometry so that it does not become
    // part of the profile, and it must be selected before the text is inserted.
    const auto Baseline = Sketches.CreateLine(Text.X1, Text.Y1, 0, Text.X2, Text.Y2, 0);
    if (!Baseline)
      break;
    Baseline->SetConstructionGeometry(true);
    if (!Baseline->Select4(false, 1))
      break;
    const auto Inserted = aDoc->InsertSketchText(Text.X1, Text.Y1, 0, E.Comment, 0, 0, 0, 100, 100);
    if (!Inserted)
      break;
    // The format is read, changed and set back, so the properties not assigned here keep the
    // values SolidWorks gave them.
    TSwTextFormat Format = Inserted->GetTextFormat();
    Format.CharHeight = Text.Height;
    Format.TypeFaceName = E.FontName;
    Format.WidthFactor = E.TextWidthFactor;
    if (!Inserted->SetTextFormat(false, Format))
      FErrorReportList->Add("Failed to set text height : " + E.Comment);
    break;
  }
  default:
    // Kinds without a sketch entity are passed over.
    break;
  }
}

TSketchTextPlacement TToSw::SketchTextPlacementOf(const TOutlineObject& aText, bool aTop)
{
  // The scale factors are set on a copy, which leaves the caller's record unchanged.
  const auto Copy = TOutlineObject::CreateFromRecord(aText);
  TOutlineObject& Text = *Copy;
  double Height = 0, Length = 0;
  if (Text.IsTtFont)
  {
    Text.SetTextScaleFactors(FReg ? FReg->RegKey() : std::string());
    Height = Text.TextHeightFactor * Text.TextHeight;
    Length = 1.25 * Text.WidthOrHeight;
  }
  else
  {
    // The height in metres is turned into whole mils for the font lookup: a height of 50 * 10000 *
    // FSwFactor gives 50. FSwFactor must not be zero.
    const int Mils = static_cast<int>(std::lround(Text.TextHeight / (FSwFactor * 10000)));
    TTextMetric Metrics;
    GetFontTextMetrics(GetFontHeightForAscent(Mils, Text.FontName), Text.FontName, Metrics);
    // Internal leading is taken off the ascent because it is room above the letters. The same
    // factor that was divided out above brings the metrics back to metres.
    Height = (Metrics.tmAscent - Metrics.tmInternalLeading) * 10000 * FSwFactor;
    const double CharWidth = Metrics.tmMaxCharWidth * 10000 * FSwFactor;
    // The length is an estimate from the widest character, not a measurement: 10 characters with a
    // maximum width of 40 give 280 before scaling.
    Length = static_cast<double>(Text.Comment.size()) * CharWidth * 0.7;
  }
  // On the bottom side the angle is turned the other way: 30 degrees becomes 330, so the baseline
  // keeps its x extent and its y extent changes sign.
  const double Theta = (aTop ? Text.StartAngle : 360 - Text.StartAngle) * std::numbers::pi / 180.0;
  return {Text.xc, Text.yc, Text.xc + std::cos(Theta) * Length, Text.yc + std::sin(Theta) * Length,
          Height};
}

void TToSw::PlaceSketchElementsByKind(const std::shared_ptr<IModelDoc2>& aDoc,
                                      const TBoardOutlineObjectList& aList,
                                      const std::string& aCaption, int xSign, int ySign)
{
  const auto Sketches = aDoc ? aDoc->SketchManager() : nullptr;
  if (!Sketches)
    return;
  TDirectAdding Adding(Sketches);
  int Lines = 0, Arcs = 0, Circles = 0, Rectangles = 0;
  const double xs = xSign, ys = ySign;
  try
  {
    // Each pass writes the elements PassByKindOf gives it, which also orders a list as written.
    auto Pass = [&](int aPass, const std::string& aPassCaption, const auto& aPlace)
    {
      // Each pass walks the whole list and steps for every element, drawn or not, so the bar's
      // length is the full count each time.
      BeginProgress(aPassCaption, aList.Count());
      TScopeExit EndRun([] { EndProgress(); });
      for (int i = 0; i < aList.Count(); ++i)
      {
        StepProgress();
        if (PassByKindOf(aList.GetRecord(i)->Element) == aPass)
          aPlace(*aList.GetRecord(i));
      }
    };
    Pass(0, aCaption + " (lines)",
         [&](const TOutlineObject& E)
         {
           Sketches->CreateLine(E.X1 * xs, E.Y1 * ys, 0, E.X2 * xs, E.Y2 * ys, 0);
           ++Lines;
         });
    Pass(1, aCaption + " (arcs)",
         [&](const TOutlineObject& E)
         {
           if (E.Element == etArc)
           {
             Sketches->CreateArc(E.xc * xs, E.yc * ys, 0, E.X1 * xs, E.Y1 * ys, 0, E.X2 * xs,
                                 E.Y2 * ys, 0, E.IsCW ? -1 : 1);
             ++Arcs;
           }
           else
           {
             // The sign is applied after the radius is added, so the rim moves with the centre.
             // With xc 0.01, Rad 0.002 and xSign -1 the centre is at -0.01 and the rim at -0.012,
             // still 0.002 apart.
             Sketches->CreateCircle(E.xc * xs, E.yc * ys, 0, (E.xc + E.Rad) * xs, E.yc * ys, 0);
             ++Circles;
           }
         });
    Pass(2, aCaption + " (Rectangles)",
         [&](const TOutlineObject& E)
         {
           if (E.StartAngle == 0)
             Sketches->CreateCornerRectangle(E.X1 * xs, E.Y1 * ys, 0, E.X2 * xs, E.Y2 * ys, 0);
           else
             Sketches->CreateParallelogram(E.X1 * xs, E.Y1 * ys, 0, E.xc * xs, E.yc * ys, 0,
                                           E.X2 * xs, E.Y2 * ys, 0);
           ++Rectangles;
         });
    PlaceSketchTexts(aDoc, aList, aCaption, xSign, ySign);
    // An empty caption is replaced by the document's title for the status line only.
    // PlaceSketchTexts gets the empty one and shows no progress bar for it.
    const std::string Caption = aCaption.empty() ? aDoc->GetTitle() : aCaption;
    FStatusReportList->Add(Caption + " - Lines : " + IntToStr(Lines) +
                           ", Arcs : " + IntToStr(Arcs) + ", Circles : " + IntToStr(Circles) +
                           ", Rectangles : " + IntToStr(Rectangles));
  }
  catch (const std::exception& E)
  {
    // A failure ends the writing but not the caller: entities already drawn stay in the sketch,
    // and the status line with the counts is not added.
    FErrorReportList->Add(std::string(E.what()) + " while placing objects into SolidWorks");
  }
}

void TToSw::PlaceSketchTexts(const std::shared_ptr<IModelDoc2>& aDoc,
                             const TBoardOutlineObjectList& aList, const std::string& aCaption,
                             int xSign, int ySign)
{
  const auto Sketches = aDoc ? aDoc->SketchManager() : nullptr;
  if (!Sketches)
    return;
  if (!aCaption.empty())
    BeginProgress(aCaption + " (Text)", aList.Count());
  TScopeExit EndRun(
      [&]
      {
        if (!aCaption.empty())
          EndProgress();
      });
  int Texts = 0;
  for (int i = 0; i < aList.Count(); ++i)
  {
    if (!aCaption.empty())
      StepProgress();
    const TOutlineObject& E = *aList.GetRecord(i);
    if (E.Element != etText)
      continue;
    const auto Copy = TOutlineObject::CreateFromRecord(E);
    TOutlineObject& Text = *Copy;
    Text.SetTextScaleFactors(FReg ? FReg->RegKey() : std::string());
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0, Height = 0;
    int VerticalFlip = 0, HorizontalFlip = 0;
    Text.GetSwTextParams(aList.Top, X1, Y1, X2, Y2, Height, VerticalFlip, HorizontalFlip);
    // The signs are applied to both ends of the baseline, so the text's start point below is
    // already in sketch coordinates.
    X1 *= xSign, X2 *= xSign, Y1 *= ySign, Y2 *= ySign;
    const auto Baseline = Sketches->CreateLine(X1, Y1, 0, X2, Y2, 0);
    if (!Baseline)
      continue;
    Baseline->SetConstructionGeometry(true);
    // Passing false replaces the current selection, so the baseline is the only thing selected
    // when the text goes in. The second call alone decides whether to go on.
    Baseline->Select4(false, 0);
    if (!Baseline->Select4(false, 1))
      continue;
    const auto Inserted =
        aDoc->InsertSketchText(X1, Y1, 0, Text.Comment, 0, VerticalFlip, HorizontalFlip, 100, 100);
    if (!Inserted)
      continue;
    // The text counts as soon as it is inserted; a format that is refused afterwards is reported
    // but does not lower the number.
    ++Texts;
    TSwTextFormat Format = Inserted->GetTextFormat();
    Format.CharHeight = Height;
    Format.TypeFaceName = Text.FontName;
    Format.WidthFactor = Text.TextWidthFactor;
    Format.Bold = Text.TextIsBold;
    Format.Italic = Text.TextIsItalic;
    if (!Inserted->SetTextFormat(false, Format))
      FErrorReportList->Add("Failed to set text height : " + Text.Comment);
  }
  if (Texts > 0)
    FStatusReportList->Add("Text elements : " + IntToStr(Texts));
}

// Elements 0 to 8 of the transform are its rotation, three to a row. Two known rotations keep both
// signs at +1, one turns both to -1, and an unknown or absent one also gives +1, so the early
// return only names the cases that are meant to be plain.
void TToSw::GetSketchAxisSigns(const std::shared_ptr<ISketch>& aSketch, int& xSign, int& ySign)
{
  const TSwDoubles T = TransformOf(aSketch);
  xSign = ySign = 1;
  if (Holds(T, {{0, 1}, {4, 1}, {8, 1}}) || Holds(T, {{0, 1}, {5, 1}, {7, -1}}))
    return;
  if (Holds(T, {{0, -1}, {5, 1}, {7, 1}}))
    xSign = ySign = -1;
}

void TToSw::GetSphereSketchAxisSigns(const std::shared_ptr<ISketch>& aSketch, int& xSign,
                                     int& ySign)
{
  const TSwDoubles T = TransformOf(aSketch);
  xSign = ySign = 1;
  if (FOrientationIsFront && Holds(T, {{0, 1}, {5, 1}, {8, -1}}))
    ySign = -1;
}

void TToSw::GetCylinderSketchAxisSigns(const std::shared_ptr<ISketch>& aSketch, int& xSign,
                                       int& ySign)
{
  const TSwDoubles T = TransformOf(aSketch);
  xSign = ySign = 1;
  if (Holds(T, {{2, 1}, {4, 1}, {6, -1}}))
    return;
  // GetSketchAxisSigns answers +1, +1 for this same rotation, so the two methods cannot stand in
  // for each other.
  if (Holds(T, {{0, 1}, {5, 1}, {7, -1}}))
  {
    ySign = -1;
    if (FOrientationIsFront)
      xSign = -1;
  }
}

void TToSw::OrientListForSketch(TBoardOutlineObjectList& aList,
                                const std::shared_ptr<ISketch>& aSketch)
{
  OrientElementsForSketch(aList, aList.Top, aSketch);
}

// The side is a parameter of its own so that elements can be oriented by the side of another list.
// Top elements only have their arcs reversed; bottom ones are mirrored in x. Call it once for a
// list, since a second call would undo the reversal or the mirroring.
void TToSw::OrientElementsForSketch(TBoardOutlineObjectList& aElements, bool aTop,
                                    const std::shared_ptr<ISketch>& aSketch)
{
  if (aTop)
  {
    aElements.ReverseArcs();
    return;
  }
  if (Holds(TransformOf(aSketch), {{0, -1}, {4, 1}, {8, -1}}))
  {
    aElements.Mirror(true, false, true);
    aElements.ReverseArcs();
  }
  else
    aElements.Mirror(true, false, false);
}

void TToSw::FitListForSketch(TBoardOutlineObjectList& aList,
                             const std::shared_ptr<ISketch>& aSketch, TSketchWriting aWriting)
{
  switch (aWriting)
  {
  case TSketchWriting::Shape:
    OrientListForSketch(aList, aSketch);
    break;
  case TSketchWriting::Cut:
    // A cut's builder writes its list as it is.
    break;
  case TSketchWriting::ByKind:
  {
    // The writer by kind multiplies the coordinates by the axis signs and gives each arc the
    // opposite direction flag to PlaceSketchElements, and writes kind by kind: the same done to
    // the list beforehand makes PlaceSketchElements write the same entities in the same order.
    int xSign = 1, ySign = 1;
    GetSketchAxisSigns(aSketch, xSign, ySign);
    // A sign of -1 becomes a mirror of that axis: xSign -1 with ySign 1 negates x and leaves y
    // alone.
    aList.Mirror(xSign < 0, ySign < 0, false);
    aList.ReverseArcs();
    OrderAsWrittenByKind(aList);
    break;
  }
  }
}

// True means that the list was replaced by its closed shapes. False covers an empty list, one with
// anything but lines, and one whose gaps could not be closed, and only the last adds a message.
bool TToSw::CloseGapsBeforeSketch(TBoardOutlineObjectList& aList)
{
  if (aList.Count() == 0 || !aList.ContainsLinesOnly())
    return false;
  TOutlineLists Shapes;
  const bool AllChained =
      aList.CreateShapes(cSketchChainToleranceInMetres, cSketchChainToleranceInMetres, Shapes);
  // A chain that does not close counts as one shape with a gap; the list is then kept whole.
  int GapErrors = AllChained ? 0 : 1;
  // The loop goes on after a failure so that the message gives the full number: two shapes that
  // fail in a fully chained list give 2, and 3 if the chaining failed as well.
  for (const auto& Shape : Shapes)
    if (!Shape->CloseGapsSimple(cSketchChainToleranceInMetres))
      ++GapErrors;
  if (GapErrors != 0)
  {
    FStatusReportList->Add("Extrusion may fail, # simple shapes with gap errors : " +
                           IntToStr(GapErrors));
    return false;
  }
  // The list is emptied only once every shape has closed. It is refilled shape by shape, so the
  // lines may come back in another order than before.
  aList.Clear();
  aList.AddObjectListsToList(Shapes);
  return true;
}
