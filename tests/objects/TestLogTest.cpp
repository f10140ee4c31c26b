// The test programs that start wxWidgets log to the standard error stream: a logged error is printed at
// once, never kept for a message box that would wait at exit for a click that never comes.

#include <gtest/gtest.h>
#include <string>
#include <wx/log.h>

TEST(TestLog, LoggedErrorsGoToTheStandardErrorStream)
{
    testing::internal::CaptureStderr();
    wxLogError(wxT("test log line 7734"));
    wxLog::FlushActive();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("test log line 7734"), std::string::npos) << errors;
}
