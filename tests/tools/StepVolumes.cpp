// Reads a STEP file with the kernel itself.
#include "tests/tools/StepVolumes.h"

#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <STEPControl_Controller.hxx>
#include <STEPControl_Reader.hxx>
#include <STEPControl_Writer.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS_Compound.hxx>
#include <cstdio>
#include <fstream>
#include <gp_Trsf.hxx>
#include <sstream>

// Measures the solids that a STEP file places, and builds a deeply nested STEP text out of a
// single part, both through OpenCASCADE. StepSolidVolumes is StepSolids with the boxes dropped, so
// the two agree on solids and order. NestedStepText goes the other way: it reads a part, stacks
// compounds of it in memory, writes them to a temporary file and returns that file's text.
std::vector<double> StepSolidVolumes(const std::string& aFileName)
{
  std::vector<double> Volumes;
  for (const TStepSolid& S : StepSolids(aFileName))
    Volumes.push_back(S.Volume);
  return Volumes;
}

std::vector<TStepSolid> StepSolids(const std::string& aFileName)
{
  // The default messenger is shared by the whole process, so its printers stay removed after the
  // return.
  Message::DefaultMessenger()->ChangePrinters().Clear();
  std::vector<TStepSolid> Solids;
  STEPControl_Reader Reader;
  if (Reader.ReadFile(aFileName.c_str()) != IFSelect_RetDone)
    return Solids;
  Reader.TransferRoots();
  // The explorer visits a solid once per placement: a part placed three times gives three entries.
  for (TopExp_Explorer X(Reader.OneShape(), TopAbs_SOLID); X.More(); X.Next())
  {
    TStepSolid S;
    GProp_GProps P;
    BRepGProp::VolumeProperties(X.Current(), P);
    // No density is set, so the mass equals the volume.
    S.Volume = P.Mass();
    // The tight box of the exact shape, not the enlarged one of its triangulation.
    Bnd_Box B;
    BRepBndLib::AddOptimal(X.Current(), B, false, false);
    B.Get(S.Box[0], S.Box[1], S.Box[2], S.Box[3], S.Box[4], S.Box[5]);
    Solids.push_back(S);
  }
  return Solids;
}

std::string NestedStepText(const std::string& aPartFile, int aLevels, int aCopies)
{
  Message::DefaultMessenger()->ChangePrinters().Clear();
  STEPControl_Reader Reader;
  if (Reader.ReadFile(aPartFile.c_str()) != IFSelect_RetDone || Reader.TransferRoots() == 0)
    return "";
  // Each level a compound of located copies of the one below: the writer keeps the shared
  // shapes as products placed by assembly usages.
  TopoDS_Shape Level = Reader.OneShape();
  BRep_Builder Builder;
  // With 2 levels of 3 copies, the first pass places 3 parts and the second 3 of that group, 9 in
  // all; 0 levels leave the part as read.
  for (int L = 0; L < aLevels; ++L)
  {
    TopoDS_Compound Next;
    Builder.MakeCompound(Next);
    for (int C = 0; C < aCopies; ++C)
    {
      gp_Trsf Move;
      Move.SetTranslation(gp_Vec(C * 10.0, L * 10.0, 0));
      Builder.Add(Next, Level.Moved(TopLoc_Location(Move)));
    }
    Level = Next;
  }
  // Init registers the STEP parameters, and SetIVal can set only a registered one.
  STEPControl_Controller::Init();
  Interface_Static::SetIVal("write.step.assembly", 1);
  STEPControl_Writer Writer;
  Writer.Transfer(Level, STEPControl_AsIs);
  const std::string File = aPartFile + ".nested.step";
  if (Writer.Write(File.c_str()) != IFSelect_RetDone)
    return "";
  std::ifstream In(File, std::ios::binary);
  std::stringstream Text;
  Text << In.rdbuf();
  std::remove(File.c_str());
  return Text.str();
}
