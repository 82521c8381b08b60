// What a build records on each placed component's tag about its height: the height the component
// had on the PCB (none included) and how high its part's bodies stood in the part's own frame. A
// read back tells by it whether the part is still as it was built: then the model changed nothing
// of the component's height, whatever the part reads (a part made once for several components is
// as high as the first of them; a part built without a body reads no height at all).
#pragma once

#include "platform/cad/SldWorks.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

/// The tag parameter that holds the record (one a component's tag leaves unused otherwise).
inline constexpr const char* cBuiltHeightParameter = "SwSourcePcbFilename";

/// The lowest and highest point of a part's solid bodies along the part's own up axis (Z in the
/// front orientation, Y in the classic one, as the build stands parts), host units.
struct TPartHeightBox
{
  bool HasBody = false;
  int64_t Low = 0, High = 0;
};

/// One component's record.
struct TBuiltHeight
{
  bool Recorded = false;
  /// The component's height on the PCB, host units; 0: it had none.
  int64_t PcbHeight = 0;
  /// Its part as built.
  TPartHeightBox Part;
  /// The component's place among the PCB's components (0 the first); -1: not recorded (a build
  /// before the record held it). A new PCB made from the model lists its components in this order,
  /// so that the next build numbers them and shares their parts as the first one did.
  int64_t Order = -1;

  /// "Height=<host units>;Part=<low>,<high>", or "Part=none" for a part without a body; then
  /// ";Order=<place>" where the place is recorded.
  std::string Text() const;
  /// The record of such a text; not Recorded when the text does not read.
  static TBuiltHeight FromText(const std::string& aText);
};

/// Reads the parts' boxes once per part file: the components of one part share it.
class TPartHeightBoxes
{
public:
  /// aMetresPerHostUnit: the scale of the model's lengths; aFront: the model's orientation, which
  /// names the axis a part stands up along (a box across it would change when a part made for the
  /// other side is mirrored in its plane).
  TPartHeightBoxes(double aMetresPerHostUnit, bool aFront)
      : FMetresPerHostUnit(aMetresPerHostUnit), FUpAxis(aFront ? 2 : 1)
  {
  }
  /// The box of the component's part (no body when it places no part).
  TPartHeightBox Of(const std::shared_ptr<IComponent2>& aComponent);
  /// Whether the component's part still stands as recorded (within aTolerance host units).
  bool AsBuilt(const TBuiltHeight& aRecord, const std::shared_ptr<IComponent2>& aComponent,
               double aTolerance);

private:
  double FMetresPerHostUnit;
  /// The index of the up axis in a box's low corner.
  int FUpAxis;
  std::unordered_map<std::string, TPartHeightBox> FByFile;
};

/// Writes the record of a component placed for a PCB component of height aPcbHeight (host units,
/// 0: none) at the place aOrder among the PCB's components (-1: unknown) on its tag; false when it
/// cannot be written.
bool RecordBuiltHeight(const std::shared_ptr<IAttribute>& aTag,
                       const std::shared_ptr<IComponent2>& aComponent, int64_t aPcbHeight,
                       int64_t aOrder, TPartHeightBoxes& aBoxes);
