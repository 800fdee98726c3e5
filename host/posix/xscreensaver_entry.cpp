/*
 * Turns a settings file's text into one that lists Pyrelume and puts it on disk. The path is first
 * resolved through any link, then that file and the daemon's defaults are read into memory, and
 * addPyrelumeToPrograms works out the new text from both. Writing starts only after that outcome
 * is known: the old text goes out first as the copy, then the new text, both through writeWhole.
 * An entry already listed counts as success and writes nothing.
 */
#include "host/posix/xscreensaver_entry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "host/exit_status.h"
#include "host/host_options.h"
#include "host/host_system.h"
#include "host/posix/resource_file.h"
#include "host/posix/saver_programs.h"
#include "platform/posix/file_system.h"

namespace {

// Gives "/home/u" for "/home/u/.xscreensaver", "/" for "/a" and "." for a bare "a".
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Where the file really lies: a link's target, so that the link stays
// (settings kept elsewhere and linked in). False with a reason when it
// cannot be looked at.
bool realFile(const std::string& file, std::string& real, bool& exists, std::string& why) {
    struct stat info;
    exists = false;
    // lstat looks at the link itself, so a link whose target is gone does not pass for a missing
    // file: it goes on to realpath and is refused there.
    if (lstat(file.c_str(), &info) != 0) {
        if (errno == ENOENT) {
            real = file;
            return true;
        }
        why = std::strerror(errno);
        return false;
    }
    exists = true;
    real = file;
    if (!S_ISLNK(info.st_mode)) return true;
    // Given a null buffer, realpath allocates the result, which must be freed once copied.
    char* target = realpath(file.c_str(), nullptr);
    if (!target) {
        why = std::string("it is a link to nothing readable (") + std::strerror(errno) + ")";
        return false;
    }
    real = target;
    std::free(target);
    return true;
}

bool readSettings(const std::string& path, std::string& text, std::string& why) {
    if (readSmallFile(path, maxResourceFileBytes, text)) return true;
    // Kept at once, because the stat calls below may overwrite errno; they only look for a clearer
    // reason for a read that has already failed.
    const int cause = errno;
    struct stat info;
    if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        why = "it is not a regular file";
    } else if (stat(path.c_str(), &info) == 0 && static_cast<size_t>(info.st_size) > maxResourceFileBytes) {
        why = "it is larger than 1 MiB, more than any settings file";
    } else {
        why = std::strerror(cause);
    }
    return false;
}

// Writes the text under a hidden name beside `path`, with the mode given
// (0: a new file's), and renames it over `path` once it is whole on disk.
bool writeWhole(const std::string& path, const std::string& text, mode_t mode, std::string& why) {
    std::string temporary;
    const int fd = makeTemporaryBeside(path, 0, temporary);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    // The mode is set before any text goes in; 0 leaves the one the temporary file was made with.
    bool written = mode == 0 || fchmod(fd, mode) == 0;
    for (size_t done = 0; written && done < text.size();) {
        // A write may take only part: if 4096 of 5000 bytes go out, the next starts at 4096 with
        // 904 left. An interrupted call is repeated, and one that takes nothing ends the loop as a
        // failure.
        const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        written = wrote > 0;
        if (written) done += static_cast<size_t>(wrote);
    }
    // Without the sync before the rename, a crash could leave the real name on incomplete data.
    written = written && fsync(fd) == 0;
    // close stands first in the condition so that it runs after a failed write too.
    written = close(fd) == 0 && written;
    if (written && std::rename(temporary.c_str(), path.c_str()) == 0) {
        syncFolder(folderOf(path));
        return true;
    }
    // Read before unlink, which may change errno.
    why = std::strerror(errno ? errno : EIO);
    unlink(temporary.c_str());
    return false;
}

// How to see it and keep it; what random mode, Debian's default, does.
void tellHowToPick(std::FILE* out, const ProgramsEdit& edit) {
    std::fprintf(out,
                 "To see it now, with the daemon running: xscreensaver-command -select %zu\n"
                 "To keep it: in xscreensaver-settings set Mode to \"Only One Screen Saver\" and pick Pyrelume.\n"
                 "Debian's default Mode, \"Random Screen Saver\", starts one of the %zu programs ticked in the\n"
                 "list at random each time the screen blanks: Pyrelume about one time in %zu.\n",
                 edit.number, edit.enabledCount, edit.enabledCount);
    if (!edit.enabled) {
        std::fprintf(out, "Pyrelume is marked off in the list (\"-\"): random mode never picks it until it is ticked.\n");
    }
}

int fail(std::FILE* err, const std::string& what, const std::string& why) {
    std::fprintf(err, "pyrelume-host: %s: %s; nothing changed\n", what.c_str(), why.c_str());
    return exitFailure;
}

}  // namespace

int addToXScreenSaver(const std::string& file, const std::string& defaults, std::FILE* out, std::FILE* err) {
    const std::string shown = showEscaped(file);
    std::string real;
    std::string why;
    bool exists = false;
    std::string text;
    if (!realFile(file, real, exists, why) || (exists && !readSettings(real, text, why))) {
        return fail(err, "cannot read " + shown, why);
    }
    std::string defaultText;
    std::string defaultsWhy;
    // A failure is only remembered here; it is reported if the edit blames the defaults.
    const bool defaultsRead = readSettings(defaults, defaultText, defaultsWhy);
    // Null means there is no file; an empty file is still passed as text.
    const ProgramsEdit edit = addPyrelumeToPrograms(exists ? &text : nullptr, defaultText);
    if (edit.outcome == ProgramsEdit::Outcome::malformed) {
        if (!edit.inDefaults) return fail(err, shown + " cannot be edited safely", edit.problem);
        return fail(err, "the daemon's defaults " + showEscaped(defaults) + " list no programs",
                    defaultsRead ? "is it the daemon's file?" : defaultsWhy + " (is xscreensaver installed?)");
    }
    if (edit.outcome == ProgramsEdit::Outcome::alreadyListed) {
        std::fprintf(out, "Pyrelume is already number %zu of the %zu programs in %s: nothing changed.\n",
                     edit.number, edit.count, shown.c_str());
        tellHowToPick(out, edit);
        return exitSuccess;
    }
    struct stat info = {};
    // The mask drops the file type and keeps the permission bits: 0100600 becomes 0600.
    const mode_t mode = exists && stat(real.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
    const std::string backup = real + ".bak";
    // The copy comes first, and its failure stops the run before the settings are replaced.
    if (exists && !writeWhole(backup, text, mode, why)) return fail(err, "cannot keep a copy as " + showEscaped(backup), why);
    if (!writeWhole(real, edit.text, mode, why)) return fail(err, "cannot write " + showEscaped(real), why);
    std::fprintf(out, "Pyrelume is now number %zu of the %zu programs in %s", edit.number, edit.count, shown.c_str());
    if (exists) std::fprintf(out, " (the file as it was: %s)", showEscaped(backup).c_str());
    if (!exists || edit.fromDefaults) std::fprintf(out, ", its list of programs taken from the daemon's defaults");
    std::fprintf(out, ".\n");
    tellHowToPick(out, edit);
    return exitSuccess;
}

int addToSaverDaemon() {
    const std::string home = homeFolder();
    // An empty home would make the path "/.xscreensaver", in the root folder.
    if (home.empty()) {
        std::fprintf(stderr, "pyrelume-host: no home folder (set HOME) for ~/.xscreensaver\n");
        return exitFailure;
    }
    return addToXScreenSaver(home + "/.xscreensaver", daemonDefaultsFile, stdout, stderr);
}
