#include "data/safe_file_writer.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace korva {

namespace {

namespace fs = std::filesystem;

// Linux follows at most 40 links in a path; a longer chain is a loop.
constexpr int kMaxLinkDepth = 40;
constexpr int kTemporaryNameTries = 100;

std::string Reason(int error) {
    return std::generic_category().message(error);
}

FileWriteResult FileFailure(const std::string& shownName, int error) {
    return {"Cannot write the file \"" + shownName + "\": " + Reason(error) + "."};
}

FileWriteResult FolderFailure(const fs::path& folder, int error) {
    std::error_code ignored;
    const fs::path shown = fs::absolute(folder, ignored).lexically_normal();
    std::string name = shown.string();
    if (name.size() > 1 && name.back() == '/')
        name.pop_back();
    return {"Cannot create a file in the folder \"" + name + "\": " + Reason(error) + "."};
}

fs::path FolderOf(const fs::path& file) {
    const fs::path parent = file.parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

// The file a path finally names: symbolic links are followed, also when the last one points to
// a file that does not exist yet (saving creates it there). Returns an errno value on failure.
int ResolveLinks(fs::path& path) {
    for (int depth = 0; depth <= kMaxLinkDepth; ++depth) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0)
            return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(st.st_mode))
            return 0;
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
        if (length < 0)
            return errno;
        if (static_cast<std::size_t>(length) >= sizeof target)
            return ENAMETOOLONG;
        const fs::path next(std::string(target, static_cast<std::size_t>(length)));
        path = next.is_absolute() ? next : FolderOf(path) / next;
    }
    return ELOOP;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A temporary file of a unique name beside `target`, created exclusively so no other file is
// ever opened or truncated by mistake. Returns the descriptor, or -1 with errno set.
int CreateTemporary(const fs::path& target, mode_t mode, fs::path& created) {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        std::string suffix = ".";
        for (int i = 0; i < 6; ++i)
            suffix += kLetters[pick(random)];
        fs::path candidate = target;
        candidate += suffix;
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            created = candidate;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

// Makes the rename itself durable. Some file systems cannot sync a folder; the data is in place
// by then, so that is not a failure of the save.
void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// The folder forbids new files but the file itself may be written: overwrite it where it is.
// The size is set after the data is written so a shorter old file keeps nothing of its tail.
FileWriteResult WriteInPlace(const fs::path& file, const std::string& shownName,
                             std::span<const std::uint8_t> bytes) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return FileFailure(shownName, errno);
    const bool written = WriteAll(fd, bytes) &&
                         ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
    const int error = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed)
        return FileFailure(shownName, written ? errno : error);
    return {};
}

} // namespace

FileWriteResult WriteFileSafely(const std::string& path, std::span<const std::uint8_t> bytes) {
    fs::path target(path);
    if (const int error = ResolveLinks(target); error != 0)
        return FileFailure(path, error);

    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT)
        return FileFailure(path, errno);
    if (exists && S_ISDIR(existing.st_mode))
        return FileFailure(path, EISDIR);
    // A file the user made read-only stays as it is, whatever the folder would allow.
    if (exists && ::access(target.c_str(), W_OK) != 0)
        return FileFailure(path, errno);

    const fs::path folder = FolderOf(target);
    fs::path temporary;
    // A new file gets the usual mode (the umask applies); an existing file's mode is copied
    // below, and until then nobody else may read the new data.
    const int fd = CreateTemporary(target, exists ? 0600 : 0666, temporary);
    if (fd < 0) {
        const int error = errno;
        if (exists && (error == EACCES || error == EPERM))
            return WriteInPlace(target, path, bytes);
        return FolderFailure(folder, error);
    }

    auto abandon = [&](int error) {
        ::unlink(temporary.c_str());
        return FileFailure(path, error);
    };
    if (exists) {
        // Owner and group first: changing them may clear the set-id bits the mode restores.
        // Where the owner cannot be kept, keep at least the group; where neither can, the file
        // simply belongs to the user who saved it.
        if (::fchown(fd, existing.st_uid, existing.st_gid) != 0 &&
            ::fchown(fd, static_cast<uid_t>(-1), existing.st_gid) != 0) {
        }
        if (::fchmod(fd, existing.st_mode & 07777) != 0) {
            const int error = errno;
            ::close(fd);
            return abandon(error);
        }
    }
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return abandon(error);
    }
    if (::close(fd) != 0)
        return abandon(errno);
    if (::rename(temporary.c_str(), target.c_str()) != 0)
        return abandon(errno);
    SyncFolder(folder);
    return {};
}

FileWriteResult WriteFileSafely(const std::string& path, std::string_view bytes) {
    return WriteFileSafely(
        path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

} // namespace korva
