#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <map>
#include <utility>

namespace korva::i18n {

class LanguageDispatcher;

// The texts of one window in each of its languages (numbered from 1): captions of
// its widgets and actions, found by objectName, and program strings ("IDS_0",
// "IDS_1", ...). Linked to a dispatcher, it follows the dispatcher's language; a
// number outside 1..languageCount() changes nothing. A child of the window.
class TranslationTable : public QObject {
    Q_OBJECT

public:
    explicit TranslationTable(QObject *window, int languageCount = 3);

    int languageCount() const { return m_languageCount; }
    int language() const { return m_language; } // the language the window shows

    // property: a Qt property of the object ("text", "windowTitle", "toolTip", "title").
    void setCaption(const QString &objectName, const QByteArray &property, int language, const QString &text);
    void setString(const QString &id, int language, const QString &text);

    // In the current language; a text missing there falls back to language 1.
    QString string(const QString &id) const;

    // Shows the dispatcher's language now and on every later change.
    void setDispatcher(LanguageDispatcher *dispatcher);
    LanguageDispatcher *dispatcher() const { return m_dispatcher; }

    // Re-applies every caption in that language (a missing text: language 1's);
    // outside the table's languages nothing happens.
    void apply(int language);

private:
    using CaptionKey = std::pair<QString, QByteArray>;
    static void store(QStringList &texts, int language, const QString &text);
    void applyCaption(const CaptionKey &key, const QString &text);

    QObject *m_window;
    int m_languageCount;
    int m_language = 1;
    std::map<CaptionKey, QStringList> m_captions;
    QHash<QString, QStringList> m_strings;
    QPointer<LanguageDispatcher> m_dispatcher;
    QMetaObject::Connection m_connection;
};

} // namespace korva::i18n
