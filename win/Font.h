#pragma once

#include <string>

#include "win/Dpi.h"
#include "win/GdiObject.h"

// A font by face name and character height in pixels at 96 DPI (negative:
// the height of the characters without internal leading, as font sizes in
// points give it), in the default character set.
OwnedFont CreateScaledFont(const std::string& face, int heightAt96, const SystemDpi& dpi);
