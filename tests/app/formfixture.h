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
#include "testsupport.h"
#include "tabcontrol.h"
#include "tolvexops.h"
#include "tolvextypes.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class FormFixture
{
public:
    // A fresh process state: composer globals, data folder, clipboard, user without a font.
    explicit FormFixture(bool activate = true)
    {
        ResetComposerState();
        user_data_path.clear();
        install_path.clear();
        const QByteArray program = (dataDir.path() + QStringLiteral("/TolvexWizardLinux")).toUtf8();
        RememberArgumentZero(program.constData());
        qputenv("USER", "tolvex-test-nobody");
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        form.reset(CreateMainForm());
        if (activate)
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

    QString dataFolder() const { return dataDir.path() + QLatin1Char('/'); }

    QTemporaryDir dataDir;
    std::unique_ptr<TMainForm> form;
};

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
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(!list->isVisible());
    QCoreApplication::processEvents();
}

// Opens the list and closes it again with Escape.
inline void openAndEscape(QComboBox *combo)
{
    combo->showPopup();
    QWidget *list = combo->view();
    QTRY_VERIFY(list->isVisible());
    QTest::keyClick(list, Qt::Key_Escape);
    QTRY_VERIFY(!list->isVisible());
    QCoreApplication::processEvents();
}

