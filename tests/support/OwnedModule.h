#pragma once

#include <windows.h>

#include "win/UniqueResource.h"

// A DLL or program that a test loaded, freed with the owner.
struct ModuleTraits {
  using Type = HMODULE;
  static bool Valid(HMODULE module) noexcept { return module != nullptr; }
  static void Close(HMODULE module) noexcept { FreeLibrary(module); }
};

using OwnedModule = UniqueResource<ModuleTraits>;
