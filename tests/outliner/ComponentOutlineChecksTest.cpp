// Tests of the component outline checks: ends meeting within 200 units per axis, shapes closed by
// themselves, two-element outlines, the overlay of each side, the outline layer first, the kinds
// left out, the board report and the library check.
#include "platform/host/sim/SimPcbLibrary.h"
#include "platform/host/sim/SimPcbRegions.h"
#include "tests/outliner/OutlineCheckFixture.h"

namespace
{

// Checks component outlines on a simulated board and, near the end, in a simulated library. The
// helpers give a component child shapes on a chosen layer, and Closed then asks for the verdict on
// that one component and layer. The board check gives its verdict through the selection, while the
// report and library checks also fill Status and Messages. Tests that run a report more than once
// clear Messages in between, so that each count covers one run.
class ComponentOutlineChecksTest : public OutlineCheckTest
{
protected:
  const TV7_Layer TopOverlay = V6LayerToV7Layer(eV6_TopOverlay);
  const TV7_Layer BottomOverlay = V6LayerToV7Layer(eV6_BottomOverlay);
  // The board report test expects this layer by name, as "Mechanical 13", so the number and that
  // text have to change together.
  const TV7_Layer OutlineLayer = MechanicalLayerV7(13);
  // The side is far longer than the 200 unit limit and the largest offset used, 5000, so shifting
  // one corner cannot bring another pair of ends together.
  static constexpr TCoord cSize = 1000000;

  // Every component lands on the same point, so the shapes of several components overlap. The
  // expected results hold only when each component is judged by its own children. The designator
  // has to be distinct, because the report names a failing component by it.
  std::shared_ptr<TSimComponent> AddComponent(const std::string& aDesignator,
                                              TV7_Layer aSide = TopLayerV7())
  {
    return Board->addComponent(aDesignator, "P-" + aDesignator, cBase, cBase, aSide);
  }
  // Sets the layer before handing the child over, and returns the same pointer with its own type
  // so that a caller can go on using it.
  template <class T>
  static std::shared_ptr<T> Adopt(const std::shared_ptr<TSimComponent>& aComponent,
                                  std::shared_ptr<T> aChild, TV7_Layer aLayer)
  {
    aChild->Layer = aLayer;
    aComponent->AddPCBObject(aChild);
    return aChild;
  }
  static std::shared_ptr<TSimTrack> Track(TCoord x1, TCoord y1, TCoord x2, TCoord y2)
  {
    auto track = std::make_shared<TSimTrack>();
    track->X1 = x1, track->Y1 = y1, track->X2 = x2, track->Y2 = y2, track->Width = cWidth;
    return track;
  }
  // Angles are in degrees around the fixed centre (cBase, cBase), so arcs of equal radius share an
  // end wherever their angles agree. Radius 300000 at 90 degrees, for instance, ends at (cBase,
  // cBase + 300000).
  static std::shared_ptr<TSimArc> Arc(TCoord aRadius, double aStart, double aEnd)
  {
    auto arc = std::make_shared<TSimArc>();
    arc->CenterX = cBase, arc->CenterY = cBase, arc->Radius = aRadius;
    arc->StartAngle = aStart, arc->EndAngle = aEnd, arc->LineWidth = cWidth;
    return arc;
  }
  /// A square outline whose last corner is off by aOffset along X.
  void AddSquare(const std::shared_ptr<TSimComponent>& aComponent, TV7_Layer aLayer,
                 TCoord aOffset = 0)
  {
    const TCoord x0 = cBase, y0 = cBase, x1 = cBase + cSize, y1 = cBase + cSize;
    Adopt(aComponent, Track(x0, y0, x1, y0), aLayer);
    Adopt(aComponent, Track(x1, y0, x1, y1), aLayer);
    Adopt(aComponent, Track(x1, y1, x0, y1), aLayer);
    // The third track ends at x0 and this one starts at x0 + aOffset, so the gap is exactly
    // aOffset in X and zero in Y. The other three corners still meet exactly.
    Adopt(aComponent, Track(x0 + aOffset, y1, x0, y0), aLayer);
  }
  // True means closed. A component with nothing on aLayer gives false, as E1 shows below.
  bool Closed(const std::shared_ptr<TSimComponent>& aComponent, TV7_Layer aLayer)
  {
    return CheckComponentOutlineForGaps(Board, aComponent, aLayer);
  }
  TStringList Status;
  TMessagePanelList Messages{200000};
};

TEST_F(ComponentOutlineChecksTest, CornersMeetWithin200UnitsPerAxis)
{
  // The limit itself still counts as meeting: 200 passes and 250 fails.
  const std::pair<TCoord, bool> cases[] = {{0, true}, {150, true}, {200, true}, {250, false}};
  for (const auto& [offset, closed] : cases)
  {
    auto component = AddComponent("U" + std::to_string(offset));
    AddSquare(component, TopOverlay, offset);
    EXPECT_EQ(Closed(component, TopOverlay), closed) << offset;
  }
}

TEST_F(ComponentOutlineChecksTest, ShapesClosedByThemselvesStandAlone)
{
  auto circle = AddComponent("C1");
  Adopt(circle, Arc(300000, 0, 360), TopOverlay);
  EXPECT_TRUE(Closed(circle, TopOverlay));
  // A full circle is closed only as the sole shape on the layer. This track's ends lie near the
  // centre, about 300000 units from the point where the circle starts and ends, so nothing joins
  // and the component fails.
  Adopt(circle, Track(cBase, cBase, cBase + 1000, cBase), TopOverlay);
  EXPECT_FALSE(Closed(circle, TopOverlay));

  auto nearCircle = AddComponent("C2");
  // The ends are 0.1 degrees apart, which at radius 300000 is about 524 units in Y. The arc is
  // neither a full circle nor within the 200 unit limit.
  Adopt(nearCircle, Arc(300000, 0.05, 359.95), TopOverlay);
  EXPECT_FALSE(Closed(nearCircle, TopOverlay));

  auto fill = AddComponent("F1");
  // A fill is given by two opposite corners and has no loose ends, so one alone makes a closed
  // outline.
  auto fillObject = std::make_shared<TSimFill>();
  fillObject->X1 = cBase, fillObject->Y1 = cBase, fillObject->X2 = cBase + 5000,
  fillObject->Y2 = cBase + 5000;
  Adopt(fill, fillObject, TopOverlay);
  EXPECT_TRUE(Closed(fill, TopOverlay));

  auto region = AddComponent("R1");
  // The region gets its layer here, so it joins the component directly instead of through Adopt.
  auto regionObject =
      addRegion(*Board, {{cBase, cBase}, {cBase + 5000, cBase}, {cBase, cBase + 5000}}, TopOverlay);
  region->AddPCBObject(regionObject);
  EXPECT_TRUE(Closed(region, TopOverlay));

  auto empty = AddComponent("E1");
  EXPECT_FALSE(Closed(empty, TopOverlay));
}

TEST_F(ComponentOutlineChecksTest, TwoSemicirclesCloseAndOpenShapesFail)
{
  auto round = AddComponent("D1");
  // This half runs from the right end of the diameter to the left and the next one runs back, so
  // each end of one arc meets an end of the other.
  Adopt(round, Arc(300000, 0, 180), TopOverlay);
  Adopt(round, Arc(300000, 180, 360), TopOverlay);
  EXPECT_TRUE(Closed(round, TopOverlay));

  auto dShape = AddComponent("D2");
  // Running from 270 to 90 degrees passes through 0, which gives the right half with ends at
  // (cBase, cBase - 300000) and (cBase, cBase + 300000). The track below joins exactly those
  // points.
  Adopt(dShape, Arc(300000, 270, 90), TopOverlay);
  Adopt(dShape, Track(cBase, cBase + 300000, cBase, cBase - 300000), TopOverlay);
  EXPECT_TRUE(Closed(dShape, TopOverlay));

  auto single = AddComponent("T1");
  Adopt(single, Track(cBase, cBase, cBase + 5000, cBase), TopOverlay);
  EXPECT_FALSE(Closed(single, TopOverlay));

  // The two tracks share the corner at +5000, but their outer ends are 10000 apart. One common
  // corner is not enough for a two-element outline.
  auto vee = AddComponent("V1");
  Adopt(vee, Track(cBase, cBase, cBase + 5000, cBase + 5000), TopOverlay);
  Adopt(vee, Track(cBase + 5000, cBase + 5000, cBase + 10000, cBase), TopOverlay);
  EXPECT_FALSE(Closed(vee, TopOverlay));
}

TEST_F(ComponentOutlineChecksTest, EachEndIsTestedOnItsOwn)
{
  bool start = false, end = false;
  // P's start meets Q's end and P's end meets Q's start: both flags, from one Q.
  TestEndConnections(0, 0, 100, 0, 100, 0, 0, 0, 200, start, end);
  EXPECT_TRUE(start);
  EXPECT_TRUE(end);
  // Cleared so that the flags read below come from the second pair alone.
  start = end = false;
  // P's end (100000, 0) and Q's start (99900, 150) differ by 100 and 150, both within 200. P's
  // start is at least 50000 away from either end of Q.
  TestEndConnections(0, 0, 100000, 0, 99900, 150, 50000, 50000, 200, start, end);
  EXPECT_FALSE(start);
  EXPECT_TRUE(end);
}

TEST_F(ComponentOutlineChecksTest, TheBoardCheckUsesEachSidesOverlayAfterTheOutlineLayer)
{
  auto topClosed = AddComponent("U1");
  AddSquare(topClosed, TopOverlay);
  auto bottomClosed = AddComponent("U2", BottomLayerV7());
  AddSquare(bottomClosed, BottomOverlay);
  // The component sits on the bottom while its square is on the top overlay. Its own overlay is
  // empty, so it has to fail.
  auto bottomOnTop = AddComponent("U3", BottomLayerV7());
  AddSquare(bottomOnTop, TopOverlay);
  // The 5000 unit gap fails on the outline layer, but the closed overlay square is enough for the
  // component to pass.
  auto openOutlineClosedOverlay = AddComponent("U4");
  AddSquare(openOutlineClosedOverlay, OutlineLayer, 5000);
  AddSquare(openOutlineClosedOverlay, TopOverlay);
  auto closedOutline = AddComponent("U5");
  AddSquare(closedOutline, OutlineLayer);
  // It has no shapes at all and would fail if its kind did not keep it out of the check.
  auto graphical = AddComponent("G1");
  graphical->SetState_ComponentKind(eComponentKind_Graphical);
  topClosed->SetState_Selected(true); // cleared first

  // The result is read from the selection: components that fail end up selected, the others do
  // not.
  CheckComponentOutlinesOnBoard(Board, true, OutlineLayer, true);
  EXPECT_FALSE(topClosed->Selected);
  EXPECT_FALSE(bottomClosed->Selected);
  EXPECT_TRUE(bottomOnTop->Selected);
  EXPECT_FALSE(openOutlineClosedOverlay->Selected);
  EXPECT_FALSE(closedOutline->Selected);
  EXPECT_FALSE(graphical->Selected);
  EXPECT_EQ(LinesOf("process").front(), "process\tPCB:DeSelect\tScope=All");
  EXPECT_EQ(ProgressCaptions().front(), "Checking Component Outlines");

  // Without the outline layer, U5 has nothing on its overlay.
  CheckComponentOutlinesOnBoard(Board, false, OutlineLayer, true);
  EXPECT_TRUE(closedOutline->Selected);
  EXPECT_FALSE(openOutlineClosedOverlay->Selected);
}

TEST_F(ComponentOutlineChecksTest, TheBoardReportListsFailingComponentsOrAllClear)
{
  auto good = AddComponent("U1");
  AddSquare(good, TopOverlay);
  CheckBoardComponentOutlines(Board, false, OutlineLayer, Status, Messages);
  // The status line names the outline layer even though the flag passed before it is false.
  EXPECT_EQ(Status.Text(), "Component Outline Layer : Mechanical 13\r\n");
  ASSERT_EQ(Messages.Count(), 1);
  EXPECT_EQ(Messages.GetObject(0)->MessageClass(), "Check Component Outline");
  EXPECT_EQ(Messages.GetObject(0)->MessageText(), "No Gap Errors");
  EXPECT_EQ(Messages.GetObject(0)->ImageIndex(), 3);

  auto bad = AddComponent("U2");
  AddSquare(bad, TopOverlay, 5000);
  Messages.Clear();
  CheckBoardComponentOutlines(Board, false, OutlineLayer, Status, Messages);
  // The failing U2 takes the place of the all-clear line, and the closed U1 gets no line of its
  // own.
  ASSERT_EQ(Messages.Count(), 1);
  EXPECT_EQ(Messages.GetObject(0)->MessageClass(), "Error");
  EXPECT_EQ(Messages.GetObject(0)->MessageText(), "Component Outline with Gap :U2");
  EXPECT_EQ(Messages.GetObject(0)->ImageIndex(), 4);
  EXPECT_EQ(Messages.GetObject(0)->Process(), "PCB:Zoom");

  Messages.Clear();
  CheckBoardComponentOutlines(nullptr, false, OutlineLayer, Status, Messages);
  // Without a board not even the all-clear message is written.
  EXPECT_EQ(Messages.Count(), 0);
}

TEST_F(ComponentOutlineChecksTest, TheLibraryCheckSelectsErrorObjectsAndReportsTheOutlineLayer)
{
  auto document = Sim.addDocument("PCBLIB", "Parts.PcbLib");
  auto library = std::make_shared<TSimLibrary>("Parts.PcbLib", document->Ctx);
  AttachLibrary(*Sim.PcbServer(), document, library);
  // The check receives neither a library nor a footprint, so the focused document and the current
  // component have to be set before it runs.
  Sim.focusDocument(document);
  // A second footprint makes sure that DIP8 is checked because it is current, not because it is
  // the only one.
  library->addFootprint("OTHER");
  auto footprint = library->addFootprint("DIP8");
  library->SetState_CurrentComponent(footprint);
  const auto add = [&](std::shared_ptr<TSimPrimitive> aChild, TV7_Layer aLayer)
  {
    aChild->Layer = aLayer;
    footprint->AddPCBObject(aChild);
    return aChild;
  };
  // Nothing on the outline layer; an open V on the top overlay.
  auto a = add(Track(0, 0, 5000, 5000), TopOverlay);
  auto b = add(Track(5000, 5000, 10000, 0), TopOverlay);
  CheckCurrentLibraryComponentOutlines(true, OutlineLayer, Status, Messages);
  // Both V tracks are selected as error objects, yet the report below stays all clear, since it
  // speaks for the outline layer, which is empty here.
  EXPECT_TRUE(a->Selected);
  EXPECT_TRUE(b->Selected);
  ASSERT_EQ(Messages.Count(), 1);
  EXPECT_EQ(Messages.GetObject(0)->MessageClass(), "PCBLIB Check Component Outline");
  EXPECT_EQ(Messages.GetObject(0)->MessageText(), "No Gap Errors");

  // An open shape on the outline layer is what the report lists.
  auto c = add(Track(0, 0, 7000, 0), OutlineLayer);
  Messages.Clear();
  CheckCurrentLibraryComponentOutlines(true, OutlineLayer, Status, Messages);
  EXPECT_TRUE(c->Selected);
  // The V on the overlay is still open, but its track does not stay selected from the first run.
  EXPECT_FALSE(a->Selected);
  ASSERT_EQ(Messages.Count(), 1);
  EXPECT_EQ(Messages.GetObject(0)->MessageClass(), "Error");
  EXPECT_EQ(Messages.GetObject(0)->MessageText(), "Component Outline Object with Gap");
}

TEST_F(ComponentOutlineChecksTest, LibraryErrorObjects)
{
  TInterfaceList list, errors;
  auto circle = Arc(300000, 0, 360);
  circle->Layer = TopOverlay;
  list.Add(circle);
  EXPECT_TRUE(FindOutlineGapObjects(list, Board, TopOverlay, errors));
  EXPECT_TRUE(errors.IsEmpty());
  auto track = Track(cBase, cBase, cBase + 5000, cBase);
  track->Layer = TopOverlay;
  list.Add(track);
  EXPECT_FALSE(FindOutlineGapObjects(list, Board, TopOverlay, errors));
  // The circle no longer stands alone and the track does not touch its start, yet only the circle,
  // which comes first in the list, is recorded.
  ASSERT_EQ(errors.Count(), 1);
  EXPECT_EQ(errors[0], std::shared_ptr<IHostInterface>(circle));
  EXPECT_EQ(CountListObjectsOnLayer(list, TopOverlay), 2);
  EXPECT_EQ(CountListObjectsOnLayer(list, BottomOverlay), 0);
}

} // namespace
