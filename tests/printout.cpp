// Prints on a real printer: the CUPS queue named by VORNIX_PRINTER, which writes PDF files
// that scripts/print-test checks page by page. Each test is one print job.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "editctl/LEDlp32.h"
#include "framework/core/SysUtils.h"
#include "framework/win/Forms.h"
#include "framework/win/Printers.h"
#include "viewer/FramView.h"

using namespace vx;

namespace {

void Pump() {
  for (int i = 0; i < 3; ++i) Application->ProcessMessages();
}

struct PrintOut : ::testing::Test {
  std::vector<std::string> messages;
  void SetUp() override {
    Application->OnMessageBox = [this](const AnsiString& t, const AnsiString&, UINT) {
      messages.push_back(t);
      return IDOK;
    };
    const char* q = std::getenv("VORNIX_PRINTER");
    ASSERT_NE(q, nullptr) << "VORNIX_PRINTER names no print queue";
    int i = Printer()->Printers()->IndexOf(q);
    ASSERT_GE(i, 0) << "Wine lists no printer " << q;
    Printer()->SetPrinterIndex(i);
    SetDefaultPrinterA(q);  // the edit control prints on the default printer
    ReportPage(q);
  }
  // The page as the printer has it, for print-test to find the margins on paper: its pixels
  // per inch, where its printable area starts and how large it is, and the screen's pixels
  // per inch.
  static void ReportPage(const char* queue) {
    HDC dc = CreateDCA("WINSPOOL", queue, nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    HDC screen = GetDC(nullptr);
    std::printf("vornix-page: %d %d %d %d %d %d %d\n", GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY),
                GetDeviceCaps(dc, PHYSICALOFFSETX), GetDeviceCaps(dc, PHYSICALOFFSETY), GetDeviceCaps(dc, HORZRES),
                GetDeviceCaps(dc, VERTRES), GetDeviceCaps(screen, LOGPIXELSX));
    std::fflush(stdout);
    ReleaseDC(nullptr, screen);
    DeleteDC(dc);
  }
  void TearDown() override { Application->OnMessageBox = nullptr; }
};

// Three pages, each with its own words, the breaks forced by the page marker; the first with a
// paragraph wider than the page.
std::string ThreePages() {
  std::string s = "<TITLE>Printed</TITLE><H1>Alpha heading</H1><P>";
  for (int i = 0; i < 120; ++i) s += "wide" + std::to_string(i) + " ";
  for (int i = 0; i < 10; ++i) s += "<P>Alpha paragraph " + std::to_string(i);
  s += "<PAGE><H2>Bravo heading</H2><P>Bravo paragraph<PAGE><P>Charlie closing words";
  return s;
}

// Runs of i and M as long as each other in every fixed-pitch setting, each setting's runs of
// a length of their own (10 to 13) so that the paper check tells them apart; then ordinary
// words, two of them in bold and italic. The preformatted face is "Courier", as the
// program's options hold it when new: a face this machine lacks.
const char* const kProse =
    "To import a module, name it in an import statement at the top of the file, and an assertion that fails "
    "stops the program with a traceback. The pager shows a manual page by page, and its options change "
    "how wide the columns of a table are drawn. Packages follow the policy: every maintainer script "
    "handles upgrades, removals and configuration without asking questions twice.";

// The prose with two words in other fonts, where the runs meet inside a line.
std::string Styled() {
  std::string prose = kProse;
  for (auto [word, tag] : {std::pair{"module", "B"}, std::pair{"policy", "I"}}) {
    size_t at = prose.find(word);
    prose.replace(at, std::strlen(word), std::string("<") + tag + ">" + word + "</" + tag + ">");
  }
  return prose;
}

std::string TextFaces() {
  auto pair = [](const char* open, const char* close, int n) {
    return std::string(open) + std::string(static_cast<size_t>(n), 'i') + close + "<BR>" + open +
           std::string(static_cast<size_t>(n), 'M') + close;
  };
  return "<TITLE>Faces</TITLE><PRE>" + std::string(10, 'i') + "\n" + std::string(10, 'M') + "</PRE><P>" +
         pair("<TT>", "</TT>", 11) + "<P>" + pair("<CODE>", "</CODE>", 12) + "<P>" +
         pair("<FONT FACE=\"Courier\">", "</FONT>", 13) + "<P>" + Styled();
}

// A page with a style sheet and scripts, in its head and its body, and a NOSCRIPT note: on
// paper only its body's words and the note's.
const char* const kScriptedPage =
    "<HTML><HEAD><TITLE>Scripted</TITLE><STYLE TYPE=\"text/css\">body { font-family: serif } .x { color: red }"
    "</STYLE><SCRIPT>var a = 1; if (a < 2) document.write('<P>Written</P>');</SCRIPT></HEAD>"
    "<BODY BGCOLOR=#FFFF00><P>Body text<SCRIPT>a = '</p>';</SCRIPT> stays.<P><NOSCRIPT>Scripts do not run here."
    "</NOSCRIPT></BODY></HTML>";
const char* const kScriptedText = "Body text stays. Scripts do not run here.";

// The prose with a bold and an italic word in cells of a table 300 screen pixels wide, with
// cell spacing and padding of one pixel: each cell's text has the room from 12 to 308 pixels
// right of the page's edge (the paper's left margin is 10). In two faces at 10 and 12 points.
const int kCellLeft = 12, kCellRight = 308;
std::string TableCells() {
  std::string s = "<TITLE>Cells</TITLE>";
  for (const char* face : {"Arial", "Times New Roman"})
    for (const char* size : {"2", "3"})
      s += std::string("<TABLE WIDTH=300 BORDER CELLSPACING=0 CELLPADDING=0><TR><TD><FONT FACE=\"") + face +
           "\" SIZE=" + size + ">" + Styled() + "</FONT></TD></TR></TABLE>";
  return s;
}

}  // namespace

// Prints the page from a file through the frame viewer, as the preview does.
void PrintPage(const std::string& html, const std::string& preFont, std::vector<std::string>& messages) {
  char tmp[MAX_PATH];
  GetTempPathA(MAX_PATH, tmp);
  std::string file = std::string(tmp) + "vx_printout.htm";
  std::ofstream(file, std::ios::binary) << html;
  TForm* form = CreateForm<TForm>(Application);
  form->SetBounds(0, 0, 600, 400);
  auto* fv = new TFrameViewer(form);
  fv->SetParent(form);
  fv->SetAlign(alClient);
  if (!preFont.empty()) fv->SetDefPreFontName(preFont);
  form->Show();
  Pump();
  fv->LoadFromFile(file);
  Pump();
  fv->Print(1, 9999);
  Pump();
  form->Free();
  DeleteFileA(file.c_str());
  EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(PrintOut, ViewerThreePages) { PrintPage(ThreePages(), "", messages); }

TEST_F(PrintOut, ViewerTextFaces) {
  std::printf("vornix-text: %s\n", kProse);
  std::fflush(stdout);
  PrintPage(TextFaces(), "Courier", messages);
}

TEST_F(PrintOut, ViewerScriptedPage) {
  std::printf("vornix-text: %s\n", kScriptedText);
  std::fflush(stdout);
  PrintPage(kScriptedPage, "", messages);
}

TEST_F(PrintOut, ViewerTableCells) {
  std::printf("vornix-text: %s %s %s %s\nvornix-cell: %d %d\n", kProse, kProse, kProse, kProse, kCellLeft, kCellRight);
  std::fflush(stdout);
  PrintPage(TableCells(), "", messages);
}

TEST_F(PrintOut, EditorThreePages) {
  int lines = std::atoi(std::getenv("VORNIX_EDITOR_LINES") ? std::getenv("VORNIX_EDITOR_LINES") : "230");
  TForm* form = CreateForm<TForm>(Application);
  form->SetBounds(0, 0, 600, 400);
  auto* ed = new TLEdit(form);
  ed->SetParent(form);
  ed->SetAlign(alClient);
  form->Show();
  Pump();
  // Sent to the window only while it exists.
  ed->SetNoPrintDialog(true);
  ed->SetNoPrintProgress(true);
  std::string text;
  char buf[32];
  for (int i = 1; i <= lines; ++i) {
    std::snprintf(buf, sizeof buf, "Line %03d\r\n", i);
    text += buf;
  }
  ed->InsertText(text);
  ed->Print();
  Pump();
  form->Free();
  EXPECT_TRUE(messages.empty()) << messages.front();
}

// A line far wider than the page: every word of it has to reach the paper.
TEST_F(PrintOut, EditorLongLine) {
  TForm* form = CreateForm<TForm>(Application);
  form->SetBounds(0, 0, 600, 400);
  auto* ed = new TLEdit(form);
  ed->SetParent(form);
  ed->SetAlign(alClient);
  form->Show();
  Pump();
  ed->SetNoPrintDialog(true);
  ed->SetNoPrintProgress(true);
  std::string text = "<IMG SRC=\"x.gif\"";
  char buf[32];
  for (int i = 1; i <= 300; ++i) {
    std::snprintf(buf, sizeof buf, " w%03d", i);
    text += buf;
  }
  text += " height=\"60\">\r\nLast line\r\n";
  ed->InsertText(text);
  ed->Print();
  Pump();
  form->Free();
  EXPECT_TRUE(messages.empty()) << messages.front();
}
