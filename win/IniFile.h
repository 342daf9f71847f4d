#pragma once

#include <string>
#include <vector>

// An initialization file read through the system's profile service on every
// call: nothing is cached and nothing is ever written, so a change to the file
// is seen by the next read. The service reads a file it cannot open as a
// missing one, so each read first opens the file itself: a file that is not
// there reads as empty, one that is there but cannot be read (held open
// without sharing, no right to read it, a folder of that name, a share that
// is gone) raises EFOpenError with the file's name and the system's reason.
class TIniFile {
 public:
  // The name should be a full path: the service looks for a bare name in the
  // Windows folder.
  explicit TIniFile(std::string fileName) : fileName_(std::move(fileName)) {}

  // The key names of a section in file order; empty for a missing file or
  // section. Names beyond the 16,384-byte list buffer are not seen, and the last
  // one that only partly fits comes back cut.
  std::vector<std::string> SectionKeys(const std::string& section) const;

  // The value of a key, or "" for a missing file, section or key; at most 2,047
  // characters. One pair of enclosing quotation marks is removed by the service.
  std::string KeyValue(const std::string& section, const std::string& key) const;

  static constexpr unsigned kKeyListBufferSize = 16384;
  static constexpr unsigned kValueBufferSize = 2048;

 private:
  // Returns when the file can be opened for reading or is not there (neither
  // it nor its folder); raises EFOpenError otherwise.
  void CheckReadable() const;

  std::string fileName_;
};
