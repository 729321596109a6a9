#pragma once

// Settings writes in a child process, whose user, capabilities or limits the test may change
// without touching its own process. The child reports what happened in its exit status.

#include "settingsfile.h"

#include <QString>

#include <sys/wait.h>
#include <unistd.h>

enum ChildResult
{
    Written = 0,
    FailedWithReason = 1,
    FailedSilently = 2,
    NoUnprivilegedUser = 3,
    FolderUnreachable = 4,
    StillPrivileged = 5,
    ReadSettings = 6,
    Crashed = 7,
};

// Writes the settings and tells whether the write failed with a reason that names the file.
inline ChildResult writeResult(const QString &path, const StoredSettings &settings)
{
    QString error;
    if (WriteSettingsFile(path, settings, &error))
        return Written;
    return error.contains(path) ? FailedWithReason : FailedSilently;
}

// Runs body in a forked child and returns the ChildResult it exits with.
template <typename Body> ChildResult runForked(Body body)
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(body());
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return Crashed;
    return ChildResult(WEXITSTATUS(status));
}
