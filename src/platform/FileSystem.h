// What the readers and savers ask of the file system, by UTF-8 path, with errno-valued results.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace durarodi {

enum class PathKind { Missing, Regular, Directory, Other };

struct PathInfo {
    PathKind kind = PathKind::Missing;
    uint64_t size = 0;  // bytes of a regular file
};

// Looks at a path (following links). 0, or an errno value: ENOENT (kind Missing) when nothing
// is there, EACCES when it cannot be looked at.
int inspectPath(const std::string& path, PathInfo& out);

// True when a file or directory is at `path`.
bool pathExists(const std::string& path);

// True when the process may write to `path` (a file, or a directory to create files in).
bool pathWritable(const std::string& path);

// The file a path finally names, links resolved and made absolute; `path` itself when it cannot
// be resolved (e.g. it does not exist yet).
std::string resolvedPath(const std::string& path);

// Creates `directory` and the missing directories above it (only the user may enter new ones).
// 0, or the errno value of the step that failed (ENOTDIR when a part is not a directory).
int makeDirectories(const std::string& directory);

// Opens a stream that writes a new or emptied file, bytes as they are (no line-end translation,
// not inherited by child processes); nullptr with `error` set to an errno value on failure.
std::FILE* openOutputStream(const std::string& path, int& error);

// Removes a file; 0 or an errno value.
int removeFile(const std::string& path);

// The system's text for an errno value ("No space left on device"); "" for 0.
std::string systemErrorText(int errorNumber);

// The directory part of a path ("." when there is none; "/" or "C:\" stays itself).
std::string directoryOf(const std::string& path);

// The directory of the running executable ("." when it cannot be found).
std::string executableDirectory();

// The per-user configuration base directory, without the program's own folder: POSIX
// $XDG_CONFIG_HOME, $HOME/.config or the password entry's home/.config; Windows %APPDATA%
// ("" when it is unset).
std::string userConfigurationBase();

// The separator the system puts between a directory and a name: '/' or '\'.
char pathSeparator();

}  // namespace durarodi
