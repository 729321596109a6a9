#pragma once

#include <QObject>

// The application's data module: it holds nothing.
class TLastModule : public QObject
{
public:
    explicit TLastModule(QObject *parent = nullptr) : QObject(parent) { DataModuleCreate(); }

    void DataModuleCreate() {}
};

extern TLastModule *LastModule;
