// The PCB Tools window over the running CAD program: its buttons and the engine behind them.
#include "swlayer/SwPcbToolsForm.h"

#include "platform/ui/Dialogs.h"

// Connects the window's buttons to the PCB Tools engine and controls how long that engine lives.
// The constructor installs the handlers before any engine exists, and they test fTools on each
// click, so a click does nothing until FormShow has made the engine. The host hands over fSldWorks
// and fAttDef before the window shows, because FormShow passes them on to the engine. FormDestroy
// drops the engine and both handles.
TSwPcbTools::TSwPcbTools(TObject* AOwner) : TVedidiPcbTools(AOwner)
{
  Name = "SwPcbTools";
  using T = TPcbToolsFunctions;
  // Every feature-definition starter of the window takes the non-IDF texts.
  Bind(AssignPcbOutlineFeatureButton, [](T& E) { E.RunAssignPcbOutlineFeature(false); });
  Bind(AssignHoleFeatureButton, [](T& E) { E.RunSetHoleFeatures(false); });
  Bind(btnAssignCutOuts, [](T& E) { E.RunSetCutOutFeatures(false); });
  Bind(AssignOutlineFeaturesButton, [](T& E) { E.RunAssignPcbOutlineFeature(false); });
  Bind(AssignPartOutlineButton, [](T& E) { E.RunSetPartOutline(false); });
  Bind(ClearSelectedFeatureButton, [](T& E) { E.RunClearSelectedFeature(); });
  Bind(ClearAllFeaturesButton, [](T& E) { E.RunClearAllFeatures(); });
  Bind(ShowPartFeaturesButton, [](T& E) { E.RunShowVedidiOutlinePartFeatureDataViaAttributes(); });
  Bind(btnPlaceOutlinePart, [](T& E) { E.PlacePart(0); });
  Bind(btnAssignBoardOutline, [](T& E) { E.RunAssignPartData(true); });
  Bind(PlaceTopButton, [](T& E) { E.PlacePart(1); });
  Bind(PlaceBottomPartButton, [](T& E) { E.PlacePart(2); });
  Bind(AssignPartDataButton, [](T& E) { E.RunAssignPartDataExt(); });
  // "Place Panel Part" has no action.
  Bind(ShowPartDataButton, [](T& E) { E.RunShowPartData(); });
  Bind(ClearSelectedPartsButton, [](T& E) { E.RunClearAttributesFromSelectedParts(); });
  Bind(ClearAllPartsButton, [](T& E) { E.RunClearAttributesFromAllParts(); });
  // Bind takes a plain function pointer, which cannot carry the form's state. This handler needs
  // fForVedidi, so it captures the form itself and reads the flag at the click.
  CheckAssemblyButton.OnClick = [this](TObject*)
  {
    if (fTools)
      fTools->RunCheckPcbAssembly(fForVedidi);
  };
  OnShow = [this](TObject* Sender) { FormShow(Sender); };
}

TSwPcbTools::~TSwPcbTools()
{
  FormDestroy(this);
}

void TSwPcbTools::Bind(TButton& aButton, void (*aRun)(TPcbToolsFunctions&))
{
  aButton.OnClick = [this, aRun](TObject*)
  {
    if (fTools)
      aRun(*fTools);
  };
}

void TSwPcbTools::FormShow(TObject*)
{
  BaseFormShow();
  if (!fSldWorks)
  {
    ShowMessage("SolidWorks interface not assigned");
    Close();
    return;
  }
  // Each show makes a new engine, and the assignment destroys the one from an earlier show.
  fTools = std::make_unique<TPcbToolsFunctions>();
  fTools->FReg = fReg;
  fTools->FSldWorks = fSldWorks;
  fTools->FAttDef = fAttDef;
  CheckForOpenPartOrAssy();
}

bool TSwPcbTools::CheckForOpenPartOrAssy()
{
  const auto Model = fSldWorks ? fSldWorks->IActiveDoc2() : nullptr;
  // No open document counts as swDocNONE, so it falls through to the message below.
  const int Type = Model ? Model->GetType() : swDocNONE;
  if (Type == swDocPART)
  {
    EnablePartButtons(true);
    StatusBar1.Panels[0].Text = Model->GetPathName();
    return true;
  }
  if (Type == swDocASSEMBLY)
  {
    EnableAssemblyButtons(true);
    EnablePartButtons(true);
    StatusBar1.Panels[0].Text = Model->GetPathName();
    return true;
  }
  MessageDlg("A Part or Assembly must be open", mtError, TMsgDlgButtons{mbOK}, 0);
  return false;
}

void TSwPcbTools::FormDestroy(TObject*)
{
  // The destructor ends here too, so the flag keeps BaseFormDestroy from running twice when the
  // form was already destroyed by an earlier call.
  if (FDestroyed)
    return;
  FDestroyed = true;
  BaseFormDestroy();
  fSldWorks = nullptr;
  fAttDef = nullptr;
  fTools.reset();
}
