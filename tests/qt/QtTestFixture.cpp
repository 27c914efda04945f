/*
 * Defines the fixture's static one-argument command line that every test's QtPlatform is built
 * from.
 */
#include "tests/qt/QtTestFixture.h"

namespace quillmora::qt {

int QtPlatformTest::argc = 1;
char* QtPlatformTest::argv[] = {const_cast<char*>("qt_platform_tests"), nullptr};

}  // namespace quillmora::qt
