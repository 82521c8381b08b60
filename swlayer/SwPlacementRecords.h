// SolidWorks placement records: one record per tagged component of an assembly, with the
// component and its tag, filled from the tag's parameters and the component's transform and box.
#pragma once

#include "geometry/IdfPartPlacementList.h"
#include "platform/cad/SldWorks.h"

#include <memory>

/// A placement record that also holds the assembly component it stands for and that
/// component's tag.
class TSwPartPlacementObject : public TIdfPartPlacementObject
{
public:
  std::shared_ptr<IComponent2> fSwComp;
  std::shared_ptr<IAttribute> fAttribute;
};

class TSwPartPlacementObjectList : public TIdfPartPlacementObjectList
{
};
