/*
 * Runs the tests inside one Sandbox, which a mere listing skips.
 */
#include "Sandbox.h"

#include <gmock/gmock.h>

int main (int argc, char** argv)
{
    testing::InitGoogleMock (&argc, argv);

    if (GTEST_FLAG_GET (list_tests))
        return RUN_ALL_TESTS();

    const Sandbox sandbox;
    return RUN_ALL_TESTS();
}
