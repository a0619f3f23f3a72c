// File system queries over POSIX calls.
#include "platform/FileSystem.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace durarodi {

// `out` is reset first, so every error leaves a default PathInfo; returns 0 or an errno, ENOENT
// for an empty path. stat follows symbolic links, so a link to a file reports Regular.
int inspectPath(const std::string& path, PathInfo& out) {
    out = PathInfo{};
    struct stat info {};
    if (path.empty())
        return ENOENT;
    if (::stat(path.c_str(), &info) != 0)
        return errno;
    out.kind = S_ISREG(info.st_mode)   ? PathKind::Regular
               : S_ISDIR(info.st_mode) ? PathKind::Directory
                                       : PathKind::Other;
    // Only regular files report a size; directories and other kinds get 0.
    out.size = S_ISREG(info.st_mode) ? static_cast<uint64_t>(info.st_size) : 0;
    return 0;
}

bool pathExists(const std::string& path) {
    return ::access(path.c_str(), F_OK) == 0;
}

bool pathWritable(const std::string& path) {
    return ::access(path.c_str(), W_OK) == 0;
}

// realpath fails for a path that does not exist, among other cases; the path then comes back
// unchanged.
std::string resolvedPath(const std::string& path) {
    char buffer[PATH_MAX];
    if (::realpath(path.c_str(), buffer) == nullptr)
        return path;
    return buffer;
}

// Missing parents are made first by recursing on the text before the last slash, then this
// directory with mode 0700. Example "a/b/c" with only "a" present: the recursion reaches "a"
// (exists, 0), makes "a/b", then "a/b/c". Returns 0 or an errno; ENOTDIR when a file holds the
// name.
int makeDirectories(const std::string& directory) {
    if (directory.empty() || directory == "/" || directory == ".")
        return 0;
    struct stat info {};
    if (::stat(directory.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
    if (errno != ENOENT)
        return errno;  // a directory that exists but cannot be looked at is not made again
    const size_t slash = directory.find_last_of('/');
    // slash > 0 stops the recursion at a leading "/", so "/x" makes only "/x".
    if (slash != std::string::npos && slash > 0) {
        if (const int error = makeDirectories(directory.substr(0, slash)); error != 0)
            return error;
    }
    // EEXIST counts as success, as when the directory appeared between the stat and the mkdir.
    return ::mkdir(directory.c_str(), 0700) == 0 || errno == EEXIST ? 0 : errno;
}

std::FILE* openOutputStream(const std::string& path, int& error) {
    // The "e" mode flag is the glibc extension that opens with O_CLOEXEC.
    std::FILE* stream = std::fopen(path.c_str(), "we");
    error = stream == nullptr ? errno : 0;
    return stream;
}

int removeFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

std::string systemErrorText(int errorNumber) {
    // Error 0 gives empty text rather than a message.
    if (errorNumber == 0)
        return {};
    char buffer[256];
    // The GNU strerror_r returns the text, which may or may not be in the buffer.
    return ::strerror_r(errorNumber, buffer, sizeof buffer);
}

// "a/b/c" gives "a/b", "/c" gives "/", and "c" with no slash gives ".".
std::string directoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string executableDirectory() {
    char path[PATH_MAX];
    // readlink does not add a terminating null, so the length builds the string; one byte is kept
    // spare in the buffer.
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return ".";
    return directoryOf(std::string(path, static_cast<size_t>(length)));
}

// XDG_CONFIG_HOME is taken only when absolute; then HOME plus "/.config"; then the home directory
// in the password entry of the real user id; "/.config" last.
std::string userConfigurationBase() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (configHome != nullptr && configHome[0] == '/')
        return configHome;
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0')
        return std::string(home) + "/.config";
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr)
        return std::string(found->pw_dir) + "/.config";
    return "/.config";
}

char pathSeparator() {
    return '/';
}

}  // namespace durarodi
