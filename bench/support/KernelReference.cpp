// One 3D boolean per hole with the kernel, as the reference of the flat build.
#include "bench/support/KernelReference.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <GProp_GProps.hxx>
#include <gp_Ax2.hxx>
#include <stdexcept>

double BoardCutHoleByHole(double aWidth, double aHeight, double aThickness,
                          const std::vector<std::array<double, 3>>& aHoles)
{
  TopoDS_Shape Board =
      BRepPrimAPI_MakeBox(gp_Pnt(0, 0, -aThickness), aWidth, aHeight, aThickness).Shape();
  for (const auto& [X, Y, R] : aHoles)
  {
    // Longer than the board at both ends, as a through cut is.
    const TopoDS_Shape Tool =
        BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(X, Y, -aThickness - 1), gp::DZ()), R, aThickness + 2)
            .Shape();
    BRepAlgoAPI_Cut Cut(Board, Tool);
    if (!Cut.IsDone() || Cut.HasErrors())
      throw std::runtime_error("a hole's cut failed in the kernel");
    Board = Cut.Shape();
  }
  GProp_GProps Volume;
  BRepGProp::VolumeProperties(Board, Volume);
  return Volume.Mass();
}
