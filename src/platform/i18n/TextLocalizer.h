#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace korva::i18n {

// Translations of a component's own texts (the grid's "Drag a column header here",
// "No data", ...) read from an INI file, one section per language:
//
//     ; comment
//     [Portuguese]
//     GridNoData=<Sem dados para exibir>
//     [Spanish]
//     GridNoData=<No hay datos>
//
// Sections count from 0 in the order of the file (a repeated name adds to the first
// one). A key is the text before the first "="; its text the rest of the line, blanks
// around both removed. Lines outside a section, blank lines and lines beginning with
// ";" or "#" are ignored. The file is UTF-8.
class TextLocalizer {
public:
    // Replaces what was loaded; false (and nothing loaded) when the file cannot be read.
    bool loadFile(const QString &path);
    void loadText(const QString &content);

    QStringList languages() const;
    int languageIndex() const { return m_index; } // -1: none selected
    QString languageName() const;
    void setLanguageIndex(int index); // outside the loaded languages: none selected

    bool isActive() const { return m_active; }
    void setActive(bool on) { m_active = on; }

    // The text of key in the selected language when the translation is active and
    // has it; otherwise fallback (the component's own text).
    QString text(const QString &key, const QString &fallback = {}) const;

private:
    struct Language {
        QString name;
        QHash<QString, QString> texts;
    };
    std::vector<Language> m_languages;
    int m_index = -1;
    bool m_active = false;
};

} // namespace korva::i18n
