// The update-option dialog: which features of an existing board part follow the PCB. The choice is
// remembered in the settings store; OK runs one board-part update of the link per ticked box.
#pragma once

#include "core/GetRegInfoExt.h"
#include "pcbaccess/OutliningTypes.h"
#include "platform/host/ServerForms.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class TToSw;

/// The modal dialog over the host. Its controls live on Form, which plays the user's actions when
/// the dialog is shown; the opening command sets the help, the link and the settings store.
class TGetObjectInfo : public TServerDialog
{
public:
  explicit TGetObjectInfo(TApplicationObject* AOwner);
  /// FormDestroy: the window place and the boxes are stored, when the dialog was shown.
  ~TGetObjectInfo() override;

  // ---- set by the opening command
  std::string FAppHelpFileName;
  std::string FHelpTopic;
  /// The settings store; not owned.
  std::shared_ptr<TGetInfoFromRegistry> fReg;
  /// Not used by the dialog.
  std::string FSwRelease, FLibPartExt, FAssemblyExt;
  /// The link whose updates OK runs; not owned.
  TToSw* FSw = nullptr;

  // ---- the form and its controls
  TForm Form;
  TCheckBox BoardOutline{"BoardOutline"}, Keepouts{"Keepouts"}, RoutingOutline{"RoutingOutline"},
      HeightRules{"HeightRules"}, cbBoardThickess{"cbBoardThickess"},
      cbCopperThickess{"cbCopperThickess"};
  TGroupBox HolesGroup{"HolesGroup"};
  TCheckBox PlatedHoles{"PlatedHoles"}, NonPlatedHoles{"NonPlatedHoles"},
      PlatedMountingHoles{"PlatedMountingHoles"}, NonPlatedMountingHoles{"NonPlatedMountingHoles"},
      ViaHoles{"ViaHoles"};
  TGroupBox OutlineGroup{"OutlineGroup"};
  TCheckBox TopPads{"TopPads"}, BottomPads{"BottomPads"}, Vias{"Vias"}, TopTracks{"TopTracks"},
      BottomTracks{"BottomTracks"}, TopPolygons{"TopPolygons"}, BottomPolygons{"BottomPolygons"},
      TopOverlay{"TopOverlay"}, BottomOverlay{"BottomOverlay"}, TopOverlayText{"TopOverlayText"},
      BottomOverlayText{"BottomOverlayText"}, IncludePads{"IncludePads"},
      OutlinePadsAndVias{"OutlinePadsAndVias"};
  TButton btnOK{"btnOK"}, btnCancel{"btnCancel"}, btnHelp{"btnHelp"};
  TStatusBar StatusBar1{"StatusBar1"};

  // ---- event handlers
  /// The pads rule, "Include Pads" disabled, the help file, then the stored window place and boxes.
  void FormShow(TObject* Sender);
  /// Stores the window place and every box under "GetObjectInfo" + its caption.
  void FormDestroy(TObject* Sender);
  /// Runs one update of the link per ticked box, in the dialog's fixed order.
  void btnOKClick(TObject* Sender);
  void btnHelpClick(TObject* Sender);
  void TopPadsClick(TObject* Sender);
  void BottomPadsClick(TObject* Sender);
  void ViasClick(TObject* Sender);
  void TopTracksClick(TObject* Sender);
  void BottomTracksClick(TObject* Sender);
  void IncludePadsClick(TObject* Sender);

protected:
  /// Shows the form modally: the stored state loaded first, the user's actions played.
  void Execute() override;

private:
  /// No pad box ticked: "Outline" cleared and disabled.
  void PadsRule();
  /// No track box ticked: "Include Pads" cleared and disabled; else enabled.
  void TracksRule();
  /// The boxes in the order their stored state is loaded.
  std::vector<TCheckBox*> LoadOrder();
  /// The boxes with their update action, in the order OK runs them.
  std::vector<std::pair<TCheckBox*, FeatureUpdate::TUpdateAction>> UpdateOrder();
  bool FShown = false;
};
