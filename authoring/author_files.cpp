/*
 * Decides what to write before writing anything. A first pass only reads, comparing each target
 * with its new bytes and sorting files into those to write and those that conflict. Unchanged
 * files drop out entirely. The code then either refuses with one status line per conflict plus a
 * closing hint, or sends the chosen files through a single OutputSet and commits it.
 */
#include "authoring/author_files.h"

#include <filesystem>

#include "compiler/compile.h"
#include "platform/exit_status.h"
#include "platform/files.h"
#include "text/escape.h"

namespace tools {

platform::Status write_author_files(const std::vector<AuthorFile>& files, const AuthorFilesWriting& how) {
  using platform::Status;
  std::vector<const AuthorFile*> to_write;
  std::vector<const AuthorFile*> conflicts;
  try {
    for (const AuthorFile& file : files) {
      // existing_file reads the target and compares it with the new bytes. Its FileError is caught
      // below, before any write has started.
      switch (platform::existing_file(file.path, file.bytes)) {
        case platform::ExistingFile::kSame:
          break;
        case platform::ExistingFile::kDifferent:
          conflicts.push_back(&file);
          // A differing file is queued as well as recorded as a conflict, so with force the second
          // pass needs no extra work.
          to_write.push_back(&file);
          break;
        case platform::ExistingFile::kAbsent:
          to_write.push_back(&file);
          break;
      }
    }
  } catch (const platform::FileError& failure) {
    return Status::failure(platform::kExitStopped, "cannot write ", failure.path(),
                           ": " + failure.reason() + "; nothing written");
  }
  // Any conflict at all refuses the whole set unless force is given. Files that would merely be
  // created are held back with the rest.
  if (!conflicts.empty() && !how.force) {
    Status refused{platform::kExitCantCreate, {}, {}};
    for (const AuthorFile* file : conflicts) {
      refused.lines.push_back({{}, file->path, " already exists and differs from what would be written"});
    }
    // The closing line picks "it" for exactly one conflict and "them" otherwise, then appends the
    // caller's alternative, e.g. "give --force to replace it, or another DIR".
    refused.lines.push_back({"nothing written; give --force to replace " +
                                 std::string(conflicts.size() == 1 ? "it" : "them") + ", or " +
                                 std::string(how.elsewhere),
                             {}, {}});
    return refused;
  }
  try {
    platform::OutputSet set;
    for (const AuthorFile* file : to_write) {
      std::error_code ignored;  // a folder that cannot be made fails the add below
      const std::filesystem::path folder = std::filesystem::path(file->path).parent_path();
      if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
      set.write(set.add(file->path), file->bytes);
    }
    // Nothing reaches its target before this call. Failures raised by the adds and writes above
    // are caught as FileError with the same "nothing written" message.
    set.commit();
  } catch (const platform::PartialReplacement& partial) {
    return {platform::kExitPartialOutput, {}, compiler::render_diagnostic(compiler::partial_output_diagnostic(partial))};
  } catch (const platform::FileError& failure) {
    return Status::failure(platform::kExitStopped, "cannot write ", failure.path(),
                           ": " + failure.reason() + "; nothing written");
  }
  // Reached when every queued file was committed, or when the queue was empty because all targets
  // already held their bytes.
  return {};
}

}  // namespace tools
