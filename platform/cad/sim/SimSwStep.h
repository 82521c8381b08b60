// STEP and glTF files of the substitute CAD program: documents exported with their B-rep (parts
// their bodies, assemblies their product structure), and STEP files imported as parts or
// assemblies. The kernel stays behind this header, in the module of SimSwKernelModule.h: without
// it the export fails with a message naming the module, the import with load error 1.
#pragma once

#include <memory>
#include <string>

class TSimSldWorks;
class TSimSwModel;

/// Save warning of an export that left out a component whose model is missing or suppressed.
constexpr int cSimSwSaveWarningComponentLeftOut = 0x10000;

/// What a file name's extension (any case) asks a save-as to write.
enum TSimSwExportFormat
{
  sxfNone, // not an export: the document's own format
  sxfStep, // ".step", ".stp"
  sxfGltf, // ".gltf" (text with its buffer beside it)
  sxfGlb   // ".glb"
};
TSimSwExportFormat SimSwExportFormat(const std::string& aFileName);

/// Writes a document as STEP or glTF, whole or not at all, as every file of the program is written
/// (a read-only target refused, a symbolic link written through). STEP: application protocol by
/// preference 75 (203 or 214, unset 214), millimetres; AP203 is refused where this machine's host
/// name does not resolve. aWarnings gets
/// cSimSwSaveWarningComponentLeftOut for a component left out; false with a message on failure.
bool SimSwExport(TSimSwModel& aModel, const std::string& aFileName, TSimSwExportFormat aFormat,
                 int& aWarnings, std::string& aError);

/// This machine's host name; empty when it has none.
std::string SimSwHostName();
/// Whether a host name resolves to an internet address, as the kernel's AP203 writer looks it up
/// for its default person and organisation (it fails where the name does not resolve, so such an
/// export is refused before the writer runs).
bool SimSwHostNameResolves(const std::string& aName);

struct TSimSwImported;

/// Imports a STEP file (".step", ".stp", any case) as a part (one product or free shapes: the
/// feature "Imported1" of type "BaseBody") or as an assembly of imported parts (an assembly
/// structure); the new documents are loaded, not yet opened. nullptr with aErrors (2 missing, 1
/// unreadable or without any shape) and the session's LastLoadError saying why. The kernel reads
/// the file first in a child process: a file that ends the child (by a signal or past its time
/// limit) is "the STEP file could not be read" and is never read in this process.
std::shared_ptr<TSimSwModel> SimSwImportStep(TSimSldWorks& aSession, const std::string& aFileName,
                                             int& aErrors);
/// Reads the shapes of an imported feature from its STEP text (first in a child process, as
/// SimSwImportStep reads a file); false with a message.
bool SimSwReadImported(TSimSwImported& aImported, std::string& aError);

/// What an export of a document writes: its solids (each placement counted), their volume (m3)
/// and box (m: x1, y1, z1, x2, y2, z2; zeros when there is none).
struct TSimSwExportSummary
{
  int Solids = 0;
  double Volume = 0;
  double Box[6] = {0, 0, 0, 0, 0, 0};
};
TSimSwExportSummary SimSwExportSummary(TSimSwModel& aModel);
