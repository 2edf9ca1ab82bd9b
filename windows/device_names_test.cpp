/*
 * Checks the device rule on single names and then on whole paths, where one matching component is
 * enough.
 */
#include "windows/device_names.h"

#include <gtest/gtest.h>

namespace {

TEST(DeviceNames, AreTheDevicesInAnyCaseWithOrWithoutAnExtension) {
  struct Row {
    const char* name;
    bool device;
  };
  // The false rows lie just outside the rule: COM0 and COM10 miss the single digit from 1 to 9,
  // and " CON.PLR" keeps its leading blank.
  const Row rows[] = {
      {"CON", true},       {"con.plr", true},   {"PRN.PLR", true},   {"Aux.PLR", true},   {"NUL.PLR", true},
      {"COM1.PLR", true},  {"com9", true},      {"LPT1.PLR", true},  {"lPt9.pdf", true},  {"CON .PLR", true},
      {"NUL.A.B", true},   {"COM0.PLR", false}, {"LPT.PLR", false},  {"COM10.PLR", false}, {"CONSOLE.PLR", false},
      {"PRNT.PLR", false}, {"ACON.PLR", false}, {" CON.PLR", false}, {"TAVIN.PLR", false}, {".PLR", false},
      {"", false},         {"LPTX.PLR", false}, {"AUX1.PLR", false},
  };
  for (const Row& row : rows) EXPECT_EQ(isDeviceName(row.name), row.device) << row.name;
}

TEST(DeviceNames, AreFoundInAnyComponentOfAPath) {
  EXPECT_TRUE(pathNamesDevice("/C:/GAMES/PRN.PLR"));
  EXPECT_TRUE(pathNamesDevice("C:\\GAMES\\LPT1.PLR"));
  EXPECT_TRUE(pathNamesDevice("/C:/CON/TAVIN.PLR"));
  EXPECT_FALSE(pathNamesDevice("/C:/GAMES/TAVIN.PLR"));
  // Doubled separators give empty components, which name no device, and CONS merely begins like
  // one.
  EXPECT_FALSE(pathNamesDevice("/\\\\server\\share/CONS/PRINTER.PLR"));
}

}  // namespace
