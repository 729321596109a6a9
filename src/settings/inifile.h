#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// An INI file held in memory as the file's own bytes: the whole file is read on
// creation and written back whole, either explicitly through UpdateFile() or,
// when something was written and auto-save is on, when the object is destroyed.
//
// Section and key names match without regard to case; text that is not valid
// UTF-8 reads as Latin-1. A write replaces its key's line by "key=value", adds
// the key after the section's last entry, or adds "[section]" and the key at
// the end; a section written to ends with an empty line. Every other byte of the
// file is written back as it was, whatever its encoding. Comment lines (";"),
// lines before the first section and lines without "=" hold no keys.
//
// A file that exists but cannot be read whole reads as empty and is never
// written over: UpdateFile() then fails and says why.
class IniFile
{
public:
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

    // Writes the whole content to the file: either the file then holds all of
    // it, or it is left as it was and the result is false. The file keeps its
    // owner, group, mode and links. Afterwards nothing counts as modified,
    // whatever the outcome: the caller has the result.
    bool UpdateFile(QString *error = nullptr);

private:
    // Byte ranges within m_content, found by one pass over the file.
    struct Range
    {
        qsizetype at = -1;
        qsizetype size = 0;
        bool isValid() const { return at >= 0; }
        qsizetype end() const { return at + size; }
    };
    struct Place
    {
        bool sectionFound = false;
        // The key's first entry in the section: its line's text (without the
        // line end), its name and its value, and the end of its section block.
        Range entryLine;
        Range entryKey;
        Range entryValue;
        qsizetype entryBlockEnd = -1;
        // Where a new key goes: after this line, the last entry of the section's
        // last block or else its "[section]" line; and where that block ends.
        Range anchorLine;
        qsizetype anchorNext = -1;
        qsizetype lastBlockEnd = -1;
    };

    Place locate(const QString &section, const QString &key) const;
    QByteArrayView bytes(Range range) const;
    void endBlockWithEmptyLine(qsizetype blockEnd);

    QString m_fileName;
    QByteArray m_content;
    QString m_readError; // why an existing file could not be read; empty when it was
    bool m_autoSave = true;
    bool m_modified = false;
};
