#pragma once

#include "ModuleSessionScope.h"

#include <functional>
#include <memory>

namespace korva::db {
class Database;
}

namespace korva::sheets {
class TF_FichaTecnica;
class TF_FichaTecnicaDetalhe;
} // namespace korva::sheets

namespace korva::bench {

// The sheet list (TF_FichaTecnica, created as the application creates it) in the
// module's world on the bench's connection.
class SheetListWorld {
public:
    explicit SheetListWorld(korva::db::Database &bench);
    ~SheetListWorld();
    SheetListWorld(const SheetListWorld &) = delete;
    SheetListWorld &operator=(const SheetListWorld &) = delete;

    ModuleSessionScope &session() { return m_session; }
    korva::sheets::TF_FichaTecnica &list() { return *m_list; }

    // The list holds only these sheets (a run of keys), the first one current.
    void showSheets(double first, double last);
    // Opens the sheet editor on that sheet as "Altera" does, runs work on it while it is
    // shown and closes it with "Sair". Throws what work threw, and BenchError when the
    // editor showed a message box or was not shown.
    void edit(double sheet, const std::function<void(korva::sheets::TF_FichaTecnicaDetalhe &)> &work);

private:
    ModuleSessionScope m_session;
    std::unique_ptr<korva::sheets::TF_FichaTecnica> m_list;
};

} // namespace korva::bench
