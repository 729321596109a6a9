/*
 * Replaces the tab widget's bar with one whose tab sizes come from the widths and height given to
 * setTabSizes. Captions are drawn with a narrow margin and are never elided, and tabs are never
 * stretched to fill the bar.
 */
#include "tabcontrol.h"

#include <QProxyStyle>
#include <QTabBar>

namespace {
// Designed tab widths leave little room beside the caption: draw it with a narrow margin.
class NarrowTabStyle : public QProxyStyle
{
public:
    int pixelMetric(PixelMetric metric, const QStyleOption *option,
                    const QWidget *widget) const override
    {
        if (metric == PM_TabBarTabHSpace)
            return 4;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

class SizedTabBar : public QTabBar
{
public:
    explicit SizedTabBar(QWidget *parent) : QTabBar(parent)
    {
        setExpanding(false);
        setElideMode(Qt::ElideNone);
        auto *narrow = new NarrowTabStyle;
        narrow->setParent(this);
        setStyle(narrow);
    }

    QList<int> widths;
    int height = 0;

protected:
    QSize tabSizeHint(int index) const override
    {
        const QSize hint = QTabBar::tabSizeHint(index);
        // Tabs beyond the width list, and every tab before any widths are set, keep the style's
        // size.
        if (index < 0 || index >= widths.size())
            return hint;
        // A height of zero or less keeps the style's height for that tab.
        return {widths.at(index), height > 0 ? height : hint.height()};
    }
    // The minimum equals the designed size, so the bar does not narrow a tab below it.
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }
};
} // namespace

TabControl::TabControl(QWidget *parent) : QTabWidget(parent)
{
    setTabBar(new SizedTabBar(this));
}

void TabControl::setTabSizes(QList<int> widths, int height)
{
    // The cast holds because the constructor installs a SizedTabBar.
    auto *bar = static_cast<SizedTabBar *>(tabBar());
    bar->widths = std::move(widths);
    bar->height = height;
    bar->updateGeometry();
}
