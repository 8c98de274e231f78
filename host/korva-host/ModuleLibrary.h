#pragma once

#include <QLibrary>
#include <QString>

class QSqlDatabase;

namespace korva::host {

// libfichatecnica.so, loaded, with its three exports. On destruction it calls
// LibExit when DBSync ran and LibExit did not, then unloads the library.
class ModuleLibrary {
public:
    explicit ModuleLibrary(const QString &path); // throws HostError
    ~ModuleLibrary();
    ModuleLibrary(const ModuleLibrary &) = delete;
    ModuleLibrary &operator=(const ModuleLibrary &) = delete;

    QString fileName() const { return m_library.fileName(); }

    // The module's errors arrive as HostError with the module's text.
    void dbSync(QSqlDatabase &connection);
    void exFichaTecnica(bool modal);
    void libExit();

private:
    using DBSyncFunction = void (*)(void *, void *, void *);
    using ExFichaTecnicaFunction = void (*)(void *, bool);
    using LibExitFunction = void (*)();

    template <typename F>
    F resolve(const char *name);

    QLibrary m_library;
    DBSyncFunction m_dbSync = nullptr;
    ExFichaTecnicaFunction m_exFichaTecnica = nullptr;
    LibExitFunction m_libExit = nullptr;
    bool m_synced = false;
    bool m_exited = false;
};

} // namespace korva::host
