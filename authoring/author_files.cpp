#include "authoring/author_files.h"

#include <filesystem>
#include <ostream>

#include "compiler/compile.h"
#include "platform/exit_status.h"
#include "platform/files.h"
#include "text/escape.h"

namespace tools {

int write_author_files(const std::vector<AuthorFile>& files, const AuthorFilesWriting& how, std::ostream& err) {
  std::vector<const AuthorFile*> to_write;
  std::vector<const AuthorFile*> conflicts;
  try {
    for (const AuthorFile& file : files) {
      switch (platform::existing_file(file.path, file.bytes)) {
        case platform::ExistingFile::kSame:
          break;
        case platform::ExistingFile::kDifferent:
          conflicts.push_back(&file);
          to_write.push_back(&file);
          break;
        case platform::ExistingFile::kAbsent:
          to_write.push_back(&file);
          break;
      }
    }
  } catch (const platform::FileError& failure) {
    err << how.command << ": cannot write " << text::terminal_path(failure.path()) << ": " << failure.reason()
        << "; nothing written\n";
    return platform::kExitStopped;
  }
  if (!conflicts.empty() && !how.force) {
    for (const AuthorFile* file : conflicts) {
      err << how.command << ": " << text::terminal_path(file->path)
          << " already exists and differs from what would be written\n";
    }
    err << how.command << ": nothing written; give --force to replace "
        << (conflicts.size() == 1 ? "it" : "them") << ", or " << how.elsewhere << '\n';
    return platform::kExitCantCreate;
  }
  try {
    platform::OutputSet set;
    for (const AuthorFile* file : to_write) {
      std::error_code ignored;  // a folder that cannot be made fails the add below
      const std::filesystem::path folder = std::filesystem::path(file->path).parent_path();
      if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
      set.write(set.add(file->path), file->bytes);
    }
    set.commit();
  } catch (const platform::PartialReplacement& partial) {
    err << compiler::render_diagnostic(compiler::partial_output_diagnostic(partial));
    return platform::kExitPartialOutput;
  } catch (const platform::FileError& failure) {
    err << how.command << ": cannot write " << text::terminal_path(failure.path()) << ": " << failure.reason()
        << "; nothing written\n";
    return platform::kExitStopped;
  }
  return platform::kExitClean;
}

}  // namespace tools
