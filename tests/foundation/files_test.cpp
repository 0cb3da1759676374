/*
 * Tests for the file helpers: replacing one file through a temporary that is then renamed over it,
 * reading a file whole under a size limit, and replacing a set of files so that no rename happens
 * until every file is written and checked. Each replacement test also counts the folder's entries
 * through TempDir::names, so a temporary left behind shows up as an extra name. The OutputSet
 * tests call prepare and rename_all on their own so the folder can be changed between the check
 * and the renames. The last tests hold write_document to its rule: the lines before the end
 * marker, each ended by CR LF.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "scenario/document.h"
#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;

TEST(ReplaceFile, CreatesAFileThatDidNotExist) {
  TempDir dir;
  platform::replace_file(dir.file("a.dat"), "abc");
  EXPECT_EQ(dir.read("a.dat"), "abc");
  // One name means the folder holds only the target, not a leftover temporary.
  EXPECT_EQ(dir.names().size(), 1u) << "no temporary file may stay behind";
}

TEST(ReplaceFile, ShorterNewContentLeavesNothingOfTheOld) {
  TempDir dir;
  dir.write("a.dat", std::string(1000, 'x'));
  // The old file is 1000 bytes and the new content 5, so a write over the old bytes without
  // truncation would leave 995 'x' bytes after "short".
  platform::replace_file(dir.file("a.dat"), "short");
  EXPECT_EQ(dir.read("a.dat"), "short");
  EXPECT_EQ(dir.names().size(), 1u);
}

TEST(ReplaceFile, EmptyContentGivesAZeroByteFile) {
  TempDir dir;
  dir.write("a.dat", "old");
  platform::replace_file(dir.file("a.dat"), "");
  EXPECT_EQ(dir.read("a.dat"), "");
}

// The folder is never made, so the failure comes before any byte is written.
TEST(ReplaceFile, FailureNamesTheFileAndLeavesNothing) {
  TempDir dir;
  const std::string missing_folder = dir.file("missing");
  try {
    platform::replace_file(missing_folder + "/a.dat", "abc");
    FAIL() << "writing into a missing folder must fail";
  } catch (const platform::FileError& error) {
    EXPECT_EQ(error.path(), missing_folder + "/a.dat");
    EXPECT_FALSE(error.reason().empty());
  }
  // No entry at all: the missing folder was not created and no temporary sits in the test folder.
  EXPECT_EQ(dir.names().size(), 0u);
}

// The link itself becomes a regular file holding the new content; the file it pointed to keeps its
// old bytes.
TEST(ReplaceFile, ReplacesASymbolicLinkNotItsTarget) {
  TempDir dir;
  dir.write("target.dat", "keep");
  std::filesystem::create_symlink(dir.file("target.dat"), dir.file("link.dat"));
  platform::replace_file(dir.file("link.dat"), "new");
  EXPECT_EQ(dir.read("target.dat"), "keep");
  EXPECT_EQ(dir.read("link.dat"), "new");
  EXPECT_FALSE(std::filesystem::is_symlink(dir.file("link.dat")));
}

TEST(FileReplacement, PiecesWrittenInTurnMakeTheWholeFile) {
  TempDir dir;
  dir.write("a.dat", std::string(5000, 'o'));
  platform::FileReplacement file(dir.file("a.dat"));
  file.write("first ");
  // An empty piece adds nothing to the file.
  file.write("");
  file.write("second");
  EXPECT_EQ(dir.read("a.dat"), std::string(5000, 'o')) << "the old file stays until the commit";
  file.commit();
  EXPECT_EQ(dir.read("a.dat"), "first second");
  EXPECT_EQ(dir.names().size(), 1u);
}

TEST(FileReplacement, AbandonedBeforeTheCommitLeavesTheOldFileAlone) {
  TempDir dir;
  dir.write("a.dat", "old");
  {
    // The FileReplacement is destroyed at the end of this block without a commit.
    platform::FileReplacement file(dir.file("a.dat"));
    file.write("half of the new");
  }
  EXPECT_EQ(dir.read("a.dat"), "old");
  EXPECT_EQ(dir.names().size(), 1u) << "the temporary file is removed";
}

TEST(ReadFile, MissingFileIsNothingAndPresentFileIsWhole) {
  TempDir dir;
  // A missing file is an empty optional, not a FileError.
  EXPECT_FALSE(platform::read_file(dir.file("none.txt")).has_value());
  // The content holds a NUL byte, so reading must not stop at it.
  dir.write("a.txt", std::string("a\0b", 3));
  EXPECT_EQ(platform::read_file(dir.file("a.txt")).value(), std::string("a\0b", 3));
}

TEST(ReadFile, LimitIsCheckedBeforeReadingAndNamesBothSizes) {
  TempDir dir;
  dir.write("a.txt", "12345");
  // The limit is inclusive: a 5-byte file passes a limit of 5 and fails one of 4.
  EXPECT_EQ(platform::read_file(dir.file("a.txt"), 5).value(), "12345");
  try {
    platform::read_file(dir.file("a.txt"), 4);
    FAIL() << "a file over the limit must be refused";
  } catch (const platform::FileError& error) {
    EXPECT_EQ(error.path(), dir.file("a.txt"));
    EXPECT_EQ(error.reason(), "it is 5 bytes, more than the limit of 4 bytes");
  }
}

// The three files of a set, each with its own old content.

// The content is read where its stated size puts it, and beyond that size
// too: a file larger than any read block comes back whole, and a file whose
// size says 0 (as /proc's do) is read on to its end under the same limit.
TEST(ReadFile, ContentBeyondTheStatedSizeIsReadAndLimited) {
  TempDir dir;
  std::string large;
  // The byte pattern has a period of 251, which divides no power-of-two block size, so a block put
  // at the wrong offset or read twice changes the string.
  for (int i = 0; i < 200000; ++i) large.push_back(static_cast<char>(i % 251));
  dir.write("large.dat", large);
  EXPECT_EQ(platform::read_file(dir.file("large.dat")).value(), large);

  const std::string status = platform::read_file("/proc/self/status").value();
  EXPECT_TRUE(status.starts_with("Name:")) << status;
  EXPECT_GT(status.size(), 100u);
  try {
    // The stated size is 0, so only the tail of the reason is checked, not the size it names.
    platform::read_file("/proc/self/status", 10);
    FAIL() << "content past the limit must be refused even when the stated size is 0";
  } catch (const platform::FileError& error) {
    EXPECT_TRUE(error.reason().ends_with("more than the limit of 10 bytes")) << error.reason();
  }
}
// Three targets of the same folder; each test writes "old " or "new " followed by the name into
// them.
const char* const kSet[] = {"one.dat", "two.sim", "three.dat"};

// add registers a target and returns the handle that write takes; the content is "new " plus the
// file's name.
void write_new_set(platform::OutputSet& set, const TempDir& dir) {
  for (const char* name : kSet) set.write(set.add(dir.file(name)), std::string("new ") + name);
}

TEST(OutputSet, NothingIsRenamedUntilEveryFileIsWritten) {
  // Each test runs once with named and once with unnamed temporaries, the flag given to the
  // OutputSet constructor, and both must behave the same.
  for (const bool named : {false, true}) {
    SCOPED_TRACE(named ? "named temporaries" : "unnamed temporaries");
    TempDir dir;
    for (const char* name : kSet) dir.write(name, std::string("old ") + name);
    platform::OutputSet set(named);
    write_new_set(set, dir);
    for (const char* name : kSet) EXPECT_EQ(dir.read(name), std::string("old ") + name);
    set.commit();
    for (const char* name : kSet) EXPECT_EQ(dir.read(name), std::string("new ") + name);
    EXPECT_EQ(dir.names().size(), 3u) << "no temporary file may stay behind";
  }
}

// Whatever stops the set before its renames leaves every old file and no
// temporary: a folder, a name too long for the file system.
TEST(OutputSet, TargetThatCannotTakeItsFileStopsTheSetBeforeAnyRename) {
  for (const bool named : {false, true}) {
    SCOPED_TRACE(named ? "named temporaries" : "unnamed temporaries");
    struct Case {
      const char* what;
      std::string third;
      const char* reason;
    };
    // The two reasons are the system's texts for EISDIR and ENAMETOOLONG; a name of 256 bytes is
    // one past the usual 255-byte limit of a file name.
    const Case cases[] = {
        {"a folder in place of the third file", "three.dat", "Is a directory"},
        {"a name too long", std::string(256, 'n'), "File name too long"},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      TempDir dir;
      dir.write("one.dat", "old one");
      dir.write("two.sim", "old two");
      // The folder is made in both cases; in the long-name case it is only an entry that must stay
      // untouched.
      std::filesystem::create_directory(dir.file("three.dat"));
      platform::OutputSet set(named);
      set.write(set.add(dir.file("one.dat")), "new one");
      set.write(set.add(dir.file("two.sim")), "new two");
      set.write(set.add(dir.file(c.third)), "new three");
      try {
        set.commit();
        FAIL() << "the set must not be committed";
      } catch (const platform::PartialReplacement&) {
        FAIL() << "no file may have been renamed";
      } catch (const platform::FileError& error) {
        EXPECT_EQ(error.path(), dir.file(c.third));
        EXPECT_EQ(error.reason(), c.reason);
      }
      EXPECT_EQ(dir.read("one.dat"), "old one");
      EXPECT_EQ(dir.read("two.sim"), "old two");
      EXPECT_EQ(dir.names(), (std::set<std::string>{"one.dat", "two.sim", "three.dat"}));
    }
  }
}

// A rename that fails after the first has succeeded: the error says which
// files are new and which are not, and no temporary is left.
TEST(OutputSet, RenameFailingPartWayNamesTheNewAndTheOldFiles) {
  TempDir dir;
  for (const char* name : kSet) dir.write(name, std::string("old ") + name);
  platform::OutputSet set;
  write_new_set(set, dir);
  // The checks run here, so the folder put in place next is met only by the renames.
  set.prepare();
  // Something else puts a folder where the third file goes, after the check.
  std::filesystem::remove(dir.file("three.dat"));
  std::filesystem::create_directory(dir.file("three.dat"));
  try {
    set.rename_all();
    FAIL() << "the third rename must fail";
  } catch (const platform::PartialReplacement& error) {
    EXPECT_EQ(error.path(), dir.file("three.dat"));
    // replaced lists the renamed targets in the order they were added; kept lists the ones still
    // holding their old content.
    EXPECT_EQ(error.replaced(), (std::vector<std::string>{dir.file("one.dat"), dir.file("two.sim")}));
    EXPECT_EQ(error.kept(), (std::vector<std::string>{dir.file("three.dat")}));
  }
  EXPECT_EQ(dir.read("one.dat"), "new one.dat");
  EXPECT_EQ(dir.read("two.sim"), "new two.sim");
  EXPECT_EQ(dir.names(), (std::set<std::string>{"one.dat", "two.sim", "three.dat"}));
}

// Temporaries of our pattern that killed runs left are removed before a set
// is written; a live process's temporary, a fresh one and other hidden
// files are not.
TEST(OutputSet, StaleTemporariesOfEndedRunsAreRemoved) {
  // The child exits at once and waitpid reaps it, so its process number names no running process
  // during the test.
  const pid_t ended = [] {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
  }();
  TempDir dir;
  // A temporary name is ".scenario-tmp-", a process number, "-" and a counter; the "notes" name
  // does not fit the pattern.
  const std::string stale = ".scenario-tmp-" + std::to_string(ended) + "-1";
  const std::string live = ".scenario-tmp-1-2";  // process 1 is always there
  const std::string other = ".scenario-tmp-notes";
  for (const std::string& name : {stale, live, other}) {
    dir.write(name, "x");
    // Each is dated an hour back so that only its process decides whether it is removed.
    const auto hour_ago = std::filesystem::last_write_time(dir.file(name)) - std::chrono::hours(1);
    std::filesystem::last_write_time(dir.file(name), hour_ago);
  }
  const std::string fresh = ".scenario-tmp-" + std::to_string(ended) + "-3";  // made during this run
  dir.write(fresh, "x");
  // The fresh one is dated an hour ahead, so it counts as made during this run although its
  // process has ended.
  std::filesystem::last_write_time(dir.file(fresh),
                                   std::filesystem::last_write_time(dir.file(fresh)) + std::chrono::hours(1));
  // Replacing any file runs the clean-up first; only the stale temporary is gone afterwards.
  platform::replace_file(dir.file("a.dat"), "abc");
  EXPECT_EQ(dir.names(), (std::set<std::string>{"a.dat", live, other, fresh}));
}

// The set handed over in one call: every file new, or, when one target
// cannot take its file, every old file as it was and no temporary.
TEST(ReplaceFiles, ReplacesTheWholeSetOrNothing) {
  // Each OutputFile carries its target path and, as content, the bare file name, which is what the
  // check after the call expects.
  const auto set_of = [](const TempDir& dir) {
    std::vector<platform::OutputFile> files;
    for (const char* name : kSet) files.push_back({dir.file(name), std::string_view(name)});
    return files;
  };
  TempDir dir;
  for (const char* name : kSet) dir.write(name, std::string("old ") + name);
  platform::replace_files(set_of(dir));
  for (const char* name : kSet) EXPECT_EQ(dir.read(name), name);
  EXPECT_EQ(dir.names().size(), 3u) << "no temporary file may stay behind";

  TempDir stopped;
  stopped.write("one.dat", "old one");
  // A folder stands at the second target, so the set stops after the first file's temporary was
  // written and before any rename.
  std::filesystem::create_directory(stopped.file("two.sim"));
  stopped.write("three.dat", "old three");
  try {
    platform::replace_files(set_of(stopped));
    FAIL() << "a folder cannot take the second file";
  } catch (const platform::PartialReplacement&) {
    FAIL() << "no file may have been renamed";
  } catch (const platform::FileError& error) {
    EXPECT_EQ(error.path(), stopped.file("two.sim"));
    EXPECT_EQ(error.reason(), "Is a directory");
  }
  EXPECT_EQ(stopped.read("one.dat"), "old one");
  EXPECT_EQ(stopped.read("three.dat"), "old three");
  EXPECT_EQ(stopped.names(), (std::set<std::string>{"one.dat", "two.sim", "three.dat"}));
}

TEST(JoinPath, InsertsOneSeparator) {
  EXPECT_EQ(platform::join_path("/x/y", "a.txt"), "/x/y/a.txt");
  // A path that already ends with a separator gets no second one.
  EXPECT_EQ(platform::join_path("/x/y/", "a.txt"), "/x/y/a.txt");
}

// The document writing rule, on small tables.
TEST(WriteDocument, WritesEveryLineBeforeTheMarkerWithCrLf) {
  struct Case {
    const char* name;
    std::vector<std::string_view> lines;
    std::string expected;
  };
  const Case cases[] = {
      {"only the marker", {scenario::kEndMarker}, ""},
      {"blank-only and empty lines", {"   ", "", "x", scenario::kEndMarker}, "   \r\n\r\nx\r\n"},
      {"entries after the marker", {"a", scenario::kEndMarker, "never", scenario::kEndMarker}, "a\r\n"},
      {"a line that only contains the marker", {" riferimento fine del file", scenario::kEndMarker},
       " riferimento fine del file\r\n"},
  };
  // Each case writes into a fresh folder so no case sees another's file.
  for (const Case& c : cases) {
    TempDir dir;
    scenario::write_document(dir.path(), "doc.txt", c.lines);
    EXPECT_EQ(dir.read("doc.txt"), c.expected) << c.name;
  }
}

TEST(WriteDocument, SecondRunLeavesNoTrailingBytesOfALongerOldFile) {
  TempDir dir;
  const std::vector<std::string_view> longer = {"a long first version of the line", "second", scenario::kEndMarker};
  const std::vector<std::string_view> shorter = {"b", scenario::kEndMarker};
  scenario::write_document(dir.path(), "doc.txt", longer);
  // The second, shorter document replaces the first whole; no byte of the longer one stays after
  // "b\r\n".
  scenario::write_document(dir.path(), "doc.txt", shorter);
  EXPECT_EQ(dir.read("doc.txt"), "b\r\n");
}

}  // namespace
