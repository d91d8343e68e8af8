// What the check of the reset lists reads from the sources: the mutable
// variables that live for the whole process (namespace scope, file-local,
// static data members and function-local statics), the routines defined and
// what their bodies write. A small reader of the language, not a compiler:
// it skips preprocessor lines, comments and literals, follows the braces and
// tells declarations from definitions by their shape.
#pragma once

#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace reset_check {

struct Source {
  std::string folder, path, text;
};

struct Token {
  std::string text;
  int line;
};

// A process-wide variable that a later analysis or test could find changed.
struct Variable {
  std::string folder, path, name;  // name: "ROUTINE::name" for a function-local static
  int line = 0;
  bool internal = false;  // file-local: only a routine of its own file can reach it
  bool function_local = false;
  std::string marker;  // the reason after "not reset:", when given
};

struct Routine {
  std::string folder, path, name, body;  // body without comments or literals
};

struct Reading {
  std::vector<Variable> variables;
  std::vector<Routine> routines;
};

// The marker that says why a variable may outlive an analysis, on its
// definition line or the comment line right above it.
inline const char* const MARKER = "not reset:";

namespace detail {

inline bool ident_start(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
inline bool ident_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
inline bool is_ident(const std::string& t) { return !t.empty() && ident_start(t[0]); }

struct Lexed {
  std::vector<Token> tokens;
  std::map<int, std::string> comments;  // line -> the comment text on it
  std::set<int> code_lines;             // lines holding a token
};

inline Lexed lex(const std::string& s) {
  Lexed out;
  int line = 1;
  bool line_start = true;
  std::size_t i = 0;
  const std::size_t n = s.size();
  auto push = [&](std::string t) {
    out.tokens.push_back({std::move(t), line});
    out.code_lines.insert(line);
    line_start = false;
  };
  while (i < n) {
    const char c = s[i];
    if (c == '\n') {
      ++line;
      line_start = true;
      ++i;
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '/' && i + 1 < n && s[i + 1] == '/') {
      const std::size_t e = s.find('\n', i);
      out.comments[line] += s.substr(i + 2, (e == std::string::npos ? n : e) - i - 2);
      i = e == std::string::npos ? n : e;
    } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
      const std::size_t e = s.find("*/", i + 2);
      const std::size_t stop = e == std::string::npos ? n : e + 2;
      out.comments[line] += s.substr(i + 2, stop - i - 2);
      for (std::size_t k = i; k < stop; ++k)
        if (s[k] == '\n') ++line;
      i = stop;
    } else if (c == '#' && line_start) {
      // A preprocessor line with its continuations.
      while (i < n && s[i] != '\n') {
        if (s[i] == '\\' && i + 1 < n && s[i + 1] == '\n') {
          ++line;
          ++i;
        }
        ++i;
      }
    } else if (c == 'R' && i + 1 < n && s[i + 1] == '"') {
      const std::size_t open = s.find('(', i + 2);
      const std::string delim = ")" + s.substr(i + 2, open - i - 2) + "\"";
      const std::size_t e = s.find(delim, open);
      const std::size_t stop = e == std::string::npos ? n : e + delim.size();
      push("\"\"");
      for (std::size_t k = i; k < stop; ++k)
        if (s[k] == '\n') ++line;
      i = stop;
    } else if (c == '"' || c == '\'') {
      std::size_t k = i + 1;
      while (k < n && s[k] != c && s[k] != '\n') k += s[k] == '\\' ? 2 : 1;
      push(c == '"' ? "\"\"" : "''");
      i = k + 1;
    } else if (ident_start(c)) {
      std::size_t k = i;
      while (k < n && ident_char(s[k])) ++k;
      push(s.substr(i, k - i));
      i = k;
    } else if (std::isdigit(static_cast<unsigned char>(c)) ||
               (c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
      std::size_t k = i;
      while (k < n) {
        const char d = s[k];
        if (ident_char(d) || d == '.' || d == '\'')
          ++k;
        else if ((d == '+' || d == '-') && (s[k - 1] == 'e' || s[k - 1] == 'E' || s[k - 1] == 'p' || s[k - 1] == 'P'))
          ++k;
        else
          break;
      }
      push(s.substr(i, k - i));
      i = k;
    } else if (c == ':' && i + 1 < n && s[i + 1] == ':') {
      push("::");
      i += 2;
    } else {
      push(std::string(1, c));
      ++i;
    }
  }
  return out;
}

inline bool opens(const std::string& t) { return t == "(" || t == "[" || t == "{"; }
inline bool closes(const std::string& t) { return t == ")" || t == "]" || t == "}"; }

class Reader {
 public:
  Reader(const Source& src, Reading& out) : src_(src), out_(out), lexed_(lex(src.text)), t_(lexed_.tokens) {}

  void run() {
    const std::size_t before = out_.variables.size();
    std::size_t i = 0;
    declarations(i, false);
    for (std::size_t v = before; v < out_.variables.size(); ++v)
      out_.variables[v].marker = marker_near(first_lines_[v - before], out_.variables[v].line);
  }

 private:
  const Source& src_;
  Reading& out_;
  Lexed lexed_;
  const std::vector<Token>& t_;
  int anonymous_ = 0;             // depth of anonymous namespaces around
  std::vector<int> first_lines_;  // of each variable's definition, in order
  std::set<int> definition_lines_;

  const std::string& at(std::size_t i) const {
    static const std::string none;
    return i < t_.size() ? t_[i].text : none;
  }

  // Past the group opened at I, to the token after its closing one.
  std::size_t skip_group(std::size_t i) const {
    int depth = 0;
    for (; i < t_.size(); ++i) {
      if (opens(at(i))) ++depth;
      if (closes(at(i)) && --depth == 0) return i + 1;
    }
    return i;
  }

  // Past the statement from I to its ';' at depth 0 (the ';' included).
  std::size_t skip_statement(std::size_t i) const {
    while (i < t_.size() && at(i) != ";") {
      if (at(i) == "}") return i;  // a scope closes first
      i = opens(at(i)) ? skip_group(i) : i + 1;
    }
    return i + 1;
  }

  std::size_t skip_angles(std::size_t i) const {
    int depth = 0;
    for (; i < t_.size(); ++i) {
      if (at(i) == "<") ++depth;
      if (at(i) == ">" && --depth == 0) return i + 1;
      if (opens(at(i))) i = skip_group(i) - 1;
    }
    return i;
  }

  // The declarations of a namespace (IN_CLASS false) or of a class body, from
  // I to the closing brace of the scope (consumed) or the end.
  void declarations(std::size_t& i, bool in_class) {
    while (i < t_.size()) {
      const std::string& w = at(i);
      if (w == "}") {
        ++i;
        return;
      }
      if (w == ";") {
        ++i;
      } else if (w == "namespace") {
        std::size_t k = i + 1;
        bool named = false;
        while (k < t_.size() && at(k) != "{" && at(k) != ";") {
          if (is_ident(at(k))) named = true;
          ++k;
        }
        if (at(k) == ";") {
          i = k + 1;
          continue;
        }
        i = k + 1;
        if (!named) ++anonymous_;
        declarations(i, false);
        if (!named) --anonymous_;
      } else if (w == "extern" && at(i + 1) == "\"\"" && at(i + 2) == "{") {
        i += 3;
        declarations(i, false);
      } else if (w == "template") {
        i = at(i + 1) == "<" ? skip_angles(i + 1) : i + 1;
      } else if (w == "using" || w == "typedef" || w == "static_assert" || w == "friend") {
        i = skip_statement(i);
      } else if (in_class && (w == "public" || w == "private" || w == "protected" || w == "signals" || w == "slots" ||
                              w == "Q_SLOTS" || w == "Q_SIGNALS")) {
        ++i;
        if (at(i) == ":") ++i;
      } else if (w == "Q_OBJECT" || w == "Q_GADGET") {
        ++i;
      } else {
        statement(i, in_class);
      }
    }
  }

  static bool keyword_of_type(const std::string& w) {
    return w == "class" || w == "struct" || w == "union" || w == "enum";
  }

  // One declaration or definition at namespace or class scope.
  void statement(std::size_t& i, bool in_class) {
    const std::size_t first = i;
    bool type_head = false, has_parens = false;
    std::size_t function_pointer = 0;  // where the name of a pointer to a routine stands
    std::size_t k = i;
    for (; k < t_.size(); ++k) {
      const std::string& w = at(k);
      if (keyword_of_type(w) && !has_parens) type_head = true;
      if (w == ";" || w == "{" || w == "=" || w == "}") break;
      if (w == ":" && !type_head) {
        if (has_parens) {
          // A constructor's member initialisers, "name(value)" or
          // "name{value}" apart by commas: on to its body.
          ++k;
          while (k < t_.size()) {
            while (k < t_.size() && at(k) != "(" && at(k) != "{") ++k;
            k = skip_group(k);
            if (at(k) != ",") break;
            ++k;
          }
          break;
        }
        if (in_class) {  // a bit field
          k = skip_statement(k) - 1;
          break;
        }
      }
      if (w == "operator") {  // "operator==(" and the like: on to its parameters
        while (k + 1 < t_.size() && at(k + 1) != "(") ++k;
        if (at(k + 2) == ")" && at(k + 3) == "(") k += 2;  // operator()
        continue;
      }
      if (w == "(" && k > first &&
          (at(k - 1) == "alignas" || at(k - 1) == "__attribute__" || at(k - 1) == "decltype")) {
        k = skip_group(k) - 1;
      } else if (w == "(" && at(k + 1) == "*" && at(k + 3) != "(" && !has_parens) {
        // A pointer to a routine: "R (*NAME)(PARAMETERS)" is a variable.
        function_pointer = k + 2;
        k = skip_group(k);
        if (at(k) == "(") k = skip_group(k);
        --k;
      } else if (w == "(") {
        has_parens = true;
        k = skip_group(k) - 1;
      } else if (w == "[") {
        k = skip_group(k) - 1;
      }
    }
    const std::string stop = at(k);
    if (stop == "}") {  // stray tokens before a scope closes
      i = k;
      return;
    }
    if (stop == "{" && type_head && !has_parens) {
      // A type's definition, then perhaps variables of it.
      bool is_enum = false;
      for (std::size_t j = first; j < k; ++j) is_enum = is_enum || at(j) == "enum";
      std::size_t j = k + 1;
      if (is_enum)
        j = skip_group(k);
      else
        declarations(j, true);
      std::size_t end = j;
      while (end < t_.size() && at(end) != ";" && at(end) != "}") end = opens(at(end)) ? skip_group(end) : end + 1;
      if (end > j) variable(first, k, j, end, in_class, "");
      i = end < t_.size() && at(end) == ";" ? end + 1 : end;
      return;
    }
    if (stop == "{" && has_parens) {
      // A routine's body: its statics, and what it writes.
      std::string name;
      for (std::size_t j = first; j < k; ++j) {
        if (at(j) == "(") {
          for (std::size_t b = j; b > first; --b)
            if (is_ident(at(b - 1)) && at(b - 1) != "operator") {
              name = at(b - 1);
              break;
            }
          break;
        }
      }
      const std::size_t end = skip_group(k);
      body(name, k, end);
      i = end;
      return;
    }
    if (stop == ";" && (has_parens || type_head)) {
      i = k + 1;  // a routine's or a type's declaration
      return;
    }
    // A variable: on to the end of its initialiser(s).
    std::size_t end = k;
    while (end < t_.size() && at(end) != ";" && at(end) != "}") end = opens(at(end)) ? skip_group(end) : end + 1;
    if (stop == "=" && has_parens) {  // "= default", "= delete", "= 0"
      i = end + 1;
      return;
    }
    if (function_pointer != 0)
      pointer_to_routine(first, function_pointer, in_class);
    else
      variable(first, first, first, end, in_class, "");
    i = end < t_.size() && at(end) == ";" ? end + 1 : end;
  }

  void pointer_to_routine(std::size_t first, std::size_t name_at, bool in_class) {
    bool is_static = false, constant = false;
    for (std::size_t x = first; x < name_at; ++x) {
      if (at(x) == "extern" || at(x) == "constexpr") return;
      is_static = is_static || at(x) == "static";
    }
    if (in_class && !is_static) return;
    constant = at(name_at) == "const";
    if (constant || !is_ident(at(name_at))) return;
    add(first, name_at, is_static, "");
  }

  void add(std::size_t first, std::size_t name_at, bool is_static, const std::string& routine) {
    Variable v;
    v.folder = src_.folder;
    v.path = src_.path;
    v.name = routine.empty() ? at(name_at) : routine + "::" + at(name_at);
    v.line = t_[name_at].line;
    v.function_local = !routine.empty();
    v.internal = v.function_local || is_static || anonymous_ > 0;
    out_.variables.push_back(v);
    first_lines_.push_back(t_[first].line);
    for (int l = t_[first].line; l <= v.line; ++l) definition_lines_.insert(l);
  }

  // A routine's body from its "{" at OPEN to END: the statics it defines and
  // its text for the writes.
  void body(const std::string& name, std::size_t open, std::size_t end) {
    std::string text;
    for (std::size_t j = open; j < end; ++j) {
      text += at(j);
      text += ' ';
    }
    if (!name.empty()) out_.routines.push_back({src_.folder, src_.path, name, text});
    for (std::size_t j = open + 1; j < end; ++j) {
      const std::string& before = at(j - 1);
      if ((at(j) == "static" || at(j) == "thread_local") &&
          (before == "{" || before == "}" || before == ";" || before == ":" || before == ")")) {
        std::size_t e = j;
        while (e < end && at(e) != ";") e = opens(at(e)) ? skip_group(e) : e + 1;
        bool is_routine = false;  // a static routine of a local class or a lambda's own
        for (std::size_t x = j; x < e; ++x)
          if (at(x) == "{" && x > j && at(x - 1) == ")") is_routine = true;
        if (!is_routine) variable(j, j, j, e, false, name.empty() ? "(a routine)" : name);
        j = e;
      }
    }
  }

  // The variables declared from FIRST to END (its ';'); the type's own
  // definition, when there is one, runs from TYPE_OPEN to TYPE_CLOSE.
  void variable(std::size_t first, std::size_t type_open, std::size_t type_close, std::size_t end, bool in_class,
                const std::string& routine) {
    bool is_static = false, is_extern = false, is_constexpr = false;
    for (std::size_t j = first; j < type_open; ++j) {
      is_static = is_static || at(j) == "static";
      is_extern = is_extern || at(j) == "extern";
      is_constexpr = is_constexpr || at(j) == "constexpr";
    }
    std::size_t j = type_close == first ? first : type_close;
    for (std::size_t x = j; x < end; ++x) {
      is_static = is_static || at(x) == "static";
      is_extern = is_extern || at(x) == "extern";
      is_constexpr = is_constexpr || at(x) == "constexpr";
    }
    if (is_extern || is_constexpr) return;
    // In a class only an inline static member is defined there; another is
    // defined outside, by its qualified name.
    bool is_inline = false;
    for (std::size_t x = first; x < end; ++x) is_inline = is_inline || at(x) == "inline";
    if (in_class && !(is_static && is_inline)) return;
    // The specifiers shared by every declarator: "const" among them makes
    // every one constant unless a declarator is a pointer.
    bool shared_const = false;
    int shared_angle = 0;
    for (std::size_t x = first; x < (type_open == first ? end : type_open); ++x) {
      const std::string& w = at(x);
      if (w == "<") ++shared_angle;
      if (w == ">") --shared_angle;
      if (shared_angle > 0) continue;
      if (type_open == first && (w == "*" || w == "&" || w == "=" || w == "," || opens(w))) break;
      shared_const = shared_const || w == "const";
    }
    // Each declarator, split at the commas outside groups and angles.
    std::vector<std::pair<std::size_t, std::size_t>> parts;
    int angle = 0;
    std::size_t from = j;
    for (std::size_t x = j; x < end; ++x) {
      const std::string& w = at(x);
      if (opens(w)) {
        x = skip_group(x) - 1;
        continue;
      }
      if (w == "<" && x > j && (is_ident(at(x - 1)) || at(x - 1) == "::")) ++angle;
      if (w == ">" && angle > 0) --angle;
      if (w == "," && angle == 0) {
        parts.push_back({from, x});
        from = x + 1;
      }
    }
    parts.push_back({from, end});
    for (std::size_t p = 0; p < parts.size(); ++p) {
      const auto [b, e] = parts[p];
      // The name: the last identifier before the initialiser or the bounds.
      std::size_t name_at = e;
      int depth = 0;
      for (std::size_t x = b; x < e; ++x) {
        const std::string& w = at(x);
        if (w == "<") ++depth;
        if (w == ">") --depth;
        if (w == "(" && x > b && (at(x - 1) == "alignas" || at(x - 1) == "__attribute__" || at(x - 1) == "decltype")) {
          x = skip_group(x) - 1;
          continue;
        }
        if (depth <= 0 && (w == "=" || w == "{" || w == "[" || w == "(")) break;
        if (is_ident(w) && w != "const" && w != "static" && w != "inline" && w != "thread_local" && w != "volatile" &&
            w != "mutable" && w != "constinit" && w != "alignas")
          name_at = x;
        if (w == "(" || w == "[" || w == "{") x = skip_group(x) - 1;
      }
      if (name_at == e) continue;
      // Constant: "const" after the last '*' of the declarator, or among the
      // shared specifiers with no '*'; a reference names another variable.
      bool pointer = false, reference = false, own_const = false, any_const = shared_const;
      depth = 0;
      for (std::size_t x = (p == 0 ? first : b); x < name_at; ++x) {
        const std::string& w = at(x);
        if (w == "<") ++depth;
        if (w == ">") --depth;
        if (depth > 0) continue;
        if (w == "(" || w == "[" || w == "{") {
          x = skip_group(x) - 1;
          continue;
        }
        if (w == "*") {
          pointer = true;
          own_const = false;
        }
        if (w == "&") reference = true;
        if (w == "const") {
          own_const = true;
          any_const = true;
        }
      }
      if (reference) continue;
      if (pointer ? own_const : any_const) continue;
      add(first, name_at, is_static, routine);
    }
  }

  // The reason given on the lines FROM..TO of a definition, or on a comment
  // line above it with only comments and other definitions between (a
  // marker over a block of definitions, up to a blank line).
  std::string marker_near(int from, int to) const {
    auto reason_on = [&](int line) -> std::string {
      const auto it = lexed_.comments.find(line);
      if (it == lexed_.comments.end()) return "";
      const std::size_t at = it->second.find(MARKER);
      if (at == std::string::npos) return "";
      std::string reason = it->second.substr(at + std::string(MARKER).size());
      while (!reason.empty() && std::isspace(static_cast<unsigned char>(reason.front()))) reason.erase(0, 1);
      return reason.empty() ? "?" : reason;
    };
    for (int line = from; line <= to; ++line)
      if (std::string r = reason_on(line); !r.empty()) return r;
    for (int line = from - 1; line >= 1; --line) {
      const bool code = lexed_.code_lines.count(line) != 0, comment = lexed_.comments.count(line) != 0;
      if (code && !definition_lines_.count(line)) return "";
      if (!code && !comment) return "";  // a blank line ends the block
      if (!code)
        if (std::string r = reason_on(line); !r.empty()) return r;
    }
    return "";
  }
};

}  // namespace detail

inline Reading read(const std::vector<Source>& sources) {
  Reading r;
  for (const Source& s : sources) detail::Reader(s, r).run();
  return r;
}

// Each VELMOR_..._TABLES(X) list macro and the tables it names.
inline std::map<std::string, std::vector<std::string>> table_macros(const std::vector<Source>& sources) {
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

// The routines of FOLDER reached from those named by ROOT (a pattern of
// names), by the calls in their bodies (by name: every routine of that name).
inline std::vector<const Routine*> reached(const Reading& r, const std::regex& root, const std::string& folder) {
  std::multimap<std::string, const Routine*> by_name;
  for (const Routine& f : r.routines)
    if (f.folder == folder) by_name.insert({f.name, &f});
  std::vector<const Routine*> out;
  std::set<const Routine*> seen;
  std::vector<std::string> todo;
  for (const auto& [name, f] : by_name)
    if (std::regex_match(name, root)) todo.push_back(name);
  std::set<std::string> names_done;
  const std::regex call(R"((?:^|[^.>] )(\w+) \()");  // a call, not a member's
  while (!todo.empty()) {
    const std::string name = todo.back();
    todo.pop_back();
    if (!names_done.insert(name).second) continue;
    const auto range = by_name.equal_range(name);
    for (auto it = range.first; it != range.second; ++it) {
      if (!seen.insert(it->second).second) continue;
      out.push_back(it->second);
      const std::string& b = it->second->body;
      for (std::sregex_iterator c(b.begin(), b.end(), call), end; c != end; ++c) todo.push_back((*c)[1]);
    }
  }
  return out;
}

// Whether BODY (tokens apart by blanks) puts NAME back: RESET_TABLE, an
// assignment to it or to its elements, a fill, a clear, a memset or a loop
// over its elements; or names it in a list macro that it runs.
inline bool writes(const std::string& body, const std::string& name,
                   const std::map<std::string, std::vector<std::string>>& macros) {
  const std::string n = "\\b" + name + "\\b";
  const std::regex how("RESET_TABLE \\( (?::: )?" + name + " \\)|(?:^|[^.>] )" + n +
                       " (?:\\[ [^\\]]*\\] |\\. \\w+ )*= (?!=)|" + n +
                       " \\. (?:fill|clear|reset|assign) \\(|std :: fill(?:_n)? \\( (?:std :: begin \\( )?" + n +
                       "|memset \\( (?:& )?" + n + "|: " + n + " \\)");
  if (std::regex_search(body, how)) return true;
  for (const auto& [macro, names] : macros)
    if (body.find(macro + " (") != std::string::npos)
      for (const std::string& t : names)
        if (t == name) return true;
  return false;
}

struct Finding {
  Variable variable;
  std::string message;
};

// Every mutable process-wide variable that nothing puts back: not written by
// its folder's reset list (a RESET_..._TABLES routine of the folder and the
// routines of the folder it calls), not cleared at the start of every
// analysis (FORGET_EARLIER_ANALYSES and the routines of its folder it
// calls), and with no reason
// given by a "not reset:" comment. A file-local variable counts as written
// only by a routine of its own file. The hook tables are kept by the reset
// on purpose.
inline std::vector<Finding> unreset(const std::vector<Source>& sources) {
  const Reading r = read(sources);
  const auto macros = table_macros(sources);
  const std::regex reset_root(R"(RESET_\w*TABLES)");
  // What starts every analysis, in the folder that defines it.
  std::string solver;
  for (const Routine& f : r.routines)
    if (f.name == "FORGET_EARLIER_ANALYSES") solver = f.folder;
  const std::vector<const Routine*> analysis =
      solver.empty() ? std::vector<const Routine*>{} : reached(r, std::regex("FORGET_EARLIER_ANALYSES"), solver);
  std::map<std::string, std::vector<const Routine*>> reset_of;  // folder -> its reset routines
  std::map<std::string, std::string> list_of;                   // folder -> its reset list's name and file
  for (const Routine& f : r.routines)
    if (std::regex_match(f.name, reset_root) && !list_of.count(f.folder))
      list_of[f.folder] = f.name + " (" + f.folder + "/" + f.path + ")";
  std::vector<Finding> out;
  for (const Variable& v : r.variables) {
    const std::size_t n = v.name.size();
    if (n > 6 && v.name.compare(n - 6, 6, "_HOOKS") == 0) continue;
    const std::string where = v.folder + "/" + v.path;
    if (!v.marker.empty()) {
      if (v.marker.size() < 8)
        out.push_back({v, where + ":" + std::to_string(v.line) + ": " + v.name +
                              ": a \"not reset:\" comment needs its reason (why it may outlive an analysis)"});
      continue;
    }
    bool done = false;
    if (!v.function_local) {
      if (!reset_of.count(v.folder)) reset_of[v.folder] = reached(r, reset_root, v.folder);
      const std::vector<const Routine*>& own = reset_of[v.folder];
      for (const std::vector<const Routine*>* set : {&own, &analysis})
        for (const Routine* f : *set)
          if (!done && (!v.internal || (f->folder == v.folder && f->path == v.path)))
            done = writes(f->body, v.name, macros);
    }
    if (done) continue;
    const std::string list =
        list_of.count(v.folder) ? list_of[v.folder] : "a RESET_..._TABLES routine of " + v.folder + "/";
    const std::string own = v.internal ? ", of " + where + " itself as it is file-local" : "";
    std::string m = where + ":" + std::to_string(v.line) + ": " + v.name +
                    " is mutable, lives for the whole process, and nothing puts it back. Do one of: ";
    if (v.function_local) m += "after moving it out of its routine to file scope, ";
    m += "(1) reset it in the reset list of " + v.folder + "/: RESET_TABLE(" + v.name + ") in " + list +
         " or in a routine it calls" + own +
         "; (2) clear it at the start of every analysis: in "
         "FORGET_EARLIER_ANALYSES or in a routine of " +
         (solver.empty() ? std::string("its folder") : solver + "/") + " it calls" + own +
         "; (3) say why it may outlive an analysis and "
         "a test's reset with the comment \"// not reset: <reason>\" on its definition line or right above it";
    out.push_back({v, m});
  }
  return out;
}

}  // namespace reset_check
