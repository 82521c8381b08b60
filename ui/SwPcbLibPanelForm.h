// The docked PCB library panel: the library commands on the current footprint's 3D bodies, the
// list of those bodies, and the About page.
#pragma once

#include "platform/host/ServerForms.h"
#include "platform/ui/Controls.h"
#include "platform/ui/VirtualTrees.h"

#include <memory>
#include <string>

class TGetInfoFromRegistry;

/// Registry values of the bodies list's column widths (integers, 100 when missing).
inline constexpr const char* cLibPanelBodyGridCol1Width = "LibPanelBodyGridCol1Width";
inline constexpr const char* cLibPanelBodyGridCol2Width = "LibPanelBodyGridCol2Width";

/// One row of the bodies list: column 0 the body type ("Sphere", "Cylinder", "Extrude"), column 1
/// the body's identifier. Both flags are set on every row the panel adds.
struct TLibBodyRowData
{
  bool fEnabled = false;
  bool fVisible = false;
  std::string Values[2];
};

/// The docked PCB library panel form, with its own settings store on the product's key.
///
/// Creating it sets the caption "Sw 2014 Vantori" and reads the two column widths of the bodies
/// list; showing it fills the About page (version and date of the extension), the column captions
/// and the hints; freeing it writes the column widths back. The buttons start the library command
/// bodies through the panel command table; a double click in the bodies list reads the current
/// footprint's bodies, a click selects the focused body in the library.
class TPcbLibToolsPanel : public TServerPanelForm
{
public:
  explicit TPcbLibToolsPanel(TApplicationObject* AOwner);
  ~TPcbLibToolsPanel() override;

  /// Fills the bodies list from the current library footprint, one row per body in order; a
  /// footprint without bodies (or no footprint) leaves the list as it was.
  void LoadBodies();

  /// Handlers of the form that no control is bound to: the two scale options, which only mark the
  /// panel as changing while they run, and the parts made from the library's STEP models.
  void ScaleOptionClick(TObject* Sender);
  void ScaleFactorChange(TObject* Sender);
  void CreatePartsFromPcbLibClick(TObject* Sender);

  /// The panel's own settings store (never GlobalReg).
  std::shared_ptr<TGetInfoFromRegistry> FReg;
  /// Set while a scale option is being changed.
  bool FInChanging = false;
  /// The extension's version text, read when the panel shows.
  std::string FVersion;

  // Containers first, so that the controls inside them are freed before them.
  TPageControl PageControl1{"PageControl1"};
  TTabSheet tsCommands{"tsCommands"};
  TTabSheet tsAbout{"tsAbout"};
  TGroupBox gbMisc{"gbMisc"};
  TGroupBox gbBodies{"gbBodies"};
  TStatusBar StatusBar1{"StatusBar1"};

  TButton btnCheckOutline{"btnCheckOutline"};
  TButton btnViewPart{"btnViewPart"};
  TButton btnBodyToPart{"btnBodyToPart"};
  TButton btnPartToBodies{"btnPartToBodies"};
  TButton btnUpdateBodiesFromPart{"btnUpdateBodiesFromPart"};
  TVirtualStringTree vtvBodies{"vtvBodies"};

  TLabel labelServerVersion{"labelServerVersion"};
  TLabel labelServerDate{"labelServerDate"};
  TButton btnAbout{"btnAbout"};
  TButton btnHelp{"btnHelp"};

private:
  /// The two column widths as read from the store: only widths the user changed are written back.
  int FReadColumnWidth[2] = {0, 0};
  /// Lays out the pages, groups and controls and binds their handlers.
  void BuildControls();
  void FormCreate();
  void FormShow();
  /// Selects the focused row's body in the library through a PCB query.
  void BodiesClick();
  /// Compares two rows by the texts of Column, ignoring case; equal when a row is missing.
  void BodiesCompareNodes(PVirtualNode Node1, PVirtualNode Node2, TColumnIndex Column,
                          int& Result) const;
  void BodiesHeaderClick();
  void BodiesGetText(PVirtualNode Node, TColumnIndex Column, std::string& CellText) const;
};

/// The host view of the docked PCB library panel.
class TPcbLibPanelView : public TServerPanelView
{
public:
  TPcbLibPanelView(const std::string& AViewName, std::shared_ptr<TServerPanelForm> AForm)
      : TServerPanelView(AViewName, std::move(AForm))
  {
  }
};
