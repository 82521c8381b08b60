// The picture of an outline list on the clipboard: size, mapping, drawing, the two forms and the
// error boxes.
#include "geometry/GeometryNumbers.h"
#include "geometry/PcbObjectList.h"
#include "platform/rtl/FaultInjection.h"
#include "platform/ui/sim/DialogSim.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Metafile.h"
#include "tests/geometry/ClipperTestShapes.h"
#include "tests/support/OutlineElements.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

using namespace ClipperTestShapes;
using OutlineElements::Box;

namespace
{
// Checks the picture that an outline list puts on the clipboard. Each test builds outlines, copies
// them, then reads back the enhanced metafile, and in places the older metafile picture, to
// compare recorded drawing calls, sizes and messages. The clipboard is shared state, so the
// fixture empties it before and after each test, while its two scope members live around both
// steps. Failures are provoked by arming a named fault just before a copy and are judged by the
// error boxes shown and the formats left on the clipboard.
class ClipboardPictureTest : public ::testing::Test
{
protected:
  void SetUp() override { Clipboard().Clear(); }
  void TearDown() override { Clipboard().Clear(); }

  // Keeps the recorded order, so a test can index the result by drawing order without counting the
  // mapping and clipping records in between.
  static std::vector<TMetafileRecord> Drawn(const TMetafile& M, TMetafileRecordKind aKind)
  {
    std::vector<TMetafileRecord> R;
    for (const auto& Rec : M.Records)
      if (Rec.Kind == aKind)
        R.push_back(Rec);
    return R;
  }

  TDialogSimScope Dialogs;
  TFaultScope Faults;
};

TEST_F(ClipboardPictureTest, ThousandMilSquareMapsOneDeviceUnitPerMilWithYUp)
{
  // Coordinates are in host units here, so the factor makes each side exactly 1000 mil and the
  // expected logical coordinates come out as plain mils.
  auto Square1000 = Box(0, 0, 1000 * cHostUnitsPerMil, 1000 * cHostUnitsPerMil);
  Square1000->Colour = 0x0000FF;
  Square1000->CopyToClipboard();

  // The vectors are compared in order, so this fixes the sequence of the two forms as well as
  // their presence.
  EXPECT_EQ(Clipboard().Formats(), (std::vector<uint32_t>{CF_METAFILEPICT, CF_ENHMETAFILE}));
  const auto Emf = Clipboard().EnhMetafile();
  ASSERT_TRUE(Emf);
  EXPECT_TRUE(Emf->Enhanced);
  // The size is 40 per mil plus a fixed 400: 1000 * 40 + 400 = 40400.
  EXPECT_EQ(Emf->MMWidth, 40400);
  EXPECT_EQ(Emf->MMHeight, 40400);
  EXPECT_EQ(Emf->CreatedBy, "Tessarynth");
  EXPECT_EQ(Emf->Description, "Object List Data");

  const auto& R = Emf->Records;
  // Must stop the test when it fails, because the checks below index records 0 to 5 directly.
  ASSERT_GE(R.size(), 6u);
  EXPECT_EQ(R[0].Kind, mrSetMapMode);
  EXPECT_EQ(R[0].Value, MM_ANISOTROPIC);
  EXPECT_EQ(R[1].Kind, mrSetViewportOrg);
  EXPECT_EQ(R[1].Points[0], (TPoint{0, 0}));
  EXPECT_EQ(R[2].Kind, mrSetViewportExt);
  EXPECT_EQ(R[2].Points[0], (TPoint{1000, 1000}));
  EXPECT_EQ(R[3].Kind, mrSetWindowOrg);
  EXPECT_EQ(R[3].Points[0], (TPoint{-10, 1010}));
  EXPECT_EQ(R[4].Kind, mrSetWindowExt);
  EXPECT_EQ(R[4].Points[0], (TPoint{1000, 1000}));
  // The window extent is set twice and the later one counts. Its negative height is what turns the
  // y axis upwards.
  EXPECT_EQ(R[5].Kind, mrSetWindowExt);
  EXPECT_EQ(R[5].Points[0], (TPoint{1000, -1000}));
  // With window origin (-10, 1010) and extents 1000 over 1000 and 1000 over -1000, x gives 0 + 10
  // = 10 and y gives (0 - 1010) * -1 = 1010. The opposite corner gives 1010 and (1000 - 1010) * -1
  // = 10, so 10 units stay free at the left and top.
  EXPECT_EQ(LogicalToDevice(*Emf, {0, 0}), (TPoint{10, 1010}));
  EXPECT_EQ(LogicalToDevice(*Emf, {1000, 1000}), (TPoint{1010, 10}));

  const auto Lines = Drawn(*Emf, mrPolyline);
  ASSERT_EQ(Lines.size(), 4u);
  EXPECT_EQ(Lines[0].Points, (std::vector<TPoint>{{0, 0}, {1000, 0}}));
  for (const auto& L : Lines)
    EXPECT_EQ(L.Pen, (TPen{0x0000FF, 5, psSolid}));
  EXPECT_EQ(R.back().Kind, mrSelectClipRgn) << "the clip region is cleared before closing";

  const auto Pict = Clipboard().MetafilePict();
  ASSERT_TRUE(Pict.has_value());
  EXPECT_EQ(Pict->mm, MM_ANISOTROPIC);
  EXPECT_EQ(Pict->xExt, 40400);
  EXPECT_EQ(Pict->yExt, 40400);
  ASSERT_TRUE(Pict->hMF);
  EXPECT_FALSE(Pict->hMF->Enhanced);
  EXPECT_EQ(Pict->hMF->Records, Emf->Records) << "the same drawing in the older form";
  EXPECT_EQ(Pict->hMF->ConvertedMapMode, MM_ANISOTROPIC);
  EXPECT_TRUE(Pict->hMF->CreatedBy.empty());
  // The 16-byte block: mapping mode 8, the two extents 40400 (0x9DD0), the metafile's handle.
  const auto Block = Pict->Block();
  const uint32_t Handle = static_cast<uint32_t>(Pict->hMF->Handle());
  // A zero handle would let the last four bytes match a block in which the handle was never filled
  // in.
  ASSERT_NE(Handle, 0u);
  EXPECT_EQ(Block, (std::array<uint8_t, 16>{
                       8, 0, 0, 0, 0xD0, 0x9D, 0, 0, 0xD0, 0x9D, 0, 0, static_cast<uint8_t>(Handle),
                       static_cast<uint8_t>(Handle >> 8), static_cast<uint8_t>(Handle >> 16),
                       static_cast<uint8_t>(Handle >> 24)}));
  EXPECT_TRUE(Dialogs->Shown().empty());
}

TEST_F(ClipboardPictureTest, CirclesAreFilledEllipsesArcsRunCounterClockwiseOtherKindsLeaveNoTrace)
{
  TBoardOutlineObjectList L;
  L.Colour = 0x00FF00;
  L.AddCircle(500 * cHostUnitsPerMil, 500 * cHostUnitsPerMil, 100 * cHostUnitsPerMil);
  L.AddLine(0, 0, 1000 * cHostUnitsPerMil, 0);
  L.AddText(0, 0, 0, 10 * cHostUnitsPerMil, "Arial", "Hello", false, false, false);
  auto Slot = TOutlineObject::Create(etSlot, 0, 0, 100 * cHostUnitsPerMil, 0, 50 * cHostUnitsPerMil,
                                     0, 20 * cHostUnitsPerMil, 0, 0, false);
  L.Add(Slot);
  L.AddArc(0, 0, 0, 0, 0, 0, 200 * cHostUnitsPerMil, 0, 90);
  L.CopyToClipboard();

  const auto Emf = Clipboard().EnhMetafile();
  ASSERT_TRUE(Emf);
  const auto Ellipses = Drawn(*Emf, mrEllipse);
  ASSERT_EQ(Ellipses.size(), 1u);
  // The box runs from left and top to right and bottom with y upwards: centre 500 and radius 100
  // give (400, 600) and (600, 400).
  EXPECT_EQ(Ellipses[0].Points, (std::vector<TPoint>{{400, 600}, {600, 400}}));
  EXPECT_EQ(Ellipses[0].Brush, (TBrush{0x00FF00, bsSolid}));
  EXPECT_EQ(Ellipses[0].Pen, (TPen{0x00FF00, 5, psSolid}));
  const auto Arcs = Drawn(*Emf, mrArc);
  ASSERT_EQ(Arcs.size(), 1u);
  EXPECT_EQ(Arcs[0].ArcDirection, AD_COUNTERCLOCKWISE);
  // The first two points are the bounding box of radius 200 around the origin. The last two are
  // the start at 0 degrees, (200, 0), and the end at 90 degrees, (0, 200).
  EXPECT_EQ(Arcs[0].Points, (std::vector<TPoint>{{-200, 200}, {200, -200}, {200, 0}, {0, 200}}));
  EXPECT_EQ(Drawn(*Emf, mrPolyline).size(), 1u) << "the text and the slot are not drawn";
  EXPECT_TRUE(Dialogs->Shown().empty());
}

TEST_F(ClipboardPictureTest, PictureFromMilsEqualsPictureFromHostUnits)
{
  TOutlineLists Mils, Units;
  Mils.Add(Box(10, 20, 310, 220));
  // Reaches into negative coordinates, so the joint bounds start at -50 and not at the first box's
  // corner.
  Mils.Add(Box(-50, -50, 50, 50));
  Units.Add(Box(10 * cHostUnitsPerMil, 20 * cHostUnitsPerMil, 310 * cHostUnitsPerMil,
                220 * cHostUnitsPerMil));
  Units.Add(Box(-50 * cHostUnitsPerMil, -50 * cHostUnitsPerMil, 50 * cHostUnitsPerMil,
                50 * cHostUnitsPerMil));
  TBoardOutlineObjectList::CopyListsToClipboard(Mils, true);
  // Fetched before the next copy replaces the clipboard's contents, since both pictures are
  // compared afterwards.
  const auto FromMils = Clipboard().EnhMetafile();
  TBoardOutlineObjectList::CopyListsToClipboard(Units, false);
  const auto FromUnits = Clipboard().EnhMetafile();
  ASSERT_TRUE(FromMils && FromUnits);
  EXPECT_EQ(FromMils->Records, FromUnits->Records);
  // The width spans both boxes: from -50 to 310 is 360 mil, which gives 14800.
  EXPECT_EQ(FromMils->MMWidth, 360 * 40 + 400);
  EXPECT_EQ(FromMils->MMWidth, FromUnits->MMWidth);
  EXPECT_EQ(FromMils->MMHeight, FromUnits->MMHeight);
  // The same list is copied again below as mils, so scaling it in place would also spoil that
  // comparison.
  EXPECT_EQ(Mils.First()->GetRecord(0)->X1, 10.0) << "the caller's lists are not scaled";

  // The uncalled variants draw the same picture from mils and from metres.
  Mils.First()->CopyToClipboardInputInThou();
  const auto Thou = Clipboard().EnhMetafile();
  // One mil is 2.54e-5 metres, so this is the first box of the mil list in metres.
  auto Metres = Box(10 * 2.54e-5, 20 * 2.54e-5, 310 * 2.54e-5, 220 * 2.54e-5);
  Metres->CopyToClipboardInputInMeters();
  EXPECT_EQ(Clipboard().EnhMetafile()->Records, Thou->Records);
}

TEST_F(ClipboardPictureTest, ThePictureReplacesWhatTheClipboardHeld)
{
  Clipboard().SetAsText("earlier");
  Box(0, 0, cHostUnitsPerMil, cHostUnitsPerMil)->CopyToClipboard();
  EXPECT_EQ(Clipboard().Formats(), (std::vector<uint32_t>{CF_METAFILEPICT, CF_ENHMETAFILE}));
  EXPECT_FALSE(Clipboard().IsOpen());
}

TEST_F(ClipboardPictureTest, NothingToDrawLeavesTheClipboardAsItWas)
{
  Clipboard().SetAsText("the user's copy");
  // Taken after the text is set, so only changes made by the copies below would show.
  const int Changes = Clipboard().ChangeCount();
  TOutlineLists None;
  TBoardOutlineObjectList::CopyListsToClipboard(None, false);
  TOutlineLists EmptyLists;
  // A list without elements is a separate case from having no lists at all, and both must count as
  // nothing to draw.
  EmptyLists.Add(std::make_shared<TBoardOutlineObjectList>());
  TBoardOutlineObjectList::CopyListsToClipboard(EmptyLists, true);
  TBoardOutlineObjectList().CopyToClipboard();
  EXPECT_EQ(Clipboard().AsText(), "the user's copy");
  // Catches a copy that touches the clipboard yet leaves the same text, which the text comparison
  // alone would miss.
  EXPECT_EQ(Clipboard().ChangeCount(), Changes);
  EXPECT_TRUE(Dialogs->Shown().empty());
}

TEST_F(ClipboardPictureTest, FailuresEndInErrorBoxesAndThePictureIsFinishedWhereItCanBe)
{
  {
    SCOPED_TRACE("drawing fails");
    // The count selects the call that fails: the first side of the box is drawn, the second fails,
    // and one polyline remains in the finished picture.
    TFaultInjection::Arm("MetafileDraw", 2);
    Box(0, 0, cHostUnitsPerMil, cHostUnitsPerMil)->CopyToClipboard();
    ASSERT_EQ(Dialogs->Shown().size(), 1u);
    EXPECT_EQ(Dialogs->ShownTexts()[0],
              "Exception writing elements to clipboard : Metafile drawing failed");
    const auto Emf = Clipboard().EnhMetafile();
    ASSERT_TRUE(Emf);
    EXPECT_EQ(Drawn(*Emf, mrPolyline).size(), 1u) << "no element is drawn after the failure";
    EXPECT_TRUE(Clipboard().HasFormat(CF_METAFILEPICT));
  }
  // Failures while handing the picture over: each form fails on its own, and a
  // clipboard that cannot be opened keeps what it held.
  const struct
  {
    const char* Fault;
    const char* Message;
    // Formats expected on the clipboard after the fault. CF_TEXT stands for the earlier text
    // surviving.
    std::vector<uint32_t> Formats;
  } Handovers[] = {
      {"GetWinMetaFileBits",
       "Exception in MetaFilePict transfer to clipboard : GetWinMetaFileBits failed",
       {CF_ENHMETAFILE}},
      {"CopyEnhMetaFile",
       "Exception in EMF transfer to clipboard : CopyEnhMetaFile failed",
       {CF_METAFILEPICT}},
      {"ClipboardOpen",
       "Exception in MetaFilePict transfer to clipboard : Cannot open clipboard",
       {CF_TEXT}},
  };
  for (const auto& H : Handovers)
  {
    SCOPED_TRACE(H.Fault);
    TFaultInjection::Reset();
    // The messages are compared as a whole list below, so boxes from the previous case must be
    // gone.
    Dialogs->ClearRecord();
    Clipboard().SetAsText("kept");
    // Armed only after the text is in place, so that the fault hits the copy and not the
    // preparation.
    TFaultInjection::Arm(H.Fault, 1);
    Box(0, 0, cHostUnitsPerMil, cHostUnitsPerMil)->CopyToClipboard();
    // Disarmed before the clipboard is inspected, so the checks themselves run without a fault.
    TFaultInjection::Reset();
    // Exactly one box is expected, even when the clipboard cannot be opened and neither form
    // arrives.
    EXPECT_EQ(Dialogs->ShownTexts(), std::vector<std::string>{H.Message});
    EXPECT_EQ(Clipboard().Formats(), H.Formats);
    EXPECT_FALSE(Clipboard().IsOpen());
  }
  TFaultInjection::Reset();
  Dialogs->ClearRecord();
  Clipboard().SetAsText("kept");
  {
    SCOPED_TRACE("the canvas cannot be made");
    TFaultInjection::Arm("CreateMetafileCanvas", 1);
    Box(0, 0, cHostUnitsPerMil, cHostUnitsPerMil)->CopyToClipboard();
    const auto Texts = Dialogs->ShownTexts();
    // The copy carries on after the canvas fails, so the drawing step and the handover each add a
    // box of their own.
    ASSERT_EQ(Texts.size(), 3u);
    EXPECT_EQ(Texts[0],
              "Exception in Create Metafile or Metafile Canvas : Cannot create metafile canvas");
    // Searching backwards from position 0 can only match at the start, so this tests the prefix
    // and leaves the rest of the message open.
    EXPECT_EQ(Texts[1].rfind("Exception writing elements to clipboard : ", 0), 0u);
    EXPECT_EQ(Texts[2].rfind("Exception in MetaFilePict transfer to clipboard : ", 0), 0u);
    EXPECT_EQ(Clipboard().AsText(), "kept");
    for (const auto& D : Dialogs->Shown())
      EXPECT_EQ(D.DlgType, mtError);
  }
}
} // namespace
