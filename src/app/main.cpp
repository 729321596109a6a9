#include "aboutunit.h"
#include "lastunit.h"
#include "mainform.h"
#include "myappdata.h"

#include <QApplication>
#include <QScreen>

#include <cstdio>
#include <exception>

TLastModule *LastModule = nullptr;

namespace {
void centreOnScreen(QWidget *window)
{
    if (const QScreen *screen = window->screen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
}

int run(int argc, char **argv)
{
    QApplication app(argc, argv);
    TMainForm *form = CreateMainForm();
    LastModule = new TLastModule(&app);
    new TAboutBox; // sets AboutBox
    centreOnScreen(form);
    form->show();
    const int status = app.exec();
    delete AboutBox;
    delete form;
    return status;
}
} // namespace

int main(int argc, char **argv)
{
    RememberArgumentZero(argc > 0 ? argv[0] : nullptr);
    try {
        return run(argc, argv);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "TolvexWizard: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "TolvexWizard: unexpected error\n");
    }
    return 217;
}
