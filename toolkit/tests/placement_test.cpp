// Form placement and storage against the real registry and real INI files: what is
// written when, what comes back on the next show, and the window limits.
#include <gtest/gtest.h>

#include "framework/win/ExtCtrls.h"
#include "framework/win/Forms.h"
#include "toolkit/AppUtils.h"
#include "toolkit/Placemnt.h"
#include "toolkit/tests/forms_fixture.h"

namespace vx {
namespace {

// A form with a panel, a check box and a form storage, as the program's forms are built.
class TTestForm : public TForm {
 public:
  // Builds the form every placement test uses: designed bounds 40,50 sized 320x240, a panel, and a
  // storage that keeps its values under section "Main" of the key or file named by store. The
  // registry flag picks which kind of store that is. Three panel properties are stored.
  explicit TTestForm(bool registry, const AnsiString& store, bool preventResize = false) : TForm(nullptr) {
    // These designed bounds are what a short NormPos falls back to: right 40 + 320 = 360 and
    // bottom 50 + 240 = 290 in ShortNormPosAndFixedBorders.
    SetBounds(40, 50, 320, 240);
    Panel1 = new TPanel(this);
    Panel1->SetName("Panel1");
    Panel1->SetParent(this);
    Panel1->SetBounds(0, 0, 100, 50);
    Storage = new TFormStorage(this);
    Storage->SetName("FormStorage1");
    Storage->SetUseRegistry(registry);
    Storage->SetIniFileName(store);
    Storage->SetIniSection("Main");
    // Each line names a component and a property with a dot. The tests read them back under keys
    // with an underscore, such as Panel1_Visible. "Panel1.Font" comes back as two keys,
    // Panel1_FontName and Panel1_FontStyle.
    Storage->StoredProps()->Add("Panel1.Visible");
    Storage->StoredProps()->Add("Panel1.Width");
    Storage->StoredProps()->Add("Panel1.Font");
    // The form's own handler, chained beneath the storage's.
    OnCloseQuery = [this](TObject*, bool& can) {
      if (refuseClose) can = false;
    };
    // Set before AfterConstruction, so PreventResizeSetWhileTheFormIsBuilt finds the window hook
    // already active before the first Show.
    Storage->SetPreventResize(preventResize);
    AfterConstruction();
  }
  const char* ClassName() const override { return "TTestForm"; }
  TPanel* Panel1;
  TFormStorage* Storage;
  // Read by the close-query handler on each CloseQuery call, so a test can refuse a close and then
  // allow it on the same form.
  bool refuseClose = false;

 protected:
  // Protected, so the form cannot live on the stack or be deleted directly. The tests hold it
  // through TComponentPtr instead.
  ~TTestForm() override = default;
};

// Parameterised on the kind of store: true runs a test against a registry key, false against an
// INI file. Each TEST_P therefore runs twice.
class PlacementTest : public ::testing::TestWithParam<bool> {
 protected:
  // Removing both stores before and after each test means every test starts with nothing stored
  // and leaves nothing behind.
  void SetUp() override { Remove(); }
  void TearDown() override { Remove(); }
  void Remove() { RemoveStores(kKey, kIni); }
  bool Registry() const { return GetParam(); }
  // One string serves as either the registry key or the INI file name, whichever the parameter
  // selects. It is handed to the form's storage.
  AnsiString Store() const { return Registry() ? kKey : kIni; }
  // Opens a new store object on each call. Read and Written drop it at the end of their
  // expression, so each check looks at what is stored at that moment.
  std::unique_ptr<TCustomIniFile> Open() {
    if (Registry()) return std::make_unique<TRegIniFile>(kKey);
    return std::make_unique<TIniFile>(kIni);
  }
  AnsiString Read(const char* section, const char* key) { return Open()->ReadString(section, key, "<none>"); }
  // The storage writes into section "Main", so that section existing means something was saved.
  bool Written() { return Open()->SectionExists("Main"); }
  static constexpr const char* kKey = "Software\\VxTestPlacement";
  static constexpr const char* kIni = "vxplacementtest.ini";
};

TEST_P(PlacementTest, PlacementAndPropertiesSurviveCloseAndReopen) {
  {
    // The inner scope destroys the first form before any Read, so the checks see what was stored
    // once it was gone.
    TComponentPtr<TTestForm> fHolder = MakeComponent<TTestForm>(Registry(), Store());
    TTestForm& f = *fHolder;
    f.Show();
    Pump();
    // Stored as left,top,right,bottom with right = left + width and bottom = top + height:
    // 70,80,70+400,80+300 gives "70,80,470,380".
    f.SetBounds(70, 80, 400, 300);
    f.Panel1->SetVisible(false);
    f.Panel1->SetWidth(77);
    f.Panel1->Font()->SetName("Courier New");
    f.Panel1->Font()->SetStyle(TFontStyles{fsBold, fsItalic});
    // A successful CloseQuery is the point at which the storage saves, and Saved() reports it.
    bool can = f.CloseQuery();
    EXPECT_TRUE(can);
    EXPECT_TRUE(f.Storage->Saved());
  }
  // A visibility of false is written as the text "False". The font's style set is written in
  // brackets: "[fsBold,fsItalic]".
  EXPECT_EQ(Read("Main", "Panel1_Visible"), "False");
  EXPECT_EQ(Read("Main", "Panel1_Width"), "77");
  EXPECT_EQ(Read("Main", "Panel1_FontName"), "Courier New");
  EXPECT_EQ(Read("Main", "Panel1_FontStyle"), "[fsBold,fsItalic]");
  EXPECT_EQ(Read("Main", "ShowCmd"), "1");
  EXPECT_EQ(Read("Main", "NormPos"), "70,80,470,380");
  EXPECT_EQ(Read("Main", "Flags"), "0");

  // The second form reads the same store under the same section, so it should see everything the
  // first one wrote.
  TComponentPtr<TTestForm> gHolder = MakeComponent<TTestForm>(Registry(), Store());
  TTestForm& g = *gHolder;
  // Stored values are not applied at construction: the panel is still visible until the form is
  // shown.
  EXPECT_TRUE(g.Panel1->Visible());
  g.Show();
  Pump();
  EXPECT_FALSE(g.Panel1->Visible());
  EXPECT_EQ(g.Panel1->Width(), 77);
  EXPECT_EQ(g.Panel1->Font()->Name(), "Courier New");
  EXPECT_EQ(g.Panel1->Font()->Style(), (TFontStyles{fsBold, fsItalic}));
  RECT r{};
  // Only the size is checked here, not the position.
  GetWindowRect(g.Handle(), &r);
  EXPECT_EQ(r.right - r.left, 400);
  EXPECT_EQ(r.bottom - r.top, 300);
  g.Hide();
}

// A form that was never shown saves nothing on destruction, even though one of its stored
// properties changed.
TEST_P(PlacementTest, NeverShownWritesNothing) {
  {
    TComponentPtr<TTestForm> fHolder = MakeComponent<TTestForm>(Registry(), Store());
    TTestForm& f = *fHolder;
    f.Panel1->SetWidth(5);
  }
  EXPECT_FALSE(Written());
}

TEST_P(PlacementTest, RefusedCloseSavesNothingAndDestroyAfterSaveDoesNotSaveAgain) {
  {
    TComponentPtr<TTestForm> fHolder = MakeComponent<TTestForm>(Registry(), Store());
    TTestForm& f = *fHolder;
    f.Show();
    Pump();
    f.refuseClose = true;
    // Refused by the form's own handler, so the storage must not write anything.
    EXPECT_FALSE(f.CloseQuery());
    EXPECT_FALSE(Written());
    f.refuseClose = false;
    EXPECT_TRUE(f.CloseQuery());
    EXPECT_TRUE(Written());
    // The store is deleted while the form still lives. If destruction saved again, the section
    // would reappear.
    Remove();
    f.Hide();
  }
  // Destroyed after a save: nothing written again.
  EXPECT_FALSE(Written());
}

// Shown but never close-queried: the changed width must still reach the store by the time the form
// is destroyed.
TEST_P(PlacementTest, DestroyWithoutSaveSinceRestoreSaves) {
  {
    TComponentPtr<TTestForm> fHolder = MakeComponent<TTestForm>(Registry(), Store());
    TTestForm& f = *fHolder;
    f.Show();
    Pump();
    f.Panel1->SetWidth(55);
    f.Hide();
  }
  EXPECT_EQ(Read("Main", "Panel1_Width"), "55");
}

// Two copies of one form, as two programs show them: each writes back only what it
// changed (its window, a property, a list a linked component keeps), so neither loses
// the other's change whichever closes last.
TEST_P(PlacementTest, TwoCopiesKeepEachOthersChanges) {
  // One running copy of the form: the form itself, a link on its storage, and the list that link
  // keeps in section "List".
  struct TCopy {
    TComponentPtr<TTestForm> form;
    TIniLink link;
    std::vector<AnsiString> list;
  };
  auto show = [&](TCopy& c) {
    c.form = MakeComponent<TTestForm>(Registry(), Store());
    // The save handler erases the section before writing Item_0, Item_1 and so on, so a shorter
    // list leaves no stale items behind.
    c.link.OnSave = [&c](TObject*) {
      TCustomIniFile* s = c.link.CurrentStorage();
      StorageEraseSection(s, "List");
      for (size_t i = 0; i < c.list.size(); ++i) StorageWriteString(s, "List", Format("Item_%d", int(i)), c.list[i]);
    };
    // The load handler reads Item_0 upward and stops at the first empty value. An empty item
    // therefore ends the list.
    c.link.OnLoad = [&c](TObject*) {
      c.list.clear();
      for (int i = 0;; ++i) {
        AnsiString v = StorageReadString(c.link.CurrentStorage(), "List", Format("Item_%d", i), "");
        if (v.empty()) break;
        c.list.push_back(v);
      }
    };
    // The link is attached before Show, so its OnLoad runs when the form's stored values are
    // applied.
    c.link.SetStorage(c.form->Storage);
    c.form->Show();
    Pump();
  };
  auto close = [](TCopy& c) {
    EXPECT_TRUE(c.form->CloseQuery());
    c.form->Hide();
  };
  // The same edits are run twice, with a closing first and then b closing first. Remove at the
  // start of each round clears the store.
  for (bool aClosesFirst : {true, false}) {
    Remove();
    {
      TCopy first;  // a first run stores everything
      show(first);
      first.list = {"a.htm", "b.htm"};
      close(first);
    }
    // Both copies load the first run's values: the first run's place and the list "a.htm",
    // "b.htm".
    TCopy a, b;
    show(a);
    show(b);
    ASSERT_EQ(b.list.size(), 2u);
    a.form->SetBounds(70, 80, 400, 300);
    a.list = {"c.htm", "a.htm", "b.htm"};
    b.form->Panel1->SetWidth(66);
    close(aClosesFirst ? a : b);
    close(aClosesFirst ? b : a);
    // Whichever order they close in, a's window, b's width and a's three-item list must all be
    // stored. Item_2 only exists in a's list.
    EXPECT_EQ(Read("Main", "NormPos"), "70,80,470,380") << aClosesFirst;
    EXPECT_EQ(Read("Main", "Panel1_Width"), "66") << aClosesFirst;
    EXPECT_EQ(Read("List", "Item_0"), "c.htm") << aClosesFirst;
    EXPECT_EQ(Read("List", "Item_2"), "b.htm") << aClosesFirst;
  }
}

// A window's placement is one value made of parts: a copy that changed any part of it
// writes it whole, so that two copies never mix theirs. A maximised, B restored at its own
// place; B closes, then A: the next start is A's, maximised and restoring to A's place.
TEST_P(PlacementTest, TwoCopiesNeverMixTheirPlacements) {
  // Returns the shown form by value, so ownership moves out of the lambda.
  auto show = [&] {
    TComponentPtr<TTestForm> f = MakeComponent<TTestForm>(Registry(), Store());
    f->Show();
    Pump();
    return f;
  };
  auto close = [](TComponentPtr<TTestForm>& f) {
    EXPECT_TRUE(f->CloseQuery());
    f->Hide();
  };
  {
    TComponentPtr<TTestForm> first = show();
    close(first);
  }
  // The place the first run stored. Both a and b load it.
  const AnsiString placeOfA = Read("Main", "NormPos");
  TComponentPtr<TTestForm> a = show(), b = show();
  // Maximising changes only a's state; its restore place is still placeOfA.
  a->SetWindowState(wsMaximized);
  b->SetBounds(100, 110, 300, 200);
  Pump();
  // b's place is 100,110 with size 300x200, giving NormPos 100,110,100+300,110+200 =
  // "100,110,400,310".
  close(b);
  EXPECT_EQ(Read("Main", "NormPos"), "100,110,400,310");
  // a changed its placement, so it writes the whole placement. That replaces b's NormPos with a's
  // own place and stores ShowCmd "3".
  close(a);
  EXPECT_EQ(Read("Main", "ShowCmd"), "3");
  EXPECT_EQ(Read("Main", "NormPos"), placeOfA);
}

// Names the two runs of each test "Registry" and "IniFile" by the parameter.
INSTANTIATE_TEST_SUITE_P(Stores, PlacementTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Registry" : "IniFile"; });

// Registry-only tests that plant values with Put before a form is built. This shows how the
// storage treats values it did not write itself.
class StoredValues : public ::testing::Test {
 protected:
  void SetUp() override { TRegIniFile::DeleteUserKey(kKey); }
  void TearDown() override { TRegIniFile::DeleteUserKey(kKey); }
  void Put(const char* key, const char* value) {
    TRegIniFile reg(kKey);
    reg.WriteString("Main", key, value);
  }
  static constexpr const char* kKey = "Software\\VxTestPlacementValues";
};

TEST_F(StoredValues, OffScreenRectangleComesOntoTheWorkArea) {
  // A stored rectangle far off the screen: its 300x200 size is kept, but the window must lie
  // inside the work area.
  Put("NormPos", "9000,9000,9300,9200");
  TComponentPtr<TTestForm> fHolder = MakeComponent<TTestForm>(true, kKey);
  TTestForm& f = *fHolder;
  f.Show();
  Pump();
  RECT r{}, work{};
  GetWindowRect(f.Handle(), &r);
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_EQ(r.right - r.left, 300);
  EXPECT_EQ(r.bottom - r.top, 200);
  EXPECT_GE(r.left, work.left);
  EXPECT_LE(r.right, work.right);
  EXPECT_LE(r.bottom, work.bottom);
  f.Hide();
}

TEST_F(StoredValues, ShortNormPosAndFixedBorders) {
  // Only left and top are given. Right and bottom are taken from the form's designed bounds.
  Put("NormPos", "15,25");
  {
    TComponentPtr<TTestForm> fHolder = MakeComponent<TTestForm>(true, kKey);
    TTestForm& f = *fHolder;
    f.Show();
    Pump();
    RECT r{};
    GetWindowRect(f.Handle(), &r);
    EXPECT_EQ(r.left, 15);
    EXPECT_EQ(r.top, 25);
    // Missing words: the form's own right and bottom.
    EXPECT_EQ(r.right, 40 + 320);
    EXPECT_EQ(r.bottom, 50 + 240);
    f.Hide();
  }
  Put("NormPos", "30,35,530,535");
  {
    TComponentPtr<TTestForm> fHolder = MakeComponent<TTestForm>(true, kKey);
    TTestForm& f = *fHolder;
    // A dialog border: the stored rectangle would be 500 wide, but only its position is applied.
    f.SetBorderStyle(bsDialog);
    f.Show();
    Pump();
    RECT r{};
    GetWindowRect(f.Handle(), &r);
    EXPECT_EQ(r.left, 30);
    EXPECT_EQ(r.right - r.left, 320);  // a dialog keeps its designed size
    f.Hide();
  }
  Put("NormPos", "300,35,200,535");  // right not beyond left: not applied
  // ShowCmd "3" is applied even though the rectangle beside it is rejected.
  Put("ShowCmd", "3");
  {
    TComponentPtr<TTestForm> fHolder = MakeComponent<TTestForm>(true, kKey);
    TTestForm& f = *fHolder;
    f.Show();
    Pump();
    RECT r{};
    GetWindowRect(f.Handle(), &r);
    EXPECT_NE(r.left, 300);
    EXPECT_EQ(f.WindowState(), wsMaximized);  // the state still comes back
    f.Hide();
  }
}

// A stored ShowCmd "2" on the program's main form leaves the form iconic. The old main form is put
// back afterwards so later tests are not affected.
TEST_F(StoredValues, MinimisedMainFormMinimisesTheProgram) {
  Put("ShowCmd", "2");
  TComponentPtr<TTestForm> fHolder = MakeComponent<TTestForm>(true, kKey);
  TTestForm& f = *fHolder;
  TForm* oldMain = Application->MainForm();
  Application->SetMainForm(&f);
  f.Show();
  Pump();
  EXPECT_TRUE(IsIconic(f.Handle()));
  Application->SetMainForm(oldMain);
  f.Hide();
}

// A NormPos but no stored ShowCmd: an MDI main form still opens maximised.
TEST_F(StoredValues, MdiMainFormOpensMaximisedWithoutAStoredState) {
  Put("NormPos", "10,10,400,300");
  TComponentPtr<TTestForm> fHolder = MakeComponent<TTestForm>(true, kKey);
  TTestForm& f = *fHolder;
  f.SetFormStyle(fsMDIForm);
  TForm* oldMain = Application->MainForm();
  Application->SetMainForm(&f);
  f.Show();
  Pump();
  EXPECT_TRUE(IsZoomed(f.Handle()));
  Application->SetMainForm(oldMain);
  f.Hide();
}

TEST_F(StoredValues, ActiveControlComesBackWithItsOption) {
  {
    TComponentPtr<TTestForm> fHolder = MakeComponent<TTestForm>(true, kKey);
    TTestForm& f = *fHolder;
    auto* edit = new TCustomControl(&f);
    edit->SetName("Edit1");
    edit->SetParent(&f);
    edit->SetTabStop(true);
    // fpActiveControl makes the storage write the focused control's name under "ActiveControl".
    f.Storage->SetOptions(TPlacementOptions{fpPosition, fpActiveControl});
    f.Show();
    Pump();
    f.SetActiveControl(edit);
    f.CloseQuery();
    f.Hide();
  }
  {
    TRegIniFile reg(kKey);
    EXPECT_EQ(reg.ReadString("Main", "ActiveControl", ""), "Edit1");
  }
  TComponentPtr<TTestForm> gHolder = MakeComponent<TTestForm>(true, kKey);
  TTestForm& g = *gHolder;
  // The second form builds its own control with the same name, because the stored value is a name
  // and is looked up on the new form.
  auto* edit = new TCustomControl(&g);
  edit->SetName("Edit1");
  edit->SetParent(&g);
  edit->SetTabStop(true);
  // Only fpActiveControl is set here, so focus alone is restored, not position.
  g.Storage->SetOptions(TPlacementOptions{fpActiveControl});
  g.Show();
  Pump();
  EXPECT_EQ(g.ActiveControl(), edit);
  g.Hide();
}

// Stored lines follow component renames and drop lines for components that no longer exist. The
// keys written follow the new names.
TEST_F(StoredValues, StoredLinesFollowRenamesAndRemovals) {
  TComponentPtr<TTestForm> fHolder = MakeComponent<TTestForm>(true, kKey);
  TTestForm& f = *fHolder;
  auto* extra = new TCustomControl(&f);
  extra->SetName("Extra");
  f.Storage->StoredProps()->Add("Extra.Width");
  // Padded with spaces around the name and the dot. The check below expects it to come back
  // trimmed, as "pnlExplore.Height".
  f.Storage->StoredProps()->Add(" Panel1 . Height ");
  f.Show();
  Pump();
  f.Panel1->SetName("pnlExplore");
  extra->Free();
  f.CloseQuery();
  TStrings* lines = f.Storage->StoredProps();
  EXPECT_EQ(lines->IndexOf("Extra.Width"), -1);
  EXPECT_NE(lines->IndexOf("pnlExplore.Visible"), -1);
  EXPECT_NE(lines->IndexOf("pnlExplore.Height"), -1);
  TRegIniFile reg(kKey);
  EXPECT_TRUE(reg.ValueExists("Main", "pnlExplore_Height"));
  // The font line also follows the rename and is written as pnlExplore_FontName.
  EXPECT_TRUE(reg.ValueExists("Main", "pnlExplore_FontName"));
  EXPECT_FALSE(reg.ValueExists("Main", "Extra_Width"));
  f.Hide();
}

TEST(FormLimits, MinMaxInfoClampsTheSize) {
  TComponentPtr<TTestForm> fHolder = MakeComponent<TTestForm>(true, "Software\\VxTestLimits");
  TTestForm& f = *fHolder;
  // Inactive storage: nothing is loaded or saved, so only the size limits and the window hook are
  // tested.
  f.Storage->SetActive(false);
  TWinMinMaxInfo* mm = f.Storage->MinMaxInfo();
  mm->SetMinTrackWidth(200);
  mm->SetMinTrackHeight(200);
  mm->SetMaxTrackWidth(600);
  mm->SetMaxTrackHeight(400);
  // Setting the limits is enough to turn the window hook on.
  EXPECT_TRUE(f.Storage->WindowHook()->Active());
  f.Show();
  Pump();
  // 100x100 is asked for and clamped up to the 200x200 minimum. The 900x900 request below is
  // clamped down to 600x400.
  SetWindowPos(f.Handle(), nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER);
  RECT r{};
  GetWindowRect(f.Handle(), &r);
  EXPECT_EQ(r.right - r.left, 200);
  EXPECT_EQ(r.bottom - r.top, 200);
  SetWindowPos(f.Handle(), nullptr, 0, 0, 900, 900, SWP_NOMOVE | SWP_NOZORDER);
  GetWindowRect(f.Handle(), &r);
  EXPECT_EQ(r.right - r.left, 600);
  EXPECT_EQ(r.bottom - r.top, 400);
  // Unset values keep the system's limits.
  MINMAXINFO info{};
  // Seeded with values the hook should overwrite only where a limit is set. The max track width
  // becomes 600, while ptMaxSize, never set, stays 1111.
  info.ptMaxTrackSize = POINT{1234, 987};
  info.ptMaxSize = POINT{1111, 999};
  SendMessageA(f.Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMaxTrackSize.x, 600);
  EXPECT_EQ(info.ptMaxSize.x, 1111);
  // Emptied limits take the hook away.
  for (int i = 0; i < 8; ++i) mm->SetMinMaxInfo(i, 0);
  EXPECT_FALSE(f.Storage->WindowHook()->Active());
  f.Hide();
  TRegIniFile::DeleteUserKey("Software\\VxTestLimits");
}

TEST(FormLimits, PreventResizeSurvivesRecreation) {
  TComponentPtr<TTestForm> fHolder = MakeComponent<TTestForm>(true, "Software\\VxTestPrevent");
  TTestForm& f = *fHolder;
  // Inactive, so the window changes below are due to PreventResize alone.
  f.Storage->SetActive(false);
  f.Show();
  Pump();
  HWND before = f.Handle();
  ASSERT_TRUE(GetWindowLongA(before, GWL_STYLE) & WS_MAXIMIZEBOX);
  f.Storage->SetPreventResize(true);
  Pump();  // the re-hook of the re-created window is posted
  HWND w = f.Handle();
  // Setting PreventResize re-creates the window, so the handle differs and the hook must follow
  // the new window.
  EXPECT_NE(w, before);
  EXPECT_FALSE(GetWindowLongA(w, GWL_STYLE) & WS_MAXIMIZEBOX);
  RECT r{};
  GetWindowRect(w, &r);
  // A point 2 pixels inside the right border: with PreventResize it reports HTNOWHERE rather than
  // a sizing edge.
  LRESULT hit = SendMessageA(w, WM_NCHITTEST, 0, MAKELPARAM(r.right - 2, (r.top + r.bottom) / 2));
  EXPECT_EQ(hit, HTNOWHERE);
  HMENU sys = GetSystemMenu(w, FALSE);
  // The high word 1 marks the popup as the window menu. The hook greys Size and Maximize in it.
  SendMessageA(w, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sys), MAKELPARAM(0, 1));
  EXPECT_TRUE(GetMenuState(sys, SC_SIZE, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_TRUE(GetMenuState(sys, SC_MAXIMIZE, MF_BYCOMMAND) & MF_GRAYED);
  int width = r.right - r.left;
  SetWindowPos(w, nullptr, 0, 0, width + 100, 500, SWP_NOMOVE | SWP_NOZORDER);
  GetWindowRect(w, &r);
  // A request 100 pixels wider leaves the width unchanged.
  EXPECT_EQ(r.right - r.left, width);

  // Clearing the option re-creates the window again and brings the maximise box back.
  f.Storage->SetPreventResize(false);
  Pump();
  EXPECT_TRUE(GetWindowLongA(f.Handle(), GWL_STYLE) & WS_MAXIMIZEBOX);
  f.Hide();
  TRegIniFile::DeleteUserKey("Software\\VxTestPrevent");
}

TEST(FormLimits, PreventResizeSetWhileTheFormIsBuilt) {
  TComponentPtr<TTestForm> fHolder = MakeComponent<TTestForm>(true, "Software\\VxTestPreventBuilt", true);
  TTestForm& f = *fHolder;
  f.Storage->SetActive(false);
  EXPECT_TRUE(f.Storage->WindowHook()->Active());
  f.Show();
  Pump();
  EXPECT_FALSE(GetWindowLongA(f.Handle(), GWL_STYLE) & WS_MAXIMIZEBOX);
  RECT r{};
  GetWindowRect(f.Handle(), &r);
  // A point 1 pixel in from the left edge and 60 pixels down is no sizing border either.
  EXPECT_EQ(SendMessageA(f.Handle(), WM_NCHITTEST, 0, MAKELPARAM(r.left + 1, r.top + 60)), HTNOWHERE);
  // A dialog gets no maximise box back when the limit goes.
  f.SetBorderStyle(bsDialog);
  // bsDialog is set first, so clearing the limit must not add a maximise box to a dialog.
  f.Storage->SetPreventResize(false);
  Pump();
  EXPECT_FALSE(GetWindowLongA(f.Handle(), GWL_STYLE) & WS_MAXIMIZEBOX);
  f.Hide();
  TRegIniFile::DeleteUserKey("Software\\VxTestPreventBuilt");
}

TEST(FormLinks, LinksSaveAndLoadWhileTheStoreIsOpen) {
  const char* key = "Software\\VxTestLinks";
  TRegIniFile::DeleteUserKey(key);
  // The link outlives the form, so after the form is gone the test can check that the form
  // released it.
  TIniLink link;
  int saves = 0, loads = 0;
  {
    TComponentPtr<TTestForm> fHolder = MakeComponent<TTestForm>(true, key);
    TTestForm& f = *fHolder;
    link.OnSave = [&](TObject* s) {
      ++saves;
      auto* l = static_cast<TIniLink*>(s);
      ASSERT_NE(l->CurrentStorage(), nullptr);
      // Written under a section of its own, not "Main". It is read back from the registry after
      // the form is destroyed.
      StorageWriteString(l->CurrentStorage(), "TTestForm.Linked", "Item_0", "a.htm");
    };
    link.OnLoad = [&](TObject* s) {
      ++loads;
      EXPECT_NE(static_cast<TIniLink*>(s)->CurrentStorage(), nullptr);
    };
    link.SetStorage(f.Storage);
    // A storage is only current while the form is loading or saving. Between those it is null.
    EXPECT_EQ(link.CurrentStorage(), nullptr);
    f.Show();
    Pump();
    // One load when the form is shown and one save at CloseQuery. Each handler sees a non-null
    // current storage.
    EXPECT_EQ(loads, 1);
    f.CloseQuery();
    EXPECT_EQ(saves, 1);
    f.Hide();
  }
  EXPECT_EQ(link.Storage(), nullptr);  // the placement let its links go
  TRegIniFile reg(key);
  EXPECT_EQ(reg.ReadString("TTestForm.Linked", "Item_0", ""), "a.htm");
  TRegIniFile::DeleteUserKey(key);
}

// DefaultStorageSection gives the class name for a form and the class name plus name for a
// control, with no separator. For a non-visual component it adds a dot; for null it returns an
// empty string.
TEST(StorageNames, Defaults) {
  TComponentPtr<TTestForm> fHolder = MakeComponent<TTestForm>(true, "x");
  TTestForm& f = *fHolder;
  EXPECT_EQ(DefaultStorageSection(&f), "TTestForm");
  EXPECT_EQ(DefaultStorageSection(f.Panel1), "TTestFormPanel1");
  EXPECT_EQ(DefaultStorageSection(f.Storage), "TTestForm.FormStorage1");
  EXPECT_EQ(DefaultStorageSection(nullptr), "");
  EXPECT_EQ(DefaultIniFileName(), "toolkit_tests.INI");
  EXPECT_EQ(DefaultRegistryKey(), "Software\\toolkit_tests");
  // Emptied names fall back to defaults. The file name becomes the default registry key or INI
  // name, depending on UseRegistry. The section becomes the form's class name.
  f.Storage->SetIniFileName("");
  f.Storage->SetIniSection("");
  EXPECT_EQ(f.Storage->GetIniFileName(), "Software\\toolkit_tests");
  f.Storage->SetUseRegistry(false);
  EXPECT_EQ(f.Storage->GetIniFileName(), "toolkit_tests.INI");
  EXPECT_EQ(f.Storage->GetIniSection(), "TTestForm");
}

}  // namespace
}  // namespace vx
