// Every process-wide table is put back to its start by the reset, which here
// means the program-start reset RESET_ALL_TABLES (what a test starts from),
// not File > New (NEW_SYSTEM1 empties only the network document and the
// editor's switches): each table defined in the source (a line
// "NAME_BLOCK NAME;") is named in a reset list of the folder that defines
// it, and every folder's list is run by RESET_ALL_TABLES. The hook tables are left out on purpose: the reset keeps
// the hooks. Beyond the tables, every other mutable variable that lives for
// the whole process (namespace scope, file-local, static members and statics
// inside routines) is reset by its folder's list, cleared at the start of
// every analysis, or says on its definition why it may outlive one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "reset_lists_test_support.h"

namespace {

const char* const FOLDERS[] = {"platform", "graphics", "model", "solver", "dialogs", "results", "editor"};

using reset_check::Source;

std::vector<Source> read_sources() {
  std::vector<Source> all;
  for (const char* folder : FOLDERS) {
    for (const auto& entry : std::filesystem::directory_iterator(std::string(VELMOR_SOURCE_DIR) + "/" + folder)) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".cpp" && ext != ".h" && ext != ".inc") continue;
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

ResetLists reset_lists(const std::vector<Source>& sources) {
  ResetLists r;
  const auto macros = reset_check::table_macros(sources);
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
    if (it != lists.folders_of.end()) {
      EXPECT_TRUE(it->second.count(t.folder) == 1) << t.name << " is reset outside " << t.folder << "/";
    }
  }
  for (const std::string& f : lists.functions)
    EXPECT_NE(lists.reset_all.find(f + "();"), std::string::npos) << f << " is not run by RESET_ALL_TABLES";
}

TEST(ResetLists, EveryMutableVariableIsResetOrSaysWhyItIsNot) {
  const std::vector<Source> sources = read_sources();
  const reset_check::Reading reading = reset_check::read(sources);
  ASSERT_GT(reading.variables.size(), 100u);  // the reader found the definitions at all
  for (const reset_check::Finding& f : reset_check::unreset(sources)) ADD_FAILURE() << f.message;
}

// The check itself, on planted sources: a folder "solver" with its reset list
// and the routine that starts every analysis, and one file of variables.
TEST(ResetLists, TheCheckFindsEveryPlantedVariableThatNothingPutsBack) {
  const Source reset{"solver", "solver_tables.cpp", R"(
void RESET_SOLVER_TABLES() {
  RESET_TABLE(LISTED);
  RESET_TABLE(::SCOPED_LISTED);
  reset_planted();
}
void FORGET_EARLIER_ANALYSES() {
  CLEARED = 0;
  forget_planted();
  TABLE.not_called();  // a member of another type: not this file's routine
}
)"};
  const Source planted{"solver", "planted.cpp", R"(
#include "solver/solver.h"
#define NOT_A_VARIABLE int HIDDEN = 0;
int LISTED[10];
int SCOPED_LISTED = 3;
float CLEARED = 1.0f;
int PLAIN = 0;
int FIRST = 0, SECOND[4] = {1, 2, 3, 4};
std::map<int, std::vector<int>> HELD, *HELD_TOO = nullptr;
const int CONSTANT = 1;
constexpr float ALSO_CONSTANT = 2.0f;
const char* POINTER_TO_CONSTANT = "x";
const char* const CONSTANT_POINTER = "y";
static const std::string CONSTANT_TEXT = "z";
extern int DECLARED_ONLY;
int routine_declared(int a, int b);
int& ALIAS = PLAIN;
void (*HOOK)(int) = nullptr;
alignas(64) double ALIGNED[8];
int MARKED = 0;  // not reset: the planted reason
// not reset: a block of two
int BLOCK_ONE = 0;
int BLOCK_TWO = 0;

int AFTER_BLANK = 0;
// not reset:
int NO_REASON = 0;
struct Kind { int member; static int shared; static inline int counted = 0; static const int fixed = 1; } KIND_VALUE;
int Kind::shared = 0;
namespace {
int HIDDEN_HERE = 0;
int RESET_HERE = 0;
int CLEARED_HERE[3];
}
static bool FILE_LOCAL = false;
void reset_planted() { RESET_TABLE(RESET_HERE); }
void forget_planted() { for (int& c : CLEARED_HERE) c = 0; }
int NOT_CALLED = 0;
void not_called() { NOT_CALLED = 0; }
template <typename T>
T& kept() {
  static T value;
  return value;
}
bool operator==(const Kind& a, const Kind& b) { return a.member == b.member; }
int routine(int n) {
  static int calls = 0;
  static const int LIMIT = 5;
  static int scratch[4];  // not reset: filled at every call
  auto lambda = [] { static int inner = 0; return ++inner; };
  if (n == LIMIT) return static_cast<int>(sizeof scratch);
  return ++calls + lambda();
}
)"};
  std::set<std::string> found;
  for (const reset_check::Finding& f : reset_check::unreset({reset, planted})) found.insert(f.variable.name);
  const std::set<std::string> expected = {
      "PLAIN",         "FIRST",       "SECOND",      "HELD",       "HELD_TOO",    "POINTER_TO_CONSTANT",
      "HOOK",          "ALIGNED",     "AFTER_BLANK", "NO_REASON",  "KIND_VALUE",  "shared",
      "counted",       "HIDDEN_HERE", "FILE_LOCAL",  "NOT_CALLED", "kept::value", "routine::calls",
      "routine::inner"};
  EXPECT_EQ(found, expected);
}

// A file-local variable counts as reset only by a routine of its own file,
// and a folder's variable only by its own folder's list.
TEST(ResetLists, TheCheckTakesAResetOnlyFromTheVariablesFileAndFolder) {
  const Source model_reset{"model", "snapshot.cpp", "void RESET_MODEL_TABLES() { RESET_TABLE(SHARED); }\n"};
  const Source solver_reset{"solver", "solver_tables.cpp",
                            "void RESET_SOLVER_TABLES() { RESET_TABLE(HIDDEN); HIDDEN_ELSEWHERE = 0; }\n"};
  const Source solver_file{"solver", "a.cpp",
                           "int SHARED = 0;\nstatic int HIDDEN = 0;\nnamespace { int HIDDEN_ELSEWHERE; }\n"};
  std::vector<std::string> messages;
  std::set<std::string> found;
  for (const reset_check::Finding& f : reset_check::unreset({model_reset, solver_reset, solver_file})) {
    found.insert(f.variable.name);
    messages.push_back(f.message);
  }
  EXPECT_EQ(found, (std::set<std::string>{"SHARED", "HIDDEN", "HIDDEN_ELSEWHERE"}));
  // The message names the file, the line and the variable, and the three ways out.
  ASSERT_FALSE(messages.empty());
  const std::string& m = messages.front();
  EXPECT_NE(m.find("solver/a.cpp:1: SHARED"), std::string::npos) << m;
  EXPECT_NE(m.find("RESET_SOLVER_TABLES (solver/solver_tables.cpp)"), std::string::npos) << m;
  EXPECT_NE(m.find("FORGET_EARLIER_ANALYSES"), std::string::npos) << m;
  EXPECT_NE(m.find("// not reset: <reason>"), std::string::npos) << m;
}
