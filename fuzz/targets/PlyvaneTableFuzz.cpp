// Plyvane stack-up tables: any text, read as the raw form (element in cell 1) and as the table form
// (element in a named column), goes through every reader of the table; only the table's index error
// (EListError) and a cell that is no number (EConvertError) may escape, as the readers document.
#include "board3d/MultiLayerObjectList.h"
#include "core/DataHolderList.h"
#include "fuzz/FuzzTarget.h"
#include "platform/host/Client.h"
#include "platform/host/sim/SimHost.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/TextCodec.h"

#include <memory>

namespace
{

/// Runs one reader; the documented errors end it, any other escapes to the engine as a finding.
template <typename TReader>
void Guarded(TReader aReader)
{
  try
  {
    aReader();
  }
  catch (const EListError&)
  {
  }
  catch (const EConvertError&)
  {
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
  // The combined paddings are reported in the Messages panel of a host.
  static TSimHost host;
  static const bool attached = (SetClient(host.Client()), true);
  (void)attached;
  TStringList lines;
  lines.SetText(DecodeTextFile(FuzzText(aData, aSize)));
  TDataHolderList table;
  table.LoadFromStringList(',', lines);

  TMlStackUp rawStack = suLayerPairs;
  Guarded(
      [&]
      {
        TPlyvaneUnits units = suMil;
        TMultiLayerObjectList::GetPlyvaneStackDataCountAndUnits(table, units);
      });
  Guarded([&] { TMultiLayerObjectList::CountCoresFromCsvData(table); });
  Guarded([&] { TMultiLayerObjectList::PlyvaneRawDataCheck(table); });
  Guarded([&] { TMultiLayerObjectList::PlyvaneCsvDataCheck(table); });
  Guarded([&] { rawStack = TMultiLayerObjectList::GetStackupTypeFromPlyvaneRawData(table); });
  Guarded([&] { TMultiLayerObjectList::GetStackupTypeFromPlyvaneCsv(table); });
  for (int i = 0; i < table.Count() && i < 64; ++i)
    Guarded([&] { TMultiLayerObjectList::GetLayerType(1, *table.GetRecord(i)); });

  Guarded(
      [&]
      {
        TMultiLayerObjectList raw;
        raw.PopulateFromPlyvane(table, rawStack);
        raw.AddPlyvaneDiffPairRuleSetsToLayers(table);
      });
  Guarded([&] { TMultiLayerObjectList::CreateFromPlyvane(table); });
  Guarded(
      [&]
      {
        TMultiLayerObjectList internal;
        internal.PopulateFromPlyvaneAsInternalLayerPairs(table);
      });
  Guarded(
      [&]
      {
        TMultiLayerObjectList pairs;
        pairs.PopulateFromPlyvaneAsVedidiLayerPairs(table);
      });
  return 0;
}
