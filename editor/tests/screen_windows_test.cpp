// Where the frame and the document window lie: maximised, restored, dragged past the
// client's edges and sized a pixel at a time, they stay inside what shows them.
#include "editor/tests/screen_fixture.h"

#include "editor/Vx2_html.h"

using namespace vx;
using namespace vx::screen;

// A document window maximised once opens maximised again, inside the frame, also after a
// restart; restored it lies inside the frame's client area, as does one stored larger.
TEST_F(ScreenTest, DocumentWindowStaysInsideTheFrame) {
  auto maximisedInside = [&]() -> bool {
    HWND child = frmEditWin->Handle();
    RECT client = ClientScreenRect(child), area = ClientScreenRect(MDIClient());
    bool menuButtons = GetMenuItemCount(GetMenu(Frame())) > static_cast<int>(frame->MainMenu1->BarItems().size());
    return IsZoomed(child) && EqualRect(&client, &area) && menuButtons && EditorUnderDocArea();
  };
  frame->NewDoc(frame);
  EXPECT_TRUE(Settle()) << SpinReport();
  POINT max = HitPoint(frmEditWin->Handle(), HTMAXBUTTON);
  ASSERT_GE(max.x, 0);
  Click(max);
  ASSERT_TRUE(WaitUntil([&] { return IsZoomed(frmEditWin->Handle()) != 0; }));
  EXPECT_TRUE(Settle()) << SpinReport();
  EXPECT_TRUE(maximisedInside());

  answers = {IDNO};
  TInputScript closeAll = MenuClick(frame->cmdCloseAll);
  RUN(closeAll);
  ASSERT_TRUE(WaitUntil([&] { return frmEditWin == nullptr; }));
  Key('N', Ctrl);
  ASSERT_TRUE(WaitUntil([&] { return frmEditWin && Editor(); }));
  EXPECT_TRUE(Settle()) << SpinReport();
  EXPECT_TRUE(maximisedInside()) << Shot("maximised_again");

  answers = {IDNO};
  ASSERT_TRUE(Stop());
  Start();
  WaitForFrame();
  Key('N', Ctrl);
  ASSERT_TRUE(WaitUntil([&] { return frmEditWin && Editor(); }));
  EXPECT_TRUE(Settle()) << SpinReport();
  EXPECT_TRUE(maximisedInside()) << Shot("maximised_after_restart");

  // The restore button in the menu bar: the window comes back inside the client area.
  HMENU bar = GetMenu(Frame());
  RECT restore{};
  int restorePos = -1;
  for (int i = 0; i < GetMenuItemCount(bar); ++i)
    if (GetMenuItemID(bar, i) == SC_RESTORE) restorePos = i;
  ASSERT_TRUE(GetMenuItemRect(Frame(), bar, restorePos, &restore));
  Click(Centre(restore));
  ASSERT_TRUE(WaitUntil([&] { return !IsZoomed(frmEditWin->Handle()); }));
  EXPECT_TRUE(Settle()) << SpinReport();
  EXPECT_TRUE(Inside(WindowScreenRect(frmEditWin->Handle()), ClientScreenRect(MDIClient())));
  EXPECT_EQ(GetMenuItemCount(GetMenu(Frame())), static_cast<int>(frame->MainMenu1->BarItems().size()));
  EXPECT_TRUE(EditorUnderDocArea());

  // A normal window stored larger than this frame.
  answers = {IDNO};
  ASSERT_TRUE(Stop());
  TRegIniFile reg(VornixRegKey);
  reg.WriteString("Editor", "ShowCmd", "1");
  reg.WriteString("Editor", "NormPos", "300,200,4000,3000");
  Start();
  WaitForFrame();
  Key('N', Ctrl);
  ASSERT_TRUE(WaitUntil([&] { return frmEditWin && Editor(); }));
  EXPECT_TRUE(Settle()) << SpinReport();
  EXPECT_FALSE(IsZoomed(frmEditWin->Handle()));
  EXPECT_TRUE(Inside(WindowScreenRect(frmEditWin->Handle()), ClientScreenRect(MDIClient()))) << Shot("stored_larger");
  answers = {IDNO};
}

// The first preview, opened over a maximised document window, comes up maximised in its
// place, and going back shows the document window still maximised inside the frame.
TEST_F(ScreenTest, MaximisedDocumentWindowStaysMaximisedAcrossTheFirstPreview) {
  auto maximisedInside = [&](TForm* child) {
    RECT client = ClientScreenRect(child->Handle()), area = ClientScreenRect(MDIClient());
    return IsZoomed(child->Handle()) && EqualRect(&client, &area) && frame->ActiveMDIChild() == child &&
           GetAncestor(WindowAt(Centre(area)), GA_ROOT) == Frame() && IsChild(child->Handle(), WindowAt(Centre(area)));
  };
  frame->OpenInEditor(Write("page.htm", "<P>a page to preview</P>\r\n"));
  ASSERT_TRUE(Settle());
  POINT max = HitPoint(frmEditWin->Handle(), HTMAXBUTTON);
  ASSERT_GE(max.x, 0);
  Click(max);
  ASSERT_TRUE(WaitUntil([&] { return maximisedInside(frmEditWin); }));
  ASSERT_TRUE(Settle());

  Key('R', Ctrl);
  ASSERT_TRUE(WaitUntil([&] { return Form_HTMLView && frame->ActiveMDIChild() == Form_HTMLView; }));
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(maximisedInside(Form_HTMLView)) << Shot("first_preview_over_maximised");
  Key('R', Ctrl);
  ASSERT_TRUE(WaitUntil([&] { return frame->ActiveMDIChild() == frmEditWin; }));
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(maximisedInside(frmEditWin) && EditorUnderDocArea()) << Shot("back_from_the_first_preview");
}

// Restoring and maximising the frame with a document window open, dragging the window past
// each edge, and sizing the frame a pixel at a time across the width where a bar is needed:
// each time the client's bars settle, and the program then rests and takes input.
TEST_F(ScreenTest, ClientScrollBarsSettleWhateverTheDocumentWindowsPlace) {
  frame->NewDoc(frame);
  EXPECT_TRUE(Settle()) << SpinReport();
  ASSERT_TRUE(IsZoomed(Frame()));
  TClientWatch watch(MDIClient());
  int typed = 0, mostChanges = 0;
  DWORD slowestAnswer = 0;
  std::string slowestStep;
  double restCpu = 0;
  auto settles = [&](const std::string& after) {
    bool rested = false;
    bool quiet = WaitUntil(
        [&] {
          int before = TClientWatch::sizes;
          rested = Settle(150);
          return rested && TClientWatch::sizes == before;
        },
        3000);
    EXPECT_TRUE(rested) << after << ": " << SpinReport();
    EXPECT_TRUE(quiet) << after << ": the client is still being sized " << Shot("bars_" + after);
    EXPECT_LE(TClientWatch::horzChanges, 2) << after;
    EXPECT_LE(TClientWatch::vertChanges, 2) << after;
    mostChanges = std::max({mostChanges, TClientWatch::horzChanges, TClientWatch::vertChanges});
    EXPECT_EQ(answerWatch->Unanswered(), 0) << after << ": the frame hung in a handler";
    if (DWORD wait = answerWatch->LongestWait(); wait >= slowestAnswer) {
      slowestAnswer = wait;
      slowestStep = after;
    }
    // At rest the program takes no processor: a few milliseconds over its rounds, where
    // a spin unpaced or on a fast timer takes its work at each.
    constexpr int kRounds = 50;
    int sizes = TClientWatch::sizes;
    double cpu = ProcessorOverRounds(kRounds);
    restCpu += cpu;
    EXPECT_EQ(TClientWatch::sizes, sizes) << after << ": the client is sized while nothing happens";
    EXPECT_LT(cpu, 2.0 * kRounds) << after << ": busy while idle, " << cpu << " ms of processor in " << kRounds
                                  << " of its message rounds";
    // Typing reaches the document.
    SetForegroundWindow(Frame());
    Editor()->ActivateEditor();
    EXPECT_TRUE(Settle(100)) << SpinReport();
    std::string text = Editor()->GetText();
    screen::Type("q");
    EXPECT_TRUE(Settle(100)) << SpinReport();
    EXPECT_EQ(Editor()->GetText().size(), text.size() + 1) << after << ": typing did not reach the document";
    ++typed;
    watch.Reset();
  };
  auto titleButton = [&](int code) {
    POINT p = HitPoint(Frame(), code);
    ASSERT_GE(p.x, 0);
    Click(p);
  };
  auto restore = [&] {
    titleButton(HTMAXBUTTON);
    ASSERT_TRUE(WaitUntil([&] { return !IsZoomed(Frame()); }));
  };
  restore();
  settles("restore");
  titleButton(HTMAXBUTTON);
  ASSERT_TRUE(WaitUntil([&] { return IsZoomed(Frame()) != 0; }));
  settles("maximise");
  restore();
  settles("restore_again");

  // The document window dragged by its caption past each edge of the client area.
  HWND child = frmEditWin->Handle();
  ASSERT_FALSE(IsZoomed(child));
  auto dragChild = [&](const std::string& edge, int dx, int dy) {
    POINT from = HitPoint(child, HTCAPTION);
    ASSERT_GE(from.x, 0) << edge;
    Drag(from, POINT{from.x + dx, from.y + dy}, 12);
    EXPECT_TRUE(Settle(200)) << SpinReport();
    ASSERT_TRUE(WaitUntil([&] { return GetCapture() == nullptr; }, 3000)) << edge << ": the drag never ended";
    settles("drag_" + edge);
  };
  auto area = [&] { return ClientScreenRect(MDIClient()); };
  auto placed = [&] { return WindowScreenRect(child); };
  dragChild("right", area().right - placed().left - (placed().right - placed().left) / 2, 0);
  EXPECT_GT(placed().right, area().right) << Shot("document_past_the_right_edge");
  dragChild("left", area().left - placed().right + (placed().right - placed().left) / 2, 0);
  EXPECT_LT(placed().left, area().left);
  dragChild("bottom", 0, area().bottom - placed().top - (placed().bottom - placed().top) / 2);
  EXPECT_GT(placed().bottom, area().bottom);
  dragChild("top", 0, area().top - placed().bottom);
  EXPECT_LT(placed().top, area().top);

  // The frame narrowed and widened a pixel at a time across the width where the
  // horizontal bar is needed; the child reaches so low that this bar needs the other.
  RECT inner;
  GetClientRect(MDIClient(), &inner);
  int cy = GetSystemMetrics(SM_CYHSCROLL);
  SetWindowPos(child, nullptr, inner.right - 300 - 3, inner.bottom - 200 - cy / 2, 300, 200,
               SWP_NOZORDER | SWP_NOACTIVATE);
  settles("placed_near_the_edges");
  ASSERT_FALSE(GetWindowLongA(MDIClient(), GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL));
  for (int step : {-1, -1, -1, -1, -1, -1, 1, 1, 1, 1, 1, 1}) {
    RECT before = WindowScreenRect(Frame());
    POINT edge = HitPoint(Frame(), HTRIGHT);
    ASSERT_GE(edge.x, 0);
    Press(edge);
    MoveMouse(POINT{edge.x + step, edge.y});
    Release(POINT{edge.x + step, edge.y});
    std::string name = "width_" + std::to_string(before.right - before.left + step);
    ASSERT_TRUE(WaitUntil([&] { return WindowScreenRect(Frame()).right == before.right + step; }, 3000)) << name;
    settles(name);
    // The bars show exactly while the child lies past an edge of what the client shows.
    RECT view;
    GetClientRect(MDIClient(), &view);
    RECT c = WindowScreenRect(child);
    MapWindowPoints(nullptr, MDIClient(), reinterpret_cast<POINT*>(&c), 2);
    LONG style = GetWindowLongA(MDIClient(), GWL_STYLE);
    EXPECT_EQ((style & WS_HSCROLL) != 0, c.right > view.right) << name;
    EXPECT_EQ((style & WS_VSCROLL) != 0, c.bottom > view.bottom) << name;
  }
  EXPECT_FALSE(GetWindowLongA(MDIClient(), GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL)) << Shot("bars_back_at_width");

  EXPECT_EQ(typed, 3 + 4 + 1 + 12);
  // The figures for a look at a slow machine: a client that went round would show here.
  std::fprintf(stderr,
               "bars: at most %d changes of one bar in a step; at rest the program used %.0f ms of processor; "
               "the frame answered %d questions, the slowest after %lu ms (%s)\n",
               mostChanges, restCpu, answerWatch->Answered(), static_cast<unsigned long>(slowestAnswer),
               slowestStep.c_str());
  for (int i = 0; i < TabCount(); ++i) frmEditWin->EditorOfTab(i)->MarkUnchanged();
}

// At first start the frame is maximised into the screen's work area, its close box on the
// screen where a click reaches it.
TEST_F(ScreenTest, MaximisedFrameFitsTheWorkArea) {
  ASSERT_TRUE(IsZoomed(Frame()));
  RECT work{}, frameRect = WindowScreenRect(Frame());
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_TRUE(Inside(frameRect, work)) << Shot("maximised_at_first_start");
  Shot("maximised_at_first_start");
  POINT close = HitPoint(Frame(), HTCLOSE);
  ASSERT_GE(close.x, 0);
  EXPECT_LT(close.x, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(WindowAt(close), Frame());
  EXPECT_EQ(SendMessageA(Frame(), WM_NCHITTEST, 0, MAKELPARAM(close.x, close.y)), HTCLOSE);
}
