#include "platform/web/WebLog.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace vs;

TEST(WebLog, LinesGoToTheSinkAndToStandardErrorWhenThereIsNoneOrItFails)
{
    std::vector<std::string> lines;
    SetWebLogSink([&](std::string_view line) { lines.emplace_back(line); });
    testing::internal::CaptureStderr();
    WebLog("web: um");
    EXPECT_EQ(lines, std::vector<std::string>{"web: um"});

    // A sink that cannot write (the log file's folder is gone) loses no line and throws
    // nothing into the error handler that logged.
    SetWebLogSink([](std::string_view) { throw std::runtime_error("disco cheio"); });
    EXPECT_NO_THROW(WebLog("web: dois"));
    SetWebLogSink(nullptr);
    WebLog("web: tres");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "web: dois\nweb: the log sink failed: disco cheio\nweb: tres\n");
}
