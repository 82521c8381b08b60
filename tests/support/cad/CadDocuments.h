// Readers of the CAD documents a test run made: a document by its file, the top-level components
// of an assembly, a tag value and a one-line-per-component description to compare two builds by.
#pragma once

#include "platform/cad/SldWorks.h"
#include "platform/rtl/PathUtils.h"
#include "platform/rtl/SysUtils.h"
#include "swlayer/SwAttributeUtils.h"
#include "swlayer/SwFeatureLookup.h"

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

/// The loaded (or loadable) document of a file: an assembly for ".sldasm", else a part.
inline std::shared_ptr<IModelDoc2> OpenCadDocument(ISldWorks& aSw, const std::string& aFile)
{
  int Errors = 0, Warnings = 0;
  const int Type = SameText(ExtractFileExt(aFile), ".sldasm") ? swDocASSEMBLY : swDocPART;
  return aSw.OpenDoc6(aFile, Type, 1, "", Errors, Warnings);
}

/// The top-level components of an assembly, in tree order.
inline std::vector<std::shared_ptr<IComponent2>>
TopLevelComponents(const std::shared_ptr<IModelDoc2>& aDoc)
{
  TSwInterfaceList List;
  GetTopLevelComponents(aDoc, List);
  std::vector<std::shared_ptr<IComponent2>> Result;
  for (const auto& Entry : List)
    Result.push_back(std::dynamic_pointer_cast<IComponent2>(Entry));
  return Result;
}

/// The components of an assembly with their files, configurations, fixing, transforms (rounded to
/// the nanometre) and the values of their tags' parameters, one line each.
inline std::string DescribeAssemblyComponents(const std::shared_ptr<IAttributeDef>& aDef,
                                              const std::shared_ptr<IModelDoc2>& aDoc)
{
  std::ostringstream Out;
  for (const auto& C : TopLevelComponents(aDoc))
  {
    Out << C->Name2() << " " << ExtractFileName(C->GetPathName()) << " "
        << C->ReferencedConfiguration() << (C->IsFixed() ? " fixed" : " free");
    for (const double V : C->Transform2()->ArrayData())
      Out << " " << std::round(V * 1e9) / 1e9;
    for (const char* P : {"SwElementName", "SwDesignator", "SwFootprint", "SwPackageName",
                          "SwPartNumber", "SwComponentType"})
      Out << " " << P << "=" << GetEntityAttributeParameterValue(aDef, C, P);
    Out << "\n";
  }
  return Out.str();
}
