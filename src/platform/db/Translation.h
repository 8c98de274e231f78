#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

namespace korva::db {

class BindCondition;

// One statement in the engine's own dialect. Parameters are numbered in the text
// (?1 / $1); paramNames[i] is the bind name (upper case) that number i+1 takes.
// A name used twice in the Oracle text maps to one number.
struct EngineSql {
    QString text;
    QStringList paramNames;
    bool returnsRows = false;
};

// One step of a BEGIN ... END block, run in order in the caller's transaction.
struct BlockStep {
    enum class Kind {
        Exec,       // sql: a statement
        SelectInto, // sql: a query of one row; its columns go to intoNames
        If,         // sql: a query returning 1 when the condition holds; bindCondition
                    // decides it without the query when it can
        Call,       // routine with its arguments evaluated by sql (one row)
        Raise,      // sql: one row (code, message); raise_application_error
        SetContext, // sql: one row (namespace, attribute, value)
        Nothing     // NULL;
    };
    Kind kind = Kind::Nothing;
    EngineSql sql;
    QStringList intoNames;
    QString routine;
    std::shared_ptr<const BindCondition> bindCondition;
    std::vector<BlockStep> thenSteps;
    std::vector<BlockStep> elseSteps;
};

struct Translation {
    enum class Kind { Statement, Block, SetRole };
    Kind kind = Kind::Statement;
    EngineSql sql;
    std::vector<BlockStep> steps;
    // A block that may fail after it wrote something: it runs behind a savepoint so
    // that it leaves all or nothing. A block that writes at most once, as its last
    // statement, needs none: a statement that fails leaves nothing of itself.
    bool undoAsWhole = false;
    QString roleName;
    QString rolePassword; // a secret: never logged nor shown
};

// A translation shared between the translator's cache and whoever runs it, on one
// thread: the count is a plain integer, as a cached lookup must cost next to nothing
// (std::shared_ptr's atomic count alone would be a good part of it).
class TranslationPtr {
public:
    TranslationPtr() = default;
    static TranslationPtr make(Translation translation)
    {
        TranslationPtr p;
        p.m_shared = new Shared{std::move(translation), 1};
        return p;
    }
    TranslationPtr(const TranslationPtr &other) : m_shared(other.m_shared)
    {
        if (m_shared)
            ++m_shared->count;
    }
    TranslationPtr(TranslationPtr &&other) noexcept : m_shared(other.m_shared) { other.m_shared = nullptr; }
    TranslationPtr &operator=(TranslationPtr other) noexcept
    {
        std::swap(m_shared, other.m_shared);
        return *this;
    }
    ~TranslationPtr()
    {
        if (m_shared && --m_shared->count == 0)
            delete m_shared;
    }

    const Translation *get() const { return m_shared ? &m_shared->translation : nullptr; }
    const Translation *operator->() const { return get(); }
    const Translation &operator*() const { return m_shared->translation; }
    explicit operator bool() const { return m_shared != nullptr; }

private:
    struct Shared {
        Translation translation;
        int count;
    };
    Shared *m_shared = nullptr;
};

} // namespace korva::db
