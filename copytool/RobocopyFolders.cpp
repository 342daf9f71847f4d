#include "copytool/RobocopyFolders.h"

namespace {

bool IsBlank(wchar_t c) {
  return c == L' ' || c == L'\t';
}

// The argument that starts at or after `at`, which is left after its end.
// Backslashes are literal unless a quotation mark follows: then each pair
// gives one, and an odd one out makes the mark literal. Inside quotation
// marks "" is a literal mark.
std::wstring NextArgument(const std::wstring& text, size_t& at) {
  while (at < text.size() && IsBlank(text[at])) ++at;
  std::wstring argument;
  bool quoted = false;
  while (at < text.size() && (quoted || !IsBlank(text[at]))) {
    size_t backslashes = 0;
    while (at < text.size() && text[at] == L'\\') {
      ++backslashes;
      ++at;
    }
    if (at < text.size() && text[at] == L'"') {
      argument.append(backslashes / 2, L'\\');
      if (backslashes % 2 == 1) {
        argument += L'"';
      } else if (quoted && at + 1 < text.size() && text[at + 1] == L'"') {
        argument += L'"';
        ++at;
      } else {
        quoted = !quoted;
      }
      ++at;
    } else {
      argument.append(backslashes, L'\\');
      if (at < text.size() && (quoted || !IsBlank(text[at]))) argument += text[at++];
    }
  }
  return argument;
}

}  // namespace

RobocopyFolders FoldersOf(const std::wstring& arguments) {
  size_t at = 0;
  RobocopyFolders folders;
  folders.source = NextArgument(arguments, at);
  folders.destination = NextArgument(arguments, at);
  return folders;
}
