// Automatic parts: part files made from what the PCB knows of a component that has no part file of
// its own (its 3D bodies, else its outline extruded to its height).
#include "swbuilder/SendToSw.h"

void TToSw::CreateAutoParts(bool) {}

bool TToSw::CreateOutlineAutoPart(TPartPlacementObject&, const std::shared_ptr<IModelDoc2>&)
{
  return false;
}

bool TToSw::CreateBodyAutoPart(TPartPlacementObject&, const std::shared_ptr<IModelDoc2>&)
{
  return false;
}

bool TToSw::ExtrudeAutoPartOutline(TPartPlacementObject&, const std::shared_ptr<IModelDoc2>&, bool,
                                   int)
{
  return false;
}

bool TToSw::CreateCylinderExtrusion(TPartPlacementObject&, const std::shared_ptr<IModelDoc2>&, int)
{
  return false;
}

bool TToSw::CreateSphereRevolve(TPartPlacementObject&, const std::shared_ptr<IModelDoc2>&, int)
{
  return false;
}

bool TToSw::SaveAutoPart(const std::shared_ptr<IModelDoc2>&, const std::string&)
{
  return false;
}

bool TToSw::DeleteAutoPartFile(const std::string&)
{
  return false;
}

bool TToSw::ActiveDocisAssembly()
{
  return false;
}
