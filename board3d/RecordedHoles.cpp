// The mounting holes a model records: written by the builder, read back by the import.
#include "board3d/RecordedHoles.h"

#include "board3d/Board3dNumbers.h"
#include "pcbaccess/HostCoords.h"
#include "platform/host/PcbPrimitives.h"
#include "platform/rtl/SysUtils.h"

#include <cmath>
#include <vector>

namespace
{

// X fills the upper 32 bits and Y the lower. Both pass through uint32_t first, because a negative
// Y widened directly would set all the upper bits and swamp X: (1, -1) gives 0x00000001FFFFFFFF.
uint64_t KeyOf(TCoord aX, TCoord aY)
{
  return (static_cast<uint64_t>(static_cast<uint32_t>(aX)) << 32) | static_cast<uint32_t>(aY);
}

/// A rotation is recorded as a whole number of steps: the text reads back the same whatever the
/// user's number format.
std::string RotationText(double aDegrees)
{
  // fmod drops whole turns and keeps the sign, so 450.5 degrees is recorded as 90.5 and -90 stays
  // negative. That also keeps the step count within the 32 bits ReadRotation parses.
  return IntToStr(
      static_cast<int64_t>(std::llround(std::fmod(aDegrees, 360) * cRecordedStepsPerDegreeFactor)));
}

bool ReadRotation(const std::string& aText, double& aDegrees)
{
  int32_t Steps = 0;
  if (!TryStrToInt(aText, Steps))
    return false;
  aDegrees = Steps / cRecordedStepsPerDegreeFactor;
  return true;
}

} // namespace

std::string TRecordedHoles::TextOf(const TInterfaceList& aPads, TCoord aXOrigin, TCoord aYOrigin)
{
  std::string Text;
  for (const auto& Item : aPads)
  {
    const auto Pad = std::dynamic_pointer_cast<IPCB_Pad>(Item);
    const bool Slot = Pad && Pad->GetState_HoleType() == eSlotHole;
    if (!Pad || (Pad->GetState_HoleType() != eRoundHole && !Slot))
      continue;
    const std::string Name = Pad->GetState_Name();
    // FromText refuses an entry with an empty first field, so a nameless pad is not written
    // either.
    if (Name.empty() || Name.find_first_of(",;") != std::string::npos)
      continue;
    if (!Text.empty())
      Text += ";";
    // Widened to 64 bits before the origin is taken off, so the subtraction itself cannot
    // overflow.
    Text += Name + "," + IntToStr(int64_t{Pad->GetState_XLocation()} - aXOrigin) + "," +
            IntToStr(int64_t{Pad->GetState_YLocation()} - aYOrigin) + "," +
            IntToStr(Pad->GetState_TopXSize()) + "," + IntToStr(Pad->GetState_TopYSize());
    if (Slot)
      Text += "," + RotationText(Pad->GetState_Rotation()) + "," +
              RotationText(Pad->GetState_HoleRotation());
  }
  return Text;
}

TRecordedHoles TRecordedHoles::FromText(const std::string& aText)
{
  TRecordedHoles Holes;
  size_t Start = 0;
  while (Start < aText.size())
  {
    size_t End = aText.find(';', Start);
    if (End == std::string::npos)
      End = aText.size();
    const std::string Entry = aText.substr(Start, End - Start);
    // For the last entry this steps past the end of the text, which ends the loop.
    Start = End + 1;
    std::vector<std::string> Fields;
    for (size_t From = 0;;)
    {
      const size_t Comma = Entry.find(',', From);
      Fields.push_back(Entry.substr(From, Comma == std::string::npos ? Comma : Comma - From));
      if (Comma == std::string::npos)
        break;
      From = Comma + 1;
    }
    int32_t X = 0, Y = 0, XSize = 0, YSize = 0;
    TRecordedHole Hole;
    Hole.Slot = Fields.size() == 7;
    // The field count is tested first, so the indexes after it exist. Five fields make a round
    // hole, seven a slot.
    if ((Fields.size() != 5 && !Hole.Slot) || Fields[0].empty() || !TryStrToInt(Fields[1], X) ||
        !TryStrToInt(Fields[2], Y) || !TryStrToInt(Fields[3], XSize) ||
        !TryStrToInt(Fields[4], YSize) || XSize <= 0 || YSize <= 0)
      continue;
    if (Hole.Slot &&
        (!ReadRotation(Fields[5], Hole.Rotation) || !ReadRotation(Fields[6], Hole.HoleRotation)))
      continue;
    Hole.Name = Fields[0];
    Hole.XSize = XSize;
    Hole.YSize = YSize;
    // Of two entries with the same centre the first one stays, whereas Put replaces what is there.
    Holes.FByCentre.try_emplace(KeyOf(X, Y), Hole);
  }
  return Holes;
}

const TRecordedHole* TRecordedHoles::At(double aX, double aY) const
{
  if (FByCentre.empty())
    return nullptr;
  try
  {
    // The match is exact once both coordinates are rounded. The pointer returned leads into the
    // map, so it must not outlive this object.
    const auto Found = FByCentre.find(KeyOf(ToHostCoord(aX), ToHostCoord(aY)));
    return Found == FByCentre.end() ? nullptr : &Found->second;
  }
  catch (const EConvertError&)
  {
    return nullptr;
  }
}

void TRecordedHoles::Put(double aX, double aY, const TRecordedHole& aHole)
{
  try
  {
    FByCentre.insert_or_assign(KeyOf(ToHostCoord(aX), ToHostCoord(aY)), aHole);
  }
  catch (const EConvertError&)
  {
  }
}
