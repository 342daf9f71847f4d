// The unpacked package run as a user runs it: a program folder with the
// package's files only, and a folder to copy elsewhere. The copy goes through
// the package's robocopy.exe, the copy tool, to the system's robocopy, which
// in the test prefix is the stand-in and on Windows the real one.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "support/Quillory.h"
#include "package/PackageFolder.h"

namespace {

// A program folder with the four files of the package in it.
class PackageProgramFolder {
 public:
  PackageProgramFolder() {
    // The folder starts with the built program; the package's takes its place.
    for (const char* file : {"Quillory.exe", "robocopy.exe", "system.ini", "README.txt"})
      CopyFileOrFail(UnpackedPackage() + file, folder_ / file);
  }
  const QuilloryFolder& Folder() const { return folder_; }
  std::string operator/(const std::string& name) const { return folder_ / name; }

  // The sample system.ini with its pairs, commands and comments replaced by
  // one pair: its Parameters stay as the package has them.
  void CopyOnly(const std::string& source, const std::string& destination) const {
    char parameters[2048];
    DWORD length = GetPrivateProfileStringA("Configuration", "Parameters", "", parameters,
                                            sizeof parameters, (folder_ / "system.ini").c_str());
    folder_.WriteIni("[Directories]\r\n" + source + "=" + destination +
                     "\r\n[Configuration]\r\nParameters=" + std::string(parameters, length) +
                     "\r\n");
  }

 private:
  QuilloryFolder folder_{CopyTool::Missing};
};

// The folder to copy, outside the program folder, with a blank in its name.
class DataToCopy {
 public:
  DataToCopy() {
    CreateDirectoryA(Path().c_str(), nullptr);
    CreateDirectoryA((Path() + "\\Letters").c_str(), nullptr);
    WriteBytes(Path() + "\\notes.txt", "Groceries: bread, milk\r\n");
    WriteBytes(Path() + "\\Letters\\letter.txt", "Dear Sir or Madam,\r\n");
  }
  std::string Path() const { return scratch_ / "My Documents"; }

 private:
  ScratchFolder scratch_;
};

TEST(PackageRun, CopiesAFolderThroughTheCopyToolAndLogsRobocopysOutput) {
  PackageProgramFolder program;
  DataToCopy data;
  const std::string destination = program / "Backup\\My Documents";
  program.CopyOnly(data.Path(), destination);
  RunningQuillory quillory(program.Folder());
  ASSERT_TRUE(quillory.WaitForExit(kRunWait));
  EXPECT_EQ(quillory.ExitCode(), 0u);
  const std::string log = program.Folder().OnlyLog();
  if (UnderWine()) {
    std::vector<std::string> lines = LinesOf(log);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0],
              "Quillory stand-in copy tool (not robocopy): copies a folder tree for tests");
    EXPECT_EQ(lines[1], "Command line: \"C:\\windows\\system32\\robocopy.exe\" \"" + data.Path() +
                            "\" \"" + destination + "\" /E /XJ /R:2 /W:5 /NP");
    EXPECT_EQ(lines[4], "Files copied: 2, failed: 0");
  } else {
    // Windows' robocopy: its labels are in the language of Windows, the
    // folders (with a backslash at the end), the options it was given and
    // the names of the files it copied are not.
    EXPECT_EQ(log.find("Quillory copy tool:"), std::string::npos) << log;
    for (const std::string& part :
         {data.Path() + "\\", destination + "\\", std::string(" /E "), std::string(" /XJ "),
          std::string(" /R:2 "), std::string(" /W:5"), std::string(" /NP "),
          std::string("notes.txt"), std::string("letter.txt")}) {
      EXPECT_NE(log.find(part), std::string::npos) << part << " is not in the log:\n" << log;
    }
  }
  EXPECT_EQ(ReadBytes(destination + "\\notes.txt"), "Groceries: bread, milk\r\n");
  EXPECT_EQ(ReadBytes(destination + "\\Letters\\letter.txt"), "Dear Sir or Madam,\r\n");
}

TEST(PackageRun, WithoutItsRobocopyExeEndsInTheErrorBoxAndWritesNoLog) {
  PackageProgramFolder program;
  DataToCopy data;
  program.CopyOnly(data.Path(), program / "Backup\\My Documents");
  ASSERT_TRUE(DeleteFileA((program / "robocopy.exe").c_str()));
  RunningQuillory quillory(program.Folder());

  RunningQuillory::Box box = quillory.WaitForErrorBox();
  ASSERT_NE(box.window, nullptr);
  EXPECT_EQ(box.text, "Systemfehler.  Code: 2.\r\n" + SystemErrorText(2) + ".");
  EXPECT_EQ(box.caption, "Quillory");
  RunningQuillory::Dismiss(box);
  HWND form = quillory.WaitForTopLevel("TfrmBackup", true);
  ASSERT_NE(form, nullptr);
  PostMessageA(form, WM_CLOSE, 0, 0);
  ASSERT_TRUE(quillory.WaitForExit());
  EXPECT_EQ(quillory.ExitCode(), 0u);
  EXPECT_TRUE(program.Folder().LogFiles().empty());
  EXPECT_FALSE(IsFile(program / "Backup\\My Documents\\notes.txt"));
}

}  // namespace
