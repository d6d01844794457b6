// The writer of output files: whole sets or nothing, previous files kept byte for byte, and the
// output paths it refuses.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <palvento/export/output_files.h>
#include "support/temp_files.h"

using namespace testsupport;
using vorm_export::output_file;

namespace {

// Each char of the text becomes one byte, so bytes_of("first") is five bytes; the tests build file
// contents this way.
std::vector<uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

// Reads the whole file in binary; a file that cannot be opened reads as an empty string.
std::string read(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every name under the folder, relative to it, hidden ones included.
std::set<std::string> names_under(const std::string& folder) {
  std::set<std::string> out;
  // lexically_relative turns dir.path + "/new/b.txt" into "new/b.txt", so the sets compare the
  // same wherever the temporary folder lives, and folders are listed as well as files.
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
    out.insert(e.path().lexically_relative(folder).string());
  return out;
}

TEST(write_outputs, WritesTheWholeSetAndMakesMissingFolders) {
  TempDir dir;
  const std::string a = dir.path + "/new/deeper/a.bin", b = dir.path + "/new/b.txt";
  std::string error;
  // Both files and the missing folders "new" and "new/deeper" are created in one call; the empty
  // third field of each output_file leaves the error naming to the path.
  ASSERT_TRUE(vorm_export::write_outputs({{a, bytes_of("first"), ""}, {b, bytes_of("second"), ""}}, {}, error)) << error;
  EXPECT_EQ(read(a), "first");
  EXPECT_EQ(read(b), "second");
  // Exactly these four names: no temporary or side file is left next to the outputs.
  EXPECT_EQ(names_under(dir.path), (std::set<std::string>{"new", "new/deeper", "new/deeper/a.bin", "new/b.txt"}));
  // Written again over the first set: the new bytes, the file's own mode kept, nothing else left.
  ASSERT_EQ(chmod(a.c_str(), 0640), 0);
  // An empty byte vector still writes the file, as an empty one rather than a removed one.
  ASSERT_TRUE(vorm_export::write_outputs({{a, bytes_of("third, longer"), ""}, {b, {}, ""}}, {}, error)) << error;
  EXPECT_EQ(read(a), "third, longer");
  EXPECT_EQ(read(b), "");
  struct stat st;
  ASSERT_EQ(stat(a.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  // Still four names after overwriting, so replacing existing files leaves no extra copies behind.
  EXPECT_EQ(names_under(dir.path).size(), 4u);
}

TEST(write_outputs, AFailureLeavesThePreviousSetAndNothingNew) {
  TempDir dir;
  const std::string a = dir.write("a.bin", "previous a"), b = dir.write("b.bin", "previous b");
  // A regular file, so any path under it fails with "Not a directory".
  const std::string blocker = dir.write("blocker", "a file where a folder would go");
  const std::set<std::string> before = names_under(dir.path);
  // The third file cannot be made (its folder would be under a file), after two were written.
  const std::vector<output_file> set = {{a, bytes_of("new a"), ""},
                                        {dir.path + "/made/c.bin", bytes_of("new c"), ""},
                                        {b, bytes_of("new b"), ""},
                                        {blocker + "/d.bin", bytes_of("new d"), "'out.d' (its part d.bin)"}};
  std::string error;
  EXPECT_FALSE(vorm_export::write_outputs(set, {}, error));
  // The error names the output by its third field, "'out.d' (its part d.bin)", not by its path.
  EXPECT_EQ(error, "cannot write 'out.d' (its part d.bin): Not a directory");
  EXPECT_EQ(read(a), "previous a");
  EXPECT_EQ(read(b), "previous b");
  // The folder "made", created for c.bin, is gone again too.
  EXPECT_EQ(names_under(dir.path), before);
}

// A write that fails midway, at the file size limit the system enforces, in a child process.
TEST(write_outputs, AWriteFailingMidwayKeepsThePreviousFileByteForByte) {
  TempDir dir;
  // Both the old 3000 bytes and the new 5000 exceed the 1024-byte limit set below; the limit only
  // stops writing past it, so the old file stays readable.
  const std::string previous(3000, 'p');
  const std::string small = dir.write("small.txt", "old small"), big = dir.write("big.bin", previous);
  const std::set<std::string> before = names_under(dir.path);
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // With SIGXFSZ ignored, a write past the limit fails with "File too large" instead of killing
    // the child.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1024, 1024};
    // Set only in the child, so the parent keeps writing and reading without the limit.
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string error;
    const bool ok = vorm_export::write_outputs(
        {{small, bytes_of("new small"), ""}, {big, std::vector<uint8_t>(5000, 'n'), ""}}, {}, error);
    (void)!::write(report[1], error.data(), error.size());
    // _exit runs no destructors or exit handlers in the child, leaving the copied test state to
    // the parent; exit status 1 stands for a false return.
    _exit(ok ? 0 : 1);
  }
  // Closing the parent's write end lets the loop below see end of file once the child exits.
  close(report[1]);
  std::string error;
  char buf[256];
  ssize_t n;
  while ((n = ::read(report[0], buf, sizeof buf)) > 0) error.append(buf, static_cast<size_t>(n));
  close(report[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(error, "cannot write '" + big + "': File too large");
  EXPECT_EQ(read(big), previous);
  // small.txt was written before big.bin failed, yet it still holds its old text.
  EXPECT_EQ(read(small), "old small");
  EXPECT_EQ(names_under(dir.path), before);
}

TEST(check_output, RefusesWhatIsNotARegularFileOrIsAnInput) {
  TempDir dir;
  const std::string model = dir.write("model.vorm", "model"), other = dir.write("other.txt", "other");
  const std::string fifo = dir.path + "/fifo.glb", hard = dir.path + "/hard.glb", soft = dir.path + "/soft.glb",
                    dangling = dir.path + "/dangling.glb";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(link(model.c_str(), hard.c_str()), 0);
  ASSERT_EQ(symlink(model.c_str(), soft.c_str()), 0);
  ASSERT_EQ(symlink((dir.path + "/none").c_str(), dangling.c_str()), 0);
  const struct {
    std::string path;
    std::string says;  // "" when the path is accepted
  } cases[] = {
      {dir.path + "/absent.glb", ""},
      {other, ""},
      {fifo, "'X' is a FIFO, not a regular file; nothing was written"},
      {dir.path, "'X' is a folder, not a regular file; nothing was written"},
      {"/dev/null", "'X' is a character device, not a regular file; nothing was written"},
      {dir.path + "/./model.vorm", "'X' is the input '" + model + "'; it would be overwritten, so nothing was written"},
      {hard, "'X' is the input '" + model + "'; it would be overwritten, so nothing was written"},
      {soft, "'X' is the input '" + model + "'; it would be overwritten, so nothing was written"},
      {dangling, "'X' is a link to nothing (No such file or directory)"},
  };
  for (const auto& c : cases) {
    std::string error;
    // The inputs include a file that does not exist, and paths that match neither input are still
    // accepted.
    const bool ok = vorm_export::check_output(c.path, "'X'", {model, dir.path + "/missing.bmp"}, error);
    EXPECT_EQ(ok, c.says.empty()) << c.path;
    EXPECT_EQ(error, c.says) << c.path;
  }
  // The writer applies the same checks before writing anything.
  std::string error;
  // first.bin alone is valid, but the FIFO later in the set makes the whole call fail before
  // anything is written.
  EXPECT_FALSE(vorm_export::write_outputs({{dir.path + "/first.bin", bytes_of("x"), ""}, {fifo, bytes_of("y"), ""}},
                                          {}, error));
  EXPECT_FALSE(std::filesystem::exists(dir.path + "/first.bin"));
  EXPECT_EQ(read(model), "model");
}

TEST(write_outputs, WritesThroughALinkAndKeepsTheLink) {
  TempDir dir;
  const std::string target = dir.write("target.png", "old"), link = dir.path + "/link.png";
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  std::string error;
  // The bytes go to the link's target; the link itself stays a link.
  ASSERT_TRUE(vorm_export::write_output(link, bytes_of("new"), {}, error)) << error;
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(read(target), "new");
  // Only the link and its target remain, with nothing created beside them.
  EXPECT_EQ(names_under(dir.path), (std::set<std::string>{"link.png", "target.png"}));
}

}  // namespace
