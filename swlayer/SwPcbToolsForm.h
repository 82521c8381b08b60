// The PCB Tools window over the running CAD program: the base window's buttons bound to the PCB
// Tools engine, which it makes when it shows, and the groups enabled by the document open there.
#pragma once

#include "platform/cad/SldWorks.h"
#include "swlayer/RunPcbToolsCommand.h"
#include "swlayer/VedidiPcbToolsForm.h"

#include <memory>

class TSwPcbTools : public TVedidiPcbTools
{
public:
  explicit TSwPcbTools(TObject* AOwner = nullptr);
  ~TSwPcbTools() override;

  /// The running CAD program and the registered attribute definition; handed over, released when
  /// the window closes.
  std::shared_ptr<ISldWorks> fSldWorks;
  std::shared_ptr<IAttributeDef> fAttDef;
  /// The engine, made when the window shows.
  std::unique_ptr<TPcbToolsFunctions> fTools;
  /// Set by the host command; passed to the assembly check.
  bool fForVedidi = false;

  /// The engine made and the groups enabled by the active document; the window closes without
  /// the CAD program.
  void FormShow(TObject* Sender);
  /// A part enables the part buttons, an assembly both groups; anything else shows "A Part or
  /// Assembly must be open" and answers false.
  bool CheckForOpenPartOrAssy();
  void FormDestroy(TObject* Sender);
  void AssignVariables() {}

private:
  /// Binds a button to an engine operation (run only while the engine is there).
  void Bind(TButton& aButton, void (*aRun)(TPcbToolsFunctions&));
  bool FDestroyed = false;
};
