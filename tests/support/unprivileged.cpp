/*
 * Runs test code without root's rights and opens a directory tree to the user it then runs as. The
 * fork keeps the change of user inside a child, so the calling process keeps its own identity.
 */
#include "tests/support/unprivileged.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace testing_support {

bool dropToUnprivilegedUser() {
    if (geteuid() != 0) return true;
    const passwd* user = getpwnam("nobody");
    uid_t uid = user ? user->pw_uid : 65534;
    gid_t gid = user ? user->pw_gid : 65534;
    if (const group* nogroup = getgrnam("nogroup")) gid = nogroup->gr_gid;
    // The user goes last: once root is given up, the process may no longer change its groups.
    return setgroups(0, nullptr) == 0 && setresgid(gid, gid, gid) == 0 && setresuid(uid, uid, uid) == 0;
}

int runUnprivileged(const std::function<int()>& fn) {
    pid_t child = fork();
    if (child == 0) {
        if (!dropToUnprivilegedUser()) _exit(99);
        // _exit skips the exit handlers and unflushed output copied from the parent.
        _exit(fn());
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return -1;
    // An end by signal 9 gives 109.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

void openToEveryone(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    fs::permissions(dir, fs::perms::all, ignored);
    for (const auto& entry : fs::recursive_directory_iterator(dir, ignored)) {
        // Permissions set through a link would land on its target, perhaps outside the tree.
        if (entry.is_symlink()) continue;
        if (entry.is_directory()) {
            fs::permissions(entry.path(), fs::perms::all, ignored);
        } else if ((entry.status().permissions() & fs::perms::owner_write) != fs::perms::none) {
            // Adding keeps the execute bits: 0755 becomes 0777, 0644 becomes 0666.
            fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                              fs::perms::group_write | fs::perms::others_read |
                                              fs::perms::others_write,
                            fs::perm_options::add, ignored);
        }
    }
}

}  // namespace testing_support
