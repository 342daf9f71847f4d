#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/MakeFolderPath.h"
#include "support/TestSupport.h"
#include "win/Exceptions.h"

namespace {

// Makes a folder the process's current folder for the life of the object.
class CurrentFolder {
 public:
  explicit CurrentFolder(const std::string& folder) {
    char saved[MAX_PATH];
    DWORD length = GetCurrentDirectoryA(MAX_PATH, saved);
    saved_.assign(saved, length);
    if (!SetCurrentDirectoryA(folder.c_str())) ADD_FAILURE() << "cannot enter " << folder;
  }
  ~CurrentFolder() { SetCurrentDirectoryA(saved_.c_str()); }
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;

 private:
  std::string saved_;
};

// A drive letter with nothing mapped to it, as "X:".
std::string UnmappedDrive() {
  DWORD drives = GetLogicalDrives();
  for (int letter = 'Y'; letter >= 'D'; --letter) {
    if (!(drives & (1u << (letter - 'A')))) return std::string(1, static_cast<char>(letter)) + ":";
  }
  return "";
}

enum class Outcome { True, False, Raises };

struct Case {
  const char* what;
  std::vector<std::string> folders;  // made before the call
  std::vector<std::string> files;    // made before the call
  std::string path;
  Outcome expected;
  std::vector<std::string> present;  // folders afterwards
  std::vector<std::string> absent;   // paths that must not exist afterwards
};

// In a case, "~" stands for the scratch folder's full path and "?:" for an
// unmapped drive; any other path is relative to the scratch folder, which is
// the current folder during the call.
std::string Resolve(const std::string& path, const std::string& base, const std::string& drive) {
  if (path.rfind("~", 0) == 0) return base + path.substr(1);
  if (path.rfind("?:", 0) == 0) return drive + path.substr(2);
  return path;
}

TEST(MakeFolderPath, FollowsTheWayUpRule) {
  const std::vector<Case> cases = {
      {"missing parent is created first", {}, {}, "~\\x\\y", Outcome::True, {"x", "x\\y"}, {}},
      {"three missing levels", {}, {}, "~\\p\\q\\r", Outcome::True, {"p", "p\\q", "p\\q\\r"}, {}},
      {"one trailing backslash", {}, {}, "~\\t\\u\\", Outcome::True, {"t", "t\\u"}, {}},
      {"existing folder", {"e"}, {}, "~\\e", Outcome::True, {"e"}, {}},
      {"existing folder, trailing backslash", {"e"}, {}, "~\\e\\", Outcome::True, {"e"}, {}},
      {"empty path", {}, {}, "", Outcome::Raises, {}, {}},
      {"relative, long first name missing",
       {},
       {},
       "Backup\\Mon",
       Outcome::Raises,
       {},
       {"Backup", "Backup\\Mon"}},
      {"relative name alone, missing", {}, {}, "Backup", Outcome::Raises, {}, {"Backup"}},
      {"relative, long first name present",
       {"Backup"},
       {},
       "Backup\\Mon",
       Outcome::True,
       {"Backup\\Mon"},
       {}},
      {"relative, short first name missing",
       {},
       {},
       "ab\\cd",
       Outcome::False,
       {},
       {"ab", "ab\\cd"}},
      {"relative, short first name present", {"ab"}, {}, "ab\\cd", Outcome::True, {"ab\\cd"}, {}},
      {"relative, short first name, deeper",
       {"ab"},
       {},
       "ab\\cd\\efg",
       Outcome::True,
       {"ab\\cd", "ab\\cd\\efg"},
       {}},
      {"missing drive", {}, {}, "?:\\a\\b", Outcome::False, {}, {}},
      {"missing drive root", {}, {}, "?:\\", Outcome::True, {}, {}},
      {"a file where a parent should be", {}, {"f"}, "~\\f\\sub", Outcome::False, {}, {"f\\sub"}},
      {"a file of the same name", {}, {"g"}, "~\\g", Outcome::False, {}, {}},
      {"two characters", {}, {}, "zz", Outcome::True, {}, {"zz"}},
  };
  std::string drive = UnmappedDrive();
  ASSERT_FALSE(drive.empty()) << "every drive letter is mapped";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder scratch;
    for (const std::string& folder : c.folders)
      ASSERT_TRUE(CreateDirectoryA((scratch / folder).c_str(), nullptr));
    for (const std::string& file : c.files) WriteBytes(scratch / file, "x");
    std::string path = Resolve(c.path, scratch.Path(), drive);
    {
      CurrentFolder inside(scratch.Path());
      switch (c.expected) {
        case Outcome::True:
          EXPECT_TRUE(MakeFolderPath(path));
          break;
        case Outcome::False:
          EXPECT_FALSE(MakeFolderPath(path));
          break;
        case Outcome::Raises:
          try {
            MakeFolderPath(path);
            ADD_FAILURE() << "no EInOutError";
          } catch (const EInOutError& error) {
            EXPECT_EQ(error.Message(), "Verzeichnis kann nicht erstellt werden");
          }
          break;
      }
    }
    for (const std::string& folder : c.present) EXPECT_TRUE(IsFolder(scratch / folder)) << folder;
    for (const std::string& name : c.absent)
      EXPECT_EQ(GetFileAttributesA((scratch / name).c_str()), INVALID_FILE_ATTRIBUTES) << name;
  }
}

}  // namespace
