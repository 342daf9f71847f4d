#include <gtest/gtest.h>

#include <string>

#include "config/Configuration.h"
#include "support/TestSupport.h"

namespace {

TEST(Configuration, StartUpUsesSystemIniBesideTheExecutableAndShutDownEmptiesTheFolder) {
  ConfigurationStartUp();
  EXPECT_EQ(ProgramFolder, BinFolder());
  ASSERT_TRUE(ConfigIni);
  // No other test reads a system.ini beside the test programs.
  WriteBytes(BinFolder() + "system.ini", "[Configuration]\r\nParameters=beside the test\r\n");
  std::string parameters = ConfigIni->KeyValue("Configuration", "Parameters");
  DeleteFileA((BinFolder() + "system.ini").c_str());
  EXPECT_EQ(parameters, "beside the test");
  ConfigurationShutDown();
  EXPECT_EQ(ProgramFolder, "");
  EXPECT_TRUE(ConfigIni);
}

}  // namespace
