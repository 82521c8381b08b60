// Library load and unload: the shared settings store and the application object's help file.
#pragma once

/// Library load: creates GlobalReg with the key "Vedidi\Ra14\SolidWorks" and sets the
/// application's help file to the host program's folder + "Help\ZeZuzizev.iza".
void InitialiseVantoriLibrary();
/// Library unload: the application object frees the panel forms, GlobalReg is freed and the
/// cached host client is forgotten.
void FinaliseVantoriLibrary();
