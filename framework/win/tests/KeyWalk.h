// A person's keyboard round through a dialog on the screen: Tab and Shift+Tab round each
// page, every Alt+letter, and Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDn and Ctrl+PgUp from page to
// page. What it finds is checked against what the screen shows: the controls that take input
// on the page shown, in the order a person reads them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/win/Forms.h"

namespace vx::screen {

// The controls of the form that take input on the page shown, in reading order: within each
// container top to bottom, left to right (a control with its label), the form's own push
// buttons last; of a group of radio buttons only the checked one, as Tab reaches a group once.
std::vector<TWinControl*> ReadingOrder(TForm* form);
// The same, within one container (a group box's controls).
std::vector<TWinControl*> ReadingOrder(TWinControl* container);

struct TKeyWalk {
  // Each fault names its dialog.
  std::vector<std::string> faults;
  // Each dialog walked: its caption, and the pages seen.
  std::vector<std::string> walked;
  // State outside the dialog that keys pressed in it must leave as it was (the frame's
  // active window behind it); "" when there is none.
  std::function<std::string()> outside;
};

// Walks the dialog now on the screen with the focus in it, and leaves it on its first page
// with its controls as they were. Runs the program's messages itself (call it from a step
// of an input script while the dialog runs).
void WalkDialog(TForm* form, TKeyWalk& walk);

}  // namespace vx::screen
