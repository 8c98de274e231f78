/*
 * Turns Oracle statement text into translations the engine can run: a single statement becomes
 * generated SQL, a BEGIN ... END block a tree of steps, and a role change its name and password.
 * translate() and procedureBody() both go through compile() and keep the result, by statement text
 * and by routine name. Blocks are compiled recursively, each step getting its SQL from a fresh
 * generator, which comes back to functionBody() for functions kept as Oracle text. What was
 * derived from the catalog stays cached until clearCache().
 */
#include "OracleTranslator.h"

#include "BindCondition.h"
#include "DatabaseError.h"
#include "SqlGenerator.h"
#include "SqlParser.h"

namespace korva::db {

using namespace ast;

namespace {

constexpr int cacheLimit = 4096;

// Follows every path through the steps: returns whether one may have written by its
// end, and sets failsAfterWrite when a step that can fail may come after a write.
bool mayHaveWritten(const std::vector<BlockStep> &steps, bool wrote, bool &failsAfterWrite)
{
    for (const BlockStep &step : steps) {
        switch (step.kind) {
        case BlockStep::Kind::Nothing:
            break;
        case BlockStep::Kind::If: {
            // Evaluating the condition can itself fail, so an If counts as a step that may fail.
            failsAfterWrite = failsAfterWrite || wrote;
            const bool thenWrote = mayHaveWritten(step.thenSteps, wrote, failsAfterWrite);
            const bool elseWrote = mayHaveWritten(step.elseSteps, wrote, failsAfterWrite);
            // Both branches start from the same state, and a write in either one counts from here
            // on.
            wrote = thenWrote || elseWrote;
            break;
        }
        case BlockStep::Kind::SelectInto:
        case BlockStep::Kind::Raise:
            failsAfterWrite = failsAfterWrite || wrote;
            break;
        case BlockStep::Kind::Exec:
        case BlockStep::Kind::SetContext:
            // The test comes before wrote is set, so a lone write does not count as failing after
            // itself, while a second one does.
            failsAfterWrite = failsAfterWrite || wrote;
            wrote = true;
            break;
        case BlockStep::Kind::Call:
            // The routine's body may write more than once.
            failsAfterWrite = true;
            wrote = true;
            break;
        }
    }
    return wrote;
}

// Tells whether a failure could leave part of the block's writes behind. SelectInto then Exec
// gives false, as nothing is written before either can fail; Exec then Exec, or any Call, gives
// true.
bool undoAsWhole(const std::vector<BlockStep> &steps)
{
    bool failsAfterWrite = false;
    mayHaveWritten(steps, false, failsAfterWrite);
    return failsAfterWrite;
}

} // namespace

// The catalog is not owned and may be null; compileCall() then knows only the two built-in
// procedures.
OracleTranslator::OracleTranslator(Dialect dialect, const RoutineCatalog *catalog)
    : m_dialect(dialect), m_catalog(catalog)
{
}

TranslationPtr OracleTranslator::translate(const QString &oracleSql)
{
    if (const TranslationPtr *cached = m_cache.find(oracleSql))
        return *cached;
    // A text that fails to translate throws here, before the insert, so it is parsed again the
    // next time.
    TranslationPtr translation = compile(oracleSql);
    if (translation->kind == Translation::Kind::SetRole)
        return translation; // never keep a password around
    // The cache is emptied as a whole: the 4097th distinct text clears it and becomes its only
    // entry.
    if (m_cache.size() >= cacheLimit)
        m_cache.clear();
    m_cache.insert(oracleSql, translation);
    return translation;
}

// Cached by the routine's name alone, so a changed body under the same name is not seen until
// clearCache(). A body that fails to parse or is no block is not cached and throws again on each
// request.
TranslationPtr OracleTranslator::procedureBody(const RoutineInfo &routine)
{
    const auto it = m_procedures.constFind(routine.name);
    if (it != m_procedures.constEnd())
        return it.value();
    TranslationPtr translation;
    try {
        translation = compile(routine.body);
    } catch (const TranslationError &e) {
        // Offsets in the inner message refer to the routine's body and not to the calling
        // statement, so the routine is named.
        throw TranslationError(QStringLiteral("in routine %1: %2").arg(routine.name, e.message()));
    }
    if (translation->kind != Translation::Kind::Block)
        throw TranslationError(QStringLiteral("the body of procedure %1 is not a BEGIN ... END block").arg(routine.name));
    m_procedures.insert(routine.name, translation);
    return translation;
}

void OracleTranslator::clearCache()
{
    m_cache.clear();
    m_procedures.clear();
    m_functionBodies.clear();
}

// The callback captures this, so a generator must not outlive the translator.
SqlGenerator OracleTranslator::generator() const
{
    return SqlGenerator(m_dialect, m_catalog, [this](const RoutineInfo &r) { return functionBody(r); });
}

// Parses a function's body as one expression, once per name. It is const because compile() is,
// which is why its cache is mutable.
ExprPtr OracleTranslator::functionBody(const RoutineInfo &routine) const
{
    const auto it = m_functionBodies.constFind(routine.name);
    if (it != m_functionBodies.constEnd())
        return it.value();
    ExprPtr body;
    try {
        body = SqlParser(routine.body).parseStandaloneExpression();
    } catch (const TranslationError &e) {
        throw TranslationError(QStringLiteral("in routine %1: %2").arg(routine.name, e.message()));
    }
    m_functionBodies.insert(routine.name, body);
    return body;
}

TranslationPtr OracleTranslator::compile(const QString &oracleSql) const
{
    StatementPtr statement = SqlParser(oracleSql).parseStatement();
    Translation out;
    switch (statement->kind) {
    case Statement::Kind::Block:
        out.kind = Translation::Kind::Block;
        out.steps = compileBlock(statement->block);
        // Needs the finished steps, since it walks every nested branch.
        out.undoAsWhole = undoAsWhole(out.steps);
        break;
    case Statement::Kind::SetRole:
        out.kind = Translation::Kind::SetRole;
        out.roleName = statement->roleName;
        out.rolePassword = statement->rolePassword;
        break;
    default:
        out.kind = Translation::Kind::Statement;
        out.sql = generator().statement(*statement);
        break;
    }
    return TranslationPtr::make(std::move(out));
}

std::vector<BlockStep> OracleTranslator::compileBlock(const std::vector<PlStatement> &block) const
{
    std::vector<BlockStep> steps;
    for (const PlStatement &p : block) {
        BlockStep step;
        switch (p.kind) {
        case PlStatement::Kind::Sql:
            step.kind = BlockStep::Kind::Exec;
            step.sql = generator().statement(*p.sql);
            break;
        case PlStatement::Kind::SelectInto:
            step.kind = BlockStep::Kind::SelectInto;
            step.sql = generator().query(*p.query);
            step.intoNames = p.into;
            break;
        case PlStatement::Kind::If:
            step = compileIf(p, 0);
            break;
        case PlStatement::Kind::Call:
            step = compileCall(*p.call);
            break;
        case PlStatement::Kind::Null:
            step.kind = BlockStep::Kind::Nothing;
            break;
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

// Turns an IF ... ELSIF ... ELSE chain into nested two-way steps, one condition per level. With
// conditions c0, c1 and branches b0, b1, b2, the result is c0 ? b0 : (c1 ? b1 : b2). A branch
// beyond the number of conditions is the ELSE; without one the last elseSteps stays empty.
BlockStep OracleTranslator::compileIf(const PlStatement &statement, size_t branch) const
{
    BlockStep step;
    step.kind = BlockStep::Kind::If;
    step.sql = generator().condition(statement.conditions[branch]);
    step.bindCondition = BindCondition::from(statement.conditions[branch]);
    step.thenSteps = compileBlock(statement.branches[branch]);
    if (branch + 1 < statement.conditions.size())
        step.elseSteps.push_back(compileIf(statement, branch + 1));
    else if (statement.branches.size() > statement.conditions.size())
        step.elseSteps = compileBlock(statement.branches.back());
    return step;
}

// Resolves a procedure call, trying the two built-in names before the catalog, so a catalog
// routine with one of those names is not reached from here.
BlockStep OracleTranslator::compileCall(const Expr &call) const
{
    const QString name = call.name.lowerJoined();
    BlockStep step;
    if (name == QLatin1String("raise_application_error")) {
        if (call.args.size() < 2)
            throw TranslationError(QStringLiteral("RAISE_APPLICATION_ERROR needs a code and a message"));
        step.kind = BlockStep::Kind::Raise;
        // Only the first two arguments are used; further ones are accepted and dropped.
        step.sql = generator().values({call.args[0], call.args[1]});
        return step;
    }
    if (name == QLatin1String("dbms_session.set_context")) {
        if (call.args.size() != 3)
            throw TranslationError(QStringLiteral("DBMS_SESSION.SET_CONTEXT needs a namespace, an attribute and a value"));
        step.kind = BlockStep::Kind::SetContext;
        step.sql = generator().values(call.args);
        return step;
    }
    const RoutineInfo *routine = m_catalog ? m_catalog->findRoutine(name) : nullptr;
    if (!routine)
        throw TranslationError(QStringLiteral("unknown routine %1 at offset %2").arg(call.name.parts.join(u'.')).arg(call.offset));
    if (routine->isFunction)
        throw TranslationError(QStringLiteral("function %1 called as a procedure").arg(routine->name));
    // The count must match exactly; no defaults are filled in for missing arguments.
    if (qsizetype(call.args.size()) != routine->parameters.size())
        throw TranslationError(QStringLiteral("%1 takes %2 argument(s), %3 given").arg(routine->name).arg(routine->parameters.size()).arg(call.args.size()));
    if (routine->body.isEmpty()) {
        // The engine has the procedure itself.
        step.kind = BlockStep::Kind::Exec;
        step.sql = generator().call(routine->nativeName, call.args);
        return step;
    }
    // Only the name is stored and the body is not compiled here, so procedures that call
    // themselves or each other do not send the translation into endless recursion.
    step.kind = BlockStep::Kind::Call;
    step.routine = routine->name;
    // The arguments become a query for their values; without arguments the step has no SQL.
    if (!call.args.empty())
        step.sql = generator().values(call.args);
    return step;
}

} // namespace korva::db
