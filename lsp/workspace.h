#pragma once
// The documents the editor has open, and how a description finds its
// partner: a line description is checked together with the train
// description beside it (found by the naming rule), from the editor's text
// where the partner is open and from the disk otherwise.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lsp/protocol.h"
#include "reading/record_layout.h"
#include "reading/records.h"

namespace tools {

struct OpenDocument {
  std::string uri;
  std::string path;  // empty when the URI names no local file
  std::string text;  // Windows-1252 bytes
  compiler::Description description = compiler::Description::kLine;
  // The text as the check reads it, made by the first feature that needs it
  // and dropped at every change (document_layout in record_line.h), so
  // that requests between two edits read a large text once.
  mutable std::shared_ptr<const compiler::RecordLayout> layout;
};

// A line description and its train description, checked as one.
struct DescriptionPair {
  std::string line_path;
  std::string train_path;  // empty when none was found
};

class Workspace {
 public:
  // didOpen, didChange and didClose; each gives the document changed (none
  // when the URI is not open). Throws Json::exception on bad parameters.
  const OpenDocument* open(const Json& params);
  const OpenDocument* change(const Json& params);
  void close(const std::string& uri);

  // The open document of a request's textDocument, or none.
  const OpenDocument* document(const Json& params) const;
  const OpenDocument* find(const std::string& uri) const;
  const std::map<std::string, OpenDocument>& documents() const { return documents_; }

  // The pair a document belongs to; the partner from the open documents or
  // the disk.
  DescriptionPair pair_of(const OpenDocument& document) const;
  // The text of a file: the open document's, or the disk's.
  std::optional<std::string> text_of(const std::string& path) const;
  // A file's URI: the open document's, else the one of its path.
  std::string uri_of(const std::string& path) const;

 private:
  std::map<std::string, OpenDocument> documents_;  // by URI
};

}  // namespace tools
