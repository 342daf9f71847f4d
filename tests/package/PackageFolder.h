#pragma once

#include <string>

// The folders the package's set-up test fills, ending in a backslash: the
// zip CPack made, and the zip unpacked.
std::string PackageZipFolder();
std::string UnpackedPackage();
