// Custom properties of the model's documents: the components' schematic parameters and designator
// lists written into their parts (per part configuration when asked), the project's document
// parameters into the assembly, the designator lists per assembly variant, the summary information
// of generated documents, the part cross-reference review and the report of the properties found
// in the placed parts.
#include "core/UiHelpers.h"
#include "geometry/PlacementPairing.h"
#include "platform/host/StatusBar.h"
#include "platform/rtl/PathUtils.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "swbuilder/SendToSw.h"
#include "swlayer/DesignatorLists.h"
#include "swlayer/SwModelUtils.h"

#include <unordered_map>
#include <unordered_set>

namespace
{

/// The configuration name a part's properties default to.
constexpr char cDefaultConfigName[] = "DEFAULT";
/// The parameter whose value keys the part-number and variant designator lists.
constexpr char cKeyParameter[] = "PN";

/// The product assembly's file name without folder and extension: the suffix of the
/// "DesList_" properties, so that each product keeps its own list in a shared part.
std::string AssemblyNameOf(const std::string& aAssemblyFileName)
{
  // Drops folder and extension, so "C:\Boards\Main.SLDASM" gives "Main" and the list property
  // becomes "DesList_Main".
  return ChangeFileExt(ExtractFileName(aAssemblyFileName), "");
}

/// The comma text of a designator list; empty without one.
std::string CommaTextOf(const std::shared_ptr<TStringList>& aList)
{
  // A record whose list was not populated yields an empty text, and the writers below write
  // nothing for an empty text.
  return aList ? aList->CommaText() : std::string();
}

/// The part document of an assembly record's component; empty without one.
std::shared_ptr<IModelDoc2> PartOf(const std::shared_ptr<TSwPartPlacementObject>& aRecord)
{
  return aRecord && aRecord->fSwComp ? aRecord->fSwComp->GetModelDoc() : nullptr;
}

/// Key of a footprint and part configuration, both upper-cased.
std::string FootprintConfigKey(const TIdfPartPlacementObject& aRecord)
{
  // The line break keeps the two names apart: without it, "AB" with "C" and "A" with "BC" would
  // share one key.
  return UpperCase(aRecord.fFootprint) + '\n' + UpperCase(aRecord.FPartConfig);
}

/// Whether the manager holds the text property aName (any case) with the value aValue already.
bool HoldsTextProperty(const std::shared_ptr<ICustomPropertyManager>& aManager,
                       const std::string& aName, const std::string& aValue)
{
  TStringList Properties;
  GetCustomTextProperties(aManager, Properties);
  // The entries are split at their first '=', so a value may itself contain '='. The name is
  // matched without regard to case but the value exactly, so a value that differs in case alone
  // counts as different and is written again.
  for (const auto& Property : Properties)
    if (const size_t Equals = Property.find('=');
        Equals != std::string::npos && SameText(Property.substr(0, Equals), aName))
      return Property.substr(Equals + 1) == aValue;
  return false;
}

} // namespace

// Turns the pairing round: AssemblyOf maps a board index to an assembly index, while
// fPcbOfSwRecord maps an assembly index to a board index. With three assembly records, AssemblyOf
// {1, -1, 0} becomes {2, 0, -1}. The table holds list positions, so the pairing has to run again
// after either list is refilled or reordered.
void TToSw::PairSwRecordsWithPcb()
{
  // By the tag the build gave each component, so that components of one designator take each
  // its own record; a designator alone pairs only where it names one record on each side.
  const auto Pairs = Placement::PairPlacementRecords(*FPartPlacementList, *fSwPartPlacementList);
  // Assigning sizes the table to the current assembly list and wipes the previous pairing; -1
  // stays for an assembly record without a board record.
  fPcbOfSwRecord.assign(static_cast<size_t>(fSwPartPlacementList->Count()), -1);
  for (size_t i = 0; i < Pairs.AssemblyOf.size(); ++i)
    if (const int j = Pairs.AssemblyOf[i]; j >= 0)
      fPcbOfSwRecord[static_cast<size_t>(j)] = static_cast<int>(i);
}

// Gives the board record paired with an assembly record, or null when there is none. It reads the
// table PairSwRecordsWithPcb filled, so that must have run for the current lists.
std::shared_ptr<TPartPlacementObject> TToSw::PcbRecordOfSw(int aSwIndex) const
{
  if (aSwIndex < 0 || static_cast<size_t>(aSwIndex) >= fPcbOfSwRecord.size())
    return nullptr;
  const int At = fPcbOfSwRecord[static_cast<size_t>(aSwIndex)];
  // The upper bound covers a board list that has become shorter since the pairing was made.
  return At >= 0 && At < FPartPlacementList->Count() ? FPartPlacementList->GetPcbRecord(At)
                                                     : nullptr;
}

// ---- summary information

void TToSw::SetSummaryInfo(const std::string& aTitle, const std::shared_ptr<IModelDoc2>& aDoc)
{
  if (!aDoc)
    return;
  aDoc->SetSummaryInfo(0, aTitle);
  aDoc->SetSummaryInfo(1, "Tessarynth");
  aDoc->SetSummaryInfo(4, "Automatically created by SolidWorks Vantori for Vedidi Designer");
}

// ---- parameters and designator lists into the parts

void TToSw::LoadParametersIntoSwParts(bool aExtCall)
{
  // Remembers whether this call opened the session, because only then may it close it at the end;
  // a session that was already open is left to its owner.
  bool ConnectedHere = false;
  if (aExtCall && !Connected())
  {
    // Without a session nothing is written, but the messages gathered so far are still shown.
    if (!InitialiseSettings(true))
    {
      DisplayReportsInMessagePanel(FProductName);
      return;
    }
    ConnectedHere = true;
    // AddCustomInfoToSwParts walks the placement lists, so they are loaded here before it runs.
    // With a connection already open, the lists are used as they stand.
    LoadPlaceListsForCompare();
  }
  AddCustomInfoToSwParts();
  // An internal caller keeps control of the session and of showing the reports, so its call ends
  // here.
  if (!aExtCall)
    return;
  if (ConnectedHere)
    EndSwSession();
  DisplayReportsInMessagePanel(FProductName);
}

// Goes through the assembly's records, finds the board record of each and writes that record's
// parameters and designator list into the part document. A part and configuration pair is handled
// once, by the first component that reaches it; later components with the same pair change
// nothing.
void TToSw::AddCustomInfoToSwParts()
{
  // The assembly being synchronised takes precedence; the session is asked for an assembly
  // document when there is none.
  std::shared_ptr<IModelDoc2> Assembly = FSyncAssembly;
  if (!Assembly)
    GetAssemblyDoc(false, Assembly);
  if (!Assembly)
  {
    NotDone("No assembly to write the custom properties into");
    return;
  }
  // Filled before the loop, since the list writers called inside it read both this list and the
  // lists kept in the board records.
  TStringList LibRefList;
  if (FAddDesList)
    PopulateDesLists(FUseConfigs, LibRefList);

  // Must come before the loop, which gets its board records through PcbRecordOfSw.
  PairSwRecordsWithPcb();
  // AddDesListForFootprintConfig fills this map when it finds it empty, so clearing it here is
  // what makes a new run gather the current designators.
  fDesListsOfFootprintConfig.clear();
  // With fRegionPartsWritten set, the handled pairs are shared by the calls that use that set, so
  // a part written in one call is skipped in the next. Otherwise the memory lasts for this run.
  std::unordered_set<std::string> PairsOfRun;
  auto& PairsHandled = fRegionPartsWritten ? *fRegionPartsWritten : PairsOfRun;
  int Count = 0;
  BeginProgress("Adding Custom Info to SW Parts", fSwPartPlacementList->Count());
  // Ends the progress display on the early return after StopCheck as well as at the normal end.
  const TScopeExit EndRun([] { EndProgress(); });
  for (int i = 0; i < fSwPartPlacementList->Count(); ++i)
  {
    const auto SwRecord = fSwPartPlacementList->GetPartRecordAs<TSwPartPlacementObject>(i);
    // A record without a counterpart on the board, or without an open part document, falls through
    // to the progress step and is not an error.
    const auto Record = SwRecord ? PcbRecordOfSw(i) : nullptr;
    const auto Part = Record ? PartOf(SwRecord) : nullptr;
    bool Written = false;
    if (Part)
    {
      TStringList Params;
      Record->SchParamsToList(Params);
      // The first entry has a special role: it names the configuration when FUseConfigs is set,
      // and the loop that writes the parameters starts at index 1.
      const std::string FirstParam = Params.Count() > 0 ? Params[0] : std::string();
      // A part configuration called "Default", in any case, counts as none. Outside FUseConfigs
      // mode such a record writes under the empty configuration name, which addresses the
      // document's own properties.
      const bool Configured =
          !Record->FPartConfig.empty() && UpperCase(Record->FPartConfig) != cDefaultConfigName;
      // The key joins the part's title with its target configuration: title "Res.SLDPRT" and part
      // configuration "A" give "Res.SLDPRT=A". The same part with configuration "B" is a separate
      // pair and is handled as well.
      const std::string PairText =
          Part->GetTitle() + "=" + (FUseConfigs ? FirstParam : Record->FPartConfig);
      std::shared_ptr<IConfiguration> Configuration;
      // For a pair seen before, insert reports false and Configuration stays null, which skips the
      // whole writing block. The pair is recorded before the lookup, so a configuration that was
      // not found is not looked up again for the next component.
      if (PairsHandled.insert(PairText).second)
        GetModelConfiguration(Part, Record->FPartConfig, Configuration);
      if (Configuration)
      {
        bool ConfigThere = true;
        if (FUseConfigs)
        {
          // The configuration has to exist before its property manager is asked for. Its old
          // properties are then cleared, so that parameters no longer present on the board do not
          // linger; a failure to clear is reported and the writing goes on.
          ConfigThere = AddConfigurationIfMissing(Part, FirstParam);
          if (ConfigThere &&
              !DeleteAllCustomProperties(Part->Extension()->CustomPropertyManager(FirstParam)))
            ReportComponentProblem("Problem deleting all custom info from " + Part->GetTitle() +
                                       " Config Name : " + FirstParam,
                                   Record->fComp);
        }
        // The empty name stands for properties of the document itself, used when neither
        // FUseConfigs nor a named part configuration applies.
        const std::string ConfigName =
            FUseConfigs ? FirstParam : (Configured ? Record->FPartConfig : std::string());
        // The value is passed before the name, as WritePartCustomProperty expects. The |= operator
        // does not short-circuit, so the remaining parameters are still written after one has
        // succeeded.
        if (ConfigThere)
          for (int k = 1; k < Params.Count(); ++k)
            Written |= WritePartCustomProperty(
                Part, Configuration, Record->fComp, ConfigName, Record->FDes,
                GetDataFromNameValueDelimitedString(Params[k], "=", false),
                GetDataFromNameValueDelimitedString(Params[k], "=", true));
        if (FAddDesList)
        {
          // The order of the tests matters: FUseConfigs wins over a named part configuration, and
          // that wins over FPartSelectionIndex. The lists read here must have been prepared by
          // PopulateDesLists, whose conditions have to be kept in step with these.
          if (FUseConfigs)
            AddDesListForConfig(Part, Configuration, *Record, FirstParam, LibRefList, Written);
          else if (Configured)
            AddDesListForFootprintConfig(Part, Configuration, *Record, Written);
          else if (FPartSelectionIndex == 2)
            AddDesListByLibRef(Part, Configuration, *Record, ConfigName, LibRefList, Written);
          else if (FPartSelectionIndex == 4)
            AddDesListByComment(Part, Configuration, *Record, ConfigName, Written);
          else
            AddDesListByFootprint(Part, Configuration, *Record, ConfigName, Written);
          // Written in addition to the list chosen above; its "DesList_PN_" name keeps the two
          // from overwriting one another.
          if (FPdmSupport)
            AddDesListByPartNumber(Part, Configuration, *Record, ConfigName, Written);
        }
      }
    }
    if (StopCheck())
      return;
    // A part is saved whenever anything was written into it, designator lists included, so
    // that nothing written is left unsaved.
    if (Written && SwSave(Part))
      ++Count;
    StepProgress();
  }
  if (Count > 0)
    FStatusReportList->Add("Custom Properties added to " + IntToStr(Count) + " parts");
  if (FUseConfigs)
    Assembly->ForceRebuild3(false);
}

// Prepares the sources the list writers read. The library reference lists go into aLibRefList as
// name and value entries, the others into the board records themselves. A new way of selecting
// parts needs its list filled here as well as its branch in AddCustomInfoToSwParts.
void TToSw::PopulateDesLists(bool aUseLibRef, TStringList& aLibRefList)
{
  if (aUseLibRef || FPartSelectionIndex == 2)
    GetLibRefVersesDesList(aLibRefList);
  if (FPartSelectionIndex == 4)
    FPartPlacementList->PopulateDesListsByComment();
  else
    FPartPlacementList->PopulateDesListsByFootprint();
  if (FPdmSupport)
    FPartPlacementList->PopulateDesListsByParameter();
}

// Replaces a property by deleting and adding it, and returns true only if a new value was written;
// the caller uses that result to decide whether to save the part. Note the order of the last two
// parameters: value first, then name. Both are strings, so swapping them would still compile.
bool TToSw::WritePartCustomProperty(const std::shared_ptr<IModelDoc2>& aPart,
                                    const std::shared_ptr<IConfiguration>&,
                                    const std::shared_ptr<IPCB_Component>& aComponent,
                                    const std::string& aConfigName, const std::string& aDes,
                                    const std::string& aValue, const std::string& aName)
{
  const std::string Title = aPart->GetTitle();
  const auto Manager = aPart->Extension()->CustomPropertyManager(aConfigName);
  // A value the part holds already is left as it is: nothing is written, and the part is not
  // saved for it.
  if (Manager && HoldsTextProperty(Manager, aName, aValue))
    return false;
  // If the old property cannot be removed, the problem is reported and no add is attempted.
  if (Manager && CustomPropertyExists(Manager, aName) && !DeleteCustomProperty(Manager, aName))
  {
    ReportComponentProblem("Problem deleting custom info from " + aDes + " | " + Title +
                               " Config Name : " + aConfigName + " - " + aName,
                           aComponent);
    return false;
  }
  // For the empty name the test stops at its first half, so no configuration is created for
  // document properties.
  if (aConfigName.empty() || AddConfigurationIfMissing(aPart, aConfigName))
  {
    // A configuration made just now has no manager yet.
    const auto Target = Manager ? Manager : aPart->Extension()->CustomPropertyManager(aConfigName);
    if (Target && AddTextCustomProperty(Target, aName, aValue))
      return true;
    ReportComponentProblem("Failed to add Custom Info to " + aDes + " | " + Title + " - " + aName,
                           aComponent);
    return false;
  }
  ReportComponentProblem(
      "Failed to add Configuration to  " + aDes + " | " + Title + " : " + aConfigName, aComponent);
  return false;
}

// Turns comma text into the text of a property: compressed when fFormatDesList is set, otherwise
// sorted and separated by spaces, so that "C1,C2" becomes "C1 C2". Callers test the result for
// being empty before they write.
void TToSw::FormatDesList(const std::string& aCommaText, std::string& aText)
{
  TStringList List;
  List.SetCommaText(aCommaText);
  if (fFormatDesList)
    aText = CompressDesignatorList(List, " ");
  else
  {
    SortDesignatorList(List);
    aText = JoinWithSpaces(List);
  }
}

// Writes "DesList" when the record's own part configuration matches the target name, ignoring
// case. The designators come from the library reference list under the configuration's name; a
// name not found there gives an empty text and nothing is written.
void TToSw::AddDesListForConfig(const std::shared_ptr<IModelDoc2>& aPart,
                                const std::shared_ptr<IConfiguration>& aConfiguration,
                                const TPartPlacementObject& aRecord, const std::string& aConfigName,
                                const TStringList& aLibRefList, bool& aWritten)
{
  if (!SameText(aRecord.FPartConfig, aConfigName))
    return;
  std::string Text;
  FormatDesList(aLibRefList.Values(aConfigName), Text);
  if (!Text.empty())
    aWritten |= WritePartCustomProperty(aPart, aConfiguration, aRecord.fComp, aConfigName,
                                        aRecord.FDes, Text, "DesList");
}

// Writes the designators of the components that share both footprint and part configuration. If R1
// and R2 have footprint "0603" with configuration "A" and R3 has "0603" with "B", the list written
// for R1 holds R1 and R2. The property goes into the part configuration itself, under the plain
// name "DesList".
void TToSw::AddDesListForFootprintConfig(const std::shared_ptr<IModelDoc2>& aPart,
                                         const std::shared_ptr<IConfiguration>& aConfiguration,
                                         const TPartPlacementObject& aRecord, bool& aWritten)
{
  // The designators of every footprint and configuration, gathered once per request.
  if (fDesListsOfFootprintConfig.empty())
    for (int i = 0; i < FPartPlacementList->Count(); ++i)
      if (const auto R = FPartPlacementList->GetPartRecord(i))
        fDesListsOfFootprintConfig[FootprintConfigKey(*R)].Add(R->FDes);
  const auto Found = fDesListsOfFootprintConfig.find(FootprintConfigKey(aRecord));
  if (Found == fDesListsOfFootprintConfig.end())
    return;
  std::string Text;
  FormatDesList(Found->second.CommaText(), Text);
  if (!Text.empty())
    aWritten |= WritePartCustomProperty(aPart, aConfiguration, aRecord.fComp, aRecord.FPartConfig,
                                        aRecord.FDes, Text, "DesList");
}

void TToSw::AddDesListByComment(const std::shared_ptr<IModelDoc2>& aPart,
                                const std::shared_ptr<IConfiguration>& aConfiguration,
                                const TPartPlacementObject& aRecord, const std::string& aConfigName,
                                bool& aWritten)
{
  WriteAssemblyDesList(aPart, aConfiguration, aRecord, aConfigName,
                       CommaTextOf(aRecord.fDesListByComment()), aWritten);
}

void TToSw::AddDesListByFootprint(const std::shared_ptr<IModelDoc2>& aPart,
                                  const std::shared_ptr<IConfiguration>& aConfiguration,
                                  const TPartPlacementObject& aRecord,
                                  const std::string& aConfigName, bool& aWritten)
{
  WriteAssemblyDesList(aPart, aConfiguration, aRecord, aConfigName,
                       CommaTextOf(aRecord.fDesListByFootprint()), aWritten);
}

// Common end of the lists by comment, footprint and library reference. The assembly name in the
// property name lets one part carry lists from several products. An empty list writes nothing and
// so leaves a property of that name as it was.
void TToSw::WriteAssemblyDesList(const std::shared_ptr<IModelDoc2>& aPart,
                                 const std::shared_ptr<IConfiguration>& aConfiguration,
                                 const TPartPlacementObject& aRecord,
                                 const std::string& aConfigName, const std::string& aCommaText,
                                 bool& aWritten)
{
  std::string Text;
  FormatDesList(aCommaText, Text);
  if (!Text.empty())
    aWritten |=
        WritePartCustomProperty(aPart, aConfiguration, aRecord.fComp, aConfigName, aRecord.FDes,
                                Text, "DesList_" + AssemblyNameOf(FPcbAssemblyFileName));
}

// Depends on the per-parameter lists, which PopulateDesLists fills when FPdmSupport is set. The
// status line appears only when a write took place, so a part that already holds the same list is
// not mentioned.
void TToSw::AddDesListByPartNumber(const std::shared_ptr<IModelDoc2>& aPart,
                                   const std::shared_ptr<IConfiguration>& aConfiguration,
                                   const TPartPlacementObject& aRecord,
                                   const std::string& aConfigName, bool& aWritten)
{
  std::string Text;
  FormatDesList(CommaTextOf(aRecord.fDesListByParameter()), Text);
  if (Text.empty())
    return;
  if (WritePartCustomProperty(aPart, aConfiguration, aRecord.fComp, aConfigName, aRecord.FDes, Text,
                              "DesList_PN_" + AssemblyNameOf(FPcbAssemblyFileName)))
  {
    aWritten = true;
    FStatusReportList->Add("DesList added to " + aPart->GetPathName() + " | " + Text);
  }
}

// The lookup key is the part's file name without folder and extension, not a field of the record:
// a part stored as "RES-1.SLDPRT" takes the list entered under "RES-1".
void TToSw::AddDesListByLibRef(const std::shared_ptr<IModelDoc2>& aPart,
                               const std::shared_ptr<IConfiguration>& aConfiguration,
                               const TPartPlacementObject& aRecord, const std::string& aConfigName,
                               const TStringList& aLibRefList, bool& aWritten)
{
  WriteAssemblyDesList(aPart, aConfiguration, aRecord, aConfigName,
                       aLibRefList.Values(ChangeFileExt(ExtractFileName(aPart->GetPathName()), "")),
                       aWritten);
}

// With a board component the message goes to the panel, where it can zoom to that component;
// without one it joins the error report.
void TToSw::ReportComponentProblem(const std::string& aText,
                                   const std::shared_ptr<IPCB_Component>& aComponent)
{
  if (aComponent)
    fMessagePanelMgr->AddWithPcbObjectZoom("Zarize", "", aText, 175, aComponent, -1);
  else
    FErrorReportList->Add(aText);
}

// ---- document parameters into the assembly

void TToSw::AddDocParametersToAssembly(const std::shared_ptr<IModelDoc2>& aAssembly)
{
  std::string ConfigName;
  GetActiveConfigName(aAssembly, ConfigName);
  // Falls back to this name when the document gives no active configuration, since the properties
  // are written to a named configuration here.
  if (ConfigName.empty())
    ConfigName = "Default";
  TStringList Values;
  GetSelectedDocParameterValues(Values);
  if (Values.IsEmpty())
    FStatusReportList->Add("No doc. parameters selected to be added");
  else
    AddDocCustomProperties(aAssembly, ConfigName, Values);
}

// Adds the names the configuration lacks and updates those it has, with one report line per entry.
// A failed entry does not stop the ones after it.
void TToSw::AddDocCustomProperties(const std::shared_ptr<IModelDoc2>& aDoc,
                                   const std::string& aConfigName, const TStringList& aList)
{
  if (!aDoc)
    return;
  const auto Manager = aDoc->Extension()->CustomPropertyManager(aConfigName);
  const std::string Title = aDoc->GetTitle();
  TStringList Names;
  GetCustomInfoNames(aDoc, Names, aConfigName);
  std::unordered_set<std::string> Existing;
  // Names are compared in upper case, so "Title" and "TITLE" count as one property.
  for (const std::string& Name : Names)
    Existing.insert(UpperCase(Name));
  for (int i = 0; i < aList.Count(); ++i)
  {
    const std::string Name = aList.Names(i);
    const std::string Value = aList.ValueFromIndex(i);
    const std::string Line = Title + " : " + Name + " | " + Value;
    if (Existing.count(UpperCase(Name)) == 0)
    {
      // The two calls signal success differently: Add2 returns 1, while Set below returns 0.
      if (Manager && Manager->Add2(Name, swCustomInfoText, Value) == 1)
      {
        // Remembering the new name sends a repeat of it in aList to the update branch: "Title=A"
        // followed by "TITLE=B" adds first and then updates.
        Existing.insert(UpperCase(Name));
        FStatusReportList->Add("Added Custom Info to " + Line);
      }
      else
        FErrorReportList->Add("Failed to add Custom Info to " + Line);
    }
    else if (Manager && Manager->Set(Name, Value) == 0)
      FStatusReportList->Add("Updated Custom Info for " + Line);
    else
      FErrorReportList->Add("Failed to update Custom Info for " + Line);
  }
}

// Writer for the variant lists. Unlike WritePartCustomProperty it goes on to the add after a
// problem with the delete or the configuration, so its result tells about the add alone. It does
// not save the part.
bool TToSw::WriteComponentCustomProperty(const std::shared_ptr<IModelDoc2>& aPart,
                                         const TPartPlacementObject* aRecord,
                                         const std::string& aConfigName, const std::string& aDes,
                                         const std::string& aValue, const std::string& aName)
{
  if (!aRecord || !aRecord->fComp)
    return false;
  const std::string Title = aPart->GetTitle();
  if (CustomInfoExists(aPart, aName, aConfigName) && !aPart->DeleteCustomInfo2(aConfigName, aName))
    ReportComponentProblem("Problem deleting custom info from " + aDes + " | " + Title +
                               " Config Name : " + aConfigName + " - " + aName,
                           aRecord->fComp);
  // The empty name and "Default", in any case, are taken as given, and no configuration is created
  // for them.
  if (!aConfigName.empty() && UpperCase(aConfigName) != cDefaultConfigName &&
      !AddConfigurationLateBound(aPart, aConfigName))
    ReportComponentProblem("Failed to add Configuration to  " + aDes + " | " + Title + " : " +
                               aConfigName,
                           aRecord->fComp);
  if (aPart->AddCustomInfo3(aConfigName, aName, swCustomInfoText, aValue))
    return true;
  ReportComponentProblem("Failed to add Custom Info to " + aDes + " | " + Title + " - " + aValue,
                         aRecord->fComp);
  return false;
}

// ---- designator lists per assembly variant

bool TToSw::AddDesListCustomPropertiesForVariantsByParameter()
{
  bool Result = true;
  PairSwRecordsWithPcb();
  // Keyed by the upper-cased path, so a part placed many times is handled once, with the data of
  // its first component in the assembly list.
  std::unordered_set<std::string> PartsHandled;
  BeginProgress("Adding DesList for Variants", fSwPartPlacementList->Count());
  const TScopeExit EndRun([] { EndProgress(); });
  for (int i = 0; i < fSwPartPlacementList->Count(); ++i)
  {
    StepProgress();
    const auto SwRecord = fSwPartPlacementList->GetPartRecordAs<TSwPartPlacementObject>(i);
    const auto Part = PartOf(SwRecord);
    if (!Part || PartsHandled.count(UpperCase(Part->GetPathName())) > 0)
      continue;
    const auto Record = PcbRecordOfSw(i);
    // A component with no board record and one without a value for the key parameter end up alike:
    // an empty key, a status line and no lists written.
    const std::string Key = Record ? Record->GetParamValue(cKeyParameter) : std::string();
    if (!Key.empty())
    {
      // Each entry pairs a string, used as the property's name, with a list object holding the
      // designators of that variant.
      for (int k = 0; k < Record->fVariantDesLists->Count(); ++k)
      {
        const auto Designators = Record->fVariantDesLists->ObjectAs<TStringList>(k);
        // Works on a copy, so the record's own list keeps its content and order. A missing list
        // object leaves the copy empty, and the property is still written.
        TStringList List;
        if (Designators)
          List.Assign(*Designators);
        const std::string ListName = Record->fVariantDesLists->Strings(k);
        const std::string Text = CompressDesignatorList(List, " ");
        if (WriteComponentCustomProperty(Part, Record.get(), "Default", SwRecord->FDes, Text,
                                         ListName))
          FStatusReportList->Add("Added data to Deslist : " + Key + " | " + SwRecord->FDes + " | " +
                                 ListName + " | " + Text);
        else
          Result = false;
      }
    }
    else
      FStatusReportList->Add("Key Parameter not found for : " + SwRecord->FDes +
                             " | Key Param. name :" + cKeyParameter);
    SwSave(Part);
    PartsHandled.insert(UpperCase(Part->GetPathName()));
  }
  return Result;
}

bool TToSw::AddDesListCustomPropertiesForVariantsByFootprint()
{
  bool Result = true;
  PairSwRecordsWithPcb();
  // Since emplace does not replace an existing key, the first board record of a footprint
  // represents it. Footprints "SOT23", "0603", "sot23" at 0, 1, 2 give SOT23 at 0 and 0603 at 1.
  std::unordered_map<std::string, int> FirstOfFootprint;
  for (int i = 0; i < FPartPlacementList->Count(); ++i)
    FirstOfFootprint.emplace(UpperCase(FPartPlacementList->GetPartRecord(i)->fFootprint), i);
  std::unordered_set<std::string> FootprintsHandled;
  BeginProgress("Adding DesList for Variants", fSwPartPlacementList->Count());
  const TScopeExit EndRun([] { EndProgress(); });
  for (int i = 0; i < fSwPartPlacementList->Count(); ++i)
  {
    StepProgress();
    const auto SwRecord = fSwPartPlacementList->GetPartRecordAs<TSwPartPlacementObject>(i);
    const auto Part = PartOf(SwRecord);
    const std::string Footprint = SwRecord ? UpperCase(SwRecord->fFootprint) : std::string();
    // The part is tested first, so a component without an open part does not use up its footprint;
    // a later component with the same footprint can still supply the part.
    if (!Part || !FootprintsHandled.insert(Footprint).second)
      continue;
    const auto First = FirstOfFootprint.find(Footprint);
    if (First == FirstOfFootprint.end())
      continue;
    const auto Record = FPartPlacementList->GetPcbRecord(First->second);
    if (!Record)
      continue;
    for (int k = 0; k < Record->fVariantDesLists->Count(); ++k)
    {
      const auto Designators = Record->fVariantDesLists->ObjectAs<TStringList>(k);
      TStringList List;
      if (Designators)
        List.Assign(*Designators);
      // The designator passed on for messages is that of the representative board record, not of
      // the assembly component.
      if (!WriteComponentCustomProperty(Part, Record.get(), "Default", Record->FDes,
                                        CompressDesignatorList(List, " "),
                                        Record->fVariantDesLists->Strings(k)))
        Result = false;
    }
  }
  return Result;
}

void TToSw::ReportVariantDesLists()
{
  // Adds the lists to the status report without displaying it; showing the report is left to the
  // caller.
  FPartPlacementList->DesListsForAllPartObjectsToList(*FStatusReportList);
}

// ---- the part cross-reference and the report of the parts' properties

void TToSw::ReviewPartXref(int aListMissingParts)
{
  InitialiseSettings(false);
  // The vault's parts are copied before the assignment is shown. A failed login switches
  // FUsePdmVault off, and it stays off after this call, so the review goes on without the vault.
  if (FUsePdmVault)
  {
    if (PdmLogin())
      CopyPartsFromPdmVault();
    else
      FUsePdmVault = false;
  }
  Show3dPartAssignment(aListMissingParts != 0);
}

void TToSw::LoadPlaceListWithCustomProperties()
{
  // Stores the text properties of each part's default configuration in the record's fBomData, from
  // where ReportCustomProperties takes them. Records without a part, configuration or readable
  // properties are passed over.
  for (int i = 0; i < fSwPartPlacementList->Count(); ++i)
  {
    const auto SwRecord = fSwPartPlacementList->GetPartRecordAs<TSwPartPlacementObject>(i);
    const auto Part = PartOf(SwRecord);
    if (!Part)
      continue;
    std::shared_ptr<IConfiguration> Configuration;
    GetModelConfiguration(Part, cDefaultConfigName, Configuration);
    TStringList Lines;
    if (!Configuration || !GetCustomTextProperties(Configuration->CustomPropertyManager(), Lines))
      continue;
    std::string Joined;
    // The separator goes between entries, not after the last: "PN=12" and "Type=X" become
    // "PN=12|Type=X".
    for (int k = 0; k < Lines.Count(); ++k)
      Joined += (k > 0 ? "|" : "") + Lines[k];
    SwRecord->SetExtra(&TPlacementExtra::fBomData, Joined);
  }
}

// Rebuilds both placement lists, reads the properties from the placed parts and lists them by
// component. The pairing has to follow the refilling of the lists, because it stores positions in
// them.
void TToSw::ReportCustomProperties()
{
  if (!InitialiseSettings(true))
    return;
  PrepareGlobalPlacementList(false);
  // Emptied first so that records of an earlier run do not mix with those GetAssemblyPlaceList
  // reads.
  fSwPartPlacementList->FreeObjectsInList();
  GetAssemblyPlaceList();
  LoadPlaceListWithCustomProperties();
  PairSwRecordsWithPcb();
  for (int i = 0; i < fSwPartPlacementList->Count(); ++i)
  {
    const auto SwRecord = fSwPartPlacementList->GetPartRecord(i);
    const auto Record = PcbRecordOfSw(i);
    // A record with a board component gets an entry that can zoom to it; the others are still
    // reported, as plain entries.
    if (Record && Record->fComp)
      fMessagePanelMgr->AddWithPcbObjectZoom("Zarize", SwRecord->FDes, SwRecord->Extra().fBomData,
                                             3, Record->fComp, -1);
    else
      fMessagePanelMgr->AddEntry("Report", SwRecord->FDes, 3, SwRecord->Extra().fBomData);
  }
  DisplayReportsInMessagePanel(FProductName);
}
