// Placing parts into the product assembly is not in this build yet: the steps that need it say so.
#include "swbuilder/SendToSw.h"

void TToSw::CalcComponentTransform(bool, TSwDoubles& aTransform, double, double, double, double)
{
  AddOptionNotAvailable("SynchSwComponentLocations");
  aTransform.clear();
}

void TToSw::PlacePartsOneByOne(const std::shared_ptr<IAssemblyDoc>&, bool,
                               TPartPlacementObjectList&)
{
  AddOptionNotAvailable("SynchSwComponentLocations");
}
