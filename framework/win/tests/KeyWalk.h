// A person's keyboard round through a dialog on the screen: Tab and Shift+Tab round each
// page, every Alt+letter, and Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDn and Ctrl+PgUp from page to
// page. What it finds is checked against what the screen shows: the controls that take input
// on the page shown, in the order a person reads them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/win/Forms.h"
#include "framework/win/tests/ScreenDriver.h"

namespace vx::screen {

// The controls of the form that take input on the page shown, in reading order: within each
// container top to bottom, left to right (a control with its label), the form's own push
// buttons last; of a group of radio buttons only the checked one, as Tab reaches a group once.
std::vector<TWinControl*> InputsInReadingOrder(TForm* form);
// The same, within one container (a group box's controls).
std::vector<TWinControl*> InputsInReadingOrder(TWinControl* container);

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

// A dialog of a program: how it is opened (a command of the program, or keys in the dialog
// it comes from) and closed, and the dialogs opened from it in turn.
struct TDialogWalk {
  const char* className;
  std::function<void()> open;
  std::vector<TDialogWalk> inner = {};
  std::function<void()> close = [] { Key(VK_ESCAPE); };
  std::function<void()> before = nullptr;  // keys in the dialog it comes from, taken in first
  std::vector<TDialogWalk> then = {};      // dialogs that its close opens
};

// Opens each dialog, walks it and those opened from it, and closes it; the faults and the
// dialogs walked are in walk. False when a dialog did not open or close (the script's
// failed step is then in failed).
bool WalkDialogs(const std::vector<TDialogWalk>& dialogs, TKeyWalk& walk, std::string& failed);

// The faults of the walk, one a line, for a test's message; the dialogs walked go to the
// test's output.
std::string WalkReport(const TKeyWalk& walk);

// Steps for dialogs: a command of the program run as a menu item's would be (posted), keys,
// the focus into a control of the dialog shown and a key there, a click on a control.
std::function<void()> Command(std::function<void()> run);
std::function<void()> Keys(WORD vk, TShiftState mods = {});
std::function<void()> KeyIn(const char* className, std::function<TWinControl*(TForm*)> control, WORD vk,
                            TShiftState mods);
std::function<void()> ClickOn(std::function<TControl*()> control);

}  // namespace vx::screen
