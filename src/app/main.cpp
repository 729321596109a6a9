#include "aboutunit.h"
#include "lastunit.h"
#include "mainform.h"
#include "myappdata.h"

#include <QApplication>
#include <QEvent>
#include <QMargins>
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
// showing only the window itself can be centred. When the manager frames the window where the
// program put it, the frame is centred once more. A window moved anywhere else, by a user, a
// tool or the manager's own placement, is left there for good: a manager that starts late
// must not pull it back.
class FrameCentring : public QObject
{
public:
    explicit FrameCentring(QWidget *window)
        : QObject(window), m_window(window), m_placed(window->pos())
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window &&
            (event->type() == QEvent::Move || event->type() == QEvent::WindowActivate))
            follow();
        return QObject::eventFilter(watched, event);
    }

private:
    void follow()
    {
        QWindow *handle = m_window->windowHandle();
        if (handle == nullptr || handle->screen() == nullptr)
            return;
        const QMargins margins = handle->frameMargins();
        const QPoint position = handle->position();
        // Reparenting into the frame may shift the window by the frame's margins, and with a
        // scale factor the positions round to the screen's pixels and back.
        const auto near = [position](QPoint placed) {
            return qAbs(position.x() - placed.x()) <= 1 && qAbs(position.y() - placed.y()) <= 1;
        };
        const bool wherePlaced =
            near(m_placed) || near(m_placed + QPoint(margins.left(), margins.top()));
        if (wherePlaced && margins.isNull())
            return;
        m_window->removeEventFilter(this);
        if (wherePlaced)
            handle->setFramePosition(
                centredFramePosition(handle->screen(), handle->frameGeometry().size()));
        deleteLater();
    }

    QWidget *m_window;
    QPoint m_placed;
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
