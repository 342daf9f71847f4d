#include "package/PackageFolder.h"

#include "support/TestSupport.h"

std::string PackageZipFolder() {
  return BinFolder() + "program-package\\zip\\";
}

std::string UnpackedPackage() {
  return BinFolder() + "program-package\\unpacked\\";
}
