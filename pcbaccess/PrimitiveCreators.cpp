// Creators of tracks, arcs, circles, pads and fills.
#include "pcbaccess/PrimitiveCreators.h"

#include "pcbaccess/PrimitiveFactory.h"

namespace
{

// Builds a track that belongs to nothing yet. The board and component creators share it and pass
// the result to AddedTo, which attaches it. An empty result means the factory gave no track.
std::shared_ptr<IPCB_Track> NewTrack(TCoord aX1, TCoord aY1, TCoord aX2, TCoord aY2, TCoord aWidth,
                                     TV7_Layer aLayer, const std::shared_ptr<IPCB_Net>& aNet)
{
  auto track = NewPcbObject<IPCB_Track>(eTrackObject);
  if (!track)
    return nullptr;
  track->SetState_X1(aX1);
  track->SetState_Y1(aY1);
  track->SetState_X2(aX2);
  track->SetState_Y2(aY2);
  track->SetState_Width(aWidth);
  // The layer goes through TrackLayerOf, so a layer without its own classic number is stored as
  // eV6_NoLayer and not as a neighbouring layer. AddFillToBoard converts differently.
  track->SetState_Layer(TrackLayerOf(aLayer));
  // An empty net is passed on as it is; AddTrackToComponent relies on this for its tracks without
  // a net.
  track->SetState_Net(aNet);
  return track;
}

// Builds an unattached arc for the board and component creators. The angles are stored exactly as
// given, without being brought into a range, so a full circle stays the pair 0 and 360.
std::shared_ptr<IPCB_Arc> NewArc(TCoord aXCenter, TCoord aYCenter, TCoord aRadius,
                                 TCoord aLineWidth, double aStartAngle, double aEndAngle,
                                 TV7_Layer aLayer, const std::shared_ptr<IPCB_Net>& aNet)
{
  auto arc = NewPcbObject<IPCB_Arc>(eArcObject);
  if (!arc)
    return nullptr;
  arc->SetState_CenterX(aXCenter);
  arc->SetState_CenterY(aYCenter);
  arc->SetState_Radius(aRadius);
  arc->SetState_LineWidth(aLineWidth);
  arc->SetState_StartAngle(aStartAngle);
  arc->SetState_EndAngle(aEndAngle);
  arc->SetState_Layer(TrackLayerOf(aLayer));
  arc->SetState_Net(aNet);
  return arc;
}

// Builds an unattached pad for both pad creators. Only the top size and shape are set here;
// whatever the factory's default object holds for the other pad properties stays.
std::shared_ptr<IPCB_Pad> NewPad(TCoord aX, TCoord aY, TCoord aTopXSize, TCoord aTopYSize,
                                 TCoord aHoleSize, double aRotation, TV7_Layer aLayer,
                                 const std::shared_ptr<IPCB_Net>& aNet, TShape aShape, bool aPlated,
                                 bool aMoveable, const std::string& aName)
{
  auto pad = NewPcbObject<IPCB_Pad>(ePadObject);
  if (!pad)
    return nullptr;
  pad->SetState_XLocation(aX);
  pad->SetState_YLocation(aY);
  pad->SetState_TopXSize(aTopXSize);
  pad->SetState_TopYSize(aTopYSize);
  pad->SetState_TopShape(aShape);
  pad->SetState_HoleSize(aHoleSize);
  pad->SetState_Rotation(aRotation);
  pad->SetState_Plated(aPlated);
  pad->SetState_Moveable(aMoveable);
  pad->SetNet(aNet);
  // The layer is stored unconverted, unlike for tracks, arcs and fills, so a layer beyond the
  // classic range keeps its identity.
  pad->SetState_V7Layer(aLayer);
  pad->SetState_Name(aName);
  return pad;
}

// Attaches a finished object to the board and gives back the same handle in its own type, so the
// creators can build, add and return in one expression. An empty object is passed through without
// touching the board. aBoard itself is not tested here: callers must have ruled out an empty
// handle.
template <class T>
std::shared_ptr<T> AddedTo(const std::shared_ptr<IPCB_Board>& aBoard, std::shared_ptr<T> aObject)
{
  if (aObject)
    aBoard->AddPCBObject(aObject);
  return aObject;
}

// The counterpart for components, chosen by the type of the first argument. The same precondition
// holds: aComponent must not be empty.
template <class T>
std::shared_ptr<T> AddedTo(const std::shared_ptr<IPCB_Component>& aComponent,
                           std::shared_ptr<T> aObject)
{
  if (aObject)
    aComponent->AddPCBObject(aObject);
  return aObject;
}

} // namespace

TV6_Layer TrackLayerOf(TV7_Layer aLayer)
{
  // The test must come before the conversion, because V7LayerToV6Layer also gives a number for
  // layers beyond the classic range. Mechanical 20 would become 72; with the test it becomes
  // eV6_NoLayer.
  return IsV6Layer(aLayer) ? V7LayerToV6Layer(aLayer) : eV6_NoLayer;
}

std::shared_ptr<IPCB_Track> AddTrackToBoard(const std::shared_ptr<IPCB_Board>& aBoard, TCoord aX1,
                                            TCoord aY1, TCoord aX2, TCoord aY2, TCoord aWidth,
                                            TV7_Layer aLayer, const std::shared_ptr<IPCB_Net>& aNet)
{
  // Tested before NewTrack runs, so no host object is created that could not be attached. The
  // other creators keep the same order.
  if (!aBoard)
    return nullptr;
  return AddedTo(aBoard, NewTrack(aX1, aY1, aX2, aY2, aWidth, aLayer, aNet));
}

std::shared_ptr<IPCB_Arc> AddArcToBoard(const std::shared_ptr<IPCB_Board>& aBoard, TCoord aXCenter,
                                        TCoord aYCenter, TCoord aRadius, TCoord aLineWidth,
                                        double aStartAngle, double aEndAngle, TV7_Layer aLayer,
                                        const std::shared_ptr<IPCB_Net>& aNet)
{
  if (!aBoard)
    return nullptr;
  return AddedTo(aBoard, NewArc(aXCenter, aYCenter, aRadius, aLineWidth, aStartAngle, aEndAngle,
                                aLayer, aNet));
}

std::shared_ptr<IPCB_Arc> AddCircleToBoard(const std::shared_ptr<IPCB_Board>& aBoard,
                                           TCoord aXCenter, TCoord aYCenter, TCoord aRadius,
                                           TCoord aLineWidth, TV7_Layer aLayer,
                                           const std::shared_ptr<IPCB_Net>& aNet)
{
  // The circle is an ordinary arc for the host. ArcToOutlineObject compares with exactly 0 and
  // 360, so changing these two values would turn such circles into etArc elements there.
  return AddArcToBoard(aBoard, aXCenter, aYCenter, aRadius, aLineWidth, 0, 360, aLayer, aNet);
}

std::shared_ptr<IPCB_Pad> AddPadToBoard(const std::shared_ptr<IPCB_Board>& aBoard, TCoord aX,
                                        TCoord aY, TCoord aTopXSize, TCoord aTopYSize,
                                        TCoord aHoleSize, double aRotation, TV7_Layer aLayer,
                                        const std::shared_ptr<IPCB_Net>& aNet, TShape aShape,
                                        bool aPlated, bool aMoveable, const std::string& aName)
{
  if (!aBoard)
    return nullptr;
  return AddedTo(aBoard, NewPad(aX, aY, aTopXSize, aTopYSize, aHoleSize, aRotation, aLayer, aNet,
                                aShape, aPlated, aMoveable, aName));
}

std::shared_ptr<IPCB_Fill> AddFillToBoard(const std::shared_ptr<IPCB_Board>& aBoard, TCoord aX1,
                                          TCoord aY1, TCoord aX2, TCoord aY2, double aRotation,
                                          TV7_Layer aLayer, const std::shared_ptr<IPCB_Net>& aNet,
                                          bool aMoveable)
{
  if (!aBoard)
    return nullptr;
  auto fill = NewPcbObject<IPCB_Fill>(eFillObject);
  if (!fill)
    return nullptr;
  // The corners are those of the unrotated rectangle. The turn is stored separately as the
  // rotation, so callers must not pass corners that are already turned.
  fill->SetState_X1Location(aX1);
  fill->SetState_Y1Location(aY1);
  fill->SetState_X2Location(aX2);
  fill->SetState_Y2Location(aY2);
  fill->SetState_Rotation(aRotation);
  fill->SetState_Net(aNet);
  // Fills take the nearest classic number even beyond the classic range.
  fill->SetState_Layer(V7LayerToV6Layer(aLayer));
  fill->SetState_Moveable(aMoveable);
  // The fill joins the board only after its properties are set, the same order the track, arc and
  // pad creators follow.
  return AddedTo(aBoard, fill);
}

std::shared_ptr<IPCB_Track> AddTrackToComponent(const std::shared_ptr<IPCB_Component>& aComponent,
                                                TCoord aX1, TCoord aY1, TCoord aX2, TCoord aY2,
                                                TCoord aWidth, TV7_Layer aLayer)
{
  if (!aComponent)
    return nullptr;
  // The two empty handles in play differ: an empty component ends the call above, while the
  // nullptr here just means no net.
  return AddedTo(aComponent, NewTrack(aX1, aY1, aX2, aY2, aWidth, aLayer, nullptr));
}

std::shared_ptr<IPCB_Arc> AddArcToComponent(const std::shared_ptr<IPCB_Component>& aComponent,
                                            TCoord aXCenter, TCoord aYCenter, TCoord aRadius,
                                            TCoord aLineWidth, double aStartAngle, double aEndAngle,
                                            TV7_Layer aLayer)
{
  if (!aComponent)
    return nullptr;
  return AddedTo(aComponent, NewArc(aXCenter, aYCenter, aRadius, aLineWidth, aStartAngle, aEndAngle,
                                    aLayer, nullptr));
}

std::shared_ptr<IPCB_Pad> AddPadToComponent(const std::shared_ptr<IPCB_Component>& aComponent,
                                            TCoord aX, TCoord aY, TCoord aTopXSize,
                                            TCoord aTopYSize, TCoord aHoleSize, double aRotation,
                                            TV7_Layer aLayer, const std::shared_ptr<IPCB_Net>& aNet,
                                            TShape aShape)
{
  if (!aComponent)
    return nullptr;
  // The last three arguments are aPlated, aMoveable and aName, fixed here because component
  // callers cannot choose them.
  return AddedTo(aComponent, NewPad(aX, aY, aTopXSize, aTopYSize, aHoleSize, aRotation, aLayer,
                                    aNet, aShape, false, true, ""));
}
