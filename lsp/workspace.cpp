/*
 * Keeps the editor's open documents by URI and tells where a description's text and partner come
 * from. Incoming text is converted to Windows-1252, and a change's edits are applied in order.
 * Lookups by path prefer an open document over the disk. Pairing lists the folder's open files,
 * then its disk files in sorted order, and takes the first one the naming rule matches.
 */
#include "lsp/workspace.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "authoring/formatter.h"
#include "naming/file_names.h"
#include "reading/description_file.h"

namespace tools {
namespace {

std::string file_name(const std::string& path) { return std::filesystem::path(path).filename().string(); }

std::string directory_of(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

}  // namespace

const OpenDocument* Workspace::open(const Json& params) {
  const Json& item = params.at("textDocument");
  OpenDocument document;
  document.uri = item.at("uri").get<std::string>();
  document.path = uri_to_path(document.uri).value_or("");
  document.text = lsp_text_to_1252(item.at("text").get<std::string>());
  // Without a local path, the URI itself is used to tell the description kind.
  document.description = description_of_file(document.path.empty() ? document.uri : document.path, document.text);
  OpenDocument& kept = documents_[document.uri];
  kept = std::move(document);
  return &kept;
}

const OpenDocument* Workspace::change(const Json& params) {
  const std::string uri = params.at("textDocument").at("uri").get<std::string>();
  const auto found = documents_.find(uri);
  if (found == documents_.end()) return nullptr;
  OpenDocument& document = found->second;
  for (const Json& change : params.at("contentChanges")) {
    const std::string text = lsp_text_to_1252(change.at("text").get<std::string>());
    if (!change.contains("range")) {
      document.text = text;
      continue;
    }
    // Lines are rebuilt for each edit because its range refers to the text the earlier edits left.
    // An end before the start is clamped, making the edit an insertion.
    const LspLines lines(document.text);
    const std::size_t start = lines.offset(position_from(change["range"].at("start")));
    const std::size_t end = std::max(start, lines.offset(position_from(change["range"].at("end"))));
    document.text.replace(start, end - start, text);
  }
  document.layout.reset();
  return &document;
}

void Workspace::close(const std::string& uri) { documents_.erase(uri); }

const OpenDocument* Workspace::document(const Json& params) const {
  return find(params.at("textDocument").at("uri").get<std::string>());
}

const OpenDocument* Workspace::find(const std::string& uri) const {
  const auto found = documents_.find(uri);
  return found == documents_.end() ? nullptr : &found->second;
}

std::optional<std::string> Workspace::text_of(const std::string& path) const {
  for (const auto& [uri, document] : documents_) {
    // An open document wins over the disk, so unsaved edits are what gets checked.
    if (document.path == path) return document.text;
  }
  const compiler::SourceText source = compiler::read_source(path);
  if (source.state != compiler::SourceState::kRead) return std::nullopt;
  return source.bytes;
}

std::string Workspace::uri_of(const std::string& path) const {
  for (const auto& [uri, document] : documents_) {
    // The path may already be a URI, as pair_of gives one for a document without a path.
    if (document.path == path || document.uri == path) return uri;
  }
  return path_to_uri(path);
}

DescriptionPair Workspace::pair_of(const OpenDocument& document) const {
  DescriptionPair pair;
  if (document.path.empty()) {
    (document.description == compiler::Description::kLine ? pair.line_path : pair.train_path) = document.uri;
    return pair;
  }
  const std::string folder = directory_of(document.path);
  // The files of the folder, the open ones first: a partner being edited
  // wins over one that is only on disk.
  std::vector<std::string> candidates;
  for (const auto& [uri, other] : documents_) {
    if (!other.path.empty() && directory_of(other.path) == folder) candidates.push_back(other.path);
  }
  std::error_code error;
  std::vector<std::string> on_disk;
  for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, error), end; !error && it != end;
       it.increment(error)) {
    on_disk.push_back(it->path().string());
    // At most 10001 entries are kept, and an iteration error ends the loop quietly.
    if (on_disk.size() > 10000) break;  // a huge folder is not searched further
  }
  // Sorting makes the chosen disk partner independent of the directory's listing order.
  std::sort(on_disk.begin(), on_disk.end());
  candidates.insert(candidates.end(), on_disk.begin(), on_disk.end());
  if (document.description == compiler::Description::kLine) {
    pair.line_path = document.path;
    const std::optional<std::string> scenario = naming::scenario_id_from_line_name(file_name(document.path));
    if (!scenario) return pair;
    for (const std::string& candidate : candidates) {
      if (naming::train_id_from_train_name(file_name(candidate), *scenario)) {
        pair.train_path = candidate;
        break;
      }
    }
    return pair;
  }
  pair.train_path = document.path;
  // For a train description, each candidate is read as a line name, and the train's own name is
  // tested against that candidate's scenario id.
  for (const std::string& candidate : candidates) {
    const std::optional<std::string> scenario = naming::scenario_id_from_line_name(file_name(candidate));
    if (scenario && naming::train_id_from_train_name(file_name(document.path), *scenario)) {
      pair.line_path = candidate;
      break;
    }
  }
  return pair;
}

}  // namespace tools
