// Reads a STEP file with the kernel itself.
#include "tests/tools/StepVolumes.h"

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <STEPControl_Reader.hxx>
#include <TopExp_Explorer.hxx>

std::vector<double> StepSolidVolumes(const std::string& aFileName)
{
  Message::DefaultMessenger()->ChangePrinters().Clear();
  std::vector<double> Volumes;
  STEPControl_Reader Reader;
  if (Reader.ReadFile(aFileName.c_str()) != IFSelect_RetDone)
    return Volumes;
  Reader.TransferRoots();
  for (TopExp_Explorer X(Reader.OneShape(), TopAbs_SOLID); X.More(); X.Next())
  {
    GProp_GProps P;
    BRepGProp::VolumeProperties(X.Current(), P);
    Volumes.push_back(P.Mass());
  }
  return Volumes;
}
