// Board files: the stack values of dielectric and solder-mask layers, and the "stackup" section
// (the copper order of the board's stack and the master stack of a rigid-flex board).
#include "platform/host/sim/SimBoardFileFormat.h"

using namespace BoardFileFormat;

namespace
{

// Converts stack data between JSON and the simulated board, in two independent pairs of functions.
// One pair handles the dielectric and solder-mask values of a single layer. The other handles the
// stackup section: ReadStackup fills the board's copper order, then builds the optional master
// stack, whose substacks go through the same head and copper-list helpers. Main-list entries are
// the board's own layer objects, while substack entries are separate objects that still point to
// the board's dielectrics.
const TNames cDielectricTypeNames{{eNoDielectric, "none"},
                                  {eCore, "core"},
                                  {ePrePreg, "prepreg"},
                                  {eSurfaceMaterial, "surfaceMaterial"}};

// The texts are the stored form of the style, for the board's stack and the master stack alike, so
// changing one changes the file format.
const TNames cStackStyleNames{{eLayerStack_Pairs, "layerPairs"},
                              {eLayerStacks_InsidePairs, "insidePairs"},
                              {eLayerStackBuildup, "buildUp"},
                              {eLayerStackCustom, "custom"}};

// Decides by partition, so one case covers a whole group such as the mid layers. A solder-mask or
// dielectric layer gives false, and ReadCopperEntry then refuses the entry.
bool IsCopperLayer(TV7_Layer aLayer)
{
  switch (GetLayerPartition(aLayer))
  {
  case eV7_TopLayer:
  case eMidLayers:
  case eInternalPlaneLayers:
  case eV7_BottomLayer:
    return true;
  default:
    return false;
  }
}

/// One copper entry of a stack: {"layer", "copper", "dielectric"}. aCopy makes a sub-stack's own
/// layer object instead of setting the board's.
std::shared_ptr<TSimLayerObject> ReadCopperEntry(TReader& aReader, TSimBoard& aBoard,
                                                 const TJson& aJson, const std::string& aPath,
                                                 bool aCopy)
{
  TReader::NeedObject(aJson, aPath);
  TReader::NoUnknownKeys(aJson, aPath, {"layer", "copper", "dielectric"});
  auto idIt = aJson.find("layer");
  if (idIt == aJson.end())
    TReader::Fail(aPath + ".layer", "missing");
  const TV7_Layer id = TReader::Layer(*idIt, aPath + ".layer");
  if (!IsCopperLayer(id))
    TReader::Fail(aPath + ".layer", "not a signal layer or plane");
  // Reached only after the copper check, so a refused id never gets this far. A copy needs the
  // board's layer as well, because it takes its name from there.
  auto boardLayer = aBoard.LayerStack->Ensure(id);
  // A copy takes over just the id and the name. Copper thickness set on the board's layer is not
  // carried over, so a substack entry without "copper" has the thickness a new layer object starts
  // with.
  auto layer = aCopy ? std::make_shared<TSimLayerObject>(id, boardLayer->Name, true) : boardLayer;
  if (!aCopy)
    layer->InStack = true;
  if (auto it = aJson.find("copper"); it != aJson.end())
    layer->CopperThickness = aReader.Size(*it, aPath + ".copper");
  // A board layer may still hold a dielectric from before. Clearing it makes a missing
  // "dielectric" mean none below, which matches WriteCopperList leaving the key out for a null
  // pointer.
  layer->DielectricBelow = nullptr;
  if (auto it = aJson.find("dielectric"); it != aJson.end())
  {
    const TV7_Layer dielectric = TReader::Layer(*it, aPath + ".dielectric");
    if (GetLayerPartition(dielectric) != eMidDielectricLayers)
      TReader::Fail(aPath + ".dielectric", "not a dielectric layer");
    // A copy also gets the board's dielectric object, so a height changed there shows in each
    // stack that refers to it.
    layer->DielectricBelow =
        std::dynamic_pointer_cast<TSimDielectricLayer>(aBoard.LayerStack->Ensure(dielectric));
  }
  return layer;
}

std::vector<std::shared_ptr<TSimLayerObject>> ReadCopperList(TReader& aReader, TSimBoard& aBoard,
                                                             const TJson& aJson,
                                                             const std::string& aPath, bool aCopy)
{
  TReader::NeedArray(aJson, aPath);
  std::vector<std::shared_ptr<TSimLayerObject>> layers;
  // Covers this list alone: a layer may stand in the main list and again in several substacks, but
  // once in each.
  std::set<TV7_Layer> seen;
  for (size_t i = 0; i < aJson.size(); ++i)
  {
    const std::string path = aPath + "[" + std::to_string(i) + "]";
    auto layer = ReadCopperEntry(aReader, aBoard, aJson[i], path, aCopy);
    // For Top, Mid1, Top the third insertion finds the id already there, and the refusal names
    // element [2].
    if (!seen.insert(layer->Id).second)
      TReader::Fail(path + ".layer", "layer listed twice");
    layers.push_back(layer);
  }
  return layers;
}

// Thickness is written for each entry, so reading the list back does not depend on what the layer
// object held before.
TJson WriteCopperList(const std::vector<std::shared_ptr<TSimLayerObject>>& aLayers, bool aMetric)
{
  TJson list = TJson::array();
  for (const auto& layer : aLayers)
  {
    TJson entry = TJson::object();
    entry["layer"] = BoardFileLayerName(layer->Id);
    entry["copper"] = LengthToJson(layer->CopperThickness, aMetric);
    if (layer->DielectricBelow)
      entry["dielectric"] = BoardFileLayerName(layer->DielectricBelow->Id);
    list.push_back(entry);
  }
  return list;
}

/// Name, identifier and flex flag of a stack.
void ReadStackHead(TSimCopperOrder& aStack, const TJson& aJson, const std::string& aPath)
{
  // A key left out keeps the value the stack already has; this holds for all three.
  if (auto it = aJson.find("name"); it != aJson.end())
    aStack.Name = TReader::String(*it, aPath + ".name");
  if (auto it = aJson.find("id"); it != aJson.end())
    aStack.Id = TReader::String(*it, aPath + ".id");
  if (auto it = aJson.find("flex"); it != aJson.end())
    aStack.IsFlex = TReader::Bool(*it, aPath + ".flex");
}

void WriteStackHead(TSimCopperOrder& aStack, TJson& aJson)
{
  aJson["name"] = aStack.Name;
  aJson["id"] = aStack.Id;
  aJson["flex"] = aStack.IsFlex;
}

} // namespace

// The keys become known only for a layer class that has them, whether or not aJson holds them. On
// a layer that is no dielectric, "height" is neither read nor added to aKnown.
void BoardFileFormat::ReadLayerStackValues(TReader& aReader, TSimLayerObject& aLayer,
                                           const TJson& aJson, const std::string& aPath,
                                           TKnownKeys& aKnown)
{
  auto* dielectric = dynamic_cast<TSimDielectricLayer*>(&aLayer);
  if (!dielectric)
    return;
  aKnown.insert({"type", "height", "constant", "material"});
  if (auto it = aJson.find("type"); it != aJson.end())
    dielectric->Type =
        static_cast<TDielectricType>(TReader::Enum(*it, aPath + ".type", cDielectricTypeNames));
  if (auto it = aJson.find("height"); it != aJson.end())
    dielectric->Height = aReader.Size(*it, aPath + ".height");
  if (auto it = aJson.find("constant"); it != aJson.end())
    dielectric->Constant = TReader::Number(*it, aPath + ".constant");
  if (auto it = aJson.find("material"); it != aJson.end())
    dielectric->Material = TReader::String(*it, aPath + ".material");
  if (auto* mask = dynamic_cast<TSimSolderMaskLayer*>(&aLayer))
  {
    aKnown.insert("showDielectric");
    if (auto it = aJson.find("showDielectric"); it != aJson.end())
      mask->ShowDielectric = TReader::Bool(*it, aPath + ".showDielectric");
  }
}

// Writes only what differs from aBase. The base must hold the values the layer will have before it
// is read back, as the reader leaves a missing key's value alone.
void BoardFileFormat::WriteLayerStackValues(TSimLayerObject& aLayer, TSimLayerObject* aBase,
                                            TJson& aJson, bool aMetric)
{
  auto* dielectric = dynamic_cast<TSimDielectricLayer*>(&aLayer);
  if (!dielectric)
    return;
  // Null for a null aBase and for a base that is no dielectric layer; either way the four values
  // below are all written.
  auto* base = dynamic_cast<TSimDielectricLayer*>(aBase);
  if (!base || base->Type != dielectric->Type)
    aJson["type"] = NameOf(cDielectricTypeNames, dielectric->Type);
  if (!base || base->Height != dielectric->Height)
    aJson["height"] = LengthToJson(dielectric->Height, aMetric);
  if (!base || base->Constant != dielectric->Constant)
    aJson["constant"] = dielectric->Constant;
  if (!base || base->Material != dielectric->Material)
    aJson["material"] = dielectric->Material;
  auto* mask = dynamic_cast<TSimSolderMaskLayer*>(&aLayer);
  auto* baseMask = dynamic_cast<TSimSolderMaskLayer*>(aBase);
  // The base is tested for being a mask separately, since it may be a dielectric layer without
  // being a solder mask.
  if (mask && (!baseMask || baseMask->ShowDielectric != mask->ShowDielectric))
    aJson["showDielectric"] = mask->ShowDielectric;
}

void BoardFileFormat::ReadStackup(TReader& aReader, TSimBoard& aBoard, const TJson& aJson,
                                  const std::string& aPath)
{
  TReader::NeedObject(aJson, aPath);
  TReader::NoUnknownKeys(aJson, aPath, {"name", "id", "flex", "style", "layers", "master"});
  auto& stack = *aBoard.LayerStack;
  ReadStackHead(stack, aJson, aPath);
  if (auto it = aJson.find("style"); it != aJson.end())
    stack.Style =
        static_cast<TLayerStackStyle>(TReader::Enum(*it, aPath + ".style", cStackStyleNames));
  if (auto it = aJson.find("layers"); it != aJson.end())
  {
    // Explicit is set even for an empty array. It is what makes WriteStackup write the list again.
    stack.Order = ReadCopperList(aReader, aBoard, *it, aPath + ".layers", false);
    stack.Explicit = true;
  }
  // Without this key the board's MasterStack stays as it was.
  auto masterIt = aJson.find("master");
  if (masterIt == aJson.end())
    return;
  const std::string path = aPath + ".master";
  TReader::NeedObject(*masterIt, path);
  TReader::NoUnknownKeys(*masterIt, path, {"id", "count", "style", "substacks"});
  auto master = std::make_shared<TSimMasterLayerStack>();
  if (auto it = masterIt->find("id"); it != masterIt->end())
    master->Id = TReader::String(*it, path + ".id");
  if (auto it = masterIt->find("count"); it != masterIt->end())
  {
    // The range is checked on the 64-bit value, before the cast to int could cut it. Both 0 and
    // 1000000 are accepted.
    const int64_t count = TReader::Integer(*it, path + ".count");
    if (count < 0 || count > 1000000)
      TReader::Fail(path + ".count", "number out of range");
    master->CountValue = static_cast<int>(count);
  }
  if (auto it = masterIt->find("style"); it != masterIt->end())
    master->Style =
        static_cast<TLayerStackStyle>(TReader::Enum(*it, path + ".style", cStackStyleNames));
  if (auto it = masterIt->find("substacks"); it != masterIt->end())
  {
    TReader::NeedArray(*it, path + ".substacks");
    for (size_t i = 0; i < it->size(); ++i)
    {
      const std::string subPath = path + ".substacks[" + std::to_string(i) + "]";
      const TJson& entry = (*it)[i];
      TReader::NeedObject(entry, subPath);
      TReader::NoUnknownKeys(entry, subPath, {"name", "id", "flex", "layers"});
      auto sub = std::make_shared<TSimSubStack>();
      sub->Board = aBoard.LayerStack;
      ReadStackHead(*sub, entry, subPath);
      if (auto layersIt = entry.find("layers"); layersIt != entry.end())
        sub->Layers = ReadCopperList(aReader, aBoard, *layersIt, subPath + ".layers", true);
      master->Substacks_.push_back(sub);
    }
  }
  // Attached last, so a refusal inside a substack leaves the board's MasterStack untouched.
  aBoard.MasterStack = master;
}

// Gives JSON null when there is no explicit list, no master stack and no changed head value, which
// tells the caller that the section holds nothing to store.
TJson BoardFileFormat::WriteStackup(TSimBoard& aBoard, bool aMetric)
{
  auto& stack = *aBoard.LayerStack;
  // A freshly built stack supplies the values to compare with, so the defaults are not repeated
  // here.
  static const TSimLayerStack defaults;
  const bool headChanged = stack.Name != defaults.Name || stack.Id != defaults.Id ||
                           stack.IsFlex != defaults.IsFlex || stack.Style != defaults.Style;
  if (!stack.Explicit && !aBoard.MasterStack && !headChanged)
    return nullptr;
  TJson json = TJson::object();
  WriteStackHead(stack, json);
  if (stack.Style != defaults.Style)
    json["style"] = NameOf(cStackStyleNames, stack.Style);
  // A stack with only a changed name is written without "layers", so reading it back does not turn
  // its order into an explicit one.
  if (stack.Explicit)
    json["layers"] = WriteCopperList(stack.Order, aMetric);
  if (const auto& master = aBoard.MasterStack)
  {
    TJson out = TJson::object();
    out["id"] = master->Id;
    out["count"] = master->CountValue;
    out["style"] = NameOf(cStackStyleNames, master->Style);
    TJson substacks = TJson::array();
    for (const auto& sub : master->Substacks_)
    {
      TJson entry = TJson::object();
      WriteStackHead(*sub, entry);
      entry["layers"] = WriteCopperList(sub->Layers, aMetric);
      substacks.push_back(entry);
    }
    out["substacks"] = substacks;
    json["master"] = out;
  }
  return json;
}
