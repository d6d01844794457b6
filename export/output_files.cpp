// Output files written as a whole set: temporary files beside their targets, renamed into place
// once all are on disk, with the previous files kept aside until every rename has succeeded.
#include <palvento/export/output_files.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <random>

namespace vorm_export {

namespace {

std::string reason(int err) { return std::strerror(err); }

std::string folder_of(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string base_of(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

const char* kind_of(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// A hidden name in FOLDER after BASE, different at every call.
std::string hidden_name(const std::string& folder, const std::string& base, const char* what) {
  static std::mt19937_64 random{std::random_device{}()};
  char tag[24];
  std::snprintf(tag, sizeof tag, "%016llx", static_cast<unsigned long long>(random()));
  return folder + "/." + base + "." + what + "-" + tag;
}

// A new empty file under a hidden name beside TARGET, with the mode new files get; -1 with errno
// set when it cannot be made.
int create_temporary(const std::string& target, std::string& name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = hidden_name(folder_of(target), base_of(target), "new");
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// A second, hidden name for the existing file TARGET; false when the file system has none to give.
bool keep_aside(const std::string& target, std::string& name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = hidden_name(folder_of(target), base_of(target), "old");
    if (::link(target.c_str(), name.c_str()) == 0) return true;
    if (errno != EEXIST) break;
  }
  name.clear();
  return false;
}

// All of BYTES into FD, then to the disk; 0 or the errno of the failure.
int write_all(int fd, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<size_t>(n);
  }
  return ::fsync(fd) == 0 ? 0 : errno;
}

// Makes the missing folders above PATH, outermost first, adding each one made to `made`.
int make_folders(const std::string& folder, std::vector<std::string>& made) {
  struct stat st;
  if (::stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
  if (errno != ENOENT) return errno;
  const std::string parent = folder_of(folder);
  if (parent != folder) {
    if (const int err = make_folders(parent, made)) return err;
  }
  if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) return errno;
  made.push_back(folder);
  return 0;
}

// One file of the set on its way into place.
struct staged {
  std::string target;     // the path renamed onto (a link's target when the path is a link)
  std::string temporary;  // the new bytes, "" once renamed or removed
  std::string kept;       // a second name of the previous file, "" when there was none
  bool placed = false;
};

// Where a path's bytes go: the path itself, or the file a link names.
bool target_of(const std::string& path, std::string& target, int& err) {
  struct stat st;
  target = path;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) {
    err = errno;
    return false;
  }
  target = real;
  std::free(real);
  return true;
}

// Puts everything back as it was: placed files removed or replaced by the previous ones.
void roll_back(std::vector<staged>& set, const std::vector<std::string>& made) {
  for (staged& s : set) {
    if (s.placed) {
      if (!s.kept.empty()) ::rename(s.kept.c_str(), s.target.c_str());
      else ::unlink(s.target.c_str());
    } else if (!s.kept.empty()) {
      ::unlink(s.kept.c_str());
    }
    if (!s.temporary.empty()) ::unlink(s.temporary.c_str());
  }
  for (auto f = made.rbegin(); f != made.rend(); ++f) ::rmdir(f->c_str());
}

}  // namespace

std::string shown_name(const output_file& file) { return file.shown.empty() ? "'" + file.path + "'" : file.shown; }

bool check_output(const std::string& path, const std::string& shown, const std::vector<std::string>& inputs,
                  std::string& error) {
  struct stat link, st;
  if (::lstat(path.c_str(), &link) != 0) return true;  // absent: it will be made
  if (::stat(path.c_str(), &st) != 0) {
    error = shown + " is a link to nothing (" + reason(errno) + ")";
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    error = shown + " is " + kind_of(st.st_mode) + ", not a regular file; nothing was written";
    return false;
  }
  for (const std::string& input : inputs) {
    struct stat in;
    if (::stat(input.c_str(), &in) == 0 && in.st_dev == st.st_dev && in.st_ino == st.st_ino) {
      error = shown + " is the input '" + input + "'; it would be overwritten, so nothing was written";
      return false;
    }
  }
  return true;
}

bool write_outputs(const std::vector<output_file>& files, const std::vector<std::string>& inputs, std::string& error) {
  std::vector<staged> set(files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    if (!check_output(files[i].path, shown_name(files[i]), inputs, error)) return false;
    int err = 0;
    if (!target_of(files[i].path, set[i].target, err)) {
      error = "cannot write " + shown_name(files[i]) + ": " + reason(err);
      return false;
    }
    for (size_t j = 0; j < i; ++j)
      if (set[j].target == set[i].target) {
        error = shown_name(files[i]) + " and " + shown_name(files[j]) + " are the same file; nothing was written";
        return false;
      }
  }
  std::vector<std::string> made;
  auto fail = [&](size_t i, int err) {
    roll_back(set, made);
    error = "cannot write " + shown_name(files[i]) + ": " + reason(err);
    return false;
  };
  // Every new file whole on the disk under its temporary name.
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string folder = folder_of(set[i].target);
    if (const int err = make_folders(folder, made)) return fail(i, err);
    const int fd = create_temporary(set[i].target, set[i].temporary);
    if (fd < 0) {
      const int err = errno;
      set[i].temporary.clear();
      return fail(i, err);
    }
    struct stat previous;
    if (::stat(set[i].target.c_str(), &previous) == 0) ::fchmod(fd, previous.st_mode & 07777);
    int err = write_all(fd, files[i].bytes);
    if (::close(fd) != 0 && !err) err = errno;
    if (err) return fail(i, err);
  }
  // The previous files keep a second name until every new one is in place. A file system
  // without hard links keeps none: a rename failing after it would then lose that file.
  for (staged& s : set)
    if (::access(s.target.c_str(), F_OK) == 0) keep_aside(s.target, s.kept);
  // In order: the file the user named comes last in the set, after everything it refers to.
  for (size_t i = 0; i < set.size(); ++i) {
    if (::rename(set[i].temporary.c_str(), set[i].target.c_str()) != 0) return fail(i, errno);
    set[i].temporary.clear();
    set[i].placed = true;
  }
  for (staged& s : set)
    if (!s.kept.empty()) ::unlink(s.kept.c_str());
  // The renames themselves on the disk.
  for (const staged& s : set) {
    const int fd = ::open(folder_of(s.target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
      ::fsync(fd);
      ::close(fd);
    }
  }
  return true;
}

bool write_output(const std::string& path, const std::vector<uint8_t>& bytes, const std::vector<std::string>& inputs,
                  std::string& error) {
  return write_outputs({output_file{path, bytes, ""}}, inputs, error);
}

}  // namespace vorm_export
