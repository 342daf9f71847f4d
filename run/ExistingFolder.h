#pragma once

#include <string>

// True when the system reports attributes for `path` and they include the
// directory attribute.
bool IsExistingFolder(const std::string& path);
