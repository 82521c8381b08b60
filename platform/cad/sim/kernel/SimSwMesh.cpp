// The mesh of a shape for glTF: the kernel's incremental mesher with its sweep-hull Delaunay
// algorithm, and two changes that keep a board part with thousands of holes near linear:
// - a wall of a hole (a face of a cylinder between two lines of constant height and two rulings,
//   the seam twice for a full turn) is triangulated between its two boundary lines, which the
//   edges' discretisation already keeps within the deflection; the surface is straight across;
// - the check of crossing wires runs on faces of up to cHealedWires wires only: it compares every
//   wire of a face with every other, so a face with 10^4 holes costs 10^8 comparisons.
// A face left without triangles (wires that would have needed the check) makes the whole shape
// mesh again with the kernel's own set-up.
#include "platform/cad/sim/kernel/SimSwKernel.h"

#include <BRepMesh_BaseMeshAlgo.hxx>
#include <BRepMesh_Context.hxx>
#include <BRepMesh_DataStructureOfDelaun.hxx>
#include <BRepMesh_DelabellaMeshAlgoFactory.hxx>
#include <BRepMesh_FaceDiscret.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepMesh_ModelHealer.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <IMeshData_Edge.hxx>
#include <IMeshData_Face.hxx>
#include <IMeshData_Model.hxx>
#include <IMeshData_PCurve.hxx>
#include <IMeshData_Wire.hxx>
#include <IMeshTools_MeshAlgoFactory.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

/// Faces with more wires than this skip the check of crossing wires.
constexpr int cHealedWires = 100;

/// Triangulates a cylinder's strip between its two boundary lines; any other face goes to the
/// algorithm it was given.
class TStripMeshAlgo : public BRepMesh_BaseMeshAlgo
{
public:
  explicit TStripMeshAlgo(const Handle(IMeshTools_MeshAlgo) & aOther) : FOther(aOther) {}

  void Perform(const IMeshData::IFaceHandle& aFace, const IMeshTools_Parameters& aParameters,
               const Message_ProgressRange& aRange) override
  {
    if (IsStrip(aFace))
      BRepMesh_BaseMeshAlgo::Perform(aFace, aParameters, aRange);
    else
      FOther->Perform(aFace, aParameters, aRange);
  }

  DEFINE_STANDARD_RTTI_INLINE(TStripMeshAlgo, BRepMesh_BaseMeshAlgo)

protected:
  /// The boundary nodes of each line in order along it, zipped into triangles counter-clockwise
  /// in the surface's parameters, as the Delaunay algorithms make them.
  void generateMesh(const Message_ProgressRange&) override
  {
    const Handle(BRepMesh_DataStructureOfDelaun)& S = getStructure();
    std::vector<int> Low, High;
    for (int I = 1; I <= S->NbNodes(); ++I)
    {
      const double V = S->GetNode(I).Coord().Y();
      (std::fabs(V - FHigh) < std::fabs(V - FLow) ? High : Low).push_back(I);
    }
    auto U = [&](int aNode) { return S->GetNode(aNode).Coord().X(); };
    auto ByU = [&](int A, int B) { return U(A) < U(B); };
    std::sort(Low.begin(), Low.end(), ByU);
    std::sort(High.begin(), High.end(), ByU);
    size_t I = 0, J = 0;
    while (I + 1 < Low.size() || J + 1 < High.size())
      if (J + 1 >= High.size() || (I + 1 < Low.size() && U(Low[I + 1]) <= U(High[J + 1])))
      {
        Triangle(Low[I], Low[I + 1], High[J]);
        ++I;
      }
      else
      {
        Triangle(Low[I], High[J + 1], High[J]);
        ++J;
      }
  }

private:
  void Triangle(int A, int B, int C)
  {
    const Handle(BRepMesh_DataStructureOfDelaun)& S = getStructure();
    const int Nodes[3] = {A, B, C};
    int Links[3];
    Standard_Boolean Forward[3];
    for (int K = 0; K < 3; ++K)
    {
      const int From = Nodes[K], To = Nodes[(K + 1) % 3];
      Links[K] = std::abs(S->AddLink(BRepMesh_Edge(From, To, BRepMesh_Free)));
      Forward[K] = S->GetLink(Links[K]).FirstNode() == From;
    }
    S->AddElement(BRepMesh_Triangle(Links, Forward, BRepMesh_Free));
  }

  /// A face of a cylinder with one wire: lines of constant height at the two ends of its height
  /// range, and two rulings across it at the two ends of its turn.
  bool IsStrip(const IMeshData::IFaceHandle& aFace)
  {
    if (aFace->GetSurface()->GetType() != GeomAbs_Cylinder || aFace->WiresNb() != 1)
      return false;
    const IMeshData::IWireHandle& W = aFace->GetWire(0);
    std::vector<std::vector<gp_Pnt2d>> Curves;
    double ULow = HUGE_VAL, UHigh = -HUGE_VAL, VLow = HUGE_VAL, VHigh = -HUGE_VAL;
    for (int E = 0; E < W->EdgesNb(); ++E)
    {
      const IMeshData::IPCurveHandle& C =
          W->GetEdge(E)->GetPCurve(aFace.get(), W->GetEdgeOrientation(E));
      if (C.IsNull() || C->ParametersNb() < 2)
        return false;
      std::vector<gp_Pnt2d>& Points = Curves.emplace_back();
      for (int P = 0; P < C->ParametersNb(); ++P)
      {
        const gp_Pnt2d& Q = C->GetPoint(P);
        Points.push_back(Q);
        ULow = std::min(ULow, Q.X());
        UHigh = std::max(UHigh, Q.X());
        VLow = std::min(VLow, Q.Y());
        VHigh = std::max(VHigh, Q.Y());
      }
    }
    if (!(UHigh > ULow) || !(VHigh > VLow))
      return false;
    const double TolU = 1e-9 * (UHigh - ULow), TolV = 1e-9 * (VHigh - VLow);
    auto AtEnd = [](double aValue, double aLow, double aHigh, double aTol)
    { return std::fabs(aValue - aLow) <= aTol || std::fabs(aValue - aHigh) <= aTol; };
    int Rulings = 0;
    for (const std::vector<gp_Pnt2d>& Points : Curves)
    {
      const bool Level = std::all_of(Points.begin(), Points.end(),
                                     [&](const gp_Pnt2d& P)
                                     { return std::fabs(P.Y() - Points.front().Y()) <= TolV; });
      if (Level)
      {
        if (!AtEnd(Points.front().Y(), VLow, VHigh, TolV))
          return false;
        continue;
      }
      if (Points.size() != 2 || std::fabs(Points[0].X() - Points[1].X()) > TolU ||
          !AtEnd(Points[0].X(), ULow, UHigh, TolU) ||
          std::fabs(std::fabs(Points[0].Y() - Points[1].Y()) - (VHigh - VLow)) > TolV)
        return false;
      ++Rulings;
    }
    FLow = VLow;
    FHigh = VHigh;
    return Rulings == 2;
  }

  Handle(IMeshTools_MeshAlgo) FOther;
  double FLow = 0, FHigh = 0;
};

/// The sweep-hull Delaunay algorithms, cylinders' strips zipped.
class TMeshAlgoFactory : public IMeshTools_MeshAlgoFactory
{
public:
  Handle(IMeshTools_MeshAlgo) GetAlgo(const GeomAbs_SurfaceType aType,
                                      const IMeshTools_Parameters& aParameters) const override
  {
    const Handle(IMeshTools_MeshAlgo) Algo = FDefault->GetAlgo(aType, aParameters);
    if (aType == GeomAbs_Cylinder)
      return new TStripMeshAlgo(Algo);
    return Algo;
  }

  DEFINE_STANDARD_RTTI_INLINE(TMeshAlgoFactory, IMeshTools_MeshAlgoFactory)

private:
  Handle(IMeshTools_MeshAlgoFactory) FDefault = new BRepMesh_DelabellaMeshAlgoFactory;
};

/// The discrete model as the check of crossing wires sees it: the faces of up to cHealedWires
/// wires, every edge.
class TFewWiresModel : public IMeshData_Model
{
public:
  explicit TFewWiresModel(const Handle(IMeshData_Model) & aModel)
      : IMeshData_Model(aModel->GetShape()), FModel(aModel)
  {
    for (int I = 0; I < aModel->FacesNb(); ++I)
      if (aModel->GetFace(I)->WiresNb() <= cHealedWires)
        FFaces.push_back(aModel->GetFace(I));
  }

  Standard_Real GetMaxSize() const override { return FModel->GetMaxSize(); }
  Standard_Integer FacesNb() const override { return static_cast<int>(FFaces.size()); }
  const IMeshData::IFaceHandle& AddFace(const TopoDS_Face& aFace) override
  {
    return FModel->AddFace(aFace);
  }
  const IMeshData::IFaceHandle& GetFace(const Standard_Integer aIndex) const override
  {
    return FFaces[static_cast<size_t>(aIndex)];
  }
  Standard_Integer EdgesNb() const override { return FModel->EdgesNb(); }
  const IMeshData::IEdgeHandle& AddEdge(const TopoDS_Edge& aEdge) override
  {
    return FModel->AddEdge(aEdge);
  }
  const IMeshData::IEdgeHandle& GetEdge(const Standard_Integer aIndex) const override
  {
    return FModel->GetEdge(aIndex);
  }

  DEFINE_STANDARD_RTTI_INLINE(TFewWiresModel, IMeshData_Model)

private:
  Handle(IMeshData_Model) FModel;
  std::vector<IMeshData::IFaceHandle> FFaces;
};

/// The kernel's healer of the discrete model on the faces of few wires.
class TFewWiresHealer : public IMeshTools_ModelAlgo
{
public:
  DEFINE_STANDARD_RTTI_INLINE(TFewWiresHealer, IMeshTools_ModelAlgo)

protected:
  Standard_Boolean performInternal(const Handle(IMeshData_Model) & aModel,
                                   const IMeshTools_Parameters& aParameters,
                                   const Message_ProgressRange& aRange) override
  {
    return FHealer->Perform(new TFewWiresModel(aModel), aParameters, aRange);
  }

private:
  Handle(IMeshTools_ModelAlgo) FHealer = new BRepMesh_ModelHealer;
};

bool EveryFaceMeshed(const TopoDS_Shape& aShape)
{
  for (TopExp_Explorer X(aShape, TopAbs_FACE); X.More(); X.Next())
  {
    TopLoc_Location Where;
    if (BRep_Tool::Triangulation(TopoDS::Face(X.Current()), Where).IsNull())
      return false;
  }
  return true;
}

} // namespace

void KernelMesh(const TopoDS_Shape& aShape, const IMeshTools_Parameters& aParameters)
{
  Handle(BRepMesh_Context) Context = new BRepMesh_Context(aParameters.MeshAlgo);
  Context->SetFaceDiscret(new BRepMesh_FaceDiscret(new TMeshAlgoFactory));
  Context->SetModelHealer(new TFewWiresHealer);
  BRepMesh_IncrementalMesh Mesher;
  Mesher.SetShape(aShape);
  Mesher.ChangeParameters() = aParameters;
  Mesher.Perform(Context);
  if (EveryFaceMeshed(aShape))
    return;
  BRepTools::Clean(aShape);
  BRepMesh_IncrementalMesh(aShape, aParameters);
}
