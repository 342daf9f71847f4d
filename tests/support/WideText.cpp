#include "support/WideText.h"

std::wstring FromCodePage(const std::string& text, UINT codePage) {
  if (text.empty()) return {};
  const int narrow = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(codePage, 0, text.data(), narrow, nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), narrow, wide.data(), length);
  return wide;
}
