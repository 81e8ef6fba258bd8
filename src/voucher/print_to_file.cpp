// Print To File's rules for the name typed. Program files are known by their
// names in the working folder, judged after following links and by the
// folder's identity, so "./12340001.EXP" or a link to EXP.SET is refused too.
#include "voucher/print_to_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "data/text_helpers.h"
#include "platform/files.h"
#include "platform/output_file.h"
#include "ui/message_box.h"
#include "ui/popup_menu.h"

namespace tripex {

namespace {

constexpr std::size_t kMessageWidth = 76;

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
  return text;
}

bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void ShowError(Toolkit& tk, const std::string& message) {
  MessageBox(tk, message.substr(0, kMessageWidth), 2);
}

// Failures while the report's bytes go out; any other failure means the file
// could not be opened at all (no such folder, no permission, a bad name).
bool IsWriteError(int code) {
  return code == ENOSPC || code == EDQUOT || code == EFBIG || code == EIO || code == EPIPE;
}

void ShowFileError(Toolkit& tk, const FileStatus& status, const std::string& destination,
                   bool opening) {
  if (opening) {
    ShowError(tk, OpeningErrorText(status.code, status.text, destination));
  } else {
    ShowError(tk, "Error " + status.text + " Printing " + destination);
  }
}

// Yes replaces the file; No and Esc keep it.
bool AskToReplace(Toolkit& tk, const std::string& name) {
  tk.console.SetCursor(12, 35);
  return PopupMenu(tk, "Yes,No", "Replace " + name + "?").choice == 1;
}

}  // namespace

std::string ProgramFileKind(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : name.substr(0, slash + 1);
  if (!SameFile(folder, ".")) return "";
  const std::string base = Upper(slash == std::string::npos ? name : name.substr(slash + 1));
  if (base == "EXP.SET") return "the settings file";
  if (base == "TALMIR.EXC") return "the currency list";
  if (EndsWith(base, ".EXP")) return kTripFileKind;
  if (EndsWith(base, ".RPH")) return "a report header file";
  if (EndsWith(base, ".SAV")) return "a trip's unsaved changes";
  if (EndsWith(base, ".LCK")) return "a trip's lock";
  return "";
}

std::string OpeningErrorText(int code, const std::string& system_text,
                             const std::string& destination) {
  const std::string head = "Error " + DecimalText(code) + " ";
  const std::string tail = " Opening " + destination;
  const std::size_t room = kMessageWidth - std::min(kMessageWidth, head.size() + tail.size());
  return head + system_text.substr(0, room) + tail;
}

bool PrintToFile(Toolkit& tk, const std::string& destination, const std::string& report) {
  const std::string name = TrimRight(destination);
  if (name.empty()) {
    ShowFileError(tk, FileStatus::FromErrno(ENOENT), destination, true);
    return false;
  }
  // What name is, the system following its links: /dev/stdout leads through
  // /proc/self/fd, whose links only the system itself can follow.
  FileStatus status;
  const OutputKind kind = OutputKindOf(name, status);
  std::string target = name;
  if (kind != OutputKind::kStream) {
    if (const FileStatus followed = FollowLinks(name, target); !followed.ok()) {
      ShowFileError(tk, followed, destination, true);
      return false;
    }
    if (const std::string program_file = ProgramFileKind(target); !program_file.empty()) {
      ShowError(tk, "Not Printed: " + name + " is " + program_file);
      return false;
    }
  }
  bool opening = true;
  switch (kind) {
    case OutputKind::kRegular:
      if (!AskToReplace(tk, name)) return false;
      [[fallthrough]];
    case OutputKind::kMissing:
      status = WriteFileAtomically(target, report);
      opening = !IsWriteError(status.code);
      break;
    case OutputKind::kStream:
      status = WriteToStream(target, report, opening);
      break;
    case OutputKind::kDirectory:
      status = FileStatus::FromErrno(EISDIR);
      break;
    case OutputKind::kOther:
      if (status.ok()) status = FileStatus::FromErrno(ENODEV);
      break;
  }
  if (status.ok()) return true;
  ShowFileError(tk, status, destination, opening);
  return false;
}

}  // namespace tripex
