#pragma once

#include <QDialog>
#include <QString>
#include <deque>
#include <exception>

class QAction;
class QKeyEvent;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;

namespace korva {

// The module's error dialog. Translate receives every error that escapes an event
// handler: it shows the server's message for the raw text, or, for an error of the
// online accounting run, the list of accounting inconsistencies.
class TF_Erro : public QDialog {
    Q_OBJECT

public:
    explicit TF_Erro(QWidget *parent = nullptr);
    ~TF_Erro() override;

    // Raw text of the last error handled in the dialog branch.
    QString sMensagemTecnica;

    QLabel *Image1 = nullptr;
    QLabel *Image2 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Copiarinformaestcnicas1 = nullptr;
    QAction *Fechar1 = nullptr;

    // sender: the object whose event failed (not used).
    void Translate(QObject *sender, const std::exception &error);

    virtual void SpeedButton1Click();
    virtual void Fechar1Click();
    virtual void Copiarinformaestcnicas1Click();

    // The text the user reads for a raw error text; the raw text itself when the
    // server cannot be asked.
    static QString MensagemDoServidor(const QString &mensagemTecnica);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildPictures();
    void buildMemo();
    void buildButton();
    void buildPopupMenu();
    void showMessage(const QString &mensagemTecnica);
    void ProcessarInconsistencias();
    QString memoLinesText() const;

    // Errors raised while the dialog is on screen wait here for their turn.
    std::deque<QString> m_pending;
    bool m_showing = false;
};

// The module-wide instance; owned by the module, null outside load .. LibExit.
extern TF_Erro *F_Erro;

// The text of an error as the module shows it.
QString errorText(const std::exception &error);

} // namespace korva
