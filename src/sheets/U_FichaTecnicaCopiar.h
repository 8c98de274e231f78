#pragma once

#include "C_Filter5.h"

#include <QString>
#include <optional>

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

    // The origin as the list hands it over: the sheet the user selected there. While
    // the origin field keeps that sheet's code, the copy is of that very sheet, also
    // where an older sheet shares its code.
    void setOrigem(double idFichaTecnica, const QString &codigo, const QString &descricao);

    virtual void b_fichaClick();
    virtual void EdFichaOrigemKeyDown(int &key, Qt::KeyboardModifiers shift);
    virtual void EdFichaOrigemExit();
    void SpeedButton2Click() override;

    static const QString CopiaEfetuada;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    // The id of the origin sheet; refuses an unknown code.
    double idFichaOrigem();
    // The selected sheet's key while the field shows its code.
    std::optional<double> chaveSelecionada() const;
    std::optional<double> idPorCodigo() const;
    std::optional<double> idPorChave(double id, QString *descricao = nullptr) const;
    void checkDescription();
    void copy(double idOrigem);

    std::optional<double> m_idSelecionada;
    QString m_codigoSelecionado;
};

// What the sheet list's "&Copiar" does: the copy window, owned by the list, opens on
// the list's current sheet; after OK the list says so and reads its rows again
// (which drops its marks). The window is released on every way out. True after OK.
bool copiarFichaTecnica(QWidget *owner, korva::db::Query &mainTable);

} // namespace korva::sheets
