// Creators of host texts and the copying of texts between boards.
#include "pcbaccess/TextCreators.h"

#include "pcbaccess/PrimitiveCreators.h"
#include "pcbaccess/PrimitiveFactory.h"
#include "platform/host/PcbStrokes.h"

namespace
{

/// The host has no font 0; it stands for the first font.
constexpr int cFirstFontId = 1;

} // namespace

// Gets an empty text object from the factory and then sets its properties one by one. The other
// creators here build on it, so a new text property needs to be set in this one place and passed
// through by them.
std::shared_ptr<IPCB_Text>
CreateTextPrimitive(TCoord aX, TCoord aY, TCoord aSize, TCoord aWidth, TCoord aTrueTypeBorder,
                    double aRotation, int aFontId, TV7_Layer aLayer, bool aMirror, bool aMoveable,
                    bool aTrueType, bool aBold, bool aItalic, bool aInverted,
                    const std::string& aText, const std::string& aFontName)
{
  auto text = NewPcbObject<IPCB_Text>(eTextObject);
  if (!text)
    return nullptr;
  text->SetState_XLocation(aX);
  text->SetState_YLocation(aY);
  text->SetState_Size(aSize);
  text->SetState_Width(aWidth);
  text->SetState_Rotation(aRotation);
  // Font ids other than 0 go through unchanged; 0 becomes 1.
  text->SetState_FontID(aFontId == 0 ? cFirstFontId : aFontId);
  text->SetState_V7Layer(aLayer);
  text->SetState_Mirror(aMirror);
  text->SetState_Moveable(aMoveable);
  text->SetState_Text(aText);
  text->SetState_InvertedTTTextBorder(aTrueTypeBorder);
  text->SetState_UseTTFonts(aTrueType);
  text->SetState_Bold(aBold);
  text->SetState_Italic(aItalic);
  text->SetState_Inverted(aInverted);
  text->SetState_FontName(aFontName);
  return text;
}

// Hands over to AddTextWithFontToBoard with a border of 0 and the TrueType, bold, italic and
// inverted flags all false.
std::shared_ptr<IPCB_Text> AddTextToBoard(const std::shared_ptr<IPCB_Board>& aBoard, TCoord aX,
                                          TCoord aY, TCoord aSize, TCoord aWidth, double aRotation,
                                          int aFontId, TV7_Layer aLayer, bool aMirror,
                                          bool aMoveable, const std::string& aText)
{
  return AddTextWithFontToBoard(aBoard, aX, aY, aSize, aWidth, 0, aRotation, aFontId, aLayer,
                                aMirror, aMoveable, false, false, false, false, aText,
                                cStrokeTextFontName);
}

std::shared_ptr<IPCB_Text>
AddTextWithFontToBoard(const std::shared_ptr<IPCB_Board>& aBoard, TCoord aX, TCoord aY,
                       TCoord aSize, TCoord aWidth, TCoord aTrueTypeBorder, double aRotation,
                       int aFontId, TV7_Layer aLayer, bool aMirror, bool aMoveable, bool aTrueType,
                       bool aBold, bool aItalic, bool aInverted, const std::string& aText,
                       const std::string& aFontName)
{
  // Tested before the text is made, so no text is created without a board to take it.
  if (!aBoard)
    return nullptr;
  auto text = CreateTextPrimitive(aX, aY, aSize, aWidth, aTrueTypeBorder, aRotation, aFontId,
                                  aLayer, aMirror, aMoveable, aTrueType, aBold, aItalic, aInverted,
                                  aText, aFontName);
  // The text is added after its properties are set, so the board receives it complete.
  if (text)
    aBoard->AddPCBObject(text);
  return text;
}

// Builds a temporary stroke-font text, lets the host break it into strokes and puts a track on the
// board for each. Size, rotation, mirroring and font act through the text, so the stroke
// coordinates are used as they come.
void AddTextAsStrokeTracks(const std::shared_ptr<IPCB_Board>& aBoard, TCoord aX, TCoord aY,
                           TCoord aSize, TCoord aWidth, double aRotation, int aFontId,
                           TV7_Layer aLayer, bool aMirror, bool aMoveable, const std::string& aText)
{
  if (!aBoard)
    return;
  // The text is made only to be drawn: its strokes go on the board, the text itself never does.
  auto text =
      CreateTextPrimitive(aX, aY, aSize, aWidth, 0, aRotation, aFontId, aLayer, aMirror, aMoveable,
                          false, false, false, false, aText, cStrokeTextFontName);
  if (!text)
    return;
  auto strokes = text->ConvertToStrokeArray();
  // No stroke array means nothing is drawn; the board is still unchanged at this point.
  if (!strokes)
    return;
  const int count = strokes->GetState_Count();
  // Stroke records are numbered from 1, so the loop includes count: 3 strokes are read as 1, 2 and
  // 3.
  for (int i = 1; i <= count; ++i)
  {
    const TStrokeRecord stroke = strokes->GetState_StrokeRecord(i);
    // Width and layer are read back from the text, so the tracks follow what the host stored.
    AddTrackToBoard(aBoard, stroke.x1, stroke.y1, stroke.x2, stroke.y2, text->GetState_Width(),
                    text->GetState_V7Layer(), nullptr);
  }
}

// Makes new texts from the properties of the sources, which are only read. Positions are copied as
// absolute coordinates, with no correction for boards whose origins differ. List entries that are
// not texts are skipped, and an empty target board gets nothing because the add functions return
// early.
void CopyTextsToBoard(const std::shared_ptr<IPCB_Board>& aBoard, const TInterfaceList& aTexts,
                      TV7_Layer aLayer)
{
  for (int i = 0; i < aTexts.Count(); ++i)
  {
    auto source = aTexts.ItemAs<IPCB_Text>(i);
    if (!source)
      continue;
    // The two kinds need separate paths because the stroke-font creator takes no border, style
    // flags or font name.
    if (source->GetState_UseTTFonts())
    {
      // The layer is the one property not taken from the source here; the literal true is the
      // TrueType flag, already known from the test above.
      AddTextWithFontToBoard(aBoard, source->GetState_XLocation(), source->GetState_YLocation(),
                             source->GetState_Size(), source->GetState_Width(),
                             source->GetState_InvertedTTTextBorder(), source->GetState_Rotation(),
                             source->GetState_FontID(), aLayer, source->GetState_Mirror(),
                             source->GetState_Moveable(), true, source->GetState_Bold(),
                             source->GetState_Italic(), source->GetState_Inverted(),
                             source->GetState_Text(), source->GetState_FontName());
    }
    else
    {
      // The literal true is the moveable flag, so a locked source still gives a copy that can be
      // moved. Border and style flags of the source are dropped, as AddTextToBoard sets them to 0
      // and false.
      AddTextToBoard(aBoard, source->GetState_XLocation(), source->GetState_YLocation(),
                     source->GetState_Size(), source->GetState_Width(), source->GetState_Rotation(),
                     source->GetState_FontID(), aLayer, source->GetState_Mirror(), true,
                     source->GetState_Text());
    }
  }
}
