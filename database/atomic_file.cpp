/*
 * Replaces a file by writing a temporary one in the same folder and renaming it over the target,
 * which works only within one file system. atomic_open starts a file, the caller writes to the
 * stream, and atomic_commit or atomic_abort ends it; the destructor aborts whatever is left. A set
 * fp means that a stream is open, a non-empty temp that a temporary file still has to be removed.
 */
#include "database/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

int atomic_fail_at = ATOMIC_FAIL_NONE;

namespace {

const std::size_t kBufferSize = 1 << 20;

// The file a path finally names: symbolic links followed, even when the
// final file does not exist yet (a dangling link creates its target).
std::string resolve_target(const char *path) {
    std::string p = path;
    // The limit ends the walk on links that form a circle.
    for (int hops = 0; hops < 40; hops++) {
        struct stat st;
        if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        std::vector<char> link(PATH_MAX + 1);
        ssize_t n = readlink(p.c_str(), link.data(), PATH_MAX);
        if (n <= 0) return p;
        std::string dest(link.data(), static_cast<std::size_t>(n));
        // A relative link counts from the link's own folder: /a/b/link naming ../c gives
        // /a/b/../c.
        if (dest[0] != '/') {
            std::size_t slash = p.rfind('/');
            if (slash != std::string::npos) dest = p.substr(0, slash + 1) + dest;
        }
        p = dest;
    }
    return p;
}

// "x" gives ".", "/x" gives "/" and "/a/x" gives "/a".
std::string folder_of(const std::string &path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Mode for the new file: that of the file it replaces, else 0666 less umask.
mode_t new_mode(const char *path) {
    struct stat st;
    if (stat(path, &st) == 0) return st.st_mode & 07777;
    // umask can only be read by setting it, so the second call puts it back; 022 gives 0644.
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

void sync_folder(const std::string &folder) {
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// Call only after fclose, since the stream writes through this buffer until then. temp is kept for
// the caller to rename or remove.
void release(ATOMIC_FILE *af) {
    std::free(af->buffer);
    af->buffer = nullptr;
    af->fp = nullptr;
}

}  // namespace

ATOMIC_FILE::~ATOMIC_FILE() {
    atomic_abort(this);
}

FILE *atomic_open(ATOMIC_FILE *af, const char *path) {
    atomic_abort(af);
    if (path == nullptr || *path == '\0') return nullptr;
    af->target = resolve_target(path);
    std::string tmp = af->target + ".XXXXXX";
    std::vector<char> name(tmp.begin(), tmp.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0) return nullptr;
    // Once fdopen succeeds the stream owns fd; closing fd directly is right only on this failure
    // path.
    if (fchmod(fd, new_mode(af->target.c_str())) != 0 || (af->fp = fdopen(fd, "w")) == nullptr) {
        close(fd);
        unlink(name.data());
        return nullptr;
    }
    af->temp = name.data();
    af->buffer = static_cast<char *>(std::malloc(kBufferSize));
    if (af->buffer != nullptr) setvbuf(af->fp, af->buffer, _IOFBF, kBufferSize);
    return af->fp;
}

int atomic_commit(ATOMIC_FILE *af) {
    if (af->fp == nullptr) return 0;
    int fail = atomic_fail_at;
    atomic_fail_at = ATOMIC_FAIL_NONE;
    FILE *fp = af->fp;
    bool ok = std::fflush(fp) == 0 && !std::ferror(fp) && fail != ATOMIC_FAIL_WRITE;
    ok = ok && fsync(fileno(fp)) == 0 && fail != ATOMIC_FAIL_FSYNC;
    // Runs even after a failed flush, to free the stream, and its own error counts too.
    if (std::fclose(fp) != 0) ok = false;
    release(af);
    // Renaming comes last, so the target is never replaced by text that failed to reach the disk.
    ok = ok && fail != ATOMIC_FAIL_RENAME && std::rename(af->temp.c_str(), af->target.c_str()) == 0;
    if (!ok) {
        unlink(af->temp.c_str());
        af->temp.clear();
        return 0;
    }
    af->temp.clear();
    sync_folder(folder_of(af->target));
    return 1;
}

void atomic_abort(ATOMIC_FILE *af) {
    if (af->fp != nullptr) std::fclose(af->fp);
    release(af);
    if (!af->temp.empty()) unlink(af->temp.c_str());
    af->temp.clear();
}

int atomic_write_text(const char *path, const std::string &text) {
    ATOMIC_FILE af;
    FILE *fp = atomic_open(&af, path);
    if (fp == nullptr) return 0;
    // A short write needs no test here: it sets the stream's error flag, which atomic_commit
    // checks.
    std::fwrite(text.data(), 1, text.size(), fp);
    return atomic_commit(&af);
}
