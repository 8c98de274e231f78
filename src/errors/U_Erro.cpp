/*
 * Turns exceptions into text and shows them in a frameless dialog. Translate() picks the route:
 * text containing CTB_ONLINE records and lists accounting inconsistencies, while other text joins
 * a queue that showMessage() works through one message at a time. MensagemDoServidor() asks the
 * database for the wording to display and falls back to the raw text, so that a lost connection
 * can still be reported. The raw text stays in sMensagemTecnica for the copy action, which puts
 * both versions on the clipboard.
 */
#include "U_Erro.h"

#include "DatabaseError.h"
#include "EKorvaError.h"
#include "ErrorStatements.h"
#include "FormFactory.h"
#include "ClipboardService.h"
#include "HandlerGuard.h"
#include "ModalService.h"
#include "Query.h"
#include "U_Datamodule_Library.h"
#include "U_ProcessarContabilizacaoInconsistencia.h"
#include "UiServices.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScreen>
#include <QToolButton>
#include <memory>

namespace korva {

TF_Erro *F_Erro = nullptr;

namespace {

const QColor Navy(0, 0, 128);

// Throws when there is no data module. MensagemDoServidor() catches that and falls back to the raw
// text, while ProcessarInconsistencias() lets it through to its caller.
korva::db::Database &sessao()
{
    if (!DataModule_Library)
        throw EKorvaError(QStringLiteral("DataModule_Library não existe."));
    return DataModule_Library->Database1;
}

// The list goes once pending messages are handled, as a window released from its own
// handler must.
struct DeleteLater {
    void operator()(QObject *object) const { object->deleteLater(); }
};

// Holds the flag true for its own lifetime, so that an exception out of showMessage() resets it
// too. With the flag stuck at true, later errors would be queued and not shown.
class ShowingScope {
public:
    explicit ShowingScope(bool &flag) : m_flag(flag) { m_flag = true; }
    ~ShowingScope() { m_flag = false; }
    ShowingScope(const ShowingScope &) = delete;
    ShowingScope &operator=(const ShowingScope &) = delete;

private:
    bool &m_flag;
};

QPixmap backgroundPicture(QSize size)
{
    QPixmap picture(size);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    QLinearGradient band(0, 0, 150, 0);
    band.setColorAt(0, QColor(0, 0, 128));
    band.setColorAt(1, QColor(214, 222, 240));
    painter.fillRect(QRect(0, 0, 150, size.height()), band);
    painter.setPen(QPen(Navy, 2));
    // For 479 by 208 the outline runs from (1, 1) to (478, 207), so a pen 2 wide reaches the edges
    // without being cut off.
    painter.drawRect(QRect(QPoint(1, 1), size - QSize(2, 2)));
    return picture;
}

QPixmap iconPicture(QSize size)
{
    QPixmap picture(size);
    // A new pixmap holds undefined pixels, so it is cleared before anything is drawn; transparency
    // lets the background show around the triangle.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangle;
    triangle.moveTo(size.width() / 2.0, 3);
    triangle.lineTo(size.width() - 3, size.height() - 4);
    triangle.lineTo(3, size.height() - 4);
    triangle.closeSubpath();
    painter.fillPath(triangle, QColor(230, 170, 20));
    painter.setPen(QPen(Navy, 2));
    painter.drawPath(triangle);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(28);
    painter.setFont(font);
    painter.drawText(QRect(0, 12, size.width(), size.height() - 14), Qt::AlignCenter, QStringLiteral("!"));
    return picture;
}

} // namespace

QString errorText(const std::exception &error)
{
    // The two known types carry their message as a QString. Other exceptions offer only the bytes
    // of what(), which are read as UTF-8.
    if (const auto *korvaError = dynamic_cast<const EKorvaError *>(&error))
        return korvaError->message();
    if (const auto *databaseError = dynamic_cast<const korva::db::DatabaseError *>(&error))
        return databaseError->message();
    return QString::fromUtf8(error.what());
}

TF_Erro::TF_Erro(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
    setFixedSize(479, 208);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);

    // The order matters: Image1 covers the whole dialog and later children stack above it, and
    // buildPopupMenu() needs Memo1 to exist.
    buildPictures();
    buildMemo();
    buildButton();
    buildPopupMenu();
}

TF_Erro::~TF_Erro() = default;

void TF_Erro::buildPictures()
{
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 479, 208);
    Image1->setPixmap(backgroundPicture(Image1->size()));
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(164, 14, 53, 57);
    Image2->setPixmap(iconPicture(Image2->size()));
}

void TF_Erro::buildMemo()
{
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(159, 71, 305, 90);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    QPalette palette = Memo1->palette();
    palette.setColor(QPalette::Text, Navy);
    palette.setColor(QPalette::Base, Qt::white);
    Memo1->setPalette(palette);
}

void TF_Erro::buildButton()
{
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("&OK"));
    SpeedButton1->setGeometry(270, 169, 100, 25);
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    QFont font = SpeedButton1->font();
    font.setBold(true);
    SpeedButton1->setFont(font);
    QPalette palette = SpeedButton1->palette();
    palette.setColor(QPalette::ButtonText, Navy);
    SpeedButton1->setPalette(palette);
    ui::connectGuarded(SpeedButton1, &QToolButton::clicked, this, &TF_Erro::SpeedButton1Click);
}

void TF_Erro::buildPopupMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = PopupMenu1->addAction(QStringLiteral("Copiar informações técnicas"));
    Copiarinformaestcnicas1->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    Fechar1 = PopupMenu1->addAction(QStringLiteral("Fechar"));
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    // Qt has separate codes for the main Return key and the Enter key of the keypad.
    Fechar1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    // The shortcut closes the dialog while the text box has the focus.
    Fechar1->setShortcutContext(Qt::WidgetShortcut);
    // A shortcut with widget context works only on widgets that hold the action, so the memo needs
    // it as well as the menu.
    Memo1->addAction(Fechar1);
    ui::connectGuarded(Copiarinformaestcnicas1, &QAction::triggered, this, &TF_Erro::Copiarinformaestcnicas1Click);
    ui::connectGuarded(Fechar1, &QAction::triggered, this, &TF_Erro::Fechar1Click);
    // Replaces the text box's standard edit menu with PopupMenu1.
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &position) { PopupMenu1->popup(Memo1->mapToGlobal(position)); });
}

void TF_Erro::Translate(QObject * /*sender*/, const std::exception &error)
{
    const QString text = errorText(error);
    // This route does not pass through the queue, and an exception from it leaves Translate().
    if (text.contains(QLatin1String("CTB_ONLINE"), Qt::CaseSensitive)) {
        ProcessarInconsistencias();
        return;
    }
    // The dialog cannot be shown again while it is up: the error waits for its turn.
    m_pending.push_back(text);
    // A call made while exec() is running only adds its text. If B fails while A is on screen, the
    // inner call queues B and returns, and the outer loop shows B after A is closed.
    if (m_showing)
        return;
    const ShowingScope showing(m_showing);
    while (!m_pending.empty()) {
        const QString next = m_pending.front();
        // Removed before it is shown, so that a message whose display throws is not repeated by
        // the next call.
        m_pending.pop_front();
        showMessage(next);
    }
}

void TF_Erro::showMessage(const QString &mensagemTecnica)
{
    sMensagemTecnica = mensagemTecnica;
    Memo1->setPlainText(MensagemDoServidor(mensagemTecnica));
    ui::UiServices::current().modal().exec(*this);
}

QString TF_Erro::MensagemDoServidor(const QString &mensagemTecnica)
{
    // Everything from sessao() to reading the field is inside the try, so a failed lookup does not
    // take the place of the error being reported.
    try {
        korva::db::Query query(&sessao());
        query.sql() = MensagemErroSql();
        korva::db::Param &param = query.paramByName(QStringLiteral("1"));
        param.value = mensagemTecnica;
        param.kind = korva::db::FieldKind::Text;
        query.open();
        return query.fieldByName(QStringLiteral("mensagem")).asString();
    } catch (const std::exception &) {
        // Without the server's message the user still gets the raw text.
        return mensagemTecnica;
    }
}

// Once the inconsistencies are recorded, the reset runs on both ways out: after the list closes,
// or before an exception is passed on. If the recording itself throws, no reset is made.
void TF_Erro::ProcessarInconsistencias()
{
    korva::db::Database &database = sessao();
    database.execSql(GravaInconsistenciaSql());
    try {
        // release() ends the factory's ownership, leaving this pointer with its deferred delete as
        // the one owner.
        std::unique_ptr<TF_ProcessarContabilizacaoInconsistencia, DeleteLater> form(
            korva::forms::createForm<TF_ProcessarContabilizacaoInconsistencia>().release());
        F_ProcessarContabilizacaoInconsistencia = form.get();
        // The form's constructor has already opened the query, so it must be closed first for
        // open() to run it again.
        form->Q_Inconsistencia.close();
        form->Q_Inconsistencia.open();
        // Without rows no window appears, and Translate() returns without showing a message.
        if (!form->Q_Inconsistencia.isEmpty())
            ui::UiServices::current().modal().exec(*form);
        // Cleared while the form still exists, so that the global does not point to a deleted
        // window.
        F_ProcessarContabilizacaoInconsistencia = nullptr;
    } catch (...) {
        F_ProcessarContabilizacaoInconsistencia = nullptr;
        // If this reset throws as well, its exception replaces the one being handled.
        database.execSql(ZeraInconsistenciaSql());
        throw;
    }
    database.execSql(ZeraInconsistenciaSql());
}

void TF_Erro::SpeedButton1Click()
{
    accept();
}

void TF_Erro::Fechar1Click()
{
    accept();
}

// The memo's lines, each ended by a line break, as the memo's text reads them.
QString TF_Erro::memoLinesText() const
{
    const QString text = Memo1->toPlainText();
    // "A" becomes "A\n", while "A\n" and an empty text stay as they are.
    if (text.isEmpty() || text.endsWith(u'\n'))
        return text;
    return text + u'\n';
}

void TF_Erro::Copiarinformaestcnicas1Click()
{
    // The loop adds a break to each piece. A memo showing X gives "X\n" plus one break, and the
    // empty piece adds another, so two blank lines stand before the technical heading.
    const QStringList pieces{QStringLiteral("****** Mensagem Exibida ******"), memoLinesText(), QString(),
                             QStringLiteral("****** Mensagem Técnica ******"), sMensagemTecnica};
    QString text;
    for (const QString &piece : pieces)
        text += piece + u'\n';
    ui::UiServices::current().clipboard().setText(text);
}

// Escape does not close the dialog: only OK and "Fechar" do.
void TF_Erro::keyPressEvent(QKeyEvent *event)
{
    // QDialog would reject the dialog on Escape, so the key must not reach the base class.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TF_Erro::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Subtracting the dialog's own centre turns the screen's centre into a top-left corner: with
    // 1920 by 1040 available from (0, 0), (959, 519) minus (239, 103) gives (720, 416).
    if (const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Fechar1's Return shortcut works on the memo only while it has the focus, so each showing
    // gives it back.
    Memo1->setFocus();
}

} // namespace korva
