// Print To File's rules for the name typed. The program's own files are
// refused (data/program_files.h), so "./12340001.EXP" or a link to EXP.SET
// is refused too.
#include "voucher/print_to_file.h"

#include <algorithm>
#include <cerrno>

#include "data/program_files.h"
#include "data/text_helpers.h"
#include "platform/cp437.h"
#include "platform/os/files.h"
#include "platform/os/output_file.h"
#include "ui/message_box.h"
#include "ui/popup_menu.h"

namespace tripex {

namespace {

constexpr std::size_t kMessageWidth = 76;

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
  // Typed in code page 437, shown so; the system's names are UTF-8.
  const std::string path = Cp437ToUtf8(name);
  // What name is, the system following its links: /dev/stdout leads through
  // /proc/self/fd, whose links only the system itself can follow.
  FileStatus status;
  const OutputKind kind = OutputKindOf(path, status);
  std::string target = path;
  if (kind != OutputKind::kStream) {
    if (const FileStatus followed = FollowLinks(path, target); !followed.ok()) {
      ShowFileError(tk, followed, destination, true);
      return false;
    }
  }
  if (const std::string program_file = ProgramFileKind(name); !program_file.empty()) {
    ShowError(tk, "Not Printed: " + name + " is " + program_file);
    return false;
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
