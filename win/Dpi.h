#pragma once

// The system's pixels per inch, read once when the window is built: the
// program declares itself DPI-aware, so Windows does not stretch its window
// and every size given at 96 DPI must be scaled here.
class SystemDpi {
 public:
  SystemDpi();
  // A length given at 96 pixels per inch, scaled to the system's DPI.
  int Scale(int pixelsAt96) const;

 private:
  int dpi_;
};
