// The part-data dialog: a grid in which the user gives each component of an assembly its
// designator, package name, part number and type (electrical or mechanical); in panel mode the
// rows are the boards of a panel and there is no type column. It checks only that no designator
// occurs twice.
#pragma once

#include "core/GetRegInfoExt.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"

#include <memory>
#include <string>

class TAssignParts : public TForm
{
public:
  explicit TAssignParts(TObject* AOwner = nullptr);
  ~TAssignParts() override;

  // ---- controls
  /// Row 0 the headings; data rows from 1. Columns: part, designator, package name, part number
  /// and (not in panel mode) type.
  TStringGrid sgPartData{"sgPartData"};
  TButton OkButton{"OkButton"};
  TButton CancelButton{"CancelButton"};
  /// Panel 0 the dialog's messages.
  TStatusBar sbStatus{"sbStatus"};

  /// The settings store; not owned.
  std::shared_ptr<TGetInfoFromRegistry> FReg;
  /// The rows are the boards of a panel: four columns.
  bool fIsPanel = false;
  /// Heading of column 0.
  std::string fPartColHeading = "Part";

  // ---- event handlers
  /// Place, size and column widths restored, headings written, caption by the mode.
  void FormShow(TObject* Sender);
  /// Columns 1-3 edit; a click in column 4 toggles the type of every row of the same package.
  void sgPartDataClick(TObject* Sender);
  /// The designator check: a duplicate keeps the dialog open. Widths and place are stored.
  void OkButtonClick(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  /// Sample texts in rows 1 to 9 for a look at the dialog.
  void PopulateForTest();

private:
  /// True when a designator of column 1 (the heading included) occurs twice, any case; the row
  /// and the designator are then shown.
  bool HasDuplicateDesignators();
  void StoreSettings();
};
