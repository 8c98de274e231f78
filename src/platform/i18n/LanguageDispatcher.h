#pragma once

#include <QObject>
#include <QStringList>

namespace korva::i18n {

// The current language of a set of windows, as a number counted from 1. Any number
// is recorded; the tables linked to the dispatcher decide which ones they can show.
class LanguageDispatcher : public QObject {
    Q_OBJECT

public:
    explicit LanguageDispatcher(const QStringList &languageNames = {}, QObject *parent = nullptr);

    QStringList languageNames() const { return m_names; }
    void setLanguageNames(const QStringList &names) { m_names = names; }

    int language() const { return m_language; }
    void setLanguage(int number);
    // The name of the current number; empty when the number is not in the list.
    QString languageName() const;

signals:
    void languageChanged(int number);

private:
    QStringList m_names;
    int m_language = 1;
};

} // namespace korva::i18n
