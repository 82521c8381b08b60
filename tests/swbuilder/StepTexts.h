// STEP texts the substitute CAD program writes, for the tests of parts made from STEP models: a
// cylinder standing on the XY plane, and an assembly of two products.
#pragma once

#include "platform/cad/sim/SimSldWorks.h"
#include "platform/rtl/FileIO.h"
#include "tests/support/cad/SwDocumentBuilder.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>

/// The cylinder of the examples: Ø5 mm, 11 mm high (metres), and its volume (m3).
inline constexpr double cCylinderRadius = 0.0025;
inline constexpr double cCylinderHeight = 0.011;
inline constexpr double cCylinderVolume =
    std::numbers::pi * cCylinderRadius * cCylinderRadius * cCylinderHeight;
/// The box that is the first product of the two-product file (metres) and its volume.
inline constexpr double cBoxX = 0.002, cBoxY = 0.003, cBoxZ = 0.004;
inline constexpr double cBoxVolume = cBoxX * cBoxY * cBoxZ;

/// Saves the document under aFile (part, assembly or STEP export); fails the test when it cannot.
inline void SaveDocAs(const std::shared_ptr<IModelDoc2>& aDoc, const std::string& aFile)
{
  int Errors = 0, Warnings = 0;
  ASSERT_TRUE(aDoc->SaveAs4(aFile, 0, 1, Errors, Warnings)) << aFile << " error " << Errors;
}

/// A new part holding a cylinder of the radius and height standing on the XY plane at (aX, aY).
inline std::shared_ptr<IModelDoc2> CylinderPart(TSimSldWorks& aSw, double aRadius, double aHeight,
                                                double aX = 0, double aY = 0)
{
  TSwPartBuilder B(std::dynamic_pointer_cast<IModelDoc2>(aSw.INewPart()));
  B.SketchOn("Front Plane").Circle(aX, aY, aRadius);
  B.Extrude(aHeight);
  return B.Doc;
}

/// The text of a file; empty when it cannot be read.
inline std::string FileText(const std::string& aFile)
{
  std::string Text;
  ReadFileBytes(aFile, Text);
  return Text;
}

/// The STEP text of the example cylinder, written through aScratch (a file name ending ".step").
inline std::string CylinderStepText(TSimSldWorks& aSw, const std::string& aScratch)
{
  const auto Doc = CylinderPart(aSw, cCylinderRadius, cCylinderHeight);
  SaveDocAs(Doc, aScratch);
  aSw.CloseDoc(Doc->GetTitle());
  return FileText(aScratch);
}

/// Writes a STEP file of an assembly of two products: the box first, then the cylinder beside it.
/// aFolder (with a trailing separator) receives the two parts and the assembly as well.
inline void WriteTwoProductStep(TSimSldWorks& aSw, const std::string& aFolder,
                                const std::string& aStepFile)
{
  TSwPartBuilder Box(std::dynamic_pointer_cast<IModelDoc2>(aSw.INewPart()));
  Box.SketchOn("Front Plane").Rectangle(0, 0, cBoxX, cBoxY);
  Box.Extrude(cBoxZ);
  SaveDocAs(Box.Doc, aFolder + "boxpart.sldprt");
  const auto Cylinder = CylinderPart(aSw, cCylinderRadius, cCylinderHeight);
  SaveDocAs(Cylinder, aFolder + "cylpart.sldprt");
  const auto Assembly =
      aSw.INewDocument2(aSw.GetUserPreferenceStringValue(swDefaultTemplateAssembly), 0, 0, 0);
  const auto Asm = std::dynamic_pointer_cast<IAssemblyDoc>(Assembly);
  ASSERT_TRUE(Asm);
  ASSERT_TRUE(Asm->AddComponent4(aFolder + "boxpart.sldprt", "", 0, 0, 0));
  ASSERT_TRUE(Asm->AddComponent4(aFolder + "cylpart.sldprt", "", 0.02, 0, 0));
  SaveDocAs(Assembly, aFolder + "pair.sldasm");
  SaveDocAs(Assembly, aStepFile);
  aSw.CloseDoc("pair.sldasm");
  aSw.CloseDoc("boxpart.sldprt");
  aSw.CloseDoc("cylpart.sldprt");
}
