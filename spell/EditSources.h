// Text sources over controls: a standard edit or memo (its whole text, in the OEM code
// page) and the editor control (one line at a time); the word-count window.
#pragma once

#include "editctl/LEDlp32.h"
#include "framework/win/ExtCtrls.h"
#include "framework/win/Forms.h"
#include "framework/win/StdCtrls.h"
#include "spell/TextSource.h"

namespace vx {

class TCEBuffer : public TPCharBuffer {
 public:
  explicit TCEBuffer(TCustomEdit* control);
  const char* ClassName() const override { return "TCEBuffer"; }
  bool GetModified() override;
  void SetModified(bool value) override;
  int GetWordTop() override;
  int GetCapacity() override;
  void Load() override;
  void SelectWord() override;
  void ReplaceWord(const AnsiString& text) override;

 private:
  TCustomEdit* Edit() const { return static_cast<TCustomEdit*>(control_); }
};

// The bookmark a check keeps on the line it reads, so that it follows the person's edits
// above it; the check gives the control's own back at its end.
constexpr uint8_t kCheckMark = 0;

class TLEditBuffer : public TPCharBuffer {
 public:
  // With markLine, the line being read carries the bookmark kCheckMark.
  explicit TLEditBuffer(TCustomLEdit* control, bool markLine = false);
  const char* ClassName() const override { return "TLEditBuffer"; }
  bool GetModified() override;
  void SetModified(bool value) override;
  int GetCapacity() override { return 8192; }
  AnsiString NextWord() override;
  void Load() override;
  void SelectWord() override;
  void ReplaceWord(const AnsiString& text) override;
  // The line read goes where the bookmark went; a line broken before the last word is
  // followed to the line that took the word.
  bool Reread() override;
  int Line() const { return line_; }

 private:
  TCustomLEdit* Editor() const { return static_cast<TCustomLEdit*>(control_); }
  void Mark();
  int line_ = 1;
  // The control's line count when the line was read.
  int linesAtRead_ = 0;
  bool markLine_ = false;
};

struct TEditCaretPos {
  int line, column;
};
// Line (from 0) and column of the start of the selection.
TEditCaretPos GetEditCaretPos(TCustomEdit* control);
// Screen Y of the line that holds the start of the memo's selection.
int GetMemoCaretTop(TMemo* memo);

// The word-count window: one per process, owned by the application.
class TWordForm : public TForm {
 public:
  explicit TWordForm(TComponent* owner);
  const char* ClassName() const override { return "TWordForm"; }
  TLabel *Label1, *Label2, *lblWords, *lblUniqueWords;
  TBevel *Bevel1, *Bevel2;
  TButton* btnOk;
  void btnOkClick(TObject* Sender);
  // Made on first use.
  static TWordForm* Instance();
  // The window when it exists, else nullptr.
  static TWordForm* Current();

 protected:
  void BeforeDestruction() override;

 protected:
  ~TWordForm() override = default;
};

}  // namespace vx
