// The program package as the build packs it: one zip named after the version,
// the files in it, their version resources and manifest, the message file's
// PE headers, and the texts for Windows; and the test package's own licence
// and notices.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "package/PackageFolder.h"
#include "support/TestSupport.h"
#include "win/CodePageText.h"
#include "win/CodePageText.h"

namespace {

// Every name in a folder, files and folders alike, sorted.
std::vector<std::string> EntriesOf(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA entry;
  HANDLE find = FindFirstFileA((folder + "*").c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    std::string name = entry.cFileName;
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileA(find, &entry));
  FindClose(find);
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Package, IsOneZipNamedAfterTheVersion) {
  if (!IsFolder(PackageZipFolder()))
    GTEST_SKIP() << "the test package holds the program package unpacked, without its zip: the "
                    "zip's name is checked in the build, where it is made";
  EXPECT_EQ(FileNames(PackageZipFolder() + "*.zip"),
            std::vector<std::string>{"Quillory-" QUILLORY_VERSION "-win32.zip"});
}

// No system.ini: unpacked over an installed folder, the zip must not
// overwrite the user's own.
TEST(Package, HoldsTheProgramsTheMessageFileTheSampleTheReadmeAndTheNoticesOnly) {
  EXPECT_EQ(
      EntriesOf(UnpackedPackage()),
      (std::vector<std::string>{"LICENSE.txt", "Quillory.exe", "QuilloryMessages.dll", "README.txt",
                                "THIRD-PARTY-NOTICES.txt", "robocopy.exe", "system.sample.ini"}));
}

// One value of a file's version resource, or "<none>".
std::string VersionValue(const std::string& file, const std::string& name) {
  DWORD ignored = 0;
  std::vector<char> info(GetFileVersionInfoSizeA(file.c_str(), &ignored));
  if (info.empty() || !GetFileVersionInfoA(file.c_str(), 0, info.size(), info.data()))
    return "<none>";
  char* text = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(info.data(), ("\\StringFileInfo\\040904E4\\" + name).c_str(),
                      reinterpret_cast<void**>(&text), &length))
    return "<none>";
  return text;
}

// The fixed part of a file's version resource: the file and the product
// version, and the type ("application", "DLL"), or "<none>".
std::string FixedVersion(const std::string& file) {
  DWORD ignored = 0;
  std::vector<char> info(GetFileVersionInfoSizeA(file.c_str(), &ignored));
  if (info.empty() || !GetFileVersionInfoA(file.c_str(), 0, info.size(), info.data()))
    return "<none>";
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length))
    return "<none>";
  auto dotted = [](DWORD high, DWORD low) {
    return std::to_string(HIWORD(high)) + "." + std::to_string(LOWORD(high)) + "." +
           std::to_string(HIWORD(low)) + "." + std::to_string(LOWORD(low));
  };
  const std::string type = fixed->dwFileType == VFT_APP   ? "application"
                           : fixed->dwFileType == VFT_DLL ? "DLL"
                                                          : std::to_string(fixed->dwFileType);
  return dotted(fixed->dwFileVersionMS, fixed->dwFileVersionLS) + " " +
         dotted(fixed->dwProductVersionMS, fixed->dwProductVersionLS) + " " + type;
}

// The commit of the build, as git named it when the build was configured:
// seven hexadecimal digits, ".dirty" when files differed from it, nothing
// without git.
bool IsCommitName(const std::string& commit) {
  const std::string hash = commit.substr(0, commit.find('.'));
  return hash.size() == 7 && hash.find_first_not_of("0123456789abcdef") == std::string::npos &&
         (commit.size() == 7 || commit.substr(7) == ".dirty");
}

TEST(Package, BothProgramsAndTheMessageFileCarryTheProjectsVersionAndTheBuildsCommit) {
  const std::string commit = QUILLORY_COMMIT;
  if (!commit.empty()) {
    EXPECT_TRUE(IsCommitName(commit)) << commit;
  }
  const std::string product = commit.empty() ? QUILLORY_VERSION : QUILLORY_VERSION "+" + commit;
  const std::string numbers = QUILLORY_VERSION ".0 " QUILLORY_VERSION ".0 ";
  for (const auto& [name, type] :
       {std::pair{"Quillory.exe", "application"}, std::pair{"robocopy.exe", "application"},
        std::pair{"QuilloryMessages.dll", "DLL"}}) {
    SCOPED_TRACE(name);
    const std::string file = UnpackedPackage() + name;
    EXPECT_EQ(VersionValue(file, "FileVersion"), QUILLORY_VERSION);
    EXPECT_EQ(VersionValue(file, "ProductVersion"), product);
    EXPECT_EQ(FixedVersion(file), numbers + type);
    EXPECT_EQ(VersionValue(file, "OriginalFilename"), name);
  }
  EXPECT_EQ(VersionValue(UnpackedPackage() + "robocopy.exe", "FileDescription"),
            "Quillory copy tool: starts Windows' robocopy");
  EXPECT_EQ(VersionValue(UnpackedPackage() + "QuilloryMessages.dll", "FileDescription"),
            "Quillory event log messages");
}

// The bytes of a structure at `offset` of a file's bytes; fails the test when
// the file ends before it.
template <typename Header>
Header HeaderAt(const std::string& bytes, size_t offset) {
  Header header{};
  EXPECT_LE(offset + sizeof header, bytes.size()) << "the file ends before byte " << offset;
  if (offset + sizeof header <= bytes.size())
    std::memcpy(&header, bytes.data() + offset, sizeof header);
  return header;
}

// The PE headers' data directories, in their order.
constexpr const char* kDirectoryNames[] = {"export",
                                           "import",
                                           "resource",
                                           "exception",
                                           "security",
                                           "base relocation",
                                           "debug",
                                           "architecture",
                                           "global pointer",
                                           "TLS",
                                           "load configuration",
                                           "bound import",
                                           "import address table",
                                           "delay import",
                                           "CLR runtime",
                                           "reserved"};
static_assert(std::size(kDirectoryNames) == IMAGE_NUMBEROF_DIRECTORY_ENTRIES);

// The message file is read for its texts, never run: a 32-bit DLL of
// resources alone, with no code, no imports and no entry point, which any
// account that may read the file can use. It stays movable, for a load as a
// library where its preferred address is taken.
TEST(Package, MessageFileIsADllOfResourcesAloneWithNoImportsAndNoEntryPoint) {
  const std::string bytes = ReadBytes(UnpackedPackage() + "QuilloryMessages.dll");
  const auto dos = HeaderAt<IMAGE_DOS_HEADER>(bytes, 0);
  ASSERT_EQ(dos.e_magic, IMAGE_DOS_SIGNATURE);
  const size_t at = static_cast<size_t>(dos.e_lfanew);
  const auto headers = HeaderAt<IMAGE_NT_HEADERS32>(bytes, at);
  ASSERT_EQ(headers.Signature, DWORD{IMAGE_NT_SIGNATURE});
  EXPECT_EQ(headers.FileHeader.Machine, IMAGE_FILE_MACHINE_I386);
  EXPECT_NE(headers.FileHeader.Characteristics & IMAGE_FILE_DLL, 0) << "not a DLL";
  EXPECT_EQ(headers.FileHeader.Characteristics & IMAGE_FILE_RELOCS_STRIPPED, 0)
      << "marked as not movable";
  const IMAGE_OPTIONAL_HEADER32& optional = headers.OptionalHeader;
  ASSERT_EQ(optional.Magic, IMAGE_NT_OPTIONAL_HDR32_MAGIC);
  EXPECT_EQ(optional.AddressOfEntryPoint, 0u);
  EXPECT_EQ(optional.SizeOfCode, 0u);
  ASSERT_LE(optional.NumberOfRvaAndSizes, DWORD{IMAGE_NUMBEROF_DIRECTORY_ENTRIES});
  for (DWORD i = 0; i < optional.NumberOfRvaAndSizes; ++i) {
    const IMAGE_DATA_DIRECTORY& directory = optional.DataDirectory[i];
    if (i == IMAGE_DIRECTORY_ENTRY_RESOURCE) {
      EXPECT_NE(directory.Size, 0u) << "no resource directory";
    } else {
      EXPECT_EQ(directory.VirtualAddress, 0u) << "the " << kDirectoryNames[i] << " directory";
      EXPECT_EQ(directory.Size, 0u) << "the " << kDirectoryNames[i] << " directory";
    }
  }
  const size_t sections =
      at + offsetof(IMAGE_NT_HEADERS32, OptionalHeader) + headers.FileHeader.SizeOfOptionalHeader;
  ASSERT_GT(headers.FileHeader.NumberOfSections, 0);
  for (WORD i = 0; i < headers.FileHeader.NumberOfSections; ++i) {
    const auto section =
        HeaderAt<IMAGE_SECTION_HEADER>(bytes, sections + i * sizeof(IMAGE_SECTION_HEADER));
    const std::string name(reinterpret_cast<const char*>(section.Name),
                           strnlen(reinterpret_cast<const char*>(section.Name), 8));
    EXPECT_EQ(section.Characteristics & (IMAGE_SCN_CNT_CODE | IMAGE_SCN_MEM_EXECUTE), 0u)
        << "the section " << name << " holds code";
  }
}

std::string ManifestOf(const std::string& program) {
  HMODULE module = LoadLibraryExA(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) return "<cannot load " + program + ">";
  // The loader takes an executable's manifest from resource 1 of type 24.
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
  std::string manifest = "<no manifest>";
  if (found) {
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(module, found)));
    manifest.assign(bytes, SizeofResource(module, found));
  }
  FreeLibrary(module);
  return manifest;
}

TEST(Package, ManifestNamesWindowsVistaTo11AndTheCommonControlsOfAnyArchitecture) {
  const std::string manifest = ManifestOf(UnpackedPackage() + "Quillory.exe");
  for (const char* os : {"{e2011457-1546-43c5-a5fe-008deee3d3f0}",     // Vista
                         "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",     // 7
                         "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",     // 8
                         "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",     // 8.1
                         "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}) {  // 10 and 11
    EXPECT_NE(manifest.find("<supportedOS Id=\"" + std::string(os) + "\"/>"), std::string::npos)
        << os << "\n"
        << manifest;
  }
  size_t controls = manifest.find("name=\"Microsoft.Windows.Common-Controls\"");
  ASSERT_NE(controls, std::string::npos) << manifest;
  const std::string dependency =
      manifest.substr(controls, manifest.find("/>", controls) - controls);
  EXPECT_NE(dependency.find("version=\"6.0.0.0\""), std::string::npos) << dependency;
  EXPECT_NE(dependency.find("processorArchitecture=\"*\""), std::string::npos) << dependency;
  EXPECT_NE(manifest.find("name=\"Quillory\" version=\"" QUILLORY_VERSION ".0\""),
            std::string::npos)
      << manifest;
  EXPECT_NE(manifest.find(">true</dpiAware>"), std::string::npos) << manifest;
}

// Text with CR LF line ends and no control character but tab: plain ASCII,
// which reads the same in every ANSI code page, or UTF-8 without a
// byte-order mark.
enum class TextBytes { kAscii, kUtf8 };

void ExpectTextWithCrLf(const std::string& bytes, TextBytes allowed) {
  ASSERT_FALSE(bytes.empty());
  if (allowed == TextBytes::kUtf8) {
    EXPECT_NE(bytes.substr(0, 3), "\xEF\xBB\xBF") << "a byte-order mark";
    EXPECT_GT(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(),
                                  static_cast<int>(bytes.size()), nullptr, 0),
              0)
        << "not UTF-8";
  }
  for (size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(bytes[i]);
    const bool beyondAscii = byte >= 0x80 && allowed == TextBytes::kUtf8;
    ASSERT_TRUE(byte == '\r' || byte == '\n' || byte == '\t' || (byte >= ' ' && byte < 0x7F) ||
                beyondAscii)
        << "byte " << unsigned{byte} << " at " << i;
    if (byte == '\r') {
      ASSERT_EQ(bytes[i + 1], '\n') << "a CR alone at " << i;
    }
    if (byte == '\n') {
      ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "an LF alone at " << i;
    }
  }
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
}

std::string SamplePath() {
  return UnpackedPackage() + "system.sample.ini";
}

// UTF-16 LE with its byte-order mark, CR LF line ends, no other control
// character but tab, and no surrogate without its partner.
void ExpectUtf16LeWithCrLf(const std::string& bytes) {
  ASSERT_GE(bytes.size(), 4u);
  ASSERT_EQ(bytes.size() % 2, 0u);
  ASSERT_EQ(bytes.substr(0, 2), "\xFF\xFE") << "no byte-order mark of UTF-16 LE";
  std::vector<unsigned> units;
  for (size_t i = 2; i < bytes.size(); i += 2)
    units.push_back(static_cast<unsigned char>(bytes[i]) |
                    static_cast<unsigned>(static_cast<unsigned char>(bytes[i + 1])) << 8);
  for (size_t i = 0; i < units.size(); ++i) {
    const unsigned unit = units[i];
    const size_t at = 2 + 2 * i;
    ASSERT_TRUE(unit >= 0x20 || unit == '\t' || unit == '\r' || unit == '\n')
        << "control character " << unit << " at byte " << at;
    if (unit == '\r') {
      ASSERT_TRUE(i + 1 < units.size() && units[i + 1] == '\n') << "a CR alone at byte " << at;
    }
    if (unit == '\n') {
      ASSERT_TRUE(i > 0 && units[i - 1] == '\r') << "an LF alone at byte " << at;
    }
    if (unit >= 0xD800 && unit < 0xDC00) {
      ASSERT_TRUE(i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000)
          << "a first surrogate alone at byte " << at;
      ++i;
    } else {
      ASSERT_FALSE(unit >= 0xDC00 && unit < 0xE000) << "a second surrogate alone at byte " << at;
    }
  }
  EXPECT_EQ(units.front(), unsigned{';'});
  EXPECT_EQ(units.back(), unsigned{'\n'});
}

TEST(Package, SampleConfigurationIsUtf16LeWithItsByteOrderMarkAndCrLf) {
  ExpectUtf16LeWithCrLf(ReadBytes(SamplePath()));
}

std::string IniValue(const char* section, const char* key) {
  char value[2048];
  DWORD length =
      GetPrivateProfileStringA(section, key, "", value, sizeof value, SamplePath().c_str());
  return std::string(value, length);
}

std::vector<std::string> IniKeys(const char* section) {
  char keys[16384];
  DWORD length =
      GetPrivateProfileStringA(section, nullptr, "", keys, sizeof keys, SamplePath().c_str());
  std::vector<std::string> names;
  for (const char* key = keys; key < keys + length && *key; key += names.back().size() + 1)
    names.emplace_back(key);
  return names;
}

// The sample shows a folder name beyond ASCII, as it is written on disk (a
// German Windows shows Documents as Dokumente), and the profile service
// reads it whole.
TEST(Package, SampleConfigurationsFoldersIncludeAUserProfileWithANameBeyondAscii) {
  wchar_t keys[16384];
  const std::wstring sample = WideText(SamplePath());
  DWORD length =
      GetPrivateProfileStringW(L"Directories", nullptr, L"", keys, 16384, sample.c_str());
  std::vector<std::wstring> names;
  for (const wchar_t* key = keys; key < keys + length && *key; key += names.back().size() + 1)
    names.emplace_back(key);
  const std::wstring profile = L"C:\\Users\\J\u00F6rg\\Documents";
  EXPECT_NE(std::find(names.begin(), names.end(), profile), names.end())
      << AnsiText(profile) << " is not among the " << names.size() << " sources";
}

bool IsAbsolute(const std::string& path) {
  return path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
         path[2] == '\\';
}

TEST(Package, SampleConfigurationCopiesAbsoluteFoldersWithBoundedRetriesAndTheSummary) {
  const std::vector<std::string> sources = IniKeys("Directories");
  ASSERT_FALSE(sources.empty());
  for (const std::string& source : sources) {
    EXPECT_TRUE(IsAbsolute(source)) << source;
    EXPECT_TRUE(IsAbsolute(IniValue("Directories", source.c_str()))) << source;
  }
  std::string parameters = IniValue("Configuration", "Parameters");
  EXPECT_EQ(parameters.find("@sourcedir @myDestinationdir "), 0u) << parameters;
  parameters += ' ';
  for (const char* option : {" /R:2 ", " /W:5 ", " /NP "})
    EXPECT_NE(parameters.find(option), std::string::npos) << option << " in " << parameters;
  CharUpperA(parameters.data());
  EXPECT_EQ(parameters.find("/NJS"), std::string::npos) << parameters;
}

// The sample follows its own rule: no command both begins and ends with a
// quotation mark, since the pair would be lost.
TEST(Package, SampleConfigurationsCommandsKeepTheirQuotationMarks) {
  size_t commands = 0;
  for (const char* section : {"ExecuteBefore", "ExecuteAfter"}) {
    for (const std::string& key : IniKeys(section)) {
      const std::string command = IniValue(section, key.c_str());
      ASSERT_FALSE(command.empty()) << key;
      EXPECT_FALSE(command.front() == '"' && command.back() == '"') << command;
      ++commands;
    }
  }
  EXPECT_GT(commands, 0u);
}

TEST(Package, ReadmeIsTheWindowsGuideAsPlainTextWithCrLfUnderTheVersion) {
  const std::string bytes = ReadBytes(UnpackedPackage() + "README.txt");
  ExpectTextWithCrLf(bytes, TextBytes::kAscii);
  EXPECT_EQ(bytes.find("Quillory " QUILLORY_VERSION "\r\n\r\n# Using Quillory on Windows\r\n\r\n"),
            0u)
      << bytes.substr(0, 200);
  // The guide's last section comes whole: the end marker was not met early.
  EXPECT_NE(bytes.find("\r\n## Reporting a problem\r\n"), std::string::npos);
  EXPECT_EQ(bytes.find("<!--"), std::string::npos);
  EXPECT_EQ(bytes.find('`'), std::string::npos);
}

// The first screen of README.txt schedules the first night: the guide's
// schtasks line for a task that runs whether the user is signed in or not
// comes within its first 40 lines, before the guide's sections.
TEST(Package, ReadmesFirstScreenHoldsTheScheduleLine) {
  const std::string bytes = ReadBytes(UnpackedPackage() + "README.txt");
  const std::string line =
      "\r\n       schtasks /Create /TN \"Quillory nightly\" /TR \"C:\\Backup\\Quillory.exe\" "
      "/SC DAILY /ST 22:00 /RU PC01\\Anna /RP *\r\n";
  const size_t at = bytes.find(line);
  ASSERT_NE(at, std::string::npos) << bytes.substr(0, 2000);
  EXPECT_LT(std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at), '\n'), 40)
      << bytes.substr(0, at);
  EXPECT_LT(at, bytes.find("\r\n## Checking the download\r\n"));
}

// The licence of both zips: the MIT License of the project, as plain text.
void ExpectTheLicence(const std::string& folder) {
  const std::string bytes = ReadBytes(folder + "LICENSE.txt");
  ExpectTextWithCrLf(bytes, TextBytes::kAscii);
  EXPECT_EQ(bytes.find("MIT License\r\n\r\nCopyright (c) 2026 The Quillory developers\r\n\r\n"
                       "Permission is hereby granted, free of charge, "),
            0u)
      << bytes.substr(0, 200);
  EXPECT_NE(bytes.find("\r\nSOFTWARE.\r\n"), std::string::npos);
}

// A component's section of the notices: its name, underlined, after an empty
// line.
std::string NoticesSection(const std::string& name) {
  return "\r\n\r\n" + name + "\r\n" + std::string(name.size(), '=') + "\r\n";
}

// The notices of a zip: UTF-8 with CR LF, a section for each component its
// programs link, and one for GoogleTest only where the test programs are.
void ExpectTheNotices(const std::string& folder, bool withGoogleTest) {
  const std::string bytes = ReadBytes(folder + "THIRD-PARTY-NOTICES.txt");
  ExpectTextWithCrLf(bytes, TextBytes::kUtf8);
  EXPECT_EQ(bytes.find("Third-party notices\r\n"), 0u) << bytes.substr(0, 200);
  for (const char* component : {"winpthreads", "MinGW-w64 runtime", "GCC runtime libraries"}) {
    EXPECT_NE(bytes.find(NoticesSection(component)), std::string::npos) << component;
  }
  // winpthreads' permission notice, which every copy must carry.
  EXPECT_NE(bytes.find("Copyright: 2011-2016 mingw-w64 project\r\nLicense: expat\r\n"),
            std::string::npos);
  EXPECT_NE(bytes.find(" The above copyright notice and this permission notice shall be\r\n"),
            std::string::npos);
  EXPECT_EQ(bytes.find(NoticesSection("GoogleTest")) != std::string::npos, withGoogleTest);
}

TEST(Package, LicenceIsTheMitLicenceOfTheQuilloryDevelopers) {
  ExpectTheLicence(UnpackedPackage());
}

TEST(Package, NoticesNameTheRuntimeThatTheProgramsLinkAndNoGoogleTest) {
  ExpectTheNotices(UnpackedPackage(), false);
}

// The test package holds the same licence, and its notices name GoogleTest,
// which every test program links.
TEST(TestPackage, HoldsTheLicenceAndNoticesThatNameGoogleTest) {
  ExpectTheLicence(BinFolder());
  ExpectTheNotices(BinFolder(), true);
}

}  // namespace
