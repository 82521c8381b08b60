// Questions to the host about its servers, documents and projects, and the schematic parameters
// of the focused project. Chief header of the host document helpers; help lives in HostHelp.h.
#pragma once

#include "core/HostHelp.h"
#include "platform/host/Client.h"
#include "platform/host/Workspace.h"
#include "platform/rtl/Classes.h"

#include <memory>
#include <string>
#include <vector>

// ---- servers and the host

/// The first server record, in the client's order, whose name contains aName ignoring case;
/// empty records are skipped; an error reading one record is shown and the search goes on.
std::shared_ptr<IServerRecord> FindServerRecord(const std::string& aName);
/// The server's build date in the user's short date format; the host's text unchanged when it is
/// not "dd-mm-yyyy"; empty when no server is found or on an error (shown).
std::string GetServerDate(const std::string& aServerName);
/// The server's version text; empty when none or on an error (shown).
std::string GetServerVersion(const std::string& aServerName);
/// The host product's version text; empty on an error (shown).
std::string GetClientVersion();

// ---- documents

/// Brings the open document aFileName to the front; nothing when it is not open.
void ShowDocumentByPath(const std::string& aFileName);
/// Closes the document aFileName when the host reports it open.
void CloseDocumentByPath(const std::string& aFileName);
/// Opens aFileName as a document of aKind when it is not open yet and returns it; empty when it
/// was open already (nothing opened). With aShow, navigates to the file in either case.
std::shared_ptr<IServerDocument> OpenDocumentOfKind(const std::string& aFileName,
                                                    const std::string& aKind, bool aShow);
/// Creates a new document of aKind named aFileName; true when its name then is aFileName (ignoring
/// case). An error is shown and gives false.
bool CreateDocumentOfKind(const std::string& aFileName, const std::string& aKind);
/// CreateDocumentOfKind(aFileName, "PCB").
bool CreateNewPcbDocument(const std::string& aFileName);
/// A new PCB document outside the user's project: made in the focused project, then moved to the
/// free-documents project. False (nothing made) without workspace, free-documents or focused
/// project.
bool CreateFreePcbDocument(const std::string& aFileName);
/// Appends every document of every server module (client order, then module order), empty ones
/// skipped. An error is shown; what was appended stays.
void GetAllServerDocuments(std::vector<std::shared_ptr<IServerDocument>>& aList);
/// Appends the file names of the documents of GetAllServerDocuments that the host reports open.
void GetOpenDocumentFileNames(TStringList& aList);
/// Closes aFileName and tells whether it is no longer open (ignoring case).
bool CloseDocumentAndCheck(const std::string& aFileName);
/// True when the focused document is a PCB or a PCB library.
bool IsFocusedDocumentPcb();

// ---- projects and schematics (the focused project; nothing without one)

std::string GetFocusedProjectPath();
/// Appends the focused project's variants, empty ones skipped.
void GetProjectVariants(std::vector<std::shared_ptr<IProjectVariant>>& aList);
/// Appends the focused project's logical documents of aKind (ignoring case), empty ones skipped.
void GetProjectDocumentsOfKind(std::vector<std::shared_ptr<IDocument>>& aList,
                               const std::string& aKind);
/// Appends every part of the focused project's "SCH" documents; the first document's project is
/// compiled first so that the documents hold their parts.
void GetSchematicParts(std::vector<std::shared_ptr<IPart>>& aList);
/// True for the host's system parameter names of schematic parts (upper-cased comparison).
bool IsSystemParameterName(const std::string& aName);
/// Appends the part's parameters not yet in aList: names (upper-cased with UpperCaseNames) or, with
/// WithValues, name=value lines; system names only with IncludeSystem.
void CollectPartParameters(const std::shared_ptr<IPart>& aPart, bool IncludeSystem, bool WithValues,
                           bool UpperCaseNames, TStringList& aList);
/// The value of the part's user parameter aName (ignoring case); empty when none or a system name.
std::string GetPartParameterValue(const std::shared_ptr<IPart>& aPart, const std::string& aName);
/// Appends the distinct user parameter names of all parts of the focused project's "SCH" documents,
/// in the letter case of the first part that has them.
void GetSchematicPartParameterNames(TStringList& aList);
/// Appends the distinct document parameters of the focused project's "SCH" documents: names, or
/// with WithValues name=value lines (the first value met wins).
void GetSchematicDocumentParameters(bool WithValues, TStringList& aList);
