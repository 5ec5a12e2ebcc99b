// The records list: every global of the program and of the machine's lower
// floors is defined through it (PIXORRA_RECORD) or says why no reset puts it
// back (PIXORRA_KEPT), so that no reset can forget a record.  The front ends
// own their records and set them at every start.
#include "machine/pc/records.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

namespace {
namespace fs = std::filesystem;

const fs::path SOURCE = PIXORRA_SOURCE_DIR "/src";

// A line at namespace scope that defines a variable: "Type name;" or with an
// initialiser, outside any function, type or macro.
bool defines_a_global(const std::string& line) {
  static const std::regex skipped(
      R"(^(const |constexpr |extern |using |typedef |return |namespace |template|struct |class |enum |union |static_assert|#|//|\}|\s|inline constexpr |static constexpr |static const |PIXORRA_))");
  static const std::regex definition(
      R"(^(static |inline |thread_local |volatile )*[A-Za-z_][\w:<>,\* ]*?[\s\*&][a-z_]\w*(\[[^\]]*\])*\s*(=[^;(]*|\{[^}]*\})?;)");
  if (std::regex_search(line, skipped)) return false;
  const std::string head = line.substr(0, line.find('='));
  return head.find('(') == std::string::npos && std::regex_search(line, definition);
}
}  // namespace

TEST(RecordsTest, EveryGlobalIsARecordOrSaysWhyItIsKept) {
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(SOURCE)) {
    const fs::path relative = fs::relative(entry.path(), SOURCE);
    const std::string name = relative.string();
    if (!entry.is_regular_file() || name.rfind("machine/frontend/", 0) == 0) continue;
    if (relative.extension() != ".cpp" && relative.extension() != ".h") continue;
    ++files;
    std::ifstream in(entry.path());
    int number = 0;
    for (std::string line; std::getline(in, line);) {
      ++number;
      EXPECT_FALSE(defines_a_global(line))
          << name << ":" << number << " defines a global without PIXORRA_RECORD or PIXORRA_KEPT: " << line;
    }
  }
  EXPECT_GT(files, 100);
}

TEST(RecordsTest, TheCheckSeesDefinitionsAndLetsTheRestBe) {
  for (const char* line : {"Workspace workspace;", "int64_t clock_us = 0;", "static Panel panel{};",
                           "std::vector<uint8_t> stores[4];", "MikModLibrary mikmod{};"}) {
    EXPECT_TRUE(defines_a_global(line)) << line;
  }
  for (const char* line : {"PIXORRA_RECORD(program, Workspace, workspace);", "extern Workspace workspace;",
                           "constexpr int SLOT_COUNT = 5;", "void undo();", "int text_width(const char* text);",
                           "  int x = 0;", "bool load(char* name, uint8_t* pixels = nullptr);",
                           "using Folders = Folder[27];", "}  // namespace"}) {
    EXPECT_FALSE(defines_a_global(line)) << line;
  }
}

TEST(RecordsTest, EachRecordIsListedOnceInOneGroup) {
  std::set<std::string> names;
  int groups[3] = {};
  for (const RecordEntry* e = first_record(); e != nullptr; e = e->next) {
    EXPECT_TRUE(names.insert(e->name).second) << e->name << " is listed twice";
    ++groups[static_cast<int>(e->group)];
  }
  for (int g = 0; g < 3; ++g) EXPECT_GT(groups[g], 0) << "group " << g;
  for (const char* name : {"machine", "workspace", "screen", "history", "program_options"}) {
    EXPECT_EQ(names.count(name), 1u) << name;
  }
}
