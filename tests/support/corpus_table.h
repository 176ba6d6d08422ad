// A committed table of a corpus test's results: one tab-separated line per
// structure, its key first, sorted by key (numeric keys by number). The test
// compares today's rows with the table, and any difference fails with the rows
// named: a lost or changed result, and an improvement too, until the table is
// rewritten on purpose.
//
// QV_REWRITE_CORPUS_TABLES=1 writes today's rows over the table instead of
// comparing (only when the whole corpus ran); review the diff before committing.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace quorvane::test {

// Tabs and line breaks inside a field would break the table's shape.
inline std::string table_field(std::string text) {
  for (char& c : text)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return text;
}

// The class of a refusal, e.g. "declined: <reason>": the message, with the name
// it refuses (`subject`) put as "<name>", up to its first quoted name or number
// (these vary from structure to structure).
inline std::string reason_class(const std::string& outcome, std::string message, const std::string& subject = "") {
  for (size_t at; !subject.empty() && (at = message.find(subject)) != std::string::npos;)
    message.replace(at, subject.size(), "<name>");
  std::string out = message.substr(0, message.find_first_of("'\"0123456789"));
  while (!out.empty() && std::string(" :(,-").find(out.back()) != std::string::npos) out.pop_back();
  return outcome + ": " + table_field(out);
}

inline bool rewrite_corpus_tables() {
  const char* v = std::getenv("QV_REWRITE_CORPUS_TABLES");
  return v && std::string(v) == "1";
}

// Keys that are whole numbers sort by value, others bytewise after them.
inline bool table_key_less(const std::string& a, const std::string& b) {
  const auto numeric = [](const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  const bool na = numeric(a), nb = numeric(b);
  if (na != nb) return na;
  if (na && a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

class CorpusTable {
 public:
  // `header` names the columns, tab-separated, key first.
  CorpusTable(std::string path, std::string header) : path_(std::move(path)), header_(std::move(header)) {}

  // One row: its key and the rest of its fields.
  void add(const std::string& key, const std::vector<std::string>& fields) {
    std::string line = table_field(key);
    for (const std::string& f : fields) line += "\t" + table_field(f);
    if (!rows_.emplace(table_field(key), line).second) ADD_FAILURE() << "corpus key '" << key << "' occurs twice";
  }

  // Compares with the committed table, or rewrites it. `complete` is false when
  // only part of the corpus ran (the sanitizer build): then rows missing from
  // today's run are not faults and the table is never rewritten.
  void check(bool complete = true) const {
    if (rewrite_corpus_tables()) {
      if (!complete) {
        ADD_FAILURE() << "QV_REWRITE_CORPUS_TABLES needs the whole corpus: " << path_ << " left as it is";
        return;
      }
      std::ofstream out(path_, std::ios::trunc);
      out << header_ << "\n";
      for (const std::string& line : sorted(rows_)) out << line << "\n";
      ASSERT_TRUE(out.good()) << "cannot write " << path_;
      std::printf("rewrote %s (%zu rows)\n", path_.c_str(), rows_.size());
      return;
    }
    std::ifstream in(path_);
    ASSERT_TRUE(in) << path_ << " is missing: QV_REWRITE_CORPUS_TABLES=1 writes it";
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, header_) << path_ << ": the columns changed; rewrite the table";
    std::map<std::string, std::string> table;
    while (std::getline(in, line))
      if (!line.empty()) table.emplace(line.substr(0, line.find('\t')), line);
    std::vector<std::string> differences;
    for (const std::string& now : sorted(rows_)) {
      const std::string key = now.substr(0, now.find('\t'));
      const auto it = table.find(key);
      if (it == table.end())
        differences.push_back("new row:  " + now);
      else if (it->second != now)
        differences.push_back("table:    " + it->second + "\n    now:    " + now);
    }
    if (complete)
      for (const std::string& was : sorted(table))
        if (!rows_.count(was.substr(0, was.find('\t')))) differences.push_back("gone row: " + was);
    if (differences.empty()) return;
    std::ostringstream message;
    message << differences.size() << " row(s) differ from " << path_
            << " (where every change is for the better, rewrite it with QV_REWRITE_CORPUS_TABLES=1"
               " and review the diff):";
    for (size_t i = 0; i < differences.size() && i < 60; ++i) message << "\n  " << differences[i];
    if (differences.size() > 60) message << "\n  ... and " << differences.size() - 60 << " more";
    ADD_FAILURE() << message.str();
  }

 private:
  static std::vector<std::string> sorted(const std::map<std::string, std::string>& rows) {
    std::vector<std::pair<std::string, std::string>> v(rows.begin(), rows.end());
    std::stable_sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return table_key_less(a.first, b.first); });
    std::vector<std::string> lines;
    for (const auto& [key, line] : v) lines.push_back(line);
    return lines;
  }

  std::string path_, header_;
  std::map<std::string, std::string> rows_;
};

}  // namespace quorvane::test
