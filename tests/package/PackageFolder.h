#pragma once

#include <string>

// The folders of the program package beside the test programs, ending in a
// backslash: the zip the build packed and the zip unpacked, which the package's
// set-up test fills in the build. The test package holds the unpacked files
// alone, in the same place; the zip is checked where it is made.
std::string PackageZipFolder();
std::string UnpackedPackage();
