#include <algorithm>
#include <charconv>
#include <memory>
#include <ostream>
#include <vector>

#include "reading/error_kinds.h"
#include "reading/records.h"
#include "reading/text.h"
#include "tools/command.h"
#include "tools/commands.h"
#include "authoring/formats_page.h"
#include "text/blanks.h"

namespace tools {
namespace {

// "1 to 13, 15 to 22, 24, 25, 101 to 103, 1250, 1251": the kinds that have
// an explanation, runs of consecutive kinds joined.
std::string kind_list() {
  std::string list;
  const auto rows = compiler::error_kinds();
  const auto number_at = [&rows](std::size_t i) { return compiler::number(rows[i].kind); };
  for (std::size_t i = 0; i < rows.size();) {
    std::size_t last = i;
    while (last + 1 < rows.size() && number_at(last + 1) == number_at(last) + 1) ++last;
    if (!list.empty()) list += ", ";
    list += std::to_string(number_at(i));
    if (last >= i + 2) {
      list += " to " + std::to_string(number_at(last));
    } else if (last == i + 1) {
      list += ", " + std::to_string(number_at(last));
    }
    i = last + 1;
  }
  return list;
}

// "utf8-text, byte-order-mark, ...": the names of the warning rules.
std::string rule_list() {
  std::string list;
  for (const compiler::WarningRuleRow& row : compiler::warning_rules()) {
    if (!list.empty()) list += ", ";
    list += row.name;
  }
  return list;
}

// "lunghezza percorso, ..., stazione": the record keywords of both files.
std::string keyword_list() {
  std::string list;
  for (const compiler::RecordSpec& spec : compiler::record_specs()) {
    if (!list.empty()) list += ", ";
    list += spec.keyword;
  }
  return list;
}

bool starts_with_word(std::string_view text, std::string_view word) {
  return text.size() >= word.size() && compiler::to_lower_1252(text.substr(0, word.size())) == word;
}

// What a message prints around a kind or a rule name, taken off, so that
// the forms an author copies from a message all name it: "error 16",
// "error 16:", "16", "[value-wraps]", "warning value-wraps:",
// "(scenario_tool explain 16)".
std::string bare_name(std::string_view text) {
  for (bool changed = true; changed;) {
    const std::string_view before = text;
    text = text::trimmed(text);
    if (!text.empty() && (text.back() == ':' || text.back() == ',' || text.back() == '.')) text.remove_suffix(1);
    if (text.size() >= 2 && ((text.front() == '[' && text.back() == ']') || (text.front() == '(' && text.back() == ')'))) {
      text = text.substr(1, text.size() - 2);
    }
    for (const std::string_view word : {"scenario_tool explain", "error", "warning"}) {
      // A prefix only when a blank, a digit or a bracket follows: "errors"
      // stays a word of its own.
      if (!starts_with_word(text, word) || text.size() == word.size()) continue;
      const char next = text[word.size()];
      if (next == ' ' || next == '\t' || next == '[' || (next >= '0' && next <= '9')) text.remove_prefix(word.size());
    }
    changed = text != before;
  }
  return std::string(text);
}

std::optional<compiler::ErrorKind> error_kind_named(const std::string& name) {
  std::int32_t kind = 0;
  const char* const end = name.data() + name.size();
  const auto [stop, failure] = std::from_chars(name.data(), end, kind);
  if (failure != std::errc{} || stop != end) return std::nullopt;
  return compiler::error_kind_of(kind);
}

// The records a name stands for: the one whose keyword it is, letter case
// and runs of blanks aside ("Lunghezza  percorso"), else those whose keyword
// test the name passes as a keyword field would ("curvad3", "ripetizione
// segnali 9 codici", "velocita").
std::vector<const compiler::RecordSpec*> records_named(const std::string& name) {
  std::string typed;
  for (const char c : compiler::to_lower_1252(name)) {
    if (c == ' ' || c == '\t') {
      if (!typed.empty() && typed.back() != ' ') typed += ' ';
    } else {
      typed += c;
    }
  }
  std::vector<const compiler::RecordSpec*> records;
  for (const compiler::RecordSpec& spec : compiler::record_specs()) {
    if (spec.keyword == typed) return {&spec};
  }
  if (typed.empty()) return records;
  const compiler::KeywordField field(typed);
  for (const compiler::RecordSpec& spec : compiler::record_specs()) {
    if (compiler::keyword_matches(spec, field)) records.push_back(&spec);
  }
  return records;
}

// The rules and keywords nearest to a name that is none of them.
std::vector<std::string> nearest_names(const std::string& name) {
  std::vector<std::string> names;
  for (const compiler::WarningRuleRow& row : compiler::warning_rules()) names.emplace_back(row.name);
  for (const compiler::RecordSpec& spec : compiler::record_specs()) names.emplace_back(spec.keyword);
  return compiler::nearest_words(name, names);
}

std::string did_you_mean(const std::vector<std::string>& nearest) {
  std::string text;
  for (std::size_t i = 0; i < nearest.size(); ++i) {
    text += i == 0 ? " (did you mean '" : i + 1 == nearest.size() ? " or '" : ", '";
    text += nearest[i] + "'";
  }
  return nearest.empty() ? text : text + "?)";
}

}  // namespace

int run_explain(const std::optional<std::string>& kind_text, std::ostream& out, std::ostream& err) {
  if (!kind_text) {
    for (const compiler::ErrorKindRow& row : compiler::error_kinds()) {
      out << compiler::number(row.kind) << '\t' << row.meaning << '\n';
    }
    for (const compiler::WarningRuleRow& row : compiler::warning_rules()) {
      out << row.name << '\t' << row.meaning << '\n';
    }
    return kExitClean;
  }
  const std::string name = bare_name(*kind_text);
  if (const std::optional<compiler::WarningRule> rule = compiler::warning_rule_named(name)) {
    out << compiler::format_explanation(*compiler::find_warning_rule(*rule));
    return kExitClean;
  }
  if (const std::optional<compiler::ErrorKind> kind = error_kind_named(name)) {
    out << compiler::format_explanation(*compiler::find_error_kind(*kind));
    return kExitClean;
  }
  const std::vector<const compiler::RecordSpec*> records = records_named(name);
  for (std::size_t i = 0; i < records.size(); ++i) {
    out << (i > 0 ? "\n" : "") << render_text(record_reference(*records[i]));
  }
  if (!records.empty()) return kExitClean;
  err << "scenario_tool explain: '" << *kind_text << "' is not an error kind, a warning rule or a record keyword"
      << did_you_mean(nearest_names(name)) << "; the kinds are " << kind_list() << "; the rules are " << rule_list()
      << "; the keywords are " << keyword_list() << '\n';
  return kExitUsage;
}

// The command line of `scenario_tool explain`.
Command explain_command() {
  return {"explain",
          "Explain an error kind, a warning rule or a record, with examples; without KIND, list the kinds and "
          "rules.",
          [](CLI::App& command) {
            auto words = std::make_shared<std::vector<std::string>>();
            command.add_option("KIND", *words,
                               "Error kind as a message prints it (\"error 16\", 16), warning rule (\"[value-wraps]\", "
                               "value-wraps), or record keyword (stazione, \"lunghezza percorso\"): a record's "
                               "fields with their units and ranges, an example and what the compiler does with it");
            command.footer(
                "Exit status: 0 explained or listed; 64 a KIND that is none of these, answered with the nearest "
                "names.");
            return CommandRunner([words](std::ostream& out, std::ostream& err) {
              std::optional<std::string> kind;
              for (const std::string& word : *words) kind = kind ? *kind + ' ' + word : word;
              return run_explain(kind, out, err);
            });
          }};
}

}  // namespace tools
