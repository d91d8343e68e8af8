// Every process-wide table is put back to its start by the full reset: each
// table defined in the source (a line "NAME_BLOCK NAME;") is named in a reset
// list of the folder that defines it, and every folder's list is run by
// RESET_ALL_TABLES. The hook tables are left out on purpose: the reset keeps
// the hooks.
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

const char* const FOLDERS[] = {"platform", "graphics", "model", "solver", "dialogs", "results", "editor"};

struct Source {
  std::string folder, path, text;
};

std::vector<Source> read_sources() {
  std::vector<Source> all;
  for (const char* folder : FOLDERS) {
    for (const auto& entry : std::filesystem::directory_iterator(std::string(VELMOR_SOURCE_DIR) + "/" + folder)) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".cpp" && ext != ".h") continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      all.push_back({folder, entry.path().filename().string(), text.str()});
    }
  }
  return all;
}

// The body of the function defined as "void NAME() {", up to its closing
// brace at the start of a line.
std::string body_after(const std::string& text, std::size_t open) {
  const std::size_t close = text.find("\n}", open);
  return text.substr(open, close == std::string::npos ? std::string::npos : close - open);
}

struct ResetLists {
  std::map<std::string, std::set<std::string>> folders_of;  // table -> folders whose list names it
  std::set<std::string> functions;                          // the RESET_..._TABLES defined
  std::string reset_all;                                    // RESET_ALL_TABLES' body
};

// Each VELMOR_..._TABLES(X) list macro and the tables it names.
std::map<std::string, std::vector<std::string>> table_macros(const std::vector<Source>& sources) {
  std::map<std::string, std::vector<std::string>> macros;
  const std::regex define(R"(#define (VELMOR_\w+_TABLES)\(X\)((?:[^\n]*\\\n)*[^\n]*))");
  const std::regex entry(R"(X\((\w+)\))");
  for (const Source& s : sources) {
    for (std::sregex_iterator m(s.text.begin(), s.text.end(), define), end; m != end; ++m) {
      const std::string list = (*m)[2];
      for (std::sregex_iterator e(list.begin(), list.end(), entry); e != end; ++e) macros[(*m)[1]].push_back((*e)[1]);
    }
  }
  return macros;
}

ResetLists reset_lists(const std::vector<Source>& sources) {
  ResetLists r;
  const auto macros = table_macros(sources);
  const std::regex function(R"(\nvoid (RESET_\w*TABLES)\(\) \{)");
  const std::regex reset(R"(RESET_TABLE\((?:::)?(\w+)\))");
  const std::regex list_used(R"((VELMOR_\w+_TABLES)\()");
  for (const Source& s : sources) {
    for (std::sregex_iterator f(s.text.begin(), s.text.end(), function), end; f != end; ++f) {
      const std::string name = (*f)[1];
      const std::string body = body_after(s.text, f->position() + f->length());
      if (name == "RESET_ALL_TABLES")
        r.reset_all = body;
      else
        r.functions.insert(name);
      for (std::sregex_iterator t(body.begin(), body.end(), reset); t != end; ++t)
        r.folders_of[(*t)[1]].insert(s.folder);
      for (std::sregex_iterator u(body.begin(), body.end(), list_used); u != end; ++u) {
        const auto it = macros.find((*u)[1]);
        if (it == macros.end()) continue;
        for (const std::string& table : it->second) r.folders_of[table].insert(s.folder);
      }
    }
  }
  return r;
}

struct Table {
  std::string name, folder, path;
};

std::vector<Table> defined_tables(const std::vector<Source>& sources) {
  std::vector<Table> tables;
  const std::regex definition(R"((?:^|\n)(\w+)_BLOCK (\w+);)");
  for (const Source& s : sources) {
    for (std::sregex_iterator m(s.text.begin(), s.text.end(), definition), end; m != end; ++m) {
      const std::string name = (*m)[2];
      if (name.size() > 6 && name.compare(name.size() - 6, 6, "_HOOKS") == 0) continue;  // kept by the reset
      tables.push_back({name, s.folder, s.path});
    }
  }
  return tables;
}

}  // namespace

TEST(ResetLists, EveryTableIsResetByItsOwnFolder) {
  const std::vector<Source> sources = read_sources();
  const ResetLists lists = reset_lists(sources);
  const std::vector<Table> tables = defined_tables(sources);
  ASSERT_FALSE(tables.empty());
  ASSERT_FALSE(lists.reset_all.empty());
  for (const Table& t : tables) {
    const auto it = lists.folders_of.find(t.name);
    EXPECT_TRUE(it != lists.folders_of.end()) << t.name << " (" << t.folder << "/" << t.path << ") is in no reset list";
    if (it != lists.folders_of.end())
      EXPECT_TRUE(it->second.count(t.folder) == 1) << t.name << " is reset outside " << t.folder << "/";
  }
  for (const std::string& f : lists.functions)
    EXPECT_NE(lists.reset_all.find(f + "();"), std::string::npos) << f << " is not run by RESET_ALL_TABLES";
}
