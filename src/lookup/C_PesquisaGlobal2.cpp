/*
 * Sets up a column search dialog with its search button and nine comparison operators, and leaves
 * the search itself to the base class. Open passes its arguments straight to run, and the button
 * handler to search. The grid's key presses are watched through an event filter, so that Enter
 * confirms the current row as the OK button does.
 */
#include "C_PesquisaGlobal2.h"

#include "DbGrid.h"
#include "HandlerGuard.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace korva {

TF_PesquisaGlobal2 *F_PesquisaGlobal2 = nullptr;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget *parent)
    : ColumnSearchDialog({{QStringLiteral("B_Pesquisa"), QStringLiteral("&Pesquisar"), QString(),
                           QStringLiteral("&Pesquisar")},
                          {QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
                           QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
                           QStringLiteral(">="), QStringLiteral("<>")},
                          false},
                         parent)
    , B_Pesquisa(searchButton())
{
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    setCentredOnScreen(true);
    DBGrid1->installEventFilter(this);
}

TF_PesquisaGlobal2::~TF_PesquisaGlobal2() = default;

QVariant TF_PesquisaGlobal2::Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style)
{
    return run(SQL, ResultField, DefaultField, DefaultOperator, Style, QString());
}

void TF_PesquisaGlobal2::B_PesquisaClick()
{
    search(false);
}

void TF_PesquisaGlobal2::DBGrid1KeyDown(int key)
{
    // Qt reports the main key as Key_Return and the keypad one as Key_Enter, so both are tested.
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        B_OKClick();
}

void TF_PesquisaGlobal2::FormShow()
{
    // isVisibleTo ignores whether the dialog itself is on screen yet, so it tells whether the box
    // will show with it.
    if (Word_Search->isVisibleTo(this) && Word_Search->isEnabled())
        Word_Search->setFocus();
}

bool TF_PesquisaGlobal2::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        ui::guarded([this, key] { DBGrid1KeyDown(key); });
    }
    // The key press is not consumed here; the base class still decides whether the grid gets it.
    return ColumnSearchDialog::eventFilter(watched, event);
}

} // namespace korva
