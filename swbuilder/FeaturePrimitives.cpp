// Feature primitives: boss extrusions, cuts and revolves of the open sketch, base and offset
// planes, colours, names and tags, and the builders that take one outline list from sketch to
// finished feature.
#include "platform/host/StatusBar.h"
#include "platform/rtl/SysUtils.h"
#include "swbuilder/SendToSw.h"
#include "swbuilder/SwBuilderNumbers.h"
#include "swlayer/SwAttributeLookup.h"
#include "swlayer/SwAttributeUtils.h"
#include "swlayer/SwDocUtils.h"
#include "swlayer/SwModelUtils.h"

#include <cmath>
#include <numbers>

namespace
{

/// The open sketch as a feature of the tree.
std::shared_ptr<IFeature> SketchFeatureOf(const std::shared_ptr<ISketch>& aSketch)
{
  // A null sketch gives a null feature, which callers test before they read a name from it.
  return aSketch ? aSketch->GetFeature() : nullptr;
}

// InsertSketch is a toggle in SolidWorks: it closes the sketch being edited, but opens a new one
// when none is active. Call this only while a sketch is open, and not after a successful extrusion
// or cut, which has already ended the sketch. A null document or sketch manager makes it a no-op.
void CloseSketch(const std::shared_ptr<IModelDoc2>& aDoc)
{
  if (const auto Sketches = aDoc ? aDoc->SketchManager() : nullptr)
    Sketches->InsertSketch(true);
}

} // namespace

// Extrudes the sketch being edited as a blind boss, with depths and start offset in metres. An
// exception is reported and turned into null, while a null from SolidWorks itself is passed on
// without a row, so callers add their own message for a missing boss.
std::shared_ptr<IFeature> TToSw::CreateExtrusion(const std::shared_ptr<IModelDoc2>& aDoc,
                                                 bool aSingleDirection, double aDepth,
                                                 double aDepth2, double aStartOffset, bool aReverse,
                                                 bool aMerge)
{
  try
  {
    const auto Manager = aDoc ? aDoc->FeatureManager() : nullptr;
    if (!Manager)
      return nullptr;
    // The start condition follows from the offset: exactly 0 starts at the sketch plane, any other
    // value starts at that distance from it.
    const bool Offset = aStartOffset != 0;
    return Manager->FeatureExtrusion2(
        aSingleDirection, false, aReverse, swEndCondBlind, swEndCondBlind, aDepth, aDepth2, false,
        false, false, false, 0, 0, false, false, false, false, aMerge, true, true,
        Offset ? swStartOffset : swStartSketchPlane, aStartOffset, false);
  }
  catch (const std::exception& E)
  {
    FErrorReportList->Add(std::string("Problem creating Extrusion | ") + E.what());
    return nullptr;
  }
}

// Cuts the open sketch through all, which is why both depths are 0. With aSingleDirection false
// the cut runs to both sides of the sketch plane. Exceptions are not caught here and reach the
// caller.
std::shared_ptr<IFeature> TToSw::CreateCutExtrusion(const std::shared_ptr<IModelDoc2>& aDoc,
                                                    bool aSingleDirection)
{
  const auto Manager = aDoc ? aDoc->FeatureManager() : nullptr;
  if (!Manager)
    return nullptr;
  return Manager->FeatureCut3(aSingleDirection, false, false, swEndCondThroughAll,
                              swEndCondThroughAll, 0, 0, false, false, false, false, 0, 0, false,
                              false, false, false, false, false, true, false, false, false,
                              swStartSketchPlane, 0, false);
}

// Revolves the open sketch into a merged solid through a full turn of 2 pi radians in one
// direction. As in CreateExtrusion, an exception becomes a report row and a null result.
std::shared_ptr<IFeature> TToSw::CreateRevolve(const std::shared_ptr<IModelDoc2>& aDoc)
{
  try
  {
    const auto Manager = aDoc ? aDoc->FeatureManager() : nullptr;
    if (!Manager)
      return nullptr;
    return Manager->FeatureRevolve2(true, true, false, false, false, false, 0, 0,
                                    2 * std::numbers::pi, 0, false, false, 0, 0, 1, 0, 0, true,
                                    false, false);
  }
  catch (const std::exception& E)
  {
    FErrorReportList->Add(std::string("Problem creating Extrusion | ") + E.what());
    return nullptr;
  }
}

// Names the feature, describes it and ties it to its element through an attribute. False means
// either no feature, which adds no row, or a failed attribute, which does; in the second case the
// new name and description stay on the feature.
bool TToSw::NameAndTagFeature(const std::shared_ptr<IModelDoc2>& aDoc,
                              const std::shared_ptr<IFeature>& aFeature,
                              const std::string& aElementName, const std::string& aInstanceName)
{
  if (!aFeature)
    return false;
  aFeature->SetName(aElementName);
  // The name is read back from the feature, so the description shows the name it really carries,
  // even if that differs from the one asked for.
  aFeature->SetDescription("Feature for " + aFeature->Name());
  std::string Message;
  if (CreateElementAttribute(FAttDef, aDoc, aFeature, aInstanceName, aElementName, Message))
    return true;
  FErrorReportList->Add("Problem adding Attribute for " + aElementName + ", " + Message);
  return false;
}

void TToSw::SetFeatureColour(const std::shared_ptr<IModelDoc2>& aDoc,
                             const std::shared_ptr<IFeature>& aFeature, double aTransparency,
                             int32_t aColour)
{
  SetEntityColour(aDoc, aFeature, aColour, false, aTransparency);
}

// Colours a feature with transparency 0, through the same path as SetFeatureColour.
void TToSw::SetAutoPartFeatureColour(const std::shared_ptr<IModelDoc2>& aDoc,
                                     const std::shared_ptr<IFeature>& aFeature, int32_t aColour)
{
  SetFeatureColour(aDoc, aFeature, 0, aColour);
}

// Finds the reference plane the board is sketched on by its orientation rather than its name, so a
// renamed plane is still found. The result is null when no top-level plane matches.
std::shared_ptr<IFeature> TToSw::GetBasePlane(const std::shared_ptr<IModelDoc2>& aDoc)
{
  std::shared_ptr<IFeature> Found;
  WalkTopLevelFeatures(
      aDoc,
      [&](const std::shared_ptr<IFeature>& aFeature)
      {
        if (!SameText(aFeature->GetTypeName(), "RefPlane"))
          return false;
        const auto Plane = std::dynamic_pointer_cast<IRefPlane>(aFeature->GetSpecificFeature2());
        // A plane that does not yield its interface is reported and passed over; the remaining
        // features can still supply the base plane.
        if (!Plane)
        {
          FErrorReportList->Add(
              "Failed to get base plane feature | IRefPLane interface not returned");
          return false;
        }
        const auto Transform = Plane->Transform();
        const TSwDoubles T = Transform ? Transform->ArrayData() : TSwDoubles{};
        // For the front orientation the nine rotation elements must be exactly the identity, 1 0
        // 0, 0 1 0, 0 0 1, so a plane tilted even slightly is refused. The size test comes first
        // because a missing transform gives an empty array, and reading T[8] from that would be
        // out of bounds.
        const bool Base = FOrientationIsFront
                              ? T.size() > 8 && T[0] == 1 && T[1] == 0 && T[2] == 0 && T[3] == 0 &&
                                    T[4] == 1 && T[5] == 0 && T[6] == 0 && T[7] == 0 && T[8] == 1
                              : IsXzPlaneTransform(T);
        if (Base)
          Found = aFeature;
        return Base;
      });
  return Found;
}

bool TToSw::SelectBasePlane(const std::shared_ptr<IModelDoc2>& aDoc)
{
  const auto Plane = GetBasePlane(aDoc);
  // The false argument replaces the current selection instead of adding to it, so the plane is the
  // one thing selected when the next sketch is inserted.
  return Plane && Plane->Select2(false, 0);
}

// Translates a plane id of a body into the model's reference plane. The board lies in XY for the
// front orientation and in XZ otherwise, so "xy" and "xz" trade places between the two while "yz"
// stays the same. For example, "xy" with FOrientationIsFront false looks for an XZ plane.
std::shared_ptr<IFeature> TToSw::GetRefPlaneForBodyPlaneId(const std::shared_ptr<IModelDoc2>& aDoc,
                                                           const std::string& aBodyPlaneId)
{
  bool (*Test)(const TSwDoubles&) = nullptr;
  if (aBodyPlaneId == "xy")
    Test = FOrientationIsFront ? IsXyPlaneTransform : IsXzPlaneTransform;
  else if (aBodyPlaneId == "xz")
    Test = FOrientationIsFront ? IsXzPlaneTransform : IsXyPlaneTransform;
  else if (aBodyPlaneId == "yz")
    Test = IsYzPlaneTransform;
  // The ids are compared case-sensitively; anything but the three known ones ends here, before the
  // feature tree is searched.
  if (!Test)
    return nullptr;
  TSwInterfaceList Features;
  CollectFeaturesOfType(aDoc, "RefPlane", Features);
  for (const auto& Entry : Features)
  {
    const auto Feature = std::dynamic_pointer_cast<IFeature>(Entry);
    const auto Plane = std::dynamic_pointer_cast<IRefPlane>(Feature->GetSpecificFeature2());
    const auto Transform = Plane ? Plane->Transform() : nullptr;
    // The first plane in collected order that passes the test is taken. Planes without an
    // interface or a transform are skipped.
    if (Transform && Test(Transform->ArrayData()))
      return Feature;
  }
  return nullptr;
}

// ---- shapes a solid cannot be made of

namespace
{

/// A point of a list in metres as a row shows it: millimetres from the board origin.
std::string MillimetrePoint(double aX, double aY)
{
  // A coordinate of 0.0125 m is multiplied by 1000 and shown as 12.500.
  return "(" + FormatFloat("0.000", aX * 1000) + ", " + FormatFloat("0.000", aY * 1000) + ")";
}

} // namespace

// Adds one error row for an element, with its place on the board so that the user can find it.
// Lines show both ends, arcs both ends and the centre, other kinds the centre alone. The element
// itself is not removed here; KeepShapesWithArea does that.
void TToSw::ReportElementLeftOut(const TOutlineObject& aElement, const std::string& aFeature,
                                 const std::string& aWhy)
{
  std::string Element;
  if (aElement.Element == etLine)
    Element = "line " + MillimetrePoint(aElement.X1, aElement.Y1) + " to " +
              MillimetrePoint(aElement.X2, aElement.Y2);
  else if (aElement.Element == etArc)
    Element = "arc " + MillimetrePoint(aElement.X1, aElement.Y1) + " to " +
              MillimetrePoint(aElement.X2, aElement.Y2) + " about " +
              MillimetrePoint(aElement.xc, aElement.yc);
  else
    Element = "element at " + MillimetrePoint(aElement.xc, aElement.yc);
  FErrorReportList->Add("Left out of " + aFeature + ", " + aWhy + " : " + Element + " mm");
}

// Tells whether a shape is too thin to become a solid, and reports each of its elements if so. It
// changes nothing in the shape.
bool TToSw::ShapeWithoutArea(const TBoardOutlineObjectList& aShape, const std::string& aFeature)
{
  // Area is measured against outline length, so the limit is a width and does not depend on the
  // size of the shape. A long strip of length L and width w has area L*w and an outline of about
  // 2*L, so it fails when w is at most about twice cNoAreaWidthInMetres. The absolute value makes
  // the drawing direction irrelevant, and a shape with zero area and zero length also counts as
  // having no area.
  if (std::fabs(aShape.SignedShapeArea()) > aShape.OutlineLength() * cNoAreaWidthInMetres)
    return false;
  for (const auto& Element : aShape)
    ReportElementLeftOut(*Element, aFeature, "its shape encloses no area");
  return true;
}

// Drops the shapes a solid cannot be made of, open chains and shapes without area, and returns how
// many elements were dropped. With a closed rectangle of four lines and an open chain of two, the
// result is 2 and the four lines remain. A result of 0 leaves the list untouched, which includes
// the case where SeparateShapes returns false.
int TToSw::KeepShapesWithArea(TBoardOutlineObjectList& aList, const std::string& aFeature)
{
  TOutlineLists Closed(true), Open(true);
  if (!aList.SeparateShapes(cShapeToleranceInMetres, Closed, Open))
    return 0;
  int LeftOut = 0;
  for (const auto& Chain : Open)
  {
    // An arc back at its start is a whole circle, closed by itself.
    const auto& First = *Chain->First();
    // The test is limited to a chain of one arc whose ends meet within the tolerance. Moving it to
    // Closed does not yet accept it: it still has to pass the area test below.
    if (Chain->Count() == 1 && First.Element == etArc &&
        std::hypot(First.X2 - First.X1, First.Y2 - First.Y1) <= cShapeToleranceInMetres)
    {
      Closed.Add(Chain);
      continue;
    }
    for (const auto& Element : *Chain)
    {
      ReportElementLeftOut(*Element, aFeature, "its shape does not close");
      ++LeftOut;
    }
  }
  // The loop runs from the end because Delete shifts the later entries down; counting upwards
  // would skip the shape after each deleted one.
  for (int i = Closed.Count() - 1; i >= 0; --i)
    if (ShapeWithoutArea(*Closed[i], aFeature))
    {
      // The elements are counted before Delete, since afterwards index i no longer refers to this
      // shape.
      LeftOut += Closed[i]->Count();
      Closed.Delete(i);
    }
  // A list of closed shapes only is sketched as it came, element for element.
  if (LeftOut == 0)
    return 0;
  // The surviving shapes are gathered in Kept before the list is emptied and refilled from it. The
  // rebuilt list therefore follows the order of Closed, which can differ from the order the
  // elements came in.
  TBoardOutlineObjectList Kept;
  Kept.MoveObjectsFromLists(Closed);
  aList.ClearList();
  aList.AddFromList(Kept);
  return LeftOut;
}

// Makes one feature from all elements of a single list. ShapeFeatureOf does the surrounding work;
// this method supplies the placing step, which runs once the sketch is open because orienting the
// elements needs that sketch. aReleaseSketched chooses the placing call that also releases the
// elements.
std::shared_ptr<IFeature> TToSw::CreateShapeFeature(TBoardOutlineObjectList& aList,
                                                    const std::shared_ptr<IModelDoc2>& aDoc,
                                                    const std::shared_ptr<IFeature>& aFaceOwner,
                                                    double aTransparency, bool aSketchOnly,
                                                    bool aNoExtrusion, bool aReleaseSketched)
{
  return ShapeFeatureOf(aList, aDoc, aFaceOwner, aTransparency, aSketchOnly, aNoExtrusion,
                        [&](const std::shared_ptr<ISketch>& aSketch)
                        {
                          OrientListForSketch(aList, aSketch);
                          if (aReleaseSketched)
                            PlaceAndReleaseSketchElements(aDoc, aList, true);
                          else
                            PlaceSketchElements(aDoc, aList, true);
                        });
}

// Makes one feature from several separate shapes. aProperties supplies the name, face side, height
// and colour, while the geometry comes from aShapes and is oriented shape by shape as it is
// placed. Transparency is fixed at 0, and the sketch is not left open for the caller.
std::shared_ptr<IFeature> TToSw::CreateShapesFeature(TBoardOutlineObjectList& aProperties,
                                                     TOutlineLists& aShapes,
                                                     const std::shared_ptr<IModelDoc2>& aDoc,
                                                     const std::shared_ptr<IFeature>& aFaceOwner,
                                                     bool aSketchOnly)
{
  return ShapeFeatureOf(aProperties, aDoc, aFaceOwner, 0, aSketchOnly, false,
                        [&](const std::shared_ptr<ISketch>& aSketch)
                        {
                          PlaceAndReleaseSketchShapes(
                              aDoc, aShapes, aProperties, true,
                              [&](TBoardOutlineObjectList& aShape)
                              { OrientElementsForSketch(aShape, aProperties.Top, aSketch); });
                        });
}

// Common frame of the shape features: select the plane, open and name a sketch, let aPlace fill
// it, then leave it open, close it or extrude it. The result is the boss if one was made,
// otherwise the sketch feature, and null if no plane could be selected. A non-null result is
// therefore no proof of a solid. aNoExtrusion takes precedence over aSketchOnly.
std::shared_ptr<IFeature>
TToSw::ShapeFeatureOf(TBoardOutlineObjectList& aList, const std::shared_ptr<IModelDoc2>& aDoc,
                      const std::shared_ptr<IFeature>& aFaceOwner, double aTransparency,
                      bool aSketchOnly, bool aNoExtrusion,
                      const std::function<void(const std::shared_ptr<ISketch>&)>& aPlace)
{
  // AddElapsedTimeToStatusReport receives just a label, so the span is kept in the fStartTime and
  // fEndTime members; both must be set before it is called, and a nested timed step overwrites
  // them.
  fStartTime = Now();
  StatusBar_SetText(3, "Creating " + aList.ListName);
  const std::string Name = aList.ListName;
  std::shared_ptr<IFeature> Result;
  // The selection has to come before InsertSketch, which opens the new sketch on whatever plane or
  // face is selected.
  if (SelectSketchPlaneOfList(aList, aDoc, aFaceOwner))
  {
    if (!FKeepModelView)
      aDoc->ShowNamedView2(FOrientationIsFront ? "*Front" : "*Top", FOrientationIsFront ? 1 : 5);
    const auto Sketches = aDoc->SketchManager();
    Sketches->InsertSketch(true);
    const auto Sketch = Sketches->ActiveSketch();
    const auto SketchFeature = SketchFeatureOf(Sketch);
    NameSketchFeature(SketchFeature, Name);
    aPlace(Sketch);
    // The sketch is the fallback result; it is replaced further down only when a boss has been
    // made.
    Result = SketchFeature;
    if (aNoExtrusion)
    {
      // The sketch stays open; the caller goes on with it.
    }
    else if (aSketchOnly)
    {
      FStatusReportList->Add("Sketch Only selected");
      CloseSketch(aDoc);
    }
    else
    {
      const bool Extrude = SketchFitForExtrusion(aList, Sketch, Name);
      StatusBar_SetText(1, "Extruding : " + (SketchFeature ? SketchFeature->Name() : Name));
      // An unfit sketch and a failed extrusion end the same way: the sketch is still open, so it
      // is closed, reported and kept as the result. After a successful boss there is nothing to
      // close.
      if (auto Boss = Extrude ? ExtrudeShapeSketch(aList, aDoc, Name, aTransparency) : nullptr)
        Result = Boss;
      else
      {
        CloseSketch(aDoc);
        FErrorReportList->Add("Failed to Extrude  " + Name);
      }
    }
  }
  fEndTime = Now();
  AddElapsedTimeToStatusReport("Elapsed Time for " + Name);
  StatusBar_Clear();
  return Result;
}

// Selects what the list's sketch is to lie on: the base plane, or the top or bottom face of
// aFaceOwner. Face failures and exceptions become report rows and false, so the caller just skips
// the sketch.
bool TToSw::SelectSketchPlaneOfList(const TBoardOutlineObjectList& aList,
                                    const std::shared_ptr<IModelDoc2>& aDoc,
                                    const std::shared_ptr<IFeature>& aFaceOwner)
{
  if (aList.SketchRefIsPlane)
    return SelectBasePlane(aDoc);
  const std::string FaceWords = aList.Top ? "Top Face" : "Bottom Face";
  // Declared outside the try block so that the handler can name the owner; it is still empty there
  // if the face search itself threw.
  std::string OwnerName;
  bool Selected = false;
  try
  {
    std::shared_ptr<IFace2> Face;
    FindFaceByOrientation(aFaceOwner, aList.Top, FOrientationIsFront, Face);
    OwnerName = aFaceOwner ? aFaceOwner->Name() : std::string();
    Selected = Face && Face->Select2(false, 0);
    if (Selected)
      FStatusReportList->Add("Selected " + FaceWords + " of " + OwnerName);
    else
      FErrorReportList->Add("Failed to select " + FaceWords + " of " + OwnerName);
  }
  catch (const std::exception& E)
  {
    FErrorReportList->Add("Exception selecting " + FaceWords + " > " + OwnerName + " | " +
                          E.what());
  }
  return Selected;
}

// Decides whether an extrusion is worth trying, leniently. A passed check gives true; a reason
// mentioning zero, or no reason at all, leads to the repair; any other reason is reported and the
// extrusion tried anyway. False comes from one case alone: elements were deleted, the shape was
// closed again, and the second check still failed.
bool TToSw::SketchFitForExtrusion(TBoardOutlineObjectList& aList,
                                  const std::shared_ptr<ISketch>& aSketch, const std::string& aName)
{
  std::string Reason;
  if (CheckSketchForFeature(aSketch, swSketchCheckFeature_BOSSEXTRUDE, Reason))
    return true;
  const std::string Unsuitable =
      "SolidWorks reports the sketch for " + aName + " is unsuitable for extrusion";
  // Zero-length lines are deleted and the shape closed again; the sketch is then checked again.
  auto RepairZeroLengthLines = [&](const std::string& aFirstLine)
  {
    const int Deleted = aList.DeleteZeroLengthLines(cZeroLineLengthInMetres);
    // MakeShape runs only if something was deleted. If nothing was, or the shape does not close,
    // no row is added and the answer is true, leaving the verdict to the extrusion itself.
    if (Deleted > 0 && aList.MakeShape(cZeroLineLengthInMetres))
    {
      FStatusReportList->Add(aFirstLine);
      FStatusReportList->Add("Deleted : " + IntToStr(Deleted) + " elements");
      FStatusReportList->Add("Shape closed");
      if (!CheckSketchForFeature(aSketch, swSketchCheckFeature_BOSSEXTRUDE, Reason))
      {
        FStatusReportList->Add(Unsuitable);
        FStatusReportList->Add("Reason : " + Reason);
        return false;
      }
    }
    return true;
  };
  // The reason is upper-cased first, so "Zero" and "zero" in SolidWorks' wording match alike.
  if (UpperCase(Reason).find("ZERO") != std::string::npos)
    return RepairZeroLengthLines("SolidWorks reports the sketch for " + aName +
                                 " had Zero length lines");
  if (!Reason.empty())
  {
    FStatusReportList->Add(Unsuitable);
    FStatusReportList->Add("Reason : " + Reason);
    FStatusReportList->Add("Shapes in sketch have no gaps - attempting extrusion");
    return true;
  }
  return RepairZeroLengthLines("SolidWorks reports the sketch for " + aName +
                               " had an extrusion problem but provided no reason");
}

// Extrudes the open sketch with the direction, height and merge settings of the list, then names,
// colours and tags the boss. Null means that no boss was made. A failed rename or attribute is
// reported but the boss is still returned, unlike in CreateBossFromOutlines, which removes an
// untagged one.
std::shared_ptr<IFeature> TToSw::ExtrudeShapeSketch(const TBoardOutlineObjectList& aList,
                                                    const std::shared_ptr<IModelDoc2>& aDoc,
                                                    const std::string& aName, double aTransparency)
{
  const auto Boss = CreateExtrusion(aDoc, aList.ExtrudeSingleDir, aList.BodyHeight, 0, 0,
                                    aList.ReverseExtrudeDir, aList.MergeExtrusion);
  if (!Boss)
    return nullptr;
  Boss->SetName(aName);
  Boss->SetDescription("Boss For " + Boss->Name());
  // Reading the name back shows whether SolidWorks took it; a name already in use in the tree is
  // one reason it may not.
  if (Boss->Name() != aName)
    FErrorReportList->Add("Failed to rename feature : " + Boss->Name() + " | " + aName);
  FStatusReportList->Add("Added Boss for " + Boss->Name());
  SetEntityColour(aDoc, Boss, aList.Colour, false, aTransparency);
  std::string Message;
  if (!CreateElementAttribute(FAttDef, aDoc, Boss, aList.AttributeName, aList.ParameterValue,
                              Message))
    FErrorReportList->Add("Failed to add attribute to " + aName + " | " + Message);
  return Boss;
}

// Makes one feature from the whole list, or in large design mode one for each pack of shapes.
// Features that could not be made are left out of aFeatureList, so it can grow by fewer entries
// than there are packs.
void TToSw::CreateFeaturesInChunks(TBoardOutlineObjectList& aList,
                                   const std::shared_ptr<IModelDoc2>& aDoc,
                                   TSwInterfaceList& aFeatureList,
                                   const std::shared_ptr<IFeature>& aFaceOwner,
                                   double aTransparency, bool aNoExtrusion)
{
  if (!fLargeDesignMode)
  {
    if (auto Feature =
            CreateShapeFeature(aList, aDoc, aFaceOwner, aTransparency, FSketchOnly, aNoExtrusion))
      aFeatureList.push_back(Feature);
    return;
  }
  // The list is in metres: the chaining tolerance is 1000 host units expressed in metres.
  TOutlineLists Packs;
  aList.CreateMultipleListsExt(fShapesPerFeature, Packs,
                               cChunkChainToleranceInHostUnits * FSwFactor);
  for (const auto& Pack : Packs)
    if (auto Feature =
            CreateShapeFeature(*Pack, aDoc, aFaceOwner, aTransparency, FSketchOnly, aNoExtrusion))
      aFeatureList.push_back(Feature);
}

// Sketches the outlines on the top face of aFeature and cuts them through all. Returns the cut, or
// the sketch feature if the cut failed, or null if the face could not be selected, so callers
// cannot take a non-null result for a cut.
std::shared_ptr<IFeature> TToSw::CreateCutFromOutlines(const std::shared_ptr<IModelDoc2>& aDoc,
                                                       const std::shared_ptr<IFeature>& aFeature,
                                                       bool aSingleDirection, bool aCopperColour,
                                                       TBoardOutlineObjectList& aList)
{
  fStartTime = Now();
  const std::string ColourEntry = aCopperColour ? "CopperColour" : "PcbColour";
  const std::string Name = aList.ListName;
  std::shared_ptr<IFeature> Cut, SketchFeature;
  std::shared_ptr<IFace2> Face;
  FindFaceByOrientation(aFeature, true, FOrientationIsFront, Face);
  if (aDoc && Face && Face->Select2(false, 0))
  {
    const auto Sketches = aDoc->SketchManager();
    Sketches->InsertSketch(true);
    SketchFeature = SketchFeatureOf(Sketches->ActiveSketch());
    NameSketchFeature(SketchFeature, Name);
    const std::string SketchName = SketchFeature ? SketchFeature->Name() : Name + "Sketch";
    StatusBar_SetText(1, "Placing " + Name + " elements");
    PlaceSketchElements(aDoc, aList, true);
    StatusBar_SetText(1, "Check Sketch for Feature : " + SketchName);
    std::string Reason;
    // The check precedes the cut so that SolidWorks' reason can be reported; on failure the sketch
    // is closed and stays in the tree.
    if (CheckSketchForFeature(aDoc->GetActiveSketch2(), swSketchCheckFeature_CUTEXTRUDE, Reason))
    {
      StatusBar_SetText(1, "Cutting " + Name);
      Cut = CreateCutExtrusion(aDoc, aSingleDirection);
      if (Cut)
      {
        Cut->SetName(Name);
        // Colour is secondary: an exception here is reported and the cut is still kept and tagged
        // below. Without FReg no colour is applied.
        try
        {
          if (FReg)
            ApplyKeyColour(aDoc, Cut, ColourEntry, 0, *FReg);
        }
        catch (const std::exception& E)
        {
          FErrorReportList->Add(E.what());
        }
        std::string Message;
        if (!CreateElementAttribute(FAttDef, aDoc, Cut, aList.AttributeName, aList.ParameterValue,
                                    Message))
          FErrorReportList->Add("Failed to add attribute to Cut " + Cut->Name() + " : " + Message);
      }
      else
        CloseSketch(aDoc);
    }
    else
    {
      StatusBar_Clear();
      CloseSketch(aDoc);
      FErrorReportList->Add(SketchName + "  failed to Cut-Extrude" + " : " + Reason);
    }
  }
  fEndTime = Now();
  if (Cut)
  {
    // A cut-out and a mounting-hole cut are named as such; the other hole cuts share one name.
    const std::string& Kind = aList.ParameterValue;
    // The prefix is tested first, so a value such as "SwCutOutMountingHoles" would be timed under
    // "Cut Outs". The choice affects the report row alone.
    const char* Row = Kind.starts_with("SwCutOut")                      ? "Cut Outs"
                      : Kind.find("MountingHoles") != std::string::npos ? "Mounting Holes"
                                                                        : "Via Holes";
    AddElapsedTimeToStatusReport(std::string("Elapsed Time for ") + Row + " : " + Cut->Name() +
                                 " :");
    return Cut;
  }
  // This row also covers a face that could not be selected, for which no earlier row is added
  // here.
  FErrorReportList->Add("Cut feature not created for " + aList.ParameterValue);
  return SketchFeature;
}

// Cuts one list of holes and adds the resulting feature, which may be just the sketch of a failed
// cut. An empty list does nothing.
void TToSw::CreateHoleCut(const std::shared_ptr<IModelDoc2>& aDoc,
                          const std::shared_ptr<IFeature>& aFeature, TBoardOutlineObjectList& aList,
                          bool aCopperColour, TSwInterfaceList& aFeatureList)
{
  if (aList.Count() == 0)
    return;
  // With a boss stacked on the feature, the cut goes both ways from the sketched top face, so that
  // it also passes through the material above it. Otherwise one direction is enough.
  const bool Stacked = HasBossStackedOnFeature(aDoc, aFeature, FOrientationIsFront);
  if (auto Made = CreateCutFromOutlines(aDoc, aFeature, !Stacked, aCopperColour, aList))
    aFeatureList.push_back(Made);
}

// Builds a tagged boss from a list in host units, on the plane its offset calls for. Each step
// that fails reports and leaves through Finish. The list is scaled in place, so passing the same
// list twice would scale it twice.
std::shared_ptr<IFeature> TToSw::CreateBossFromOutlines(TBoardOutlineObjectList& aList,
                                                        const std::shared_ptr<IModelDoc2>& aDoc)
{
  fStartTime = Now();
  const std::string Name = aList.ListName;
  StatusBar_SetText(3, "Creating " + Name);
  std::string InstanceName, ElementName;
  GetLayerFeatureNames(Name, false, InstanceName, ElementName);
  // Scaling comes before the plane is chosen and the elements are placed, because the tolerances
  // and the SolidWorks calls that follow work in metres.
  aList.ApplyFactor(FSwFactor);
  std::shared_ptr<IFeature> Result;
  // Result is captured by reference, so Finish returns what it holds at that moment: null until
  // the sketch is open, then the sketch feature, and the boss at the very end.
  auto Finish = [&]
  {
    fEndTime = Now();
    AddElapsedTimeToStatusReport("Elapsed Time for " + Name);
    return Result;
  };

  std::shared_ptr<IFeature> Outline;
  // An exception leaves Outline null, so the next test ends the request with a second row.
  try
  {
    Outline = FindBoardOutlineExtrusion(FAttDef, aDoc);
  }
  catch (const std::exception&)
  {
    FErrorReportList->Add("Exception getting board outline feature using attributes for : " + Name);
  }
  if (!Outline)
  {
    FErrorReportList->Add("Could not find Board Outline Feature, failed to create : " + Name);
    return Finish();
  }

  // SelectBossSketchPlane may replace this caption, so it has to run before the caption is used
  // for placing.
  std::string Caption = "Placing elements for " + Name;
  const bool Selected = SelectBossSketchPlane(aList, aDoc, Outline, Caption);
  if (!Selected)
    return Finish();

  aDoc->ShowNamedView2(FOrientationIsFront ? "*Front" : "*Top", FOrientationIsFront ? 1 : 5);
  const auto Sketches = aDoc->SketchManager();
  Sketches->InsertSketch(true);
  const auto Sketch = Sketches->ActiveSketch();
  if (!Sketch)
  {
    FErrorReportList->Add("Failed to get active sketch : " + Name);
    return Finish();
  }
  const auto SketchFeature = SketchFeatureOf(Sketch);
  if (!NameSketchFeature(SketchFeature, Name))
    FErrorReportList->Add("Exception naming sketch : " + Name);
  Result = SketchFeature;
  int xSign = 1, ySign = 1;
  GetSketchAxisSigns(Sketch, xSign, ySign);
  // Gaps are closed in the list before placing, because the sketch is drawn from the list and a
  // later change would not reach it.
  CloseGapsBeforeSketch(aList);
  PlaceSketchElementsByKind(aDoc, aList, Caption, xSign, ySign);
  if (FSketchOnly)
  {
    FStatusReportList->Add("Sketch Only selected");
    CloseSketch(aDoc);
    return Finish();
  }
  const std::string SketchName = SketchFeature ? SketchFeature->Name() : Name + "Sketch";
  StatusBar_SetText(1, "Check Sketch for Feature : " + SketchName);
  std::string Reason;
  // There is no repair or second attempt here, unlike SketchFitForExtrusion: a failed check closes
  // the sketch and ends with the sketch feature as the result.
  if (!CheckSketchForFeature(Sketch, swSketchCheckFeature_BOSSEXTRUDE, Reason))
  {
    CloseSketch(aDoc);
    FErrorReportList->Add("Could not extrude " + Name + " : " + Reason);
    return Finish();
  }
  StatusBar_SetText(1, "Extruding : " + Name);
  // One direction and merging are fixed here whatever the list says; only the height and the
  // reversal come from the list.
  const auto Boss =
      CreateExtrusion(aDoc, true, aList.BodyHeight, 0, 0, aList.ReverseExtrudeDir, true);
  if (!Boss)
  {
    CloseSketch(aDoc);
    FErrorReportList->Add("Failed to Extrude  " + Name +
                          " | but Check Sketch for feature succeeded");
    return Finish();
  }
  Boss->SetName(Name);
  Boss->SetDescription("Boss for " + Boss->Name());
  FStatusReportList->Add("Added Boss for " + Boss->Name());
  SetFeatureColour(aDoc, Boss, 0, aList.Colour);
  std::string Message;
  if (!CreateElementAttribute(FAttDef, aDoc, Boss, InstanceName, ElementName, Message))
  {
    // An untagged boss is found by no later run, which would build another beside it: it goes,
    // with the sketch it absorbed.
    FErrorReportList->Add("Failed to add attribute to Boss " + ElementName + " | " + Message);
    // Deletion works on the selection, so it is cleared first and then holds the boss alone. If
    // selecting or deleting fails, the boss stays and a row says so.
    aDoc->ClearSelection2(true);
    const auto Extension = aDoc->Extension();
    if (!Boss->Select2(false, 0) || !Extension || !Extension->DeleteSelection2(swDelete_Absorbed))
      FErrorReportList->Add("Failed to remove the untagged Boss " + Boss->Name());
    aDoc->ClearSelection2(true);
    return Finish();
  }
  // The boss becomes the result only after its attribute has been added.
  Result = Boss;
  return Finish();
}

// Chooses the sketch plane by the list's offset and selects it, creating it if needed. With a
// board 0.0016 m thick and a tolerance far below that, offset 0 takes the base plane, 0.0016 takes
// "BottomPlane", and 0.0004 for a list named "Inner" takes "InnerPlane" and changes the caption.
bool TToSw::SelectBossSketchPlane(const TBoardOutlineObjectList& aList,
                                  const std::shared_ptr<IModelDoc2>& aDoc,
                                  const std::shared_ptr<IFeature>& aOutline, std::string& aCaption)
{
  // The sketch plane: the base plane, the bottom face's plane, or a plane of its own.
  const std::string Name = aList.ListName;
  if (std::fabs(aList.offset) <= cPlaneOffsetToleranceInMetres)
    return SelectBasePlane(aDoc);
  const bool Bottom = std::fabs(aList.offset - FBoardThickness) <= cPlaneOffsetToleranceInMetres;
  const std::string PlaneName = Bottom ? "BottomPlane" : Name + "Plane";
  const std::string Description =
      Bottom ? "Reference Plane for the Bottom Face of the PCB" : "Reference Plane for " + Name;
  if (!Bottom)
    aCaption = "Placing Multi-Layer Outline Objects for " + Name;
  // A plane of that name is reused, so several lists at the bottom face share one "BottomPlane"
  // and a repeated run does not add another.
  auto Plane = FindFeatureByName(aDoc, PlaneName);
  if (!Plane)
  {
    CreateNamedOffsetPlane(aDoc, aOutline, PlaneName, Plane, false, FOrientationIsFront,
                           aList.offset, Description);
    const auto Extension = aDoc->Extension();
    // A newly made plane is moved to just after "HolePlane" when that feature exists. A refused
    // move adds no row and does not stop the selection below.
    if (Plane && Extension && FeatureExists(aDoc, "HolePlane") &&
        Extension->ReorderFeature(Plane->Name(), "HolePlane", swMoveLocationAfter))
      FStatusReportList->Add(" Moved " + PlaneName + " in Feature Tree to " + "HolePlane");
  }
  // Plane is still null if it was neither found nor created, and the result is then false.
  return Plane && Plane->Select2(false, 0);
}
