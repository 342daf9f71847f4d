#pragma once

#include <string>

// The value of `name` in name=value lines with CR LF, as the hooks of
// program_hooks.dll write them; "" for a name that is not there.
inline std::string StateValue(const std::string& state, const std::string& name) {
  size_t at = ("\r\n" + state).find("\r\n" + name + "=");
  if (at == std::string::npos) return "";
  size_t begin = at + name.size() + 1;
  return state.substr(begin, state.find("\r\n", begin) - begin);
}
