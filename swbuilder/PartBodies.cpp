// A library component's 3D bodies and SolidWorks part features: the bodies made into a new part,
// the extrusions, bosses, revolutions and linear patterns of a part read back as bodies of the
// library component, and the part of a footprint opened in SolidWorks.
#include "core/MessagePanelClass.h"
#include "platform/host/StatusBar.h"
#include "platform/rtl/PathUtils.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/win/Files.h"
#include "swbuilder/SendToSw.h"
#include "swbuilder/SwBuilderNumbers.h"
#include "swlayer/SketchReadBack.h"
#include "swlayer/SwAttributeLookup.h"
#include "swlayer/SwFeatureLookup.h"
#include "swlayer/SwModelUtils.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{

/// The view number of the named view "*Isometric".
constexpr int cIsometricViewId = 7;

/// A model-to-sketch transform element by element; an empty array matches no test.
struct TSketchTransform
{
  TSwDoubles T;
  // The comparison is exact, so a sketch plane turned even slightly away from the axes matches no
  // case.
  bool Is(int aK, double aValue) const
  {
    return T.size() > static_cast<size_t>(aK) && T[static_cast<size_t>(aK)] == aValue;
  }
  // The callers pass one element from each row of the 3 by 3 rotation (indices 0 to 2, 3 to 5 and
  // 6 to 8). In a rotation, a 1 or -1 in each row forces the others to 0, so three elements settle
  // the whole orientation: 0, 4 and 8 all equal to 1 is the identity.
  bool Is(int aK1, double aV1, int aK2, double aV2, int aK3, double aV3) const
  {
    return Is(aK1, aV1) && Is(aK2, aV2) && Is(aK3, aV3);
  }
  /// The translation's third element (metres); 0 without a transform.
  double Z() const { return T.size() > 11 ? T[11] : 0; }
};

/// Whether the extrusion's first direction is reversed.
bool ExtrusionReversed(const std::shared_ptr<IFeature>& aFeature)
{
  // A definition of another kind, such as that of a revolution, makes the cast null and counts as
  // not reversed.
  const auto Data = std::dynamic_pointer_cast<IExtrudeFeatureData2>(aFeature->GetDefinition());
  return Data && Data->GetReverseDirection();
}

} // namespace

void TToSw::BuildPartExtrusionsFromBodies()
{
  // Set up before the settings are read, so the reports are shown even when initialisation fails.
  const TScopeExit Reports([this] { DisplayReportsInMessagePanel(FProductName); });
  if (!InitialiseSettings(true))
    return;
  TPartPlacementObject Record;
  GetPcbLibComponentBodyData(Record);
  // A part without a feature is never saved: it would pass for the footprint's model.
  const std::string NoFeature = "No body made a feature, part not saved : " + Record.FPackageName;
  if (!Record.fBodyOutlines || Record.fBodyOutlines->Count() == 0)
  {
    FErrorReportList->Add(NoFeature);
    NotDone(NoFeature);
    return;
  }
  std::shared_ptr<IModelDoc2> Part;
  SwNewPart(Part);
  if (!Part)
    return;
  Part->SetTitle2(Record.FPackageName);
  // The outlines are scaled in place, once, before the part is built from them.
  Record.fBodyOutlines->ApplyScaleFactor(FSwFactor);
  // The new document is already open at this point, so a failed build has to close it as well as
  // report. The title is read back from the document for that.
  if (!CreateBodyAutoPart(Record, Part))
  {
    FErrorReportList->Add(NoFeature);
    NotDone(NoFeature);
    FSwApp->CloseDoc(Part->GetTitle());
    return;
  }
  Part->ShowNamedView2("*Isometric", cIsometricViewId);
  Part->ViewZoomtofit2();
  // The part is saved beside the current board file. Without a board the folder is empty and the
  // file name is just the package name and extension.
  const std::string Folder = FBoard ? ExtractFilePath(FBoard->GetState_FileName()) : "";
  const std::string FileName = Folder + Record.FPackageName + FLibPartExt;
  if (SwSaveAs(Part, FileName))
    FStatusReportList->Add("Saved part : " + FileName);
  else
    FErrorReportList->Add("Failed to save Part : " + FileName);
  MakeSolidWorksVisible();
}

void TToSw::BodiesFromPartExtrusions(bool aUpdate)
{
  const TScopeExit Reports([this] { DisplayReportsInMessagePanel(FProductName); });
  if (!InitialiseSettings(true))
  {
    FErrorReportList->Add("Initialisation failed");
    return;
  }
  // The browse dialog comes up only when no document is active. An active assembly or drawing is
  // refused, not replaced by a browsed part.
  std::shared_ptr<IModelDoc2> Part = FSwApp->IActiveDoc2();
  if (!Part)
    BrowseAndOpenPart(Part);
  if (!Part || Part->GetType() != swDocPART)
  {
    FErrorReportList->Add("Falied to get active SolidWorks part");
    NotDone("Falied to get active SolidWorks part");
    return;
  }
  // This must be set before ReadPartBodies, because the cylinder and extrusion conversions choose
  // their cases by it. Front is assumed when there is no registry or no stored value.
  FOrientationIsFront = !FReg || FReg->GetBooleanFromRegistryExt("OrientationIsFront", true);
  TPartPlacementObject Record;
  if (!ReadPartBodies(Part, Record))
    return;
  if (aUpdate)
    UpdateBodiesInCurrentLibComponent(Record);
  else
    BodiesToCurrentLibComponent(Record);
}

// Patterns are read first, then each remaining feature goes from its profile sketch to closed
// loops and from each loop to one body. Lengths are in model units until the final scaling. It
// returns false when there is no feature or no body, and the caller then leaves the library
// component alone.
bool TToSw::ReadPartBodies(const std::shared_ptr<IModelDoc2>& aPart, TPartPlacementObject& aRecord)
{
  TSwInterfaceList Features;
  for (const char* Type : {"Extrusion", "Boss", "Revolution"})
    GetFeaturesByTypeName(aPart, Type, Features);
  if (Features.empty())
    return false;
  aRecord.fBodyOutlines = std::make_shared<TListOfOutlines>();
  auto& Bodies = *aRecord.fBodyOutlines;
  // Each linear pattern gives its instances as one body list; its seeds are not read again.
  TSwInterfaceList Patterns, Seeds;
  GetFeaturesByTypeName(aPart, "LPattern", Patterns);
  for (const auto& Pattern : Patterns)
  {
    TOutlineLists Instances(true);
    if (GetLinearPatternOutlines(aPart, std::dynamic_pointer_cast<IFeature>(Pattern), Instances,
                                 Seeds))
      for (const auto& List : Instances)
        Bodies.AddSingleList(*List);
  }
  aRecord.FPackageName = ExtractFileName(aPart->GetPathName());
  BeginProgress("Getting Extrusions", static_cast<int>(Features.size()));
  const TScopeExit End([] { EndProgress(); });
  for (const auto& Item : Features)
  {
    StepProgress();
    const auto Feature = std::dynamic_pointer_cast<IFeature>(Item);
    if (!Feature || std::find(Seeds.begin(), Seeds.end(), Item) != Seeds.end())
      continue;
    const auto Sketch = GetProfileSketch(Feature);
    if (!Sketch)
      continue;
    TBoardOutlineObjectList Loops;
    ReadSketchOutlines(Sketch, Loops, false, false);
    // The scaling comes before the depth and start offset are set, since those are already in
    // model units and must not be scaled with the sketch.
    Loops.ApplyFactor(FSwFactor);
    Loops.BodyHeight = GetExtrusionDepth(Feature);
    Loops.offset = GetExtrusionStartOffset(Feature);
    Loops.ReverseExtrudeDir = ExtrusionReversed(Feature);
    // The list is rebuilt in place as joined loops. The tolerance is in metres, so this has to
    // follow the scaling; a sketch that cannot be joined is skipped.
    if (!Loops.MakeListWithTolerance(Loops, cBodyLoopToleranceInMetres, cBodyLoopToleranceInMetres))
      continue;
    TSketchTransform Transform;
    // Without a transform the array stays empty: a sphere then gets offset 0, and a cylinder or
    // extrusion is reported as not supported.
    if (const auto ModelToSketch = Sketch->ModelToSketchTransform())
      Transform.T = ModelToSketch->ArrayData();
    const std::string Type = UpperCase(Feature->GetTypeName());
    const int LoopCount = Loops.CountLoops();
    for (int i = 0; i < LoopCount; ++i)
    {
      TBoardOutlineObjectList Loop;
      if (!Loops.GetLoopByIndex(i, Loop) || Loop.Count() == 0)
        continue;
      Loop.ReverseExtrudeDir = Loops.ReverseExtrudeDir;
      auto Body = std::make_shared<TBoardOutlineObjectList>();
      // The revolution test comes first, so that a revolved circle becomes a sphere and not a
      // cylinder. For the others only the loop's first element is examined.
      if (Type == "REVOLUTION")
        SphereBodyFromLoop(Loop, Transform.T, *Body);
      else if (Loop.GetRecord(0)->Element == etCircle)
        CylinderBodyFromLoop(Loop, Transform.T, Feature->Name(), *Body);
      else if (Type == "EXTRUSION" || Type == "BOSS")
        ExtrudedBodyFromLoop(Loop, Transform.T, Feature->Name(), *Body);
      Body->Colour = GetMaterialColour(Feature);
      Body->Opacity = GetMaterialTransparency(Feature);
      Body->ListName = Feature->Name();
      // A revolution without an arc or an extrusion in an unsupported plane leaves its body empty,
      // and it is dropped here.
      if (Body->Count() > 0)
        Bodies.Add(Body);
    }
  }
  if (Bodies.Count() == 0)
    return false;
  // Brings all the bodies back to PCB units together, those from the patterns included.
  Bodies.ApplyScaleFactor(1 / FSwFactor);
  return true;
}

// The first arc or circle of the profile supplies the centre and radius, widened to a full turn;
// the remaining elements are ignored. The offset is the negated third translation element, so
// 0.002 gives -0.002.
void TToSw::SphereBodyFromLoop(const TBoardOutlineObjectList& aLoop, const TSwDoubles& aTransform,
                               TBoardOutlineObjectList& aBody)
{
  for (int i = 0; i < aLoop.Count(); ++i)
  {
    const auto& Element = *aLoop.GetRecord(i);
    if (Element.Element != etArc && Element.Element != etCircle)
      continue;
    const int k = aBody.AddFromRecord(Element);
    auto& Sphere = *aBody.GetRecord(k);
    Sphere.Element = etSphere;
    Sphere.StartAngle = 0;
    Sphere.EndAngle = 360;
    break;
  }
  aBody.offset = 0;
  const TSketchTransform T{aTransform};
  if (T.T.size() > 11)
    aBody.offset = -T.Z();
}

// The caller guarantees that the first record is a circle. Its centre is in sketch coordinates,
// and the sketch's orientation decides the base plane, the signs of the coordinates and the
// rotation.
void TToSw::CylinderBodyFromLoop(const TBoardOutlineObjectList& aLoop, const TSwDoubles& aTransform,
                                 const std::string& aFeatureName, TBoardOutlineObjectList& aBody)
{
  aBody.AddListProperties(aLoop);
  const int k = aBody.AddFromRecord(*aLoop.GetRecord(0));
  auto& C = *aBody.GetRecord(k);
  C.Element = etCylinder;
  C.WidthOrHeight = aLoop.BodyHeight;
  // The centre is copied because Set overwrites it in the record.
  const double CX = C.xc, CY = C.yc, W = aLoop.BodyHeight;
  const TSketchTransform T{aTransform};
  const double x = T.Z();
  const bool Reversed = aLoop.ReverseExtrudeDir;
  const auto Set = [&](const char* aPlane, double aX, double aY, double aOffset)
  {
    aBody.BodyBasePlaneId = aPlane;
    C.xc = aX;
    C.yc = aY;
    aBody.offset = aOffset;
  };
  if (FOrientationIsFront)
  {
    aBody.CylRz = 0;
    if (T.Is(0, 1, 4, 1, 8, 1))
    {
      // With the centre at (0.002, 0.003) and x = 0.001, the cylinder is placed at (-0.002, 0.003)
      // with offset -0.001.
      Set("xy", -CX, CY, -x);
      if (Reversed)
        aBody.CylRx = 180;
    }
    else if (T.Is(0, -1, 5, 1, 7, 1))
    {
      // A cylinder lying on its side is placed by the middle of its axis, hence the half height: x
      // = 0.001 and W = 0.004 give 0.003.
      Set("xz", -CX, x + W / 2, CY);
      aBody.CylRx = 90;
    }
    else if (T.Is(2, 1, 4, 1, 6, -1))
    {
      Set("yz", x + W / 2, CY, CX);
      aBody.CylRy = 90;
    }
    else if (T.Is(0, -1, 4, 1, 8, -1))
    {
      Set("xy", CX, CY, -x);
      // This sketch faces the opposite way to the first case, so the half turn applies when the
      // extrusion is not reversed.
      if (!Reversed)
        aBody.CylRx = 180;
    }
    else
      FErrorReportList->Add("Transform for Sketch not supported : " + aFeatureName);
  }
  else if (T.Is(0, 1, 5, 1, 7, -1))
  {
    // With the other orientation this is the sketch lying in the footprint plane, and the offset
    // keeps the sign of x.
    Set("xy", -CX, CY, x);
    if (Reversed)
      aBody.CylRx = 180;
  }
  else if (T.Is(0, 1, 4, 1, 8, 1))
  {
    Set("xz", -CX, x + W / 2, -CY);
    aBody.CylRx = 90;
  }
  else if (T.Is(2, 1, 4, 1, 6, -1))
  {
    Set("yz", -(x - W / 2), -CX, CY);
    aBody.CylRy = 90;
  }
  else
    FErrorReportList->Add("Transform for Sketch not supported : " + aFeatureName);
}

void TToSw::ExtrudedBodyFromLoop(const TBoardOutlineObjectList& aLoop, const TSwDoubles& aTransform,
                                 const std::string& aFeatureName, TBoardOutlineObjectList& aBody)
{
  const TSketchTransform T{aTransform};
  const double d = T.Z();
  // A sketch in the footprint plane is the body as it is.
  if ((FOrientationIsFront && T.Is(0, 1, 4, 1, 8, 1)) ||
      (!FOrientationIsFront && T.Is(0, 1, 5, 1, 7, -1)))
  {
    aBody.AddListProperties(aLoop);
    aBody.AddFromList(aLoop);
    // A non-zero offset among the list's properties is kept; only a zero one is replaced by the
    // sketch plane's distance.
    if (aBody.offset == 0)
      aBody.offset = d;
    return;
  }
  // Any other plane: the box of the body's extent as seen from the footprint plane.
  double xl = 0, yl = 0, xh = 0, yh = 0;
  aLoop.GetBoundingRectangle(xl, yl, xh, yh);
  const double h = aLoop.BodyHeight;
  // K1 to V3 are the transform test for a row. The rest is the resulting box: its offset and
  // height above the footprint plane and two opposite corners of its rectangle.
  struct TRow
  {
    bool Front;
    int K1;
    double V1;
    int K2;
    double V2;
    int K3;
    double V3;
    double Offset, Height, X1, Y1, X2, Y2;
  };
  // The sketch side that stands upright on the footprint plane becomes the body height, so it is
  // taken as a positive length.
  const double dx = std::abs(xl - xh), dy = std::abs(yh - yl);
  // Take the first row with a loop from (0.001, 0) to (0.004, 0.002), d = 0.005 and h = 0.003. The
  // offset is 0.001, the height 0.003, and the rectangle runs from (0.005, 0) to (0.002, 0.002).
  // The extrusion depth thus becomes a side of the rectangle, and the second corner may lie below
  // the first.
  const TRow Rows[] = {
      {true, 2, -1, 4, 1, 6, 1, xl, dx, d, yl, d - h, yh},
      {true, 2, 1, 4, 1, 6, -1, -xh, dx, d, yl, d + h, yh},
      {true, 0, 1, 5, 1, 7, -1, -yh, dy, xl, d, xh, d + h},
      {true, 0, 1, 5, -1, 7, 1, yl, dy, xl, d, xh, d - h},
      {false, 2, 1, 4, 1, 6, -1, yh, dy, d, xl, d - h, xh},
      {false, 2, -1, 4, 1, 6, 1, yh, dy, d, xl, d + h, xh},
      {false, 0, -1, 4, 1, 8, -1, yh, dy, xl, d, xh, d + h},
      {false, 0, 1, 4, 1, 8, 1, yh, dy, xl, d, xh, d - h},
  };
  for (const TRow& R : Rows)
    if (R.Front == FOrientationIsFront && T.Is(R.K1, R.V1, R.K2, R.V2, R.K3, R.V3))
    {
      // The list properties go in first, because the offset and height that follow must override
      // those of the loop.
      aBody.AddListProperties(aLoop);
      aBody.offset = R.Offset;
      aBody.BodyHeight = R.Height;
      aBody.AddRectangleAsLines(R.X1, R.Y1, R.X2, R.Y2, 0);
      return;
    }
  FErrorReportList->Add("Transform for Sketch not supported : " + aFeatureName);
}

void TToSw::EditSwPart(const std::string& aPartName)
{
  if (!FReg)
  {
    MessageDlg("Registry Key not set", mtError, TMsgDlgButtons{mbOK});
    return;
  }
  // Called directly because this method does not go through InitialiseSettings.
  SetScaleFactorAndThickness();
  const std::string FileName = GetPartNameForFootprint(aPartName);
  if (FileName.empty())
  {
    FErrorReportList->Add("No part found for footprint : " + aPartName);
    NotDone("No part found for footprint : " + aPartName);
    DisplayReportsInMessagePanel(FProductName);
    return;
  }
  // SolidWorks is contacted only once a part name is known, so a footprint without a part is
  // reported without it.
  if (!ConnectToSolidWorks())
    return;
  if (FileExists(FileName))
  {
    std::shared_ptr<IModelDoc2> Doc;
    SwOpenExt(FileName, Doc);
    if (Doc)
    {
      if (!FSwApp->GetVisible())
        MakeSolidWorksVisible();
    }
    else
      FErrorReportList->Add("Failed to open part : " + FileName);
  }
  else
    FErrorReportList->Add("Part does not exist : " + FileName);
  DisplayReportsInMessagePanel(FProductName);
}

// Lists the edges of the board face in the message panel, first their count and then one line for
// each straight or circular edge. Edges of other kinds are in the count only: a slot of two lines
// and two arcs gives a count of 4 and four lines.
void TToSw::GetBoardOutlineFromBody()
{
  if (!InitialiseSettings(true))
    return;
  bool InAssembly = false;
  const auto Extrusion = FindOutlineExtrusionInDoc(GetBoardMdocForImport(), FAttDef, InAssembly);
  std::shared_ptr<IFace2> Face;
  FindFaceByNormal(Extrusion, FOrientationIsFront, Face);
  if (!Face)
    return;
  const auto Line = [this](const std::string& aText)
  { AddOneMessage("Status", FProductName, "", aText, 3); };
  Line("Body Edges: " + std::to_string(Face->GetEdgeCount()));
  for (const auto& Edge : Face->GetEdges())
  {
    const auto Curve = Edge ? Edge->GetCurve() : nullptr;
    if (!Curve)
      continue;
    if (Curve->IsLine())
      Line("Line  from Curve");
    else if (Curve->IsCircle())
      Line("Curcle/Arc  from Curve");
  }
}

void TToSw::LoadStepFile()
{
  std::string Folder = FReg ? FReg->GetStringFromRegistry("ConvertedStepFileFolder") : "";
  PutBackslashOnDirectoryName(Folder);
  // The file must bear the active component's name: for a component R0603 it is the folder, R0603
  // and FStepFileExt joined.
  const std::string FileName = Folder + GetActiveComponentInPcbLib() + FStepFileExt;
  if (FileExists(FileName))
    LoadStepFileIntoLibComponent(FileName);
  else
    FErrorReportList->Add("Step file does not exist : " + FileName);
  DisplayReportsInMessagePanel(FProductName);
}
