/*
 * Keeps two settings in one section of an INI file, opening the file afresh for each call. Reading
 * falls back to defaults for missing entries; writing sets both keys and then writes the file
 * once.
 */
#include "settingsfile.h"

#include "inifile.h"

using namespace Qt::StringLiterals;

namespace {
const QString Section = u"TolvexWizard"_s;
const QString FontSizeKey = u"FontSize"_s;
const QString ImageOnlyKey = u"ImageOnly"_s;
} // namespace

QString SettingsFileName()
{
    return u"TolvexWizard.ini"_s;
}

StoredSettings ReadSettingsFile(const QString &fileName)
{
    const IniFile ini(fileName);
    StoredSettings settings;
    settings.fontSize = ini.ReadString(Section, FontSizeKey, QString());
    // A value that does not parse as an integer gives false.
    settings.imageOnly = ini.ReadBool(Section, ImageOnlyKey, false);
    return settings;
}

bool WriteSettingsFile(const QString &fileName, const StoredSettings &settings, QString *error)
{
    IniFile ini(fileName);
    ini.WriteString(Section, FontSizeKey, settings.fontSize);
    ini.WriteBool(Section, ImageOnlyKey, settings.imageOnly);
    // UpdateFile clears the modified flag, so the destructor's auto-save does not write the file a
    // second time.
    return ini.UpdateFile(error);
}
