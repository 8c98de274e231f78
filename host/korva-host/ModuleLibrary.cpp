#include "ModuleLibrary.h"

#include "HostError.h"

#include <QSqlDatabase>

namespace korva::host {

namespace {

// The module's exception object lives in the module's code: copy its text into an
// error of our own before anything can unload the library under it.
template <typename Call>
void callModule(const char *name, Call call)
{
    try {
        call();
    } catch (const std::exception &error) {
        throw HostError(QString::fromUtf8(error.what()));
    } catch (...) {
        throw HostError(QStringLiteral("%1 failed with an unknown error").arg(QLatin1String(name)));
    }
}

} // namespace

ModuleLibrary::ModuleLibrary(const QString &path) : m_library(path)
{
    if (!m_library.load())
        throw HostError(QStringLiteral("cannot load the module: %1").arg(m_library.errorString()));
    m_dbSync = resolve<DBSyncFunction>("DBSync");
    m_exFichaTecnica = resolve<ExFichaTecnicaFunction>("Ex_F_FichaTecnica");
    m_libExit = resolve<LibExitFunction>("LibExit");
}

ModuleLibrary::~ModuleLibrary()
{
    if (m_synced && !m_exited) {
        try {
            libExit();
        } catch (...) {
            // Already on the way out of an error; that one is what gets reported.
        }
    }
    m_library.unload();
}

template <typename F>
F ModuleLibrary::resolve(const char *name)
{
    const auto function = reinterpret_cast<F>(m_library.resolve(name));
    if (!function) {
        const QString message = QStringLiteral("%1 does not export %2").arg(m_library.fileName(), QLatin1String(name));
        m_library.unload();
        throw HostError(message);
    }
    return function;
}

void ModuleLibrary::dbSync(QSqlDatabase &connection)
{
    m_synced = true; // LibExit is due even when DBSync fails half-way
    callModule("DBSync", [&] { m_dbSync(nullptr, &connection, nullptr); });
}

void ModuleLibrary::exFichaTecnica(bool modal)
{
    callModule("Ex_F_FichaTecnica", [&] { m_exFichaTecnica(nullptr, modal); });
}

void ModuleLibrary::libExit()
{
    m_exited = true;
    callModule("LibExit", [&] { m_libExit(); });
}

} // namespace korva::host
