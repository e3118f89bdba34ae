// The frame as a person uses it: mouse and keyboard input through SendInput, menus,
// dialogs and modal forms running for real, and checks of what the screen shows (the
// window under the document area, captured text compared with text drawn in the same
// font, controls inside their window, the focus after each command). The file dialogs
// of the platform and the message boxes are answered through the test seam.
// Set VORNIX_SHOTS to a folder to keep the screenshots.
// The fixture and the watches the screen tests share; the tests are in screen_*_test.cpp,
// by what they are about.
#pragma once

#include "framework/win/WinApi.h"

#include <commctrl.h>

#include <atomic>
#include <cstdio>
#include <mutex>

#include "cmake/test_awaiting.h"
#include "editor/HTMLBox.h"
#include "editor/tests/frame_fixture.h"
#include "framework/win/GdiScoped.h"
#include "framework/win/tests/ScreenDriver.h"
#include "tagdefs/ParEd.h"
#include "tagdefs/XGrid.h"

namespace vx {

using namespace vx::screen;

// The MDI client's size changes and its scroll bars' states, as the client is told of them.
struct TClientWatch {
  static inline HWND client = nullptr;
  static inline int sizes = 0, horzChanges = 0, vertChanges = 0;
  static inline LONG style = 0;
  static LRESULT CALLBACK Hook(int code, WPARAM w, LPARAM l) {
    auto* m = reinterpret_cast<CWPSTRUCT*>(l);
    if (code == HC_ACTION && m->hwnd == client) {
      if (m->message == WM_SIZE) ++sizes;
      LONG now = GetWindowLongA(client, GWL_STYLE);
      horzChanges += ((now ^ style) & WS_HSCROLL) != 0;
      vertChanges += ((now ^ style) & WS_VSCROLL) != 0;
      style = now;
    }
    return CallNextHookEx(nullptr, code, w, l);
  }
  HHOOK hook;
  explicit TClientWatch(HWND c) {
    client = c;
    style = GetWindowLongA(c, GWL_STYLE);
    hook = SetWindowsHookExA(WH_CALLWNDPROC, Hook, nullptr, GetCurrentThreadId());
  }
  ~TClientWatch() { UnhookWindowsHookEx(hook); }
  void Reset() { sizes = horzChanges = vertChanges = 0; }
};

// From another thread, all the while the test acts: the thread that made the watch (the
// frame's) is asked again and again whether it answers, through a window of its own that
// lives as long as the watch, whatever windows the test makes and closes. One that gives no
// answer within the guard is hung in a handler; one that stays hung would never give the
// test back, so the watch then ends the program itself with that verdict. The slowest
// answer is kept with what the test was doing meanwhile: waiting (the program's handlers
// ran) or at work between waits (the test's own code, or the program's called directly).
class TAnswerWatch {
 public:
  TAnswerWatch() {
    window_ = CreateWindowExA(0, "STATIC", "answer watch", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    stop_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    thread_ = CreateThread(nullptr, 0, Run, this, 0, nullptr);
  }
  // Stopped while this thread still answers, so that a question on its way is not left waiting.
  ~TAnswerWatch() {
    SetEvent(stop_);
    while (MsgWaitForMultipleObjects(1, &thread_, FALSE, INFINITE, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1) {
      MSG m;
      PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    CloseHandle(thread_);
    CloseHandle(stop_);
    DestroyWindow(window_);
  }
  TAnswerWatch(const TAnswerWatch&) = delete;
  TAnswerWatch& operator=(const TAnswerWatch&) = delete;
  // Questions left unanswered within the guard since the last call.
  int Unanswered() { return unanswered_.exchange(0); }
  int Answered() const { return answered_; }
  // The longest a question waited for its answer since the last call, in ms.
  DWORD LongestWait() { return longest_.exchange(0); }
  // The longest since the watch began, and what the test was doing then.
  std::string Slowest() {
    std::lock_guard<std::mutex> g(lock_);
    return std::to_string(slowest_) + " ms, " + slowestPlace_;
  }

 private:
  static std::string TestDoing() {
    vx::testing::TAwaitingNote& n = vx::testing::AwaitingNote();
    std::lock_guard<std::mutex> g(n.lock);
    return !n.what.empty() ? "while waiting for " + n.what : "at work between waits (the last was for " + n.last + ")";
  }
  // The answer comes back to the asking thread as it handles its messages.
  static inline thread_local unsigned answeredQuestion = 0;
  static void CALLBACK Answer(HWND, UINT, ULONG_PTR question, LRESULT) {
    answeredQuestion = static_cast<unsigned>(question);
  }
  static DWORD WINAPI Run(void* self) {
    auto* w = static_cast<TAnswerWatch*>(self);
    const DWORD guard = 1000 * screen::kPatience;
    int missed = 0;
    for (unsigned question = 1; WaitForSingleObject(w->stop_, 20) == WAIT_TIMEOUT; ++question) {
      const DWORD asked = GetTickCount();
      if (!SendMessageCallbackA(w->window_, WM_NULL, 0, 0, Answer, question)) break;
      std::string doing;
      DWORD waited = 0;
      while (answeredQuestion != question && (waited = GetTickCount() - asked) < guard) {
        if (doing.empty() && waited >= 50) doing = TestDoing();
        if (MsgWaitForMultipleObjects(1, &w->stop_, FALSE, 20, QS_ALLINPUT) == WAIT_OBJECT_0) return 0;
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
      }
      w->Note(waited, doing);
      if (answeredQuestion == question) {
        missed = 0;
        ++w->answered_;
        continue;
      }
      ++w->unanswered_;
      std::fprintf(stderr, "vornix-test: the frame gave no answer within %lu s, %s: hung in a handler\n",
                   static_cast<unsigned long>(guard / 1000), doing.c_str());
      if (++missed >= 3) {
        std::fprintf(stderr, "vornix-test: the frame stays hung; the test cannot go on\n");
        std::fflush(stderr);
        TerminateProcess(GetCurrentProcess(), 1);
      }
    }
    return 0;
  }
  void Note(DWORD waited, const std::string& doing) {
    for (DWORD was = longest_; waited > was && !longest_.compare_exchange_weak(was, waited);) {}
    std::lock_guard<std::mutex> g(lock_);
    if (waited < slowest_) return;
    slowest_ = waited;
    slowestPlace_ = doing.empty() ? "at once" : doing;
  }
  HWND window_ = nullptr;
  HANDLE stop_ = nullptr, thread_ = nullptr;
  std::atomic<int> unanswered_{0}, answered_{0};
  std::atomic<DWORD> longest_{0};
  std::mutex lock_;
  DWORD slowest_ = 0;
  std::string slowestPlace_ = "at once";
};

// The main thread's processor time in milliseconds.
inline double ThreadMs() {
  FILETIME c, e, k, u;
  GetThreadTimes(GetCurrentThread(), &c, &e, &k, &u);
  auto ms = [](const FILETIME& f) {
    return (static_cast<double>(f.dwHighDateTime) * 4294967296.0 + f.dwLowDateTime) / 1e4;
  };
  return ms(k) + ms(u);
}

// The processor time the program takes over a number of its own message rounds: each
// handles what is queued (up to a bound, for a program that posts itself work for ever)
// and then waits up to 10 ms for its next message. A program at rest takes next to nothing
// however busy the machine is. A spin that nothing paces, or a timer of 10 ms or less,
// takes its work at every round, as a load on the machine only lengthens a round; a slower
// timer's spin works only in the rounds its ticks fall in, and is Settle's to judge by its
// run of working ticks.
inline double ProcessorOverRounds(int rounds) {
  const double before = ThreadMs();
  for (int i = 0; i < rounds; ++i) {
    MSG msg;
    for (int handled = 0; handled < 1000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++handled)
      Application->ProcessMessage(msg);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return ThreadMs() - before;
}

struct ScreenTest : FrameTest {
  static inline const TShiftState Ctrl{ssCtrl}, Shift{ssShift}, Alt{ssAlt};

  void BeforeStart() override {
    // Modal forms, menus and popups run as they do for a person; the input answers them.
    Application->SetUnattended(false);
    Application->OnHelp = [](UINT, ULONG_PTR) { return true; };
  }
  void SetUp() override {
    FrameTest::SetUp();
    answerWatch = std::make_unique<TAnswerWatch>();
    WaitForFrame();
  }
  // The frame on the screen and in the foreground, ready for input.
  void WaitForFrame() {
    WaitUntil([&] {
      RECT r = WindowScreenRect(Frame());
      HWND at = WindowAt(Centre(r));
      return GetForegroundWindow() == Frame() && at && (at == Frame() || IsChild(Frame(), at));
    });
    EXPECT_TRUE(Settle(300)) << SpinReport();
  }
  void TearDown() override {
    if (answerWatch) {
      EXPECT_EQ(answerWatch->Unanswered(), 0) << "the frame hung in a handler";
      // The figure for a look at a slow machine: the harness's own work on this thread
      // counts in it too, and must stay well under the guard.
      std::fprintf(stderr, "vornix-test: the frame answered %d questions, the slowest after %s\n",
                   answerWatch->Answered(), answerWatch->Slowest().c_str());
      answerWatch.reset();
    }
    FrameTest::TearDown();
    Application->OnHelp = nullptr;
    Application->SetUnattended(true);
  }

  // Asks the frame's thread whether it answers, all the while the test runs.
  std::unique_ptr<TAnswerWatch> answerWatch;

  HWND Frame() { return frame->Handle(); }
  HWND EditorWnd() { return Editor() ? Editor()->Handle() : nullptr; }
  HWND MDIClient() { return frame->ClientHandle(); }
  // The tab control's area inside its tabs, where the current document shows.
  RECT DocArea() {
    RECT r = frmEditWin->TabControl->DisplayRect();
    MapWindowPoints(frmEditWin->TabControl->Handle(), nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  bool EditorUnderDocArea() { return frmEditWin && WindowAt(Centre(DocArea())) == EditorWnd(); }
  bool FocusInEditor() { return Editor() && FocusedWindow() == EditorWnd(); }

  HFONT EditorFont() { return reinterpret_cast<HFONT>(SendMessageA(EditorWnd(), WM_GETFONT, 0, 0)); }
  int LineHeight() {
    TWindowDC dc(EditorWnd());
    TSelected f(dc, EditorFont());
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    return tm.tmHeight;
  }
  // Line n (from 1) of the current editor, as the screen shows it, is the text drawn in
  // the editor's font.
  bool ShowsLine(int line, const std::string& text) {
    if (!Editor()) return false;
    int lh = LineHeight();
    TShot shot = Capture(ClientScreenRect(EditorWnd()));
    return ShowsText(shot, (line - 1) * lh, line * lh, ColorToRGB(Editor()->Color()), text, EditorFont());
  }
  // The screen point of a column of a line of the current editor (a fixed-pitch font).
  POINT TextPoint(int line, int column) {
    int lh = LineHeight();
    TShot shot = Capture(ClientScreenRect(EditorWnd()));
    auto runs = InkRuns(shot, (line - 1) * lh, line * lh, ColorToRGB(Editor()->Color()), 1);
    TWindowDC dc(EditorWnd());
    TSelected f(dc, EditorFont());
    SIZE one{0, 0};
    GetTextExtentPoint32A(dc, "M", 1, &one);
    // Just right of the boundary before the column: the caret goes to the nearest boundary.
    POINT p{(runs.empty() ? 2 : runs.front().first) + column * one.cx + 2, (line - 1) * lh + lh / 2};
    ClientToScreen(EditorWnd(), &p);
    return p;
  }

  POINT ButtonCentre(const char* item) {
    TSpeedbarButton* b = frame->SpeedItem(item)->Button();
    POINT p{b->Left() + b->Width() / 2, b->Top() + b->Height() / 2};
    ClientToScreen(b->Parent()->Handle(), &p);
    return p;
  }
  RECT TabRect(int i) {
    RECT r{};
    SendMessageA(frmEditWin->TabControl->Handle(), TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
    MapWindowPoints(frmEditWin->TabControl->Handle(), nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  POINT PaletteRow(int i) {
    THTMLBox* box = frmEditWin->HTMLBox1;
    POINT p{box->Left() + 20, box->Top() + i * box->BtnHeight() + box->BtnHeight() / 2};
    ClientToScreen(frmEditWin->ScrollBox1->Handle(), &p);
    return p;
  }
  POINT ControlCentre(TWinControl* c) { return Centre(WindowScreenRect(c->Handle())); }
  // The centre of the value cell of an attribute's row in the attribute editor.
  static POINT ValueCell(TfrmParEd* ed, const char* attribute) {
    TXGridRows* rows = ed->XGrid1->GridRows();
    for (int i = 0; i < rows->Count(); ++i)
      if (AnsiSameText(rows->Items(i)->Caption(), attribute)) {
        RECT r = ed->XGrid1->CellRect(1, i + ed->XGrid1->FixedRows());
        POINT p = Centre(r);
        ClientToScreen(ed->XGrid1->Handle(), &p);
        return p;
      }
    return POINT{-1, -1};
  }

  TInputScript MenuClick(TMenuItem* item) {
    TInputScript s;
    AddMenuClick(s, Frame(), item);
    return s;
  }
  // Another top-level window of the program on the screen (a dialog), or nullptr.
  struct FindDialog {
    HWND frame, found = nullptr;
  };
  static BOOL CALLBACK FindDialogProc(HWND h, LPARAM l) {
    auto* f = reinterpret_cast<FindDialog*>(l);
    if (h != f->frame && IsWindowVisible(h) && (GetWindowLongA(h, GWL_STYLE) & WS_CAPTION) == WS_CAPTION) {
      f->found = h;
      return FALSE;
    }
    return TRUE;
  }
  HWND DialogUp() {
    FindDialog f{Frame()};
    EnumThreadWindows(GetCurrentThreadId(), FindDialogProc, reinterpret_cast<LPARAM>(&f));
    return f.found;
  }
  std::string Shot(const std::string& name) {
    SaveScreen(name);
    return name;
  }
};

#define RUN(script) EXPECT_TRUE((script).Run()) << "stopped at: " << (script).FailedStep()

}  // namespace vx
