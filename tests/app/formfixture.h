#pragma once

// Builds the main window the way the program does, in a data folder of its own, for tests
// that drive it through its controls.

#include "aboutunit.h"
#include "clicklabel.h"
#include "clipboardcopy.h"
#include "keylineedit.h"
#include "mainform.h"
#include "myappdata.h"
#include "popupcombobox.h"
#include "regtypes.h"
#include "settingsfile.h"
#include "tabcontrol.h"
#include "testsupport.h"
#include "tolvexops.h"
#include "tolvextypes.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <memory>

#include <sys/inotify.h>
#include <unistd.h>

// What the window finds at its start; the defaults are a first start by a user without a font.
struct FormSetup
{
    bool activate = true;
    QByteArray user = QByteArrayLiteral("tolvex-test-nobody");
    // When not empty, written as the settings file into the data folder before the window is built.
    QByteArray settings{};
    // When not empty, the program lies in this new sub-folder, which becomes the data folder.
    QString folder{};
};

class FormFixture
{
public:
    // A fresh process state: composer globals, data folder, clipboard, user without a font.
    explicit FormFixture(bool activate = true) : FormFixture(withActivation(activate)) {}

    explicit FormFixture(const FormSetup &setup) : m_folder(setup.folder)
    {
        ResetComposerState();
        user_data_path.clear();
        install_path.clear();
        if (!m_folder.isEmpty())
            QVERIFY(QDir(dataDir.path()).mkdir(m_folder));
        const QByteArray program = (dataFolder() + QStringLiteral("TolvexWizardLinux")).toUtf8();
        RememberArgumentZero(program.constData());
        qputenv("USER", setup.user);
        if (!setup.settings.isEmpty())
            writeBytes(dataFolder() + SettingsFileName(), setup.settings);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        form.reset(CreateMainForm());
        if (setup.activate)
            show();
    }

    ~FormFixture()
    {
        form.reset();
        MainForm = nullptr;
    }

    FormFixture(const FormFixture &) = delete;
    FormFixture &operator=(const FormFixture &) = delete;

    void show()
    {
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

    TMainForm *operator->() const { return form.get(); }
    TMainForm *get() const { return form.get(); }

    static QString clipboard() { return QGuiApplication::clipboard()->text(); }

    QString dataFolder() const
    {
        const QString folder = dataDir.path() + QLatin1Char('/');
        return m_folder.isEmpty() ? folder : folder + m_folder + QLatin1Char('/');
    }

    QTemporaryDir dataDir;
    std::unique_ptr<TMainForm> form;

private:
    QString m_folder;

    static FormSetup withActivation(bool activate)
    {
        FormSetup setup;
        setup.activate = activate;
        return setup;
    }
};

// Counts the times a file is written whole from the counter's creation on, whether in place or
// as a new file linked or renamed onto its name; for the settings file, which each close must
// write exactly once. It watches the folder with inotify, whose instances
// and watches are limited per user (and root's are shared by every container on a host); when
// it cannot, errorString() says which call failed, why, and the limit.
class FileWriteCounter
{
public:
    FileWriteCounter(const QString &folder, const QString &name)
        : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), m_name(QFile::encodeName(name))
    {
        if (m_fd < 0) {
            m_error = failure(QStringLiteral("inotify_init1"), errno);
        } else if (inotify_add_watch(m_fd, QFile::encodeName(folder).constData(),
                                     IN_CREATE | IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
            const int error = errno;
            m_error = failure(QStringLiteral("inotify_add_watch on ") + folder, error);
            ::close(m_fd);
            m_fd = -1;
        }
    }

    ~FileWriteCounter()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    FileWriteCounter(const FileWriteCounter &) = delete;
    FileWriteCounter &operator=(const FileWriteCounter &) = delete;

    bool isValid() const { return m_fd >= 0; }
    QString errorString() const { return m_error; }

    int writes()
    {
        alignas(inotify_event) char buffer[4096];
        ssize_t size = 0;
        while (m_fd >= 0 && (size = ::read(m_fd, buffer, sizeof buffer)) > 0) {
            for (char *p = buffer; p < buffer + size;) {
                const auto *event = reinterpret_cast<const inotify_event *>(p);
                p += sizeof(inotify_event) + event->len;
                if (event->len == 0 || m_name != event->name)
                    continue;
                // A new file written in place shows its creation and its close: one write.
                if (event->mask & IN_CLOSE_WRITE) {
                    if (!m_created)
                        ++m_writes;
                    m_created = false;
                } else {
                    ++m_writes;
                    m_created = (event->mask & IN_CREATE) != 0;
                }
            }
        }
        return m_writes;
    }

private:
    static QString failure(const QString &call, int error)
    {
        QString text = call + QStringLiteral(": ") + qt_error_string(error);
        const char *limit = error == EMFILE   ? "max_user_instances"
                            : error == ENOSPC ? "max_user_watches"
                                              : nullptr;
        if (limit != nullptr) {
            const QString path = QStringLiteral("/proc/sys/fs/inotify/") + QLatin1String(limit);
            text += QStringLiteral(" (inotify's per-user limit in %1 is %2)")
                        .arg(path, QString::fromLatin1(readBytes(path).trimmed()));
        }
        return text;
    }

    int m_fd = -1;
    QByteArray m_name;
    int m_writes = 0;
    bool m_created = false;
    QString m_error;
};

// Selects a tab as a user does, with a click on it.
inline void clickTab(QTabWidget *tabs, int index)
{
    QTabBar *bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    QTRY_COMPARE(tabs->currentIndex(), index);
}

// The offscreen platform leaves the closed list's popup as the active window; a desktop gives
// the activation back to the window at once, before the queued close notification arrives.
inline void closeListWith(QComboBox *combo, Qt::Key key)
{
    QWidget *list = combo->view();
    QTest::keyClick(list, key);
    QVERIFY(!list->isVisible());
    QApplication::setActiveWindow(combo->window());
    QCoreApplication::processEvents();
}

// Picks an item the way a user does: opens the list, moves to the item with the keyboard,
// presses Enter and lets the queued close notification arrive.
inline void pickWithKeyboard(QComboBox *combo, int index)
{
    combo->showPopup();
    QWidget *list = combo->view();
    QTRY_VERIFY(list->isVisible());
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    closeListWith(combo, Qt::Key_Return);
}

// Opens the list and closes it again with Escape.
inline void openAndEscape(QComboBox *combo)
{
    combo->showPopup();
    QWidget *list = combo->view();
    QTRY_VERIFY(list->isVisible());
    closeListWith(combo, Qt::Key_Escape);
}
