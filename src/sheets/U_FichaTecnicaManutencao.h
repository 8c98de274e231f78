#pragma once

#include "BatchReplacementRules.h"
#include "C_Form5.h"
#include "DataSource.h"
#include "Query.h"

#include <QList>
#include <optional>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace korva::lookup {
class TNumEdit;
}
namespace korva::ui {
class DbGrid;
}

namespace korva::sheets {

class SelectionMarks;

// Replaces one material, or one component sheet, by another in the items of the
// marked sheets, all of them in one transaction. The origin lists the sheets whose
// items use it, one row per such item; a sheet never ends up containing itself.
class TF_FichaTecnicaManutencao : public korva::forms::TF_Single_Form5 {
    Q_OBJECT

public:
    explicit TF_FichaTecnicaManutencao(QWidget *parent = nullptr);
    ~TF_FichaTecnicaManutencao() override;

    QToolButton *btnLocalizar;
    QGroupBox *GroupBox1; // "Origem"
    QRadioButton *rdgComponente;
    QRadioButton *rdgMaterial;
    QLabel *lblTipo;
    korva::lookup::TNumEdit *edtMaterialOrigem;
    QToolButton *btnMaterial;
    QLabel *txtMaterial;
    QGroupBox *GroupBox2; // "Fichas"
    korva::ui::DbGrid *cxGridFichas;
    QGroupBox *GroupBox3; // "Material ou Componente Destino"
    QLabel *lblTipoDestino;
    korva::lookup::TNumEdit *edtMaterialDestino;
    QToolButton *btnMaterialDestino;
    QLabel *txtMaterialDestino;
    QProgressBar *ProgressBarSelecao;
    QToolButton *b_SelecionarTodos;
    QToolButton *b_DesmarcarTodos;
    QToolButton *b_InverterSelecao;
    QPushButton *Button1;

    korva::db::Query Q_Fichas;
    korva::db::DataSource DS_Fichas;
    korva::db::Query Q_ExecutaFicha;

    // The origin for which the sheets were last listed; 0 when none was.
    double vMaterialOrigemOld = 0;

    virtual void FormShow();
    virtual void rdgComponenteClick();
    virtual void rdgMaterialClick();
    virtual void btnMaterialClick();
    virtual void edtMaterialOrigemKeyDown(int &key, Qt::KeyboardModifiers shift);
    virtual void edtMaterialOrigemExit();
    virtual void btnMaterialDestinoClick();
    virtual void edtMaterialDestinoKeyDown(int &key, Qt::KeyboardModifiers shift);
    virtual void edtMaterialDestinoExit();
    virtual void btnLocalizarClick();
    virtual void b_SelecionarTodosClick();
    virtual void b_DesmarcarTodosClick();
    virtual void b_InverterSelecaoClick();
    virtual void Button1Click();


protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildOriginGroup();
    void buildSheetsGroup();
    void buildDestinationGroup();
    void connectHandlers();

    bool componente() const;
    void resetFor(const QRadioButton *kind);
    QVariant searchCode() const;
    // The description of the kind's material or sheet, or nothing when it does not exist.
    std::optional<QString> describe(double value) const;
    // Shows the warning, empties the field and its description, keeps the focus there
    // and ends the action.
    [[noreturn]] void refuseValue(korva::lookup::TNumEdit *field, QLabel *description, const QString &warning);
    QString notFound() const;
    std::optional<QString> describeOrRefuse(korva::lookup::TNumEdit *field, QLabel *description);
    QString tipoFicha(double sheet) const;
    void refuseSelfContainment(double destination);
    QList<MarkedSheet> markedSheets();
    SelectionMarks marks();
    void replace(double origin, double destination);
    void executeMarkedRows(double origin, double destination);
};

// What the sheet list's "&Manutenção" does: the batch window, owned by the
// application, shown modally and released; the list then reads its rows again (which
// drops its marks), also when the window ended with an error.
void manutencaoFichaTecnica(korva::db::Query &mainTable);

} // namespace korva::sheets
