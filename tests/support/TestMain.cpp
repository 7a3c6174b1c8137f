// Main of every test executable: binds the outside libraries first, as the program does.
#include "GTest.h"

#include <cstdio>

#include <windows.h>

#include "EngineBinding.h"

int main(int argc, char** argv)
{
    char failed[64] = {};
    if (!BindEngineLibraries(failed, sizeof failed)) {
        std::fprintf(stderr, "cannot bind %s beside the test program\n", failed);
        return 2;
    }
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // The run's result must be the exit code ctest sees. A process that ends by returning from
    // main first shuts wine's libraries down, and one that made a main frame then ended with
    // exit code 0 whatever main returned: a failing run passed. Ended here, with the result,
    // nothing after the run can change it.
    std::fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(result));
    return result;
}
