// Seeded random boards.
#include "platform/host/sim/SimBoardGenerator.h"

#include "platform/host/sim/SimPcb.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <random>

/// A two-pin component at (aX, aY) with its outline track on its side's overlay, named after aMade,
/// the count of objects made.
static void AddGeneratedComponent(TSimBoard& aBoard, std::mt19937& aRandom, TCoord aX, TCoord aY,
                                  int aMade)
{
  // One component in four goes to the bottom; the same flag later picks the overlay, so the
  // outline stays on the component's side.
  const bool bottom = aRandom() % 4 == 0;
  auto component = aBoard.addComponent("U" + IntToStr(aMade), "PKG" + IntToStr(aRandom() % 10), aX,
                                       aY, bottom ? BottomLayerV7() : TopLayerV7());
  const TCoord pitch = 50 * cHostUnitsPerMil;
  // Pins run rightwards from the component's own position: with aX at 1000 mil, pad 1 sits at 1000
  // and pad 2 at 1050.
  for (int pin = 0; pin < 2; ++pin)
  {
    auto pad = std::dynamic_pointer_cast<TSimPad>(NewSimObject(ePadObject));
    pad->Name = IntToStr(pin + 1);
    pad->X = aX + pin * pitch, pad->Y = aY;
    component->AddPCBObject(pad);
  }
  auto outline = std::dynamic_pointer_cast<TSimTrack>(NewSimObject(eTrackObject));
  outline->X1 = aX - pitch, outline->Y1 = aY - pitch, outline->X2 = aX + 2 * pitch,
  outline->Y2 = aY - pitch;
  outline->Layer = V6LayerToV7Layer(bottom ? eV6_BottomOverlay : eV6_TopOverlay);
  component->AddPCBObject(outline);
  component->DesignatorText->SetState_Size(40 * cHostUnitsPerMil);
}

void GenerateBoardObjects(TSimBoard& aBoard, int aCount, uint32_t aSeed, TCoord aExtent)
{
  // A fixed engine and hand-made draws, so that every platform makes the same board.
  std::mt19937 random(aSeed);
  // Both ends are included: draw(-5, 5) takes the remainder by 11 and adds -5. aLow must not
  // exceed aHigh.
  auto draw = [&](int64_t aLow, int64_t aHigh)
  {
    return static_cast<TCoord>(
        aLow + static_cast<int64_t>(random() % static_cast<uint64_t>(aHigh - aLow + 1)));
  };
  const TV7_Layer layers[] = {TopLayerV7(),         BottomLayerV7(),
                              MidLayerV7(1),        V6LayerToV7Layer(eV6_TopOverlay),
                              MechanicalLayerV7(1), V6LayerToV7Layer(eV6_KeepOutLayer)};
  // The 6 is the length of layers and must change with it.
  auto anyLayer = [&] { return layers[random() % 6]; };
  // The floor of 1 keeps draw(1, span) a valid range when aExtent is below 200.
  const TCoord span = std::max<TCoord>(aExtent / 200, 1); // objects are small against the board
  auto net = aBoard.addNet("GND");
  // Every object stays inside the square, so that no coordinate is negative.
  const TCoord margin = span + 150 * cHostUnitsPerMil;
  int made = 0;
  // A component adds 6 at once, so the total can pass aCount by up to 5: with aCount 10 and made
  // at 9, it ends at 15.
  while (made < aCount)
  {
    // These ranges need aExtent to be at least twice margin.
    const TCoord x = draw(margin, aExtent - margin), y = draw(margin, aExtent - margin);
    // The number of case labels sets each kind's share: six of twenty make tracks 30%, while the
    // default makes components 5%.
    switch (random() % 20)
    {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    {
      auto track = aBoard.addTrack(x, y, x + draw(-span, span), y + draw(-span, span),
                                   draw(1, 20) * cHostUnitsPerMil, anyLayer());
      if (random() % 4 == 0)
        track->Net = net;
      if (random() % 50 == 0)
        track->Keepout = true;
      ++made;
      break;
    }
    case 6:
    case 7:
      // Both draws are whole degrees, so the added 1.5 keeps the two angles from ever being equal:
      // 10 and 10 become 10 and 11.5.
      aBoard.addArc(x, y, draw(1, span), draw(0, 359), draw(0, 359) + 1.5,
                    draw(1, 20) * cHostUnitsPerMil, anyLayer());
      ++made;
      break;
    case 8:
    case 9:
      aBoard.addPad(IntToStr(made), x, y, draw(10, 100) * cHostUnitsPerMil,
                    draw(10, 100) * cHostUnitsPerMil,
                    random() % 2 ? draw(5, 40) * cHostUnitsPerMil : 0,
                    random() % 2 ? MultiLayerV7() : TopLayerV7());
      ++made;
      break;
    case 10:
    case 11:
      aBoard.addVia(x, y, draw(20, 60) * cHostUnitsPerMil, draw(8, 18) * cHostUnitsPerMil);
      ++made;
      break;
    case 12:
      aBoard.addText("T" + IntToStr(made), x, y, draw(20, 100) * cHostUnitsPerMil, anyLayer())
          ->SetState_Rotation(draw(0, 3) * 90.0);
      ++made;
      break;
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
    {
      // Offsets start at 1, so the fill has some width and height before any rotation.
      auto fill = aBoard.addFill(x, y, x + draw(1, span), y + draw(1, span), anyLayer());
      if (random() % 3 == 0)
        fill->SetState_Rotation(draw(0, 359));
      ++made;
      break;
    }
    default:
      // The engine goes by reference, so the component's draws advance the same sequence.
      AddGeneratedComponent(aBoard, random, x, y, made);
      made += 6; // the component, its two texts, two pads and a track
      break;
    }
  }
}
