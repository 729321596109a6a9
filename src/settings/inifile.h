#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

// An INI file held in memory: the whole file is read on creation and written
// back whole, either explicitly through UpdateFile() or, when something was
// written and auto-save is on, when the object is destroyed.
//
// Section and key names match without regard to case; sections and keys keep
// the order of the file, new ones are appended. Comment lines (";"), lines
// before the first section and lines without "=" are not kept.
class IniFile
{
public:
    // Only this much of a file is read; a settings file is a few dozen bytes,
    // and the cap bounds the memory that a stray huge file can take.
    static constexpr qint64 MaxReadBytes = 1024 * 1024;

    explicit IniFile(const QString &fileName);
    ~IniFile();

    IniFile(const IniFile &) = delete;
    IniFile &operator=(const IniFile &) = delete;

    QString fileName() const { return m_fileName; }
    bool autoSave() const { return m_autoSave; }
    void setAutoSave(bool on) { m_autoSave = on; }
    bool isModified() const { return m_modified; }

    QString ReadString(const QString &section, const QString &key,
                       const QString &defaultValue) const;
    int ReadInteger(const QString &section, const QString &key, int defaultValue) const;
    bool ReadBool(const QString &section, const QString &key, bool defaultValue) const;

    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int value);
    void WriteBool(const QString &section, const QString &key, bool value);

    // Writes the whole content to the file, replacing it in one step. Afterwards
    // nothing counts as modified, whatever the outcome: the caller has the result.
    bool UpdateFile(QString *error = nullptr);

private:
    struct Entry
    {
        QString key;
        QString value;
    };
    struct Section
    {
        QString name;
        QList<Entry> entries;
    };

    void parse(QByteArray content, bool cutShort);
    QByteArray serialize() const;
    const Entry *findEntry(const QString &section, const QString &key) const;
    Section &sectionFor(const QString &name);

    QString m_fileName;
    QList<Section> m_sections;
    QHash<QString, qsizetype> m_sectionIndex; // case-folded name -> index in m_sections
    bool m_autoSave = true;
    bool m_modified = false;
};
