#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A fresh folder that the installed-font lookup reaches through the user name alone, for tests
// that run as any user and leave /home alone. The lookup takes "/home/" and the output of the
// shell's unquoted `echo $USER`, which splits the name at blanks, expands patterns in it and is
// read back as Latin-1; so the name climbs out of /home with ".." to a folder whose path is plain
// ASCII. That is a folder in the temporary folder when its path is plain, else one in /tmp.
class UserFolder
{
public:
    UserFolder()
    {
        const QString home = QFileInfo(QStringLiteral("/home")).canonicalFilePath();
        if (home.isEmpty()) {
            m_error = QStringLiteral("there is no folder /home");
            return;
        }
        const QString tempPath = QDir::tempPath();
        for (const QString &base : {tempPath, QStringLiteral("/tmp")}) {
            auto folder = std::make_unique<QTemporaryDir>(base + QStringLiteral("/tolvex-XXXXXX"));
            if (!folder->isValid())
                continue;
            const QString name =
                QDir(home).relativeFilePath(QFileInfo(folder->path()).canonicalFilePath());
            if (isPlain(name)) {
                m_folder = std::move(folder);
                m_userName = name;
                return;
            }
        }
        m_error = QStringLiteral("neither %1 nor /tmp holds a folder that a user name reaches from "
                                 "/home through the shell's echo")
                      .arg(tempPath);
    }

    bool isValid() const { return m_folder != nullptr; }
    QString errorString() const { return m_error; }
    QString path() const { return m_folder ? m_folder->path() : QString(); }
    // "/home/" + userName() names the folder at path().
    QString userName() const { return m_userName; }

private:
    static bool isPlain(const QString &name)
    {
        if (name.isEmpty() || name.startsWith(QLatin1Char('-')))
            return false;
        for (const QChar c : name) {
            const char16_t u = c.unicode();
            const bool letterOrDigit =
                (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
            if (!letterOrDigit && u != u'.' && u != u'_' && u != u'-' && u != u'/')
                return false;
        }
        return true;
    }

    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_userName;
    QString m_error;
};
