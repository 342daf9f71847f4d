// Event Viewer shows an entry of the source "Quillory" by the message that
// the registered message file holds for the entry's full ID, with the entry's
// text put in. The file to register is QuilloryMessages.dll; both programs
// carry the same table, so that a registration naming Quillory.exe still
// shows the texts. Every table lies under the neutral language, which the
// look-up tries first on any Windows.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "support/TestSupport.h"
#include "events/EventSource.h"
#include "support/OwnedModule.h"

namespace {

constexpr char kMessageFile[] = "QuilloryMessages.dll";

// The message for `id` with `insert` as %1, as Event Viewer formats it; the
// error code when there is none.
std::string Message(HMODULE module, unsigned long id, const char* insert) {
  DWORD_PTR inserts[] = {reinterpret_cast<DWORD_PTR>(insert)};
  char buffer[256];
  const DWORD length =
      FormatMessageA(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_ARGUMENT_ARRAY, module, id, 0,
                     buffer, sizeof buffer, reinterpret_cast<va_list*>(inserts));
  if (length == 0) return "<no message: error " + std::to_string(GetLastError()) + ">";
  return std::string(buffer, length);
}

HRSRC NeutralMessageTable(HMODULE module) {
  return FindResourceExA(module, MAKEINTRESOURCEA(11), MAKEINTRESOURCEA(1),
                         MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
}

// Every ID of a module's table, from its blocks of consecutive IDs.
std::vector<unsigned long> TableIds(HMODULE module) {
  std::vector<unsigned long> ids;
  const HRSRC found = NeutralMessageTable(module);
  if (!found) return ids;
  const auto* table =
      static_cast<const MESSAGE_RESOURCE_DATA*>(LockResource(LoadResource(module, found)));
  const MESSAGE_RESOURCE_BLOCK* blocks = table->Blocks;
  for (DWORD block = 0; block < table->NumberOfBlocks; ++block) {
    for (unsigned long id = blocks[block].LowId; id <= blocks[block].HighId; ++id)
      ids.push_back(id);
  }
  return ids;
}

class EventMessages : public testing::TestWithParam<const char*> {};

TEST_P(EventMessages, ShowTheEntrysTextForEachFullId) {
  const OwnedModule file(
      LoadLibraryExA((BinFolder() + GetParam()).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
  ASSERT_TRUE(file) << GetParam() << ": error " << GetLastError();
  EXPECT_NE(NeutralMessageTable(file.Get()), nullptr)
      << "no message table under the neutral language";
  const unsigned long ids[] = {QUILLORY_EVENT_RUN_COMPLETED,    QUILLORY_EVENT_RUN_FAILED,
                               QUILLORY_EVENT_COPY_INCOMPLETE,  QUILLORY_EVENT_COPY_TOOL_FAILED,
                               QUILLORY_EVENT_ERROR_DURING_RUN, QUILLORY_EVENT_OLD_LOGS_KEPT};
  for (unsigned long id : ids) {
    EXPECT_EQ(Message(file.Get(), id, "abc"), "abc") << std::hex << id;
  }
  // Without its severity bits an ID is another message, which is not there.
  EXPECT_EQ(Message(file.Get(), QUILLORY_EVENT_RUN_FAILED & 0xFFFF, "abc"),
            "<no message: error " + std::to_string(ERROR_MR_MID_NOT_FOUND) + ">");
}

INSTANTIATE_TEST_SUITE_P(EveryMessageFile, EventMessages,
                         testing::Values("Quillory.exe", "copy_tool.exe", kMessageFile),
                         [](const testing::TestParamInfo<const char*>& param) {
                           const std::string name = param.param;
                           return name.substr(0, name.find('.'));
                         });

// The message file, loaded as a library (it has no entry point, so nothing of
// it runs), holds the IDs of the programs' tables, no more and no fewer, and
// gives the same text for each.
TEST(MessageFile, GivesTheProgramsTextForEveryIdOfTheirTables) {
  const OwnedModule messages(LoadLibraryA((BinFolder() + kMessageFile).c_str()));
  ASSERT_TRUE(messages) << kMessageFile << ": error " << GetLastError();
  const std::vector<unsigned long> ids = TableIds(messages.Get());
  ASSERT_FALSE(ids.empty());
  const char insert[] = "Quillory: Sicherung beendet, Protokoll C:\\Backup\\Logs\\240102030405.log";
  for (const char* program : {"Quillory.exe", "copy_tool.exe"}) {
    SCOPED_TRACE(program);
    const OwnedModule file(
        LoadLibraryExA((BinFolder() + program).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    ASSERT_TRUE(file) << "error " << GetLastError();
    EXPECT_EQ(TableIds(file.Get()), ids);
    for (unsigned long id : TableIds(file.Get())) {
      EXPECT_EQ(Message(messages.Get(), id, insert), Message(file.Get(), id, insert))
          << std::hex << id;
    }
  }
}

}  // namespace
