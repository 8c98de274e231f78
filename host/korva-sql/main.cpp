/*
 * Runs the korva-sql command from arguments to exit status. Arguments are parsed first, then
 * standard output is opened, and then either the help text is printed or SqlTool does the work.
 * Exceptions end up in fail(), which prints one line and passes the status through; the specific
 * handlers must stand before the one for std::exception, their base.
 */
#include "SqlTool.h"
#include "SqlToolOptions.h"
#include "ToolError.h"
#include "UsageError.h"

#include <DatabaseError.h>

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

namespace {

constexpr int failureStatus = 1;
constexpr int usageStatus = 2;

// Line breaks inside the message become spaces, so an error stays on one line.
int fail(const QString &message, int status)
{
    QString line = message.trimmed();
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::fprintf(stderr, "korva-sql: %s\n", line.toUtf8().constData());
    return status;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv); // the SQL drivers are plug-ins
    using namespace korva::sqltool;
    try {
        const SqlToolOptions options = SqlToolOptions::parse(app.arguments().mid(1));
        QFile out;
        if (!out.open(stdout, QIODevice::WriteOnly))
            return fail(QStringLiteral("cannot write to standard output"), failureStatus);
        if (options.help) {
            out.write(SqlToolOptions::helpText().toUtf8());
            return 0;
        }
        // SqlTool keeps references to options and out, so both must outlive run().
        SqlTool(options, out).run();
        return 0;
    } catch (const UsageError &error) {
        return fail(error.message(), usageStatus);
    } catch (const ToolError &error) {
        return fail(error.message(), failureStatus);
    } catch (const korva::db::DatabaseError &error) {
        return fail(error.message(), failureStatus);
    } catch (const std::exception &error) {
        return fail(QString::fromUtf8(error.what()), failureStatus);
    }
}
