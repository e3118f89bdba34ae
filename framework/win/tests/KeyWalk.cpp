/*
 * Drives a shown dialog from the keyboard and records each problem it finds as a line in
 * walk.faults. Collect builds the list of controls a person would tab through, in reading order.
 * TWalker::Run then tabs round that list both ways, presses every Alt+letter owned by the page's
 * labels, groups and buttons, and turns the pages with Ctrl+Tab and the related keys. Along the
 * way it checks that the focus lands where the list says and that nothing behind the dialog
 * changes. Check boxes and radio buttons that a letter changes are set back, and button clicks are
 * only counted. AddDialog chains open, walk and close steps into a TInputScript, and WalkDialogs
 * runs one script per top-level dialog.
 */
#include "framework/win/tests/KeyWalk.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "framework/win/ComCtrls.h"
#include "framework/win/Grids.h"
#include "framework/win/Menus.h"
#include "framework/win/PageControl.h"
#include "framework/win/StdCtrls.h"
#include "framework/win/tests/ScreenShot.h"

namespace vx::screen {

namespace {

// These are the modifier sets passed to Key, and kCtrlShift holds both Ctrl and Shift.
const TShiftState kCtrl{ssCtrl}, kShift{ssShift}, kAlt{ssAlt}, kCtrlShift{ssCtrl, ssShift};

// Runs the program's messages until it has taken in the keys given.
void Rest() { (void)WaitUntil([] { return Idle(); }); }

// HandleAllocated is asked first, so IsWindowVisible only sees a real handle. IsWindowVisible is
// false when any parent is hidden, so controls on a page that is not shown count as not shown.
bool Shown(TWinControl* w) { return w->HandleAllocated() && IsWindowVisible(w->Handle()); }

// Matches by ClassName text, which is the exact class's override, so subclasses that report a
// different name do not match.
bool IsA(TControl* c, std::initializer_list<const char*> classes) {
  for (const char* k : classes)
    if (std::string(c->ClassName()) == k) return true;
  return false;
}

// Windows that only hold other controls, or only show something.
bool Container(TWinControl* w) {
  // dynamic_cast covers subclasses of the first four classes, while the rest are matched by exact
  // class name only.
  return dynamic_cast<TForm*>(w) || dynamic_cast<TGroupBox*>(w) || dynamic_cast<TTabSheet*>(w) ||
         dynamic_cast<TScrollBox*>(w) ||
         IsA(w, {"TPanel", "TPage", "TTabPage", "TNotebook", "TPaintPanel", "TSpeedBar"});
}
bool DisplayOnly(TWinControl* w) {
  // A read-only edit or memo only shows text and is left out of the tab list, while a writable one
  // is judged by TakesInput's other tests.
  if (auto* e = dynamic_cast<TCustomEdit*>(w)) return e->ReadOnly();
  return IsA(w, {"THTMLViewer", "TFrameViewer", "TScrollBar", "T32ScrollBar"});
}

bool TakesInput(TWinControl* w) {
  // Hidden, unfocusable and display-only windows are dropped first, whatever their class.
  if (DisplayOnly(w) || !w->CanFocus() || !Shown(w)) return false;
  // A container that takes the focus stands for what it holds (the Frame Wizard's layouts).
  if (Container(w)) return w->TabStop();
  // The listed input classes count even without TabStop, and any other window counts only when it
  // is a tab stop.
  return dynamic_cast<TButtonControl*>(w) || dynamic_cast<TCustomEdit*>(w) || dynamic_cast<TComboBox*>(w) ||
         dynamic_cast<TCustomListBox*>(w) || dynamic_cast<TCustomGrid*>(w) || dynamic_cast<TTabControl*>(w) ||
         w->TabStop();
}

RECT ScreenRect(TControl* c) {
  // A windowed control with a handle is measured by its window. Anything else, including a
  // windowed control whose window is not created yet, is measured from its client origin and size.
  if (auto* w = dynamic_cast<TWinControl*>(c); w && w->HandleAllocated()) return WindowScreenRect(w->Handle());
  POINT tl = c->ClientToScreen(POINT{0, 0});
  return RECT{tl.x, tl.y, tl.x + c->Width(), tl.y + c->Height()};
}

// What a person sees of a control: its own rectangle with the label that names it.
RECT SeenRect(TWinControl* w) {
  // Labels are looked for only among w's siblings, and only those whose FocusControl is w. For a
  // label at (10,10)-(60,25) and its edit at (70,8)-(200,28) the result is (10,8)-(200,28), so the
  // pair sorts where the label starts.
  RECT r = ScreenRect(w);
  if (TWinControl* p = w->Parent())
    for (int i = 0; i < p->ControlCount(); ++i)
      if (auto* l = dynamic_cast<TLabel*>(p->Controls(i)); l && l->FocusControl() == w && l->Visible()) {
        RECT lr = ScreenRect(l);
        UnionRect(&r, &r, &lr);
      }
  return r;
}

// The controls in the order a person reads them (the framework's notion of it, from what
// the screen shows).
void SortForReading(std::vector<std::pair<TWinControl*, RECT>>& v) {
  // ReadingOrder works on bare rectangles and returns indexes into them, so the pairs are rebuilt
  // in that order.
  std::vector<RECT> rects;
  for (auto& k : v) rects.push_back(k.second);
  std::vector<std::pair<TWinControl*, RECT>> sorted;
  for (size_t i : vx::ReadingOrder(rects)) sorted.push_back(v[i]);
  v = std::move(sorted);
}

// Only push buttons count here, so check boxes and radio buttons stay where they are read.
bool PushButton(TWinControl* w) { return dynamic_cast<TButton*>(w) != nullptr; }

void Collect(TWinControl* parent, bool formLevel, std::vector<TWinControl*>& out) {
  // Only shown, enabled windowed children enter the list, so labels and other windowless controls
  // never do.
  std::vector<std::pair<TWinControl*, RECT>> kids;
  for (int i = 0; i < parent->ControlCount(); ++i)
    if (auto* w = dynamic_cast<TWinControl*>(parent->Controls(i)); w && Shown(w) && w->Enabled())
      kids.emplace_back(w, SeenRect(w));
  SortForReading(kids);
  // At form level, push buttons are moved after everything else while keeping their order among
  // themselves, so a dialog's list ends with its buttons. Nested calls leave buttons in place.
  if (formLevel)
    std::stable_partition(kids.begin(), kids.end(), [](auto& k) { return !PushButton(k.first); });
  // Tab reaches a group of radio buttons once: at its checked one, or its first.
  TRadioButton* groupStop = nullptr;
  // All radio buttons of one parent form one group, and a checked one replaces an unchecked pick.
  // For example, with rb1 unchecked, rb2 checked and rb3 unchecked, rb1 is taken first, rb2
  // replaces it, and rb3 is passed over.
  for (auto& [w, r] : kids)
    if (auto* rb = dynamic_cast<TRadioButton*>(w); rb && TakesInput(rb) && (!groupStop || rb->Checked()))
      if (!groupStop || !groupStop->Checked()) groupStop = rb;
  for (auto& [w, r] : kids) {
    // Radio buttons other than the group's stop are left out entirely, including any recursion
    // into them.
    if (dynamic_cast<TRadioButton*>(w) && w != groupStop) continue;
    // A tab control is read before the page it shows, a group before what it holds.
    if (TakesInput(w)) out.push_back(w);
    // The recursion comes after the push, so a container comes before its contents. Containers
    // that cannot take the focus are not entered.
    if ((Container(w) || dynamic_cast<TTabControl*>(w)) && w->CanFocus()) Collect(w, false, out);
  }
}

std::string NameOf(TControl* c) {
  // A null control and a control without a Name still get readable names in fault messages.
  if (!c) return "(nothing)";
  std::string n = c->Name();
  return n.empty() ? std::string(c->ClassName()) : n;
}

std::string Names(const std::vector<TWinControl*>& v) {
  std::string s;
  for (TWinControl* w : v) s += (s.empty() ? "" : ", ") + NameOf(w);
  return s;
}

// The control of the list that holds the window with the focus (an inner edit belongs to
// its combo box or grid), else the innermost control of the program there.
TWinControl* FocusedOf(const std::vector<TWinControl*>& inputs) {
  TWinControl* inner = nullptr;
  // Walks up from the focused window through its parents, passing over windows the program has no
  // control for. The edit inside a combo box has no control, so its parent, the combo box, is
  // found instead.
  for (HWND h = FocusedWindow(); h; h = GetParent(h)) {
    TWinControl* c = FindControl(h);
    if (!c) continue;
    if (std::find(inputs.begin(), inputs.end(), c) != inputs.end()) return c;
    // The innermost program control is remembered in case no ancestor is in the list, so a fault
    // can name where the focus went.
    if (!inner) inner = c;
  }
  return inner;
}

// The tabs of the dialog: the page control or tab control that holds the focus, else the
// first one shown.
TTabControl* PagesOf(TForm* form) {
  TTabControl* first = nullptr;
  // FindControl may return null, and dynamic_cast passes a null through as null.
  for (HWND h = FocusedWindow(); h; h = GetParent(h))
    if (auto* t = dynamic_cast<TTabControl*>(FindControl(h))) return t;
  std::vector<TWinControl*> all;
  // Otherwise the first tab control in the form's reading-order list is used.
  Collect(form, true, all);
  for (TWinControl* w : all)
    if (auto* t = dynamic_cast<TTabControl*>(w); t && !first) first = t;
  return first;
}

struct TWalker {
  TForm* form;
  TKeyWalk& walk;
  std::string dialog;

  // Each fault is prefixed with the dialog's caption and class, so faults from several dialogs
  // stay apart.
  void Fault(const std::string& what) { walk.faults.push_back(dialog + ": " + what); }

  // Tab (or Shift+Tab) from the focus until it comes back: each control passed, once.
  std::vector<TWinControl*> Round(bool forward, const std::vector<TWinControl*>& inputs) {
    // The starting focus is the first entry. Consecutive presses that land on the same control add
    // it only once, so a grid's many cells count as one stop.
    std::vector<TWinControl*> seen{FocusedOf(inputs)};
    const size_t limit = inputs.size() * 3 + 60;  // a grid takes one press per cell
    bool left = false;
    for (size_t i = 0; i < limit; ++i) {
      Key(VK_TAB, forward ? TShiftState{} : kShift);
      Rest();
      // If Tab makes another window the foreground window, the round stops, because further keys
      // would go to that window.
      if (GetForegroundWindow() != form->Handle()) {
        Fault(std::string(forward ? "Tab" : "Shift+Tab") + " from " + NameOf(seen.back()) +
              " left the dialog's window");
        return seen;
      }
      TWinControl* now = FocusedOf(inputs);
      if (now != seen.front()) left = true;
      // The round ends when the focus is back at the start after having been elsewhere. With a
      // single input the focus never leaves, so the first press ends the round.
      if (now == seen.front() && (left || inputs.size() == 1)) return seen;
      if (now != seen.back()) seen.push_back(now);
    }
    // Reaching the press limit without coming back is a fault, and the partial list is returned so
    // CheckRound reports it too.
    Fault(std::string(forward ? "Tab" : "Shift+Tab") + " never came back to " + NameOf(seen.front()) + ": " +
          Names(seen));
    return seen;
  }

  void CheckRound(bool forward, const std::vector<TWinControl*>& expected, const std::string& page) {
    std::vector<TWinControl*> seen = Round(forward, expected);
    // Turns the expected list into the order the keys should give from where the focus actually
    // started. For A, B, C with the focus on B, Shift+Tab reverses the list to C, B, A and rotates
    // it to B, A, C.
    std::vector<TWinControl*> want = expected;
    if (!forward) std::reverse(want.begin(), want.end());
    auto at = std::find(want.begin(), want.end(), seen.front());
    // If the start is not in the list, nothing is rotated and the comparison reports both orders.
    if (at != want.end()) std::rotate(want.begin(), at, want.end());
    if (seen != want)
      Fault(std::string(forward ? "Tab" : "Shift+Tab") + " on " + page + " goes " + Names(seen) +
            "; what the screen shows reads " + Names(want));
  }

  // Every Alt+letter of the page: a label's letter reaches its field, a group title the
  // group's first control, a check box's letter ticks it and a radio button's chooses it, a
  // button's letter clicks it; a letter that several controls own moves the focus between
  // them and acts on none. Each is put back as it was.
  // from: where the focus is put before each letter (nullptr: where the last one left it).
  void Mnemonics(const std::string& page, TWinControl* from) {
    struct TOwner {
      TControl* owner;
      TWinControl* target;
    };
    // Maps each letter to every control that owns it and to the control it should lead to. A
    // letter with several distinct targets is treated as shared.
    std::map<char, std::vector<TOwner>> letters;
    std::function<void(TWinControl*)> scan = [&](TWinControl* p) {
      for (int i = 0; i < p->ControlCount(); ++i) {
        TControl* c = p->Controls(i);
        // Invisible or disabled controls own no letter. A windowed control that is not shown is
        // neither counted nor searched into.
        if (!c->Visible() || !c->Enabled()) continue;
        auto* w = dynamic_cast<TWinControl*>(c);
        if (w && !Shown(w)) continue;
        char hot = 0;
        TWinControl* target = nullptr;
        // A label counts only when it shows its accelerator. Its target may be null, and that case
        // is reported below.
        if (auto* l = dynamic_cast<TLabel*>(c); l && l->ShowAccelChar()) {
          hot = GetHotkey(l->Caption());
          target = l->FocusControl();
        } else if (auto* g = dynamic_cast<TGroupBox*>(c)) {
          // An empty group (the Help Generator's Options) names nothing to reach.
          bool holds = g->TabStop();
          // A group owns its letter only when it is a tab stop or holds at least one windowed
          // control.
          for (int k = 0; k < g->ControlCount() && !holds; ++k) holds = dynamic_cast<TWinControl*>(g->Controls(k));
          hot = holds ? GetHotkey(g->Caption()) : 0;
          std::vector<TWinControl*> inside = InputsInReadingOrder(g);
          // A tab-stop group is its own target. Otherwise the target is the first control in the
          // group's reading order, or none.
          target = g->TabStop() ? g : inside.empty() ? nullptr : inside.front();
        } else if (dynamic_cast<TButtonControl*>(c)) {
          hot = GetHotkey(c->Caption());
          target = w;
        }
        if (hot) letters[hot].push_back({c, target});
        // Every windowed control is searched, so letters inside groups, panels and pages are
        // found.
        if (w) scan(w);
      }
    };
    scan(form);
    for (auto& [hot, owners] : letters) {
      const std::string key =
          std::string("Alt+") + hot + " on " + page + (from ? " from the edit of " + NameOf(from) : "");
      if (from) {
        // When from is set, each letter starts from that control, so every letter is also tried
        // from inside its edit.
        from->SetFocus();
        Rest();
      }
      std::vector<TWinControl*> targets;
      for (auto& o : owners) {
        // An owner that leads nowhere, or to a control that can't take the focus, is a fault, but
        // the letter is still pressed for the other owners.
        if (!o.target || !o.target->CanFocus()) Fault(key + " (" + NameOf(o.owner) + ") names no control that takes input");
        // Each target is kept once, because two owners may lead to the same control. The letter is
        // then pressed once per distinct target.
        if (o.target && std::find(targets.begin(), targets.end(), o.target) == targets.end()) targets.push_back(o.target);
      }
      if (targets.empty()) continue;
      // Clicks are counted, not carried out: they would close the dialog or open another.
      struct TCounted {
        TButton* button;
        TNotifyEvent click;
        TModalResult result;
      };
      std::vector<TCounted> counted;
      int clicks = 0;
      std::map<TCheckBox*, bool> ticks;
      TRadioButton* radioBefore = nullptr;
      for (auto& o : owners) {
        if (auto* b = dynamic_cast<TButton*>(o.owner)) {
          // The button's handler and modal result are saved and swapped for a counter and mrNone,
          // so the letter neither runs the handler nor ends the dialog.
          counted.push_back({b, std::move(b->OnClick), b->ModalResult()});
          b->OnClick = [&clicks](TObject*) { ++clicks; };
          b->SetModalResult(mrNone);
        }
        // The starting states of check boxes are noted, so changes can be judged and undone.
        if (auto* c = dynamic_cast<TCheckBox*>(o.target)) ticks[c] = c->Checked();
        // The radio button that is checked among the target's siblings is remembered, so it can be
        // chosen again afterwards.
        if (auto* r = dynamic_cast<TRadioButton*>(o.target); r && r->Parent())
          for (int i = 0; i < r->Parent()->ControlCount(); ++i)
            if (auto* other = dynamic_cast<TRadioButton*>(r->Parent()->Controls(i)); other && other->Checked())
              radioBefore = other;
      }
      std::vector<TWinControl*> reached;
      for (size_t i = 0; i < targets.size(); ++i) {
        Key(static_cast<WORD>(hot), kAlt);
        Rest();
        // Each press records which of the targets holds the focus, or where the focus is
        // otherwise.
        reached.push_back(FocusedOf(targets));
      }
      // Handlers and modal results are restored before anything is judged, so every path below
      // sees the buttons as they were.
      for (auto& c : counted) {
        c.button->OnClick = std::move(c.click);
        c.button->SetModalResult(c.result);
      }
      // With several targets, each one must be reached by some press, no button may be clicked,
      // and no check box may change. Any check box that did change is set back.
      if (targets.size() > 1) {
        // Shared: each reached in turn, none acted on.
        for (TWinControl* t : targets)
          if (std::find(reached.begin(), reached.end(), t) == reached.end())
            Fault(key + " never reaches " + NameOf(t) + " of the controls that share it");
        if (clicks) Fault(key + " is shared but pressed a button");
        for (auto& [c, was] : ticks)
          if (c->Checked() != was) {
            Fault(key + " is shared but ticked " + NameOf(c));
            c->SetChecked(was);
          }
        continue;
      }
      TControl* owner = owners.front().owner;
      TWinControl* target = targets.front();
      // A button's letter is judged by its click count alone: one press must make exactly one
      // click.
      if (dynamic_cast<TButton*>(owner)) {
        if (clicks != 1) Fault(key + " does not press " + NameOf(owner));
        continue;
      }
      if (reached.front() != target)
        Fault(key + " (" + NameOf(owner) + ") leaves the focus on " + NameOf(reached.front()) + ", not on " +
              NameOf(target));
      // A check box must toggle. The letter is then pressed again to toggle it back, and
      // SetChecked restores it if that second press did not.
      if (auto* c = dynamic_cast<TCheckBox*>(owner)) {
        if (c->Checked() == ticks[c]) Fault(key + " does not tick " + NameOf(c));
        if (c->Checked() != ticks[c]) {
          Key(static_cast<WORD>(hot), kAlt);
          Rest();
          if (c->Checked() != ticks[c]) c->SetChecked(ticks[c]);
        }
      } else if (!dynamic_cast<TButtonControl*>(owner)) {
        // A label or group that leads to a check box must only focus the box, not tick it.
        for (auto& [c, was] : ticks)
          if (c->Checked() != was) {
            Fault(key + " (" + NameOf(owner) + ") ticked " + NameOf(c) + " it only leads to");
            c->SetChecked(was);
          }
      }
      if (auto* r = dynamic_cast<TRadioButton*>(owner)) {
        if (!r->Checked()) Fault(key + " does not choose " + NameOf(r));
        // The previously chosen radio button is checked and focused again, so the next letter
        // starts from the dialog as it was.
        if (radioBefore && radioBefore != r) {
          radioBefore->SetChecked(true);
          radioBefore->SetFocus();
          Rest();
        }
      }
    }
  }

  void Run() {
    dialog = form->Caption() + " (" + form->ClassName() + ")";
    // When walk.outside is set, it describes the state behind the dialog. It is sampled once here
    // and compared after each page key.
    const std::string before = walk.outside ? walk.outside() : "";
    auto outsideKept = [&](const char* keys) {
      if (!walk.outside) return;
      std::string now = walk.outside();
      if (now != before) Fault(std::string(keys) + " changed what is behind the dialog: " + before + " -> " + now);
    };
    TTabControl* tabs = PagesOf(form);
    // A tab control with no tabs still counts as one page, so the loop runs once.
    const int pages = tabs ? std::max(1, tabs->Tabs()->Count()) : 1;
    const int firstPage = tabs ? tabs->TabIndex() : 0;
    std::string seenPages;
    // The focused window at the start is kept, so the focus can be put back after the page keys.
    HWND start = FocusedWindow();
    for (int p = 0; p < pages; ++p) {
      const std::string page = tabs ? "page \"" + tabs->Tabs()->Strings(tabs->TabIndex()) + "\"" : "the dialog";
      // The list is recomputed on each page, because Collect only lists shown controls and each
      // page shows different ones.
      std::vector<TWinControl*> expected = InputsInReadingOrder(form);
      seenPages += std::string(seenPages.empty() ? "" : "; ") +
                   (tabs ? tabs->Tabs()->Strings(tabs->TabIndex()) + ": " : "") + Names(expected);
      if (expected.empty()) {
        Fault(page + " has no control that takes input");
      } else {
        // The control that holds the focus must be one of the page's inputs.
        if (!FocusedOf(expected) ||
            std::find(expected.begin(), expected.end(), FocusedOf(expected)) == expected.end())
          Fault("the focus on " + page + " is on " + NameOf(FocusedOf(expected)) +
                ", which takes no input there");
        CheckRound(true, expected, page);
        CheckRound(false, expected, page);
        Mnemonics(page, nullptr);
        // Again from the edit of a combo box, a window of the platform's inside the control.
        for (TWinControl* w : expected)
          if (auto* c = dynamic_cast<TComboBox*>(w); c && (c->Style() == csDropDown || c->Style() == csSimple)) {
            // Only drop-down and simple combo boxes have an edit window inside, which a drop-down
            // list lacks, and only the first such combo box is tried.
            Mnemonics(page, c);
            break;
          }
      }
      if (tabs) {
        const int index = tabs->TabIndex();
        // Ctrl+Tab is pressed once per page, so after the loop the tabs should be back where they
        // started. For example, with 3 pages, from index 2 the expected index is (2 + 1) % 3 = 0.
        Key(VK_TAB, kCtrl);
        Rest();
        outsideKept("Ctrl+Tab");
        if (tabs->TabIndex() != (index + 1) % pages)
          Fault("Ctrl+Tab on " + page + " does not turn to the next page");
      }
    }
    // The other ways round the pages, and no page in a dialog without them.
    struct TTurn {
      WORD key;
      TShiftState mods;
      const char* name;
      int step;
    };
    // The steps sum to zero, so a working dialog ends on its starting page, which the check after
    // the loop relies on. Without tabs the keys are still pressed, to check that they neither
    // close the dialog nor change what is behind it.
    const TTurn turns[] = {{VK_TAB, kCtrlShift, "Ctrl+Shift+Tab", -1},
                           {VK_NEXT, kCtrl, "Ctrl+PgDn", 1},
                           {VK_PRIOR, kCtrl, "Ctrl+PgUp", -1},
                           {VK_NEXT, kCtrl, "Ctrl+PgDn", 1}};
    for (const TTurn& t : turns) {
      const int index = tabs ? tabs->TabIndex() : 0;
      Key(t.key, t.mods);
      Rest();
      outsideKept(t.name);
      // A dialog that is neither modal nor visible counts as closed, and nothing further is
      // walked.
      if (!form->Modal() && !form->Visible()) {
        Fault(std::string(t.name) + " closed the dialog");
        return;
      }
      // pages is added before taking the remainder, so a step back from index 0 wraps round: (0 -
      // 1 + 3) % 3 = 2.
      if (tabs && tabs->TabIndex() != (index + t.step + pages) % pages)
        Fault(std::string(t.name) + " does not turn the page");
    }
    if (tabs && tabs->TabIndex() != firstPage) Fault("the pages did not come round to the one it opened on");
    // The start window may have been destroyed during the walk, and IsWindow keeps SetFocus from
    // being called on it in that case.
    if (start && IsWindow(start) && start != FocusedWindow()) {
      SetFocus(start);
      Rest();
    }
    // Records one line per dialog: the caption, then each page's name and control list.
    walk.walked.push_back(form->Caption() + " [" + seenPages + "]");
  }
};

}  // namespace

// This form overload moves push buttons to the end, while the container overload below keeps them
// where they are read.
std::vector<TWinControl*> InputsInReadingOrder(TForm* form) {
  std::vector<TWinControl*> out;
  Collect(form, true, out);
  return out;
}

std::vector<TWinControl*> InputsInReadingOrder(TWinControl* container) {
  std::vector<TWinControl*> out;
  Collect(container, false, out);
  return out;
}

void WalkDialog(TForm* form, TKeyWalk& walk) {
  // The dialog field starts empty and is filled in by Run.
  TWalker w{form, walk, {}};
  w.Run();
}

namespace {

void AddDialog(TInputScript& s, const TDialogWalk& d, TKeyWalk& walk) {
  // The optional before step runs first, with a short pause after it.
  if (d.before) s.Do(d.before, "before").Pause(50);
  s.Do(d.open, "open")
      .Then(
          [&d, waited = 0]() mutable {
            TForm* f = ShownForm(d.className);
            if (++waited == 200) SaveScreen(std::string("waiting_for_") + d.className);
            return f && GetForegroundWindow() == f->Handle();
          },
          d.className)
      .Pause(100)
      .Do([&d, &walk] { WalkDialog(ShownForm(d.className), walk); }, "walk");
  // Inner dialogs are opened and walked while this one is still open. Dialogs listed in then run
  // after it closes.
  for (const TDialogWalk& i : d.inner) AddDialog(s, i, walk);
  // Closing waits until no form of this class is shown.
  s.Do(d.close, "close").Then([&d] { return !ShownForm(d.className); }, "closed");
  for (const TDialogWalk& t : d.then) AddDialog(s, t, walk);
}

}  // namespace

bool WalkDialogs(const std::vector<TDialogWalk>& dialogs, TKeyWalk& walk, std::string& failed) {
  for (const TDialogWalk& d : dialogs) {
    // Each top-level dialog gets its own script. The lambdas in it hold d by reference, and d
    // stays alive in dialogs for the whole run.
    TInputScript s;
    AddDialog(s, d, walk);
    // On a failed step, that step's name is handed back and the remaining dialogs are not run.
    if (!s.Run(15000)) {
      failed = s.FailedStep();
      return false;
    }
    (void)Settle();
  }
  return true;
}

std::string WalkReport(const TKeyWalk& walk) {
  // Walked dialogs are printed to standard output. The faults come back as the result: a count
  // line, such as "2 faults:", followed by one line per fault, indented by two spaces.
  for (const std::string& w : walk.walked) std::printf("walked: %s\n", w.c_str());
  std::string faults = std::to_string(walk.faults.size()) + " faults:";
  for (const std::string& f : walk.faults) faults += "\n  " + f;
  return faults;
}

std::function<void()> Command(std::function<void()> run) {
  // Returns a step that hands run to Application->Post rather than calling it directly.
  return [run] { Application->Post(run); };
}

std::function<void()> Keys(WORD vk, TShiftState mods) {
  // The key and modifiers are captured by value, to be sent when the step runs.
  return [vk, mods] { Key(vk, mods); };
}

std::function<void()> KeyIn(const char* className, std::function<TWinControl*(TForm*)> control, WORD vk,
                            TShiftState mods) {
  return [=] {
    // If no form of that class is shown, the key goes to wherever the focus already is.
    if (TForm* f = ShownForm(className)) control(f)->SetFocus();
    Key(vk, mods);
  };
}

std::function<void()> ClickOn(std::function<TControl*()> control) {
  return [control] {
    // The control is looked up when the step runs. It is then clicked at the centre of its area,
    // converted to screen coordinates.
    TControl* c = control();
    Click(c->ClientToScreen(POINT{c->Width() / 2, c->Height() / 2}));
  };
}

}  // namespace vx::screen
