// The source tree's floors: a file of src/<layer>/ includes headers of its
// own folder and of the layers CMakeLists.txt lets that layer link
// (PIXORRA_DEPENDS_<layer>), nothing above it or beside it.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

const fs::path SOURCE = PIXORRA_SOURCE_DIR;

// layer -> the layers below it that it may use, from the top CMakeLists.txt.
std::map<std::string, std::set<std::string>> allowed_layers() {
  std::ifstream in(SOURCE / "CMakeLists.txt");
  std::map<std::string, std::set<std::string>> allowed;
  const std::regex line(R"(^set\(PIXORRA_DEPENDS_(\w+)((?: \w+)*)\))");
  for (std::string text; std::getline(in, text);) {
    std::smatch m;
    if (!std::regex_match(text, m, line)) continue;
    std::istringstream words(m[2].str());
    std::set<std::string>& below = allowed[m[1].str()];
    for (std::string w; words >> w;) below.insert(w);
  }
  return allowed;
}

// The folder part of every #include "folder/name" of a file.
std::set<std::string> included_folders(const fs::path& file) {
  std::ifstream in(file);
  std::set<std::string> folders;
  const std::regex include(R"(^\s*#\s*include\s+"([a-z_]+)/[^"]+")");
  for (std::string text; std::getline(in, text);) {
    std::smatch m;
    if (std::regex_search(text, m, include)) folders.insert(m[1].str());
  }
  return folders;
}
}  // namespace

TEST(LayeringTest, EveryIncludeGoesToTheSameFolderOrALayerBelow) {
  const auto allowed = allowed_layers();
  ASSERT_EQ(allowed.count("machine"), 1u);
  ASSERT_GE(allowed.size(), 10u) << "the layer table of CMakeLists.txt was not found";
  ASSERT_TRUE(allowed.at("machine").empty()) << "the machine includes nothing of the program";
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(SOURCE / "src")) {
    if (!entry.is_regular_file()) continue;
    const fs::path relative = fs::relative(entry.path(), SOURCE / "src");
    if (relative.begin() == relative.end() || std::next(relative.begin()) == relative.end()) continue;
    const std::string layer = relative.begin()->string();
    ++files;
    ASSERT_EQ(allowed.count(layer), 1u) << relative << " is in a folder that is no layer";
    for (const std::string& folder : included_folders(entry.path())) {
      if (folder == layer) continue;
      EXPECT_EQ(allowed.at(layer).count(folder), 1u)
          << relative << " includes " << folder << "/, which " << layer << " may not use";
    }
  }
  EXPECT_GT(files, 50);
}

// Following "may use" from any layer never comes back to it.
TEST(LayeringTest, TheLayersFormNoCycle) {
  const auto allowed = allowed_layers();
  for (const auto& [start, below] : allowed) {
    std::set<std::string> seen;
    std::vector<std::string> open(below.begin(), below.end());
    while (!open.empty()) {
      const std::string layer = open.back();
      open.pop_back();
      ASSERT_EQ(allowed.count(layer), 1u) << start << " reaches the unknown layer " << layer;
      ASSERT_NE(layer, start) << start << " reaches itself";
      if (seen.insert(layer).second) open.insert(open.end(), allowed.at(layer).begin(), allowed.at(layer).end());
    }
  }
}
