// The board 3D data object's texts and polygons of a layer: TrueType texts as sketch texts or
// outline contours, stroke texts as united closed shapes, poured polygon regions; each list tagged
// with how it was made.
#include "board3d/Board3dNumbers.h"
#include "board3d/Pcb3dData.h"
#include "board3d/ReaderSupport.h"
#include "geometry/PackedShape.h"
#include "geometry/VedidiPolygonClipperUtils.h"
#include "pcbaccess/PolygonsAndTexts.h"
#include "pcbaccess/PrimitivesToOutline.h"

namespace
{

/// Gives every list the tag and moves them, in order, from aFrom into aTo.
void TagAndMove(TOutlineLists& aFrom, const TSharedText& aTag, TOutlineLists& aTo)
{
  // The lists share the tag's text: a layer's texts make many of them.
  for (const auto& list : aFrom)
    list->AttributeName = aTag;
  TBoardOutlineObjectList::MoveObjectsFromListsToLists(aFrom, aTo);
}

} // namespace

void TCommonPcb3DFormAdV8::TextElementsToLists(TV7_Layer aLayer, TOutlineLists& TextLists)
{
  TInterfaceList texts;
  GetLayerTexts(FBoard, aLayer, texts);
  TextElementsToObjectList(texts, aLayer, TextLists);
}

void TCommonPcb3DFormAdV8::TextElementsToObjectList(const TInterfaceList& aTextElements,
                                                    TV7_Layer /*aLayer*/, TOutlineLists& Lists)
{
  auto progress = OpenProgress("Text", aTextElements.Count());
  // One list takes the strokes of each stroke text in turn.
  TBoardOutlineObjectList lines;
  // The united texts of a large board would hold the most elements of the whole build at once:
  // they wait packed when the caller works on one shape at a time. A rigid-flex board's filter
  // and the kept outline copy work on them all, so there they stay as they are.
  TShapePacker packer;
  const bool pack = fPackTextShapes && !fIsRigidFlexPcb && !FKeepTempPcb;
  for (const auto& item : aTextElements)
  {
    StepProgress();
    const auto text = std::dynamic_pointer_cast<IPCB_Text>(item);
    if (!text)
      continue;
    if (text->GetState_UseTTFonts())
    {
      auto list = std::make_shared<TBoardOutlineObjectList>();
      if (TrueTypeTextToOutlineObject(text, *list) >= 0)
        list->AttributeName = "VedidiSketchTextId";
      Lists.Add(list);
    }
    else
    {
      lines.Clear();
      StrokeTextToOutlineLines(text, lines);
      StrokeTextToObjectLists(lines, Lists, pack ? &packer : nullptr);
    }
  }
}

void TCommonPcb3DFormAdV8::StrokeTextToObjectLists(TBoardOutlineObjectList& aLines,
                                                   TOutlineLists& TextLists, TShapePacker* aPacker)
{
  TOutlineLists shapes;
  TVedidiPolygonClipper clipper;
  if (!clipper.ElementsToShapes(aLines, shapes))
    FErrorReportList->Add("Failed to create outlines for Stroke text");
  for (const auto& shape : shapes)
    if (!shape->MakeShapeOfLoop(cStrokeShapeToleranceInHostUnits))
      FErrorReportList->Add("Failed to close shape for Stroke text");
  if (aPacker)
    for (int i = 0; i < shapes.Count(); ++i)
      shapes.SetItem(i, aPacker->Pack(shapes.Items(i)));
  static const TSharedText strokeTag("VedidiStrokeFontShapeId");
  TagAndMove(shapes, strokeTag, TextLists);
}

void TCommonPcb3DFormAdV8::GetSketchTextElements(TV7_Layer aLayer, TOutlineLists& SketchTextLists)
{
  TInterfaceList texts;
  GetLayerTexts(FBoard, aLayer, texts);
  for (const auto& item : texts)
  {
    auto list = std::make_shared<TBoardOutlineObjectList>();
    if (TrueTypeTextToOutlineObject(std::dynamic_pointer_cast<IPCB_Text>(item), *list) < 0)
      continue;
    list->AttributeName = "VedidiSketchTextId";
    SketchTextLists.Add(list);
  }
}

void TCommonPcb3DFormAdV8::TrueTypeFontToShapeList(const std::shared_ptr<IPCB_Text>& aTextEelemet,
                                                   const std::string& aId, TOutlineLists& Lists)
{
  if (!aTextEelemet)
    return;
  const auto polygon = aTextEelemet->GetTrueTypeTextOutlineGeometricPolygon();
  if (!polygon || polygon->GetState_Count() == 0)
  {
    FErrorReportList->Add("Failed to process true type text : " + aTextEelemet->GetState_Text());
    return;
  }
  TOutlineLists contours;
  GeometricPolygonToOutlineLists(polygon, contours);
  TagAndMove(contours, TSharedText(aId), Lists);
}

void TCommonPcb3DFormAdV8::PolygonShapesToLists(TV7_Layer aLayer, TOutlineLists& Lists)
{
  TOutlineLists regions;
  PolygonRegionsToLists(FBoard, aLayer, regions);
  TagAndMove(regions, "VedidiPolygonShapeId", Lists);
}
