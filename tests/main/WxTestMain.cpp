// Test entry for code that measures text or draws: wxGTK must be initialised first.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include "data/odbc/DriverLocale.h"
#include "support/WxStart.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    SetLocaleForDrivers(); // as the program does, before any thread
    if (!StartWxForTests(argc, argv)) {
        fprintf(stderr, "wxWidgets could not start: is there an X display?\n");
        return 1;
    }
    wxInitAllImageHandlers();
    const int result = RUN_ALL_TESTS();
    wxEntryCleanup();
    return result;
}
