// Data files: what is not a regular file counts as missing everywhere a file is tested or
// opened, without waiting; readers fetch only the bytes a header says; running out of memory
// ends in the one-line fatal stop.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <palvento/VORM_Model.h>
#include <palvento/Palvento.h>
#include <palvento/image/pcx.h>
#include <palvento/io/files.h>
#include "fixtures/image_files.h"
#include "support/message_boxes.h"
#include "support/temp_files.h"
#include "support/unit/gl_recorder.h"

using namespace Palvento;
using testsupport::MessageBoxRecorder;
using testsupport::TempDir;

namespace {

// A socket bound to a name in the folder (closed again: the name stays a socket).
std::string make_socket(const TempDir& dir) {
  const std::string name = dir.path + "/sock";
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, name.c_str(), sizeof addr.sun_path - 1);
  EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0) << name;
  close(fd);
  return name;
}

// Names that are no regular file: a FIFO no one writes to (opening it to read would wait for
// ever), a device that never ends, a socket, a folder, and links to the first two.
std::vector<std::string> special_files(const TempDir& dir) {
  const std::string fifo = dir.path + "/model.vorm";
  EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string zero_link = dir.path + "/zero.tga";
  EXPECT_EQ(symlink("/dev/zero", zero_link.c_str()), 0);
  const std::string fifo_link = dir.path + "/fifo.pcx";
  EXPECT_EQ(symlink(fifo.c_str(), fifo_link.c_str()), 0);
  return {fifo, "/dev/zero", make_socket(dir), dir.path, zero_link, fifo_link};
}

TEST(DataFiles, WhatIsNoRegularFileIsMissingEverywhereAndNothingWaits) {
  TempDir dir;
  for (const std::string& name : special_files(dir)) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(platform::file_exists(name));
    EXPECT_FALSE(platform::data_file_readable(name));
    EXPECT_FALSE(FILEEXIST(name));
    EXPECT_EQ(platform::open_file(name, "rb"), nullptr);
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(platform::read_whole_file(name, bytes));
    EXPECT_FALSE(platform::read_file_bytes(name, bytes));
    platform::data_file file;
    EXPECT_FALSE(platform::open_data_file(name, file));
    EXPECT_EQ(file.fd, -1);

    MessageBoxRecorder boxes;
    TGATEXTURE texture{};
    EXPECT_FALSE(LOADTGA(texture, name));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Could not open texture file");
    EXPECT_THROW(LOADPCX(name), InOutError);
  }
}

TEST(DataFiles, AModelNamedByASpecialFileIsSkipped) {
  TempDir dir;
  for (const std::string& name : special_files(dir)) {
    SCOPED_TRACE(name);
    VORM_Model::VORMMDL[30] = {};
    VORM_Model::VORMMDL[30].CUBE.COUNT = 7;  // untouched when the load is skipped
    VORM_Model::LOADMODELVORM(name.c_str(), 30);
    EXPECT_EQ(VORM_Model::VORMMDL[30].CUBE.COUNT, 7);
  }
}

TEST(DataFiles, ReadsAreBoundedByWhatIsAskedAndByTheFile) {
  TempDir dir;
  const std::string name = dir.write("ten.bin", "0123456789");
  platform::data_file file;
  ASSERT_TRUE(platform::open_data_file(name, file));
  EXPECT_EQ(file.size, 10u);
  uint8_t buf[16] = {};
  EXPECT_EQ(platform::read_data(file, 2, buf, 3), 3u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 3), "234");
  EXPECT_EQ(platform::read_data(file, 8, buf, 16), 2u);
  EXPECT_EQ(platform::read_data(file, 50, buf, 16), 0u);
  platform::close_data_file(file);
  EXPECT_EQ(file.fd, -1);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(platform::read_whole_file(name, bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "0123456789");
  EXPECT_TRUE(platform::data_file_readable(name));
  EXPECT_TRUE(FILEEXIST(name));
}

// A file of `size` bytes that takes no room (a hole) with `head` written at its start: reading
// it whole would take minutes and gigabytes.
std::string sparse_file(const TempDir& dir, const std::string& leaf, const std::string& head, off_t size) {
  const std::string name = dir.write(leaf, head);
  EXPECT_EQ(truncate(name.c_str(), size), 0) << "the scratch file system takes no sparse file";
  return name;
}

constexpr off_t SIXTY_FOUR_GIB = off_t{64} << 30;

TEST(DataFiles, ATextureReaderFetchesOnlyWhatItsHeaderDeclares) {
  TempDir dir;
  // A 2 x 1 uncompressed 24-bit TGA at the start of 64 GiB.
  const std::string tga = fixtures::text_of(fixtures::tga(2, 2, 1, 24, {1, 2, 3, 4, 5, 6}));
  TGATEXTURE texture{};
  MessageBoxRecorder boxes;
  ASSERT_TRUE(LOADTGA(texture, sparse_file(dir, "big.tga", tga, SIXTY_FOUR_GIB)));
  EXPECT_EQ(texture.WIDTH, 2u);
  EXPECT_EQ(texture.IMAGEDATA[0], 3);  // B, G, R in the file
  free_image_data(texture);
  EXPECT_TRUE(boxes.boxes.empty());

  // A 2 x 2 PCX: header, then run-length data, palette at the end of the 64 GiB.
  std::string pcx(PCX_HEADER_SIZE, '\0');
  pcx[0] = 10, pcx[8] = 1, pcx[10] = 1;
  pcx += std::string("\xC4\x00", 2);
  testsupport::gl_reset();
  EXPECT_NE(LOADPCX(sparse_file(dir, "big.pcx", pcx, SIXTY_FOUR_GIB)), 0u);
  const std::vector<testsupport::GlCall> uploads = testsupport::gl_calls_named("glTexImage2D");
  ASSERT_EQ(uploads.size(), 1u);
  EXPECT_EQ(uploads[0].data.size(), 16u);
}

// Runs `body` through run_program in a child whose address space is capped a little above
// what it already uses; the exit code and what it wrote on stderr.
struct ChildEnd {
  int code;
  std::string err;
};

ChildEnd run_capped(int (*body)()) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 2);
    close(fds[0]);
    long pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
      std::fclose(statm);
    }
    const rlim_t cap = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + (rlim_t{128} << 20);
    const rlimit limit{cap, cap};
    setrlimit(RLIMIT_AS, &limit);
    _exit(run_program("capped", body));
  }
  close(fds[1]);
  std::string err;
  char buf[256];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) err.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), err};
}

std::string big_pcx_name;

#if defined(__SANITIZE_ADDRESS__)
#define SKIP_UNDER_ADDRESS_SANITIZER() GTEST_SKIP() << "the sanitizer's shadow memory does not fit a capped address space"
#else
#define SKIP_UNDER_ADDRESS_SANITIZER() (void)0
#endif

TEST(OutOfMemory, ALargeImageUnderAMemoryCapEndsInTheOneLineStop) {
  SKIP_UNDER_ADDRESS_SANITIZER();
  TempDir dir;
  // 8192 x 8192 (256 MiB of pixels), every pixel of a run, in a file of 2.1 MB.
  std::string pcx(PCX_HEADER_SIZE, '\0');
  pcx[0] = 10, pcx[8] = pcx[10] = static_cast<char>(0xFF), pcx[9] = pcx[11] = 0x1F;
  for (int i = 0; i < (8192 * 8192) / 63 + 1; ++i) pcx += std::string("\xFF\x01", 2);
  pcx += '\x0C' + std::string(PCX_PALETTE_SIZE, '\x40');
  big_pcx_name = dir.write("big.pcx", pcx);
  const ChildEnd end = run_capped([] {
    LOADPCX(big_pcx_name);
    return 0;
  });
  EXPECT_EQ(end.code, FATAL_EXIT_CODE);
  EXPECT_EQ(end.err, "capped: Out of memory\n");
}

std::string big_tga_name;

TEST(OutOfMemory, AHugeDeclaredTextureTheFileReallyHoldsEndsInTheOneLineStop) {
  SKIP_UNDER_ADDRESS_SANITIZER();
  TempDir dir;
  // 8192 x 8192 uncompressed 32-bit pixels (256 MiB, the size cap), all there (a hole reads as
  // zeros).
  const std::string tga = fixtures::text_of(fixtures::tga(2, 8192, 8192, 32));
  big_tga_name = sparse_file(dir, "huge.tga", tga, 18 + (off_t{1} << 28));
  const ChildEnd end = run_capped([] {
    TGATEXTURE texture{};
    return LOADTGA(texture, big_tga_name) ? 0 : 1;
  });
  EXPECT_EQ(end.code, FATAL_EXIT_CODE);
  EXPECT_EQ(end.err, "capped: Out of memory\n");
}

TEST(OutOfMemory, AnyFailedAllocationEndsInTheOneLineStop) {
  SKIP_UNDER_ADDRESS_SANITIZER();
  const ChildEnd end = run_capped([] {
    std::vector<char> huge(size_t{1} << 40);
    return static_cast<int>(huge[0]);
  });
  EXPECT_EQ(end.code, FATAL_EXIT_CODE);
  EXPECT_EQ(end.err, "capped: Out of memory\n");
}

std::string rle_tga_name;

TEST(ImageSizeCap, ATenMegabyteRunLengthTgaIsRefusedFromItsHeader) {
  SKIP_UNDER_ADDRESS_SANITIZER();
  TempDir dir;
  // 16384 x 16384 32-bit pixels (1 GiB decoded) in 10 MB of run packets of 128 pixels each.
  std::string tga(18, '\0');
  tga[2] = 10, tga[13] = 0x40, tga[15] = 0x40, tga[16] = 32;
  const std::string packet("\xFF\x10\x20\x30\x40", 5);
  tga.reserve(18 + 10'000'000);
  while (tga.size() < 18 + 10'000'000) tga += packet;
  rle_tga_name = dir.write("rle.tga", tga);
  // Under the cap a decode would run out of memory; refused from the header, it says why.
  const ChildEnd end = run_capped([] {
    testsupport::MessageBoxRecorder boxes;
    TGATEXTURE texture{};
    const bool loaded = LOADTGA(texture, rle_tga_name);
    for (const auto& box : boxes.boxes) std::fprintf(stderr, "%s\n", box.text.c_str());
    return loaded ? 0 : 1;
  });
  EXPECT_EQ(end.code, 1);
  EXPECT_EQ(end.err, "image too large: 16384 x 16384 pixels (at most 8192 x 8192, 67108864 pixels and 268435456 "
                     "bytes)\n");
}

}  // namespace
