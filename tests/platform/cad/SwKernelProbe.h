// Reads files the CAD substitute wrote with the kernel directly (OpenCASCADE), so a round trip
// checks the file and not the substitute's own reader; and the test board part. The kernel's
// headers define a global Round(double) of their own: the runtime library's
// (platform/rtl/Rounding.h) is not included with them.
#pragma once

#include "platform/cad/sim/SimSldWorks.h"
#include "tests/support/cad/SwDocumentBuilder.h"

#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Quantity_Color.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

/// What a STEP file holds, read with the kernel: the placed solids and the colours.
struct TStepContent
{
  bool Read = false;
  std::vector<TopoDS_Shape> Solids; // placed, in millimetres
  std::vector<Quantity_Color> Colours;
  std::string Text;
};

inline std::string FileText(const std::string& aPath)
{
  std::ifstream In(aPath, std::ios::binary);
  std::ostringstream Out;
  Out << In.rdbuf();
  return Out.str();
}

inline TStepContent ReadStepBack(const std::string& aPath)
{
  Message::DefaultMessenger()->ChangePrinters().Clear();
  TStepContent Content;
  Content.Text = FileText(aPath);
  Handle(TDocStd_Document) Doc;
  Handle(XCAFApp_Application) App = XCAFApp_Application::GetApplication();
  App->NewDocument("MDTV-XCAF", Doc);
  STEPCAFControl_Reader Reader;
  Reader.SetColorMode(true);
  Reader.SetNameMode(true);
  if (Reader.ReadFile(aPath.c_str()) != IFSelect_RetDone || !Reader.Transfer(Doc))
  {
    App->Close(Doc);
    return Content;
  }
  Content.Read = true;
  const Handle(XCAFDoc_ShapeTool) Shapes = XCAFDoc_DocumentTool::ShapeTool(Doc->Main());
  const Handle(XCAFDoc_ColorTool) Colours = XCAFDoc_DocumentTool::ColorTool(Doc->Main());
  TDF_LabelSequence Free;
  Shapes->GetFreeShapes(Free);
  for (const TDF_Label& L : Free)
    for (TopExp_Explorer X(XCAFDoc_ShapeTool::GetShape(L), TopAbs_SOLID); X.More(); X.Next())
      Content.Solids.push_back(X.Current());
  TDF_LabelSequence All;
  Shapes->GetShapes(All);
  for (const TDF_Label& L : All)
  {
    Quantity_Color C;
    if (Colours->GetColor(L, XCAFDoc_ColorSurf, C) || Colours->GetColor(L, XCAFDoc_ColorGen, C))
      Content.Colours.push_back(C);
    TDF_LabelSequence Subs;
    Shapes->GetSubShapes(L, Subs);
    for (const TDF_Label& S : Subs)
      if (Colours->GetColor(S, XCAFDoc_ColorSurf, C) || Colours->GetColor(S, XCAFDoc_ColorGen, C))
        Content.Colours.push_back(C);
  }
  App->Close(Doc);
  return Content;
}

/// Volume in cubic millimetres.
inline double KernelVolume(const TopoDS_Shape& aShape)
{
  GProp_GProps P;
  BRepGProp::VolumeProperties(aShape, P);
  return P.Mass();
}

/// Exact box in millimetres: x1, y1, z1, x2, y2, z2.
inline std::vector<double> KernelBox(const TopoDS_Shape& aShape)
{
  Bnd_Box B;
  BRepBndLib::AddOptimal(aShape, B, false, false);
  double X0, Y0, Z0, X1, Y1, Z1;
  B.Get(X0, Y0, Z0, X1, Y1, Z1);
  return {X0, Y0, Z0, X1, Y1, Z1};
}

/// Occurrences of a text in a file's text.
inline int Occurrences(const std::string& aText, const std::string& aWhat)
{
  int N = 0;
  for (size_t At = aText.find(aWhat); At != std::string::npos; At = aText.find(aWhat, At + 1))
    ++N;
  return N;
}

/// Volume (m3) of the test board: 100 x 80 mm, 1.6 mm thick, four holes of 3.2 mm.
constexpr double cTestBoardVolume = (0.1 * 0.08 - 4 * M_PI * 0.0016 * 0.0016) * 0.0016;

/// The test board on the front plane, below it; its extrusion.
inline std::shared_ptr<IFeature> MakeTestBoard(TSwPartBuilder& B)
{
  B.SketchOn("Front Plane").Rectangle(0, 0, 0.1, 0.08);
  const auto Board = B.Extrude(0.0016, true, false);
  B.SketchOn("Front Plane");
  for (const auto& [X, Y] :
       {std::pair{0.005, 0.005}, {0.095, 0.005}, {0.095, 0.075}, {0.005, 0.075}})
    B.Circle(X, Y, 0.0016);
  B.CutThroughAll();
  return Board;
}
