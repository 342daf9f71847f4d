#pragma once

#include <functional>
#include <vector>

#include "win/Control.h"
#include "win/Dpi.h"
#include "win/GdiObject.h"
#include "win/Window.h"

class TApplication;

// What a form is built from; sizes in pixels at 96 DPI.
struct FormDefinition {
  const char* className;
  const char* caption;
  int width;
  int height;
  const char* fontFace;
  int fontHeight;
};

// A sizeable top-level window owned by the application window, so that it
// has no taskbar button of its own and can stay hidden while the program
// works. Closing it ends the application; the window itself lives on until
// the application object goes.
class TForm : public Window {
 public:
  ~TForm() override;

  // Raised when the form is first made visible, before it is placed and
  // displayed. An exception from it goes to the error box.
  std::function<void()> OnShow;

  // The first time: the show event, then the view is prepared unless the
  // application is ending, then the window is centred on the primary screen.
  // Then it is displayed with `showCommand`.
  void Show(int showCommand);
  // Ends the application; nothing is destroyed here.
  void Close();

  bool Shown() const noexcept { return shown_; }

 protected:
  TForm(TApplication& application, const FormDefinition& definition);

  const SystemDpi& Dpi() const noexcept { return dpi_; }
  HFONT Font() const noexcept { return fonts_.front().Get(); }
  // A further font for a control; it lives as long as the window.
  HFONT AddFont(const char* face, int heightAt96);

  // Lines a control up along the top or bottom edge (at its own height) or
  // lets it fill what is left; in the order of the calls.
  enum class Align { Top, Bottom, Client };
  void AlignControl(TControl& control, Align align);

  // Called after the show event when the window will stay on screen.
  virtual void PrepareDisplay() {}

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void AlignControls();
  void CenterOnScreen();

  struct Aligned {
    TControl* control;
    Align align;
  };

  TApplication& application_;
  SystemDpi dpi_;
  std::vector<OwnedFont> fonts_;
  std::vector<Aligned> aligned_;
  HWND lastFocus_ = nullptr;
  bool shown_ = false;
};
