#pragma once

#include <QString>
#include <stdexcept>

namespace korva::db {

// Every failure of the database layer: engine errors keep the engine's own text.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// A statement the translator cannot carry over with the same meaning.
class TranslationError : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

// Text that is not a statement at all; the engine's own verdict is preferred.
class SqlSyntaxError : public TranslationError {
public:
    using TranslationError::TranslationError;
};

} // namespace korva::db
