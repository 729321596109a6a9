#pragma once

#include <QTabWidget>

class QTabBar;

// A tab widget whose tabs have designed widths and one designed height.
class TabControl : public QTabWidget
{
    Q_OBJECT

public:
    explicit TabControl(QWidget *parent = nullptr);

    void setTabSizes(QList<int> widths, int height);
};
