// The tool windows over the frame: the bar's customise window, the tag help, the special
// characters and the palette's group list, placed where a person sees them whole.
#include "editor/tests/screen_fixture.h"

#include "editor/vx2_help.h"
#include "editor/wizards/H_charp.h"
#include "editor/wizards/WizardText.h"
#include "toolkit/SbSetup.h"

using namespace vx;
using namespace vx::screen;

// A button dragged off the bar onto the document: the customise window stays above the
// frame on the screen.
TEST_F(ScreenTest, CustomiseWindowStaysAboveTheFrameAfterAButtonIsDraggedOff) {
  frame->OpenInEditor(Write("page.htm", "<P>page</P>\r\n"));
  ASSERT_TRUE(Settle());
  TInputScript open = MenuClick(frame->ConfigureMaintoolbar1);
  RUN(open);
  TSpeedbarSetupWindow* w = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (w = FindOpenSpeedbarSetup(frame->MainToolBar)) != nullptr; }));
  ASSERT_TRUE(Settle());
  // Above for the program (the window under its points) and on the screen (its Close
  // button shows as the button paints itself).
  auto onTop = [&] {
    RECT r = WindowScreenRect(w->Handle());
    for (POINT p : {Centre(r), POINT{r.left + 12, r.bottom - 12}})
      if (GetAncestor(WindowAt(p), GA_ROOT) != w->Handle()) return false;
    HWND close = w->CloseBtn->Handle();
    TShot seen = Capture(WindowScreenRect(close)), own = Painted(close);
    size_t same = 0;
    for (size_t i = 0; i < seen.pixels.size() && i < own.pixels.size(); ++i) same += seen.pixels[i] == own.pixels[i];
    return !own.pixels.empty() && same * 10 >= own.pixels.size() * 9;
  };
  ASSERT_TRUE(onTop());
  // A person picks a button in the list first: the window is the active one.
  Click(ControlCentre(w->ButtonsList));
  ASSERT_TRUE(WaitUntil([&] { return GetActiveWindow() == w->Handle(); }));
  ASSERT_TRUE(Settle());
  TSpeedItem* spell = frame->SpeedItem("siSpellCheck");
  ASSERT_TRUE(spell->Visible());
  POINT from = ButtonCentre("siSpellCheck"), onto{DocArea().left + 40, DocArea().top + 40};
  // Pressed, moved along the bar and off it onto the document a step at a time, as a
  // hand drags: the image that follows the pointer shows and hides on the way.
  Press(from);
  ASSERT_TRUE(Settle());
  for (int i = 1; i <= 10; ++i) {
    MoveMouse(POINT{from.x + (onto.x - from.x) * i / 10, from.y + (onto.y - from.y) * i / 10});
    ASSERT_TRUE(Settle(50));
  }
  Release(onto);
  ASSERT_TRUE(WaitUntil([&] { return !spell->Visible() && GetCapture() == nullptr; }));
  ASSERT_TRUE(Settle(300));
  EXPECT_TRUE(onTop()) << Shot("customise_after_drag_off");
  w->Close();
}

// The tag help window shows its buttons inside its client area at every size.
TEST_F(ScreenTest, TagHelpWindowKeepsItsButtonsInside) {
  std::string name = Write("help.htm", "<P>help</P>\r\n");
  frame->OpenInEditor(name);
  EXPECT_TRUE(Settle()) << SpinReport();
  THTMLBox* box = frmEditWin->HTMLBox1;
  int row = -1;
  for (int i = 0; i < box->RowCount() && row < 0; ++i)
    if (box->RowTag(i)->Attribs().Count() == 0) row = i;
  ASSERT_GE(row, 0);
  std::vector<std::string> outside[3];
  bool okVisible[3] = {false, false, false};
  auto look = [&](int i) {
    auto* help = static_cast<TfrmHelpView*>(ShownForm("TfrmHelpView"));
    if (!help) return;
    outside[i] = ControlsOutsideClient(help);
    okVisible[i] = WindowAt(ControlCentre(help->btnOK)) == help->btnOK->Handle() &&
                   WindowAt(ControlCentre(help->btnCancel)) == help->btnCancel->Handle();
    SaveScreen("help_window_" + std::to_string(i));
  };
  // Its lower right corner dragged by (dx, dy).
  auto resize = [](int dx, int dy) {
    return [dx, dy] {
      POINT corner = HitPoint(ShownForm("TfrmHelpView")->Handle(), HTBOTTOMRIGHT);
      Drag(corner, POINT{corner.x + dx, corner.y + dy});
    };
  };
  TInputScript s;
  s.Do([&] { Click(PaletteRow(row)); }, "click a palette row")
      .Then([] { return ShownForm("TfrmHelpView") != nullptr; }, "the help window shows")
      .Pause(300)
      .Do([&] { look(0); })
      .Do(resize(-600, -600), "shrink it")
      .Pause(600)
      .Do([&] { look(1); })
      .Do(resize(300, 250), "enlarge it")
      .Pause(600)
      .Do([&] { look(2); })
      .Do([] { Key(VK_ESCAPE); })
      .Then([] { return ShownForm("TfrmHelpView") == nullptr; }, "the help window closes");
  RUN(s);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(outside[i].empty()) << "size " << i << ": " << (outside[i].empty() ? "" : outside[i][0]);
    EXPECT_TRUE(okVisible[i]) << "size " << i;
  }
  EXPECT_EQ(Editor()->GetLine(1), "<P>help</P>");  // Cancel inserts nothing
  EXPECT_TRUE(FocusInEditor());
}

// The special characters window opens clear of the menus and bars, shows each accented
// capital apart, and stays on the screen through a raw insertion (which activates it by
// its check box, then the editor's window again).
TEST_F(ScreenTest, SpecialCharactersStayOnTheScreen) {
  Doc("");
  Click(ButtonCentre("siChar"));
  ASSERT_TRUE(WaitUntil([] { return Form_Charp && Form_Charp->Visible(); }));
  EXPECT_TRUE(Settle()) << SpinReport();
  HWND charp = Form_Charp->Handle();
  RECT area = WindowScreenRect(MDIClient());
  EXPECT_GE(WindowScreenRect(charp).top, area.top);
  auto cell = [&](int n) {
    int l, t, r, b;
    CharpCellRect(n, l, t, r, b);
    POINT lt = Form_Charp->Panel1->ClientToScreen(POINT{l, t});
    return RECT{lt.x, lt.y, lt.x + (r - l), lt.y + (b - t)};
  };
  // Cells 7 to 11: the A with grave, acute, circumflex, tilde, diaeresis.
  for (int a = 7; a <= 11; ++a)
    for (int b = a + 1; b <= 11; ++b) EXPECT_NE(Capture(cell(a)).pixels, Capture(cell(b)).pixels) << a << " " << b;
  // On the screen, not only in the window list: the cell's raised edge shows there.
  auto shown = [&] {
    RECT c = cell(7);
    POINT corner{c.right - 1, c.bottom - 1};
    TShot s = Capture(RECT{corner.x, corner.y, corner.x + 1, corner.y + 1});
    HWND at = WindowAt(Centre(c));
    return at == charp ? s.At(0, 0) == GetSysColor(COLOR_3DDKSHADOW) : false;
  };
  EXPECT_TRUE(shown());
  Click(ControlCentre(Form_Charp->cbRaw));
  EXPECT_TRUE(Settle()) << SpinReport();
  ASSERT_TRUE(Form_Charp->cbRaw->Checked());
  Click(Centre(cell(7)));
  EXPECT_TRUE(Settle(600)) << SpinReport();
  Shot("special_characters_after_raw_insert");
  EXPECT_EQ(Editor()->GetText(), AnsiString(1, static_cast<char>(192)));
  EXPECT_TRUE(shown());
  Click(Centre(cell(6)));
  EXPECT_TRUE(Settle(600)) << SpinReport();
  EXPECT_EQ(Editor()->GetText(), AnsiString(1, static_cast<char>(192)) + "&copy;");
  EXPECT_TRUE(shown());
  // The focus moving inside the frame, from tab to tab, leaves the window in front.
  Doc("");
  ASSERT_EQ(TabCount(), 2);
  for (int tab : {0, 1, 0}) {
    Click(Centre(TabRect(tab)));
    EXPECT_TRUE(Settle(300)) << SpinReport();
    EXPECT_TRUE(shown()) << "after a click on tab " << tab << " " << Shot("special_characters_after_tab");
  }
  // The preview comes to the front, then the document window again, as Refresh does.
  for (int run = 0; run < 2; ++run) {
    frame->ReloadSBClick(frame);
    EXPECT_TRUE(Settle(300)) << SpinReport();
    EXPECT_TRUE(shown()) << "after refresh " << run << " " << Shot("special_characters_after_refresh");
  }
  for (int i = 0; i < TabCount(); ++i) frmEditWin->EditorOfTab(i)->MarkUnchanged();
}

// The palette's group selector lists every group name whole.
TEST_F(ScreenTest, GroupSelectorShowsWholeNames) {
  std::string name = Write("groups.htm", "<P>groups</P>\r\n");
  frame->OpenInEditor(name);
  EXPECT_TRUE(Settle()) << SpinReport();
  TComboBox* groups = frmEditWin->ComboBox1;
  HFONT font = reinterpret_cast<HFONT>(SendMessageA(groups->Handle(), WM_GETFONT, 0, 0));
  RECT cr = WindowScreenRect(groups->Handle());
  int checked = 0;
  std::vector<std::string> cut;
  TInputScript s;
  s.Do(
       [&] {
         Click(POINT{cr.right - 6, (cr.top + cr.bottom) / 2});
       },
       "drop the list")
      .Then([&] { return SendMessageA(groups->Handle(), CB_GETDROPPEDSTATE, 0, 0) != 0; }, "the list shows")
      .Pause(300)
      .Do([&] {
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        GetComboBoxInfo(groups->Handle(), &info);
        HWND list = info.hwndList;
        RECT lr = ClientScreenRect(list);
        TShot shot = Capture(lr);
        SaveShot(shot, "group_list");
        int top = static_cast<int>(SendMessageA(list, LB_GETTOPINDEX, 0, 0));
        for (int i = top; i < groups->Items()->Count(); ++i) {
          RECT r{};
          if (SendMessageA(list, LB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r)) == LB_ERR ||
              r.bottom > lr.bottom - lr.top)
            break;
          COLORREF bg = shot.At(shot.width - 2, (r.top + r.bottom) / 2);
          if (!ShowsText(shot, r.top, r.bottom, bg, groups->Items()->Strings(i), font))
            cut.push_back(groups->Items()->Strings(i));
          ++checked;
        }
      })
      .Do([] { Key(VK_ESCAPE); })
      .Then([&] { return SendMessageA(groups->Handle(), CB_GETDROPPEDSTATE, 0, 0) == 0; }, "the list closes");
  RUN(s);
  EXPECT_GE(checked, 3);
  EXPECT_TRUE(cut.empty()) << cut.size() << " names cut, the first: " << (cut.empty() ? "" : cut[0]);

  // With the palette at the screen's right edge the list opens wide enough for the longest
  // name and stays inside the work area.
  ShowWindow(frame->Handle(), SW_MAXIMIZE);
  ShowWindow(frmEditWin->Handle(), SW_MAXIMIZE);
  EXPECT_TRUE(Settle(400)) << SpinReport();
  int widest = 0;
  {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    for (int i = 0; i < groups->Items()->Count(); ++i) {
      std::string n = groups->Items()->Strings(i);
      SIZE size{};
      GetTextExtentPoint32A(dc, n.c_str(), static_cast<int>(n.size()), &size);
      widest = std::max<int>(widest, size.cx);
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
  }
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  cr = WindowScreenRect(groups->Handle());
  ASSERT_GT(cr.right, work.right - 40) << "the palette is not at the screen's right edge";
  RECT listRect{};
  TInputScript edge;
  edge.Do([&] { Click(POINT{cr.right - 6, (cr.top + cr.bottom) / 2}); }, "drop the list at the edge")
      .Then([&] { return SendMessageA(groups->Handle(), CB_GETDROPPEDSTATE, 0, 0) != 0; }, "the list shows")
      .Pause(300)
      .Do([&] {
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        GetComboBoxInfo(groups->Handle(), &info);
        listRect = WindowScreenRect(info.hwndList);
        SaveScreen("group_list_at_edge");
      })
      .Do([] { Key(VK_ESCAPE); })
      .Then([&] { return SendMessageA(groups->Handle(), CB_GETDROPPEDSTATE, 0, 0) == 0; }, "the list closes");
  RUN(edge);
  EXPECT_GE(listRect.right - listRect.left, widest);
  EXPECT_TRUE(Inside(listRect, work)) << listRect.left << "," << listRect.top << "," << listRect.right << ","
                                      << listRect.bottom << " outside the work area " << work.right << " x "
                                      << work.bottom;
}
