// Time from a key event in the tolerance field to the clipboard holding the rebuilt frame.
//
// Builds the main window as the program does, in a data folder of its own, headless on the
// offscreen platform, activates it and types into ToleranceText: a digit, then Backspace, so
// the field stays short. Every keystroke maps the value, rebuilds the frame into the Top line
// and copies it; the clock stops once the clipboard holds the expected frame.
//
// Usage: bench_keystroke [keystrokes]   (default 4000, at least 1000)

#include "keylineedit.h"
#include "mainform.h"
#include "myappdata.h"
#include "popupcombobox.h"
#include "regtypes.h"
#include "tolvextypes.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

struct Figures
{
    double median = 0;
    double p90 = 0;
    double max = 0;
};

// Nearest-rank percentiles of the times in nanoseconds, given in microseconds.
Figures figuresOf(std::vector<qint64> times)
{
    std::sort(times.begin(), times.end());
    const auto at = [&times](double q) {
        const auto rank = std::size_t(q * double(times.size() - 1) + 0.5);
        return double(times[rank]) / 1000.0;
    };
    return {at(0.5), at(0.9), double(times.back()) / 1000.0};
}

void print(const char *what, const std::vector<qint64> &times)
{
    const Figures f = figuresOf(times);
    std::printf("%-11s n=%-6zu median %8.1f us   p90 %8.1f us   max %8.1f us\n", what, times.size(),
                f.median, f.p90, f.max);
}

QString frameWith(const QString &value)
{
    return u"\u00EB\u00FB"_s + (value.isEmpty() ? QString() : QChar(u'\u00EC') + value) +
           QChar(u'\u00ED');
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int keystrokes = std::max(1000, argc > 1 ? std::atoi(argv[1]) : 4000);

    QTemporaryDir dataDir;
    const QByteArray program = (dataDir.path() + u"/TolvexWizardLinux"_s).toUtf8();
    RememberArgumentZero(program.constData());
    qputenv("USER", "tolvex-bench-nobody");
    QApplication app(argc, argv);
    ResetComposerState();

    std::unique_ptr<TMainForm> form(CreateMainForm());
    form->show();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get()) || !finished_loading) {
        std::fprintf(stderr, "bench_keystroke: the window was not activated\n");
        return 1;
    }

    // A symbol keeps the frame non-empty, so every keystroke, Backspace included, copies.
    form->SymbolCombobox->setCurrentIndex(1);
    KeyLineEdit *field = form->ToleranceText;
    QClipboard *clipboard = QGuiApplication::clipboard();
    QTest::keyClicks(field, u"0."_s);
    const QString base = field->text();

    const Qt::Key digits[] = {Qt::Key_0, Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4,
                              Qt::Key_5, Qt::Key_6, Qt::Key_7, Qt::Key_8, Qt::Key_9};
    std::vector<qint64> typed;
    std::vector<qint64> erased;
    QElapsedTimer clock;
    const int warmUp = 100;
    for (int i = 0; i < warmUp + keystrokes / 2; ++i) {
        const int d = i % 10;
        const QString withDigit = base + QChar(char16_t(0x00EE + d));

        clock.start();
        QTest::keyClick(field, digits[d]);
        const bool digitCopied = clipboard->text() == frameWith(withDigit);
        const qint64 digitTime = clock.nsecsElapsed();

        clock.start();
        QTest::keyClick(field, Qt::Key_Backspace);
        const bool backspaceCopied = clipboard->text() == frameWith(base);
        const qint64 backspaceTime = clock.nsecsElapsed();

        if (!digitCopied || !backspaceCopied || field->text() != base) {
            std::fprintf(stderr, "bench_keystroke: keystroke %d did not copy the expected frame\n",
                         i);
            return 1;
        }
        // Repaints and other posted work run between keystrokes, as in the event loop.
        QCoreApplication::processEvents();
        if (i >= warmUp) {
            typed.push_back(digitTime);
            erased.push_back(backspaceTime);
        }
    }

    std::vector<qint64> all = typed;
    all.insert(all.end(), erased.begin(), erased.end());
    std::printf("key event in ToleranceText to the rebuilt frame on the clipboard\n");
    print("all keys", all);
    print("digits", typed);
    print("Backspace", erased);
    return 0;
}
