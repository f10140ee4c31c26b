// The status line's numbers keep their decimal point under a desktop locale with a decimal comma.

#include <gtest/gtest.h>

#include "app/logic/MouseEditing.h"
#include "app/logic/TableLines.h"
#include "support/CommaLocale.h"
#include "support/LayoutSettingsGuard.h"
#include "support/ViewStateGuard.h"

namespace
{

TEST(StatusTextsTest, PointerPositionAndTableSizeUnderACommaLocale)
{
    LayoutSettingsGuard layout;
    ViewStateGuard view;
    CommaLocale comma;
    ASSERT_TRUE(comma.Active()) << "the comma-decimal test locale could not be made";
    ViewStateGuard::Set(true, 96.0, 0.0, 0.0);
    bUseMetric = false;
    EXPECT_EQ(PointerPositionText(144, 24), wxT("Mouse Position: (1.50 inch, 0.25 inch)"));
    EXPECT_EQ(TableSizeText(LabelPoint(0.5, 0.5), LabelPoint(1.5, 1.25)), wxT("Table Size: (1.00, 0.75)"));
}

} // namespace
