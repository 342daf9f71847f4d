#include "win/CodePageText.h"

std::string ToCodePage(const std::wstring& text, UINT codePage) {
  if (text.empty()) return {};
  const int wide = static_cast<int>(text.size());
  const int length =
      WideCharToMultiByte(codePage, 0, text.data(), wide, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(codePage, 0, text.data(), wide, narrow.data(), length, nullptr, nullptr);
  return narrow;
}

std::wstring FromCodePage(const std::string& text, UINT codePage) {
  if (text.empty()) return {};
  const int narrow = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(codePage, 0, text.data(), narrow, nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), narrow, wide.data(), length);
  return wide;
}

ShortAnsiText::ShortAnsiText(std::wstring_view text) noexcept {
  if (text.empty()) return;
  const int length = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                         chars_, sizeof chars_, nullptr, nullptr);
  size_ = length > 0 ? static_cast<size_t>(length) : 0;
}
