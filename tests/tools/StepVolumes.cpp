// Reads a STEP file with the kernel itself.
#include "tests/tools/StepVolumes.h"

#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <STEPControl_Reader.hxx>
#include <TopExp_Explorer.hxx>

std::vector<double> StepSolidVolumes(const std::string& aFileName)
{
  std::vector<double> Volumes;
  for (const TStepSolid& S : StepSolids(aFileName))
    Volumes.push_back(S.Volume);
  return Volumes;
}

std::vector<TStepSolid> StepSolids(const std::string& aFileName)
{
  Message::DefaultMessenger()->ChangePrinters().Clear();
  std::vector<TStepSolid> Solids;
  STEPControl_Reader Reader;
  if (Reader.ReadFile(aFileName.c_str()) != IFSelect_RetDone)
    return Solids;
  Reader.TransferRoots();
  for (TopExp_Explorer X(Reader.OneShape(), TopAbs_SOLID); X.More(); X.Next())
  {
    TStepSolid S;
    GProp_GProps P;
    BRepGProp::VolumeProperties(X.Current(), P);
    S.Volume = P.Mass();
    // The tight box of the exact shape, not the enlarged one of its triangulation.
    Bnd_Box B;
    BRepBndLib::AddOptimal(X.Current(), B, false, false);
    B.Get(S.Box[0], S.Box[1], S.Box[2], S.Box[3], S.Box[4], S.Box[5]);
    Solids.push_back(S);
  }
  return Solids;
}
