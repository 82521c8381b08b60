// The default colours of the four colour tables: the board's colour list (pcbaccess), the 3D
// board data (board3d), the PCB Tools import and the SolidWorks colours (swlayer). They share the
// designator-prefix rows and differ in their own rows. The test lives with swbuilder, the lowest
// folder that sees all four.
#include "pcbaccess/DefaultColours.h"

#include "board3d/Pcb3dData.h"
#include "swlayer/RunPcbToolsCommand.h"
#include "swlayer/SwModelUtils.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

struct TColourRow
{
  const char* Key;
  const char* BoardList;  // GetDefaultColourName
  const char* Board3d;    // TCommonPcb3DFormAdV8::GetDefaultColourString
  const char* PcbToolsIn; // TPcbToolsFunctions::GetImportDefaultColourName
  const char* SwModel;    // GetSwDefaultColourName
};

// Every key each table knows, the prefixes in both letter cases, and keys none knows.
const TColourRow cRows[] = {
    {"PcbColour", "clGreen", "clGreen", "clGreen", "clGreen"},
    {"CopperColour", "clSilver", "clSilver", "clSilver", "clSilver"},
    {"SilkScreenColour", "clWhite", "clWhite", "clWhite", "clWhite"},
    {"PrePregColour", "clMoneyGreen", "clMoneyGreen", "clMoneyGreen", "clMoneyGreen"},
    {"KeepoutColour", "clRed", "clRed", "clSKYBLUE", "clRed"},
    {"RulesColour", "clSkyBlue", "clLightBlue", "clRed", "clTeal"},
    {"FlexPcbColour", "clBlue", "clRed", "clRed", "clRed"},
    {"OutlineColour", "clRed", "clRed", "clRed", "clRed"},
    {"pcbcolour", "clGreen", "clGreen", "clGreen", "clGreen"},
    {"C", "clAqua", "clAqua", "clAqua", "clAqua"},
    {"D", "clFuchsia", "clFuchsia", "clFuchsia", "clFuchsia"},
    {"I", "clBlack", "clBlack", "clBlack", "clBlack"},
    {"J", "clPurple", "clPurple", "clPurple", "clPurple"},
    {"P", "clOlive", "clOlive", "clOlive", "clOlive"},
    {"Q", "clGray", "clGray", "clGray", "clGray"},
    {"R", "clLime", "clLime", "clLime", "clLime"},
    {"S", "clBlue", "clBlue", "clBlue", "clBlue"},
    {"U", "clBlack", "clBlack", "clBlack", "clBlack"},
    {"r", "clLime", "clLime", "clLime", "clLime"},
    {"u", "clBlack", "clBlack", "clBlack", "clBlack"},
    {"X", "clRed", "clRed", "clRed", "clRed"},
    {"CU", "clRed", "clRed", "clRed", "clRed"},
    {"", "clRed", "clRed", "clRed", "clRed"},
};

TEST(DefaultColoursTest, EachTableGivesItsColourForEveryKey)
{
  for (const TColourRow& Row : cRows)
  {
    SCOPED_TRACE(std::string("key \"") + Row.Key + "\"");
    EXPECT_EQ(GetDefaultColourName(Row.Key), Row.BoardList);
    EXPECT_EQ(TCommonPcb3DFormAdV8::GetDefaultColourString(Row.Key), Row.Board3d);
    EXPECT_EQ(TPcbToolsFunctions::GetImportDefaultColourName(Row.Key), Row.PcbToolsIn);
    EXPECT_EQ(GetSwDefaultColourName(Row.Key), Row.SwModel);
  }
}

} // namespace
