// pitchkeeper-league export: the bytes of each export of a small league.
#include <gtest/gtest.h>

#include <string>

#include "support/program.h"
#include "support/temp_dir.h"
#include "tools/tool_run.h"

using namespace testsupport;

namespace {

class LeagueExport : public ::testing::Test {
  protected:
    void SetUp() override { FreshProcess(); }
    TempDir dir;
};

TEST_F(LeagueExport, Draft) {
    ASSERT_EQ(MakeTestLeague(3, {"--promotion", "1", "--relegation", "1"}).status, 0);
    std::printf("%s", RunTool({"export", "fixtures"}).out.c_str());
}

}  // namespace
