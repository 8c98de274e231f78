#pragma once

#include "C_Filter5.h"

class QLabel;
class QLineEdit;
class QToolButton;

namespace korva::db {
class Query;
}

namespace korva::sheets {

// Copies a technical sheet into a new one under a new description: the origin is
// looked up by its code, the copy itself is the server routine's. OK closes the
// window once the copy is made; an error leaves it open with its input.
class TF_FichaTecnicaCopiar : public korva::forms::TFilter5 {
    Q_OBJECT

public:
    explicit TF_FichaTecnicaCopiar(QWidget *parent = nullptr);
    ~TF_FichaTecnicaCopiar() override;

    QLabel *Label1 = nullptr;
    QLineEdit *EdFichaOrigem = nullptr;
    QToolButton *b_ficha = nullptr;
    QLabel *lbDescricaoFicha = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *EdDescricaoNovaFicha = nullptr;

    virtual void b_fichaClick();
    virtual void EdFichaOrigemKeyDown(int &key, Qt::KeyboardModifiers shift);
    virtual void EdFichaOrigemExit();
    void SpeedButton2Click() override;

    static const QString CopiaEfetuada;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    // The id of the origin sheet by its code; refuses an unknown code.
    double idFichaOrigem();
    void checkDescription();
    void copy(double idOrigem);
};

// What the sheet list's "&Copiar" does: the copy window, owned by the list, opens on
// the list's current sheet; after OK the list says so and reads its rows again
// (which drops its marks). The window is released on every way out. True after OK.
bool copiarFichaTecnica(QWidget *owner, korva::db::Query &mainTable);

} // namespace korva::sheets
