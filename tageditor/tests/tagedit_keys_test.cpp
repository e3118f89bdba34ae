// VxTagEd's dialogs from the keyboard: in each, Tab and Shift+Tab go round what takes input
// in reading order with the buttons last, every Alt+letter reaches its control, and Ctrl+Tab,
// Ctrl+Shift+Tab, Ctrl+PgDn and Ctrl+PgUp turn the pages of the dialog and nothing behind it.
#include "tageditor/tests/tagedit_fixture.h"

#include "framework/win/tests/KeyWalk.h"
#include "framework/win/tests/ScreenDriver.h"
#include "tageditor/AttrDef.h"
#include "tageditor/GenHelp.h"
#include "tageditor/tests/SampleSet.h"
#include "toolkit/ToolEdit.h"

namespace vx {
namespace {

using namespace screen;

const TShiftState Alt{ssAlt};

struct TagEdKeysTest : TagEdTest {
  TKeyWalk walk;

  void SetUp() override {
    TagEdTest::SetUp();
    // Modal forms run as they do for a person; the keys answer them.
    Application->OnModalForm = nullptr;
    Application->SetUnattended(false);
    THTMLGroup sample;
    FillSampleSet(sample);
    sample.SaveToFile(dir + "keys.vxt");
    Open(dir + "keys.vxt");
    SelectTag("BR");
    // What keys that slipped through to the main window would change there.
    walk.outside = [this] { return main->Caption() + "|" + std::to_string(main->lbTags->ItemIndex()); };
  }
  void TearDown() override {
    Application->SetUnattended(true);
    TagEdTest::TearDown();
  }
};

std::function<void()> Named(const char* name) {
  return [name] { Type(std::string(name) + "\n"); };
}

}  // namespace

TEST_F(TagEdKeysTest, EveryDialog) {
  auto attrDef = [](TForm* f) { return static_cast<TfrmAttrDef*>(f); };
  auto choose = [attrDef](TRadioButton* TfrmAttrDef::*radio) {
    return ClickOn([attrDef, radio] { return attrDef(ShownForm("TfrmAttrDef"))->*radio; });
  };
  const std::vector<TDialogWalk> attributeDialogs = {
      {"TfrmPickList", Keys('P', Alt), {}, Keys(VK_ESCAPE), choose(&TfrmAttrDef::rbPickList)},
      {"TfrmFilter", Keys('F', Alt), {}, Keys(VK_ESCAPE), choose(&TfrmAttrDef::rbFile)},
      {"TfrmSampEd", Keys('D', Alt)}};
  std::vector<TDialogWalk> dialogs = {
      {"TfrmNewTag", Command([this] { main->btnAddClick(main->btnAdd); }), {}, Named("KEYS"), nullptr,
       {{"TfrmTagDef", [] {},
         {{"TfrmSampEd", Keys('D', Alt)},
          {"TfrmNewAttr", Keys('A', Alt), {}, Named("ALT1"), nullptr, {{"TfrmAttrDef", [] {}, attributeDialogs}}}}}}},
      {"TfrmAttrDef", Command([this] { main->btnAttrPropertiesClick(main->btnAttrProperties); })},
      {"TfrmGroups", Command([this] { main->btnGroupClick(main->btnGroup); })},
      {"TfrmAbout", Command([this] { main->cmdAboutClick(main->cmdAbout); })},
      {"TfrmParEd", Command([this] {
         SelectTag("BR");
         main->btnTestClick(main->btnTest);
       })},
      {"TfrmGenHelp", Command([this] { main->cmdGenerateHelpClick(main->cmdGenerateHelp); }),
       {{"TSelectDirDlg",
         KeyIn("TfrmGenHelp", [](TForm* f) { return static_cast<TfrmGenHelp*>(f)->DirectoryEdit1; }, VK_DOWN,
               Alt)}}}};
  std::string failed;
  EXPECT_TRUE(WalkDialogs(dialogs, walk, failed)) << failed;
  const std::string report = WalkReport(walk);  // lists the dialogs walked
  EXPECT_TRUE(walk.faults.empty()) << report;
}

}  // namespace vx
