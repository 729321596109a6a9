#pragma once

#include <QString>

// The two settings kept from one run to the next, as stored in the settings file.
struct StoredSettings
{
    QString fontSize;
    bool imageOnly = false;
};

// The settings file's name within the data folder.
QString SettingsFileName();

// Reads the settings; a missing or unreadable file, section or key gives the
// defaults. Never creates or changes the file.
StoredSettings ReadSettingsFile(const QString &fileName);

// Writes both settings into the file; every other byte it holds comes back as it
// was. A file that exists but cannot be read whole is not written. On failure the
// old file is left as it was and error (when given) says why.
bool WriteSettingsFile(const QString &fileName, const StoredSettings &settings,
                       QString *error = nullptr);
