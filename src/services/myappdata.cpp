/*
 * Keeps argument zero in a function-local static and derives the install folder from it.
 */
#include "myappdata.h"

#include "regtypes.h"

namespace {
QString &argumentZero()
{
    static QString value;
    return value;
}
} // namespace

void RememberArgumentZero(const char *argv0)
{
    argumentZero() = argv0 ? QString::fromUtf8(argv0) : QString();
}

QString GetDataFolder()
{
    install_path = argumentZero();
    // With no '/', lastIndexOf gives -1 and the path becomes empty; "/opt/app/run" gives
    // "/opt/app/".
    install_path.truncate(install_path.lastIndexOf(u'/') + 1);
    return install_path;
}
