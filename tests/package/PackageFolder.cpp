#include "package/PackageFolder.h"

#include "support/TestSupport.h"

std::string PackageZipFolder() {
  return BinFolder() + QUILLORY_PACKAGE_FOLDER "\\zip\\";
}

std::string UnpackedPackage() {
  return BinFolder() + QUILLORY_PACKAGE_FOLDER "\\unpacked\\";
}
