#include "aboutunit.h"
#include "lastunit.h"
#include "mainform.h"
#include "myappdata.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QWindow>

#include <cstdio>
#include <exception>

TLastModule *LastModule = nullptr;

namespace {
// The top-left corner that centres a frame of this size on the screen's available area.
QPoint centredFramePosition(const QScreen *screen, QSize frameSize)
{
    QRect frame(QPoint(), frameSize);
    frame.moveCenter(screen->availableGeometry().center());
    return frame.topLeft();
}

// A window manager adds its frame only after the window is shown, so before the first
// showing only the window itself can be centred. Once the frame's margins are known, which
// is before the window is first drawn, the frame is centred once more; without a window
// manager the margins stay empty and nothing moves.
class FrameCentring : public QObject
{
public:
    explicit FrameCentring(QWidget *window) : QObject(window), m_window(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window &&
            (event->type() == QEvent::Move || event->type() == QEvent::WindowActivate))
            centreFramed();
        return QObject::eventFilter(watched, event);
    }

private:
    void centreFramed()
    {
        QWindow *handle = m_window->windowHandle();
        if (handle == nullptr || handle->screen() == nullptr || handle->frameMargins().isNull())
            return;
        m_window->removeEventFilter(this);
        handle->setFramePosition(
            centredFramePosition(handle->screen(), handle->frameGeometry().size()));
        deleteLater();
    }

    QWidget *m_window;
};

void centreOnScreen(QWidget *window)
{
    if (const QScreen *screen = window->screen())
        window->move(centredFramePosition(screen, window->frameGeometry().size()));
    new FrameCentring(window);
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
