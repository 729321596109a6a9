#pragma once

// Small helpers shared by the tests.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

#include <cerrno>
#include <initializer_list>

#include <sys/resource.h>

// A string of the given UTF-16 code units.
inline QString codes(std::initializer_list<char16_t> units)
{
    QString s;
    for (char16_t u : units)
        s += QChar(u);
    return s;
}

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return file.readAll();
}

// Raises this process's file-size limit (ulimit -f) as far as it may go, to make a file of `size`
// bytes: past the limit a write does not fail, SIGXFSZ kills the process. Returns why the file
// cannot be made, or an empty string when it can.
inline QString liftFileSizeLimit(qint64 size)
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return QStringLiteral("getrlimit: ") + qt_error_string(errno);
    const auto needed = rlim_t(size);
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= needed)
        return {};
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < needed)
        return QStringLiteral("the file-size limit (ulimit -f) of %1 bytes is below the %2 bytes "
                              "of this case's file")
            .arg(limit.rlim_max)
            .arg(size);
    limit.rlim_cur = limit.rlim_max;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return QStringLiteral("setrlimit: ") + qt_error_string(errno);
    return {};
}
