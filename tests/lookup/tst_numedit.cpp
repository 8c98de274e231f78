/*
 * Drives the numeric box with real key, mouse and focus events and checks its text, selection,
 * caret, painted image, beeps and order of events. Before each test, and each data row, init()
 * builds a new window with two boxes, focuses the second one and then empties the log, so a test
 * starts with the first box unfocused. A typical test sets properties, calls enterEdit() and
 * place(), sends keys with type() and compares. The callbacks of both boxes write to the same
 * m_beeps and m_log. The expected texts rest on the default locale, which initTestCase() sets
 * before a box exists.
 */
#include "NumEdit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using korva::lookup::TNumEdit;

// The numeric edit box driven as a user drives it: a shown window with the box and a
// second box to move the focus to, the Brazilian number format, and a counted beep.
class NumEditTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void readsTheNumberFromAnyText_data();
    void readsTheNumberFromAnyText();
    void paintedAndEditedForms_data();
    void paintedAndEditedForms();
    void paintsWhereTheEditBoxPaints_data();
    void paintsWhereTheEditBoxPaints();
    void enteringSelectsAll_data();
    void enteringSelectsAll();
    void clickWhileFocusedPlacesTheCaret();
    void typing_data();
    void typing();
    void editingKeysAreNotCharacters_data();
    void editingKeysAreNotCharacters();
    void enterAndEscapeReachTheWindow();
    void controlLettersAreRefused_data();
    void controlLettersAreRefused();
    void clipboardKeysPass();
    void windowShortcutWinsOverUndo();
    void keyHandlersRunBeforeTheFilter();
    void noMoreCharactersThanFit();
    void readOnlyBoxIgnoresTyping();
    void rangeCheckKeepsTheFocus_data();
    void rangeCheckKeepsTheFocus();
    void failedRangeCheckWithoutHandlerBeeps();
    void outOfRangeHandlerMayShowAWindow();
    void rangeBoundsAreInclusive_data();
    void rangeBoundsAreInclusive();
    void noRangeLetsAnyValueLeave_data();
    void noRangeLetsAnyValueLeave();
    void switchingWindowsIsNotLeaving();
    void writingPropertiesWhileFocused();
    void writingPropertiesWithoutFocus();
    void changeAndMouseEvents();

private:
    void enterEdit();
    void place(const QString &text, int caret);
    void type(const QString &keys);
    void moveFocusAway(const QString &how);
    QImage grabReference(const QString &text, const QLineEdit &like);

    // Owns both boxes through Qt parentage, so m_edit and m_other are plain pointers that dangle
    // as soon as the window is destroyed.
    std::unique_ptr<QWidget> m_window;
    TNumEdit *m_edit = nullptr;
    TNumEdit *m_other = nullptr;
    int m_beeps = 0;
    // Focus events of both boxes in the order they arrive; entries of the second box carry the
    // prefix "other".
    QStringList m_log;
};

// Runs once, ahead of the first init(). Without it the expected comma and grouping point, as in
// "1.234,50", would depend on the machine's own locale.
void NumEditTest::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

// Qt Test uses one object for the whole run, so everything a test may have changed is rebuilt or
// reset here.
void NumEditTest::init()
{
    m_window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(m_window.get());
    // Creation order is also the tab order. With two boxes in the window, Tab and Backtab both
    // lead from one to the other, wrapping round at the ends.
    m_edit = new TNumEdit(m_window.get());
    m_edit->setObjectName(QStringLiteral("NumEdit1"));
    m_other = new TNumEdit(m_window.get());
    m_other->setObjectName(QStringLiteral("NumEdit2"));
    layout->addWidget(m_edit);
    layout->addWidget(m_other);
    m_window->resize(240, 100);

    // Reset before the handlers are attached, since counts from the preceding test would otherwise
    // carry over.
    m_beeps = 0;
    m_log.clear();
    m_edit->setBeep([this] { ++m_beeps; });
    m_other->setBeep([this] { ++m_beeps; });
    m_edit->OnEnter = [this](TNumEdit &) { m_log << QStringLiteral("enter"); };
    m_edit->OnExit = [this](TNumEdit &) { m_log << QStringLiteral("exit"); };
    m_other->OnEnter = [this](TNumEdit &) { m_log << QStringLiteral("other enter"); };
    m_other->OnExit = [this](TNumEdit &) { m_log << QStringLiteral("other exit"); };

    // A widget has the keyboard focus only while its window is active, so the wait must succeed
    // before focus is set or checked.
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // Parking the focus on the second box makes the first one paint its unfocused form and lets a
    // test observe a genuine entry.
    m_other->setFocus(Qt::OtherFocusReason);
    QVERIFY(m_other->hasFocus());
    // Drops the entries caused by showing the window and by the focus change above. The first
    // entry a test sees on entering is therefore "other exit".
    m_log.clear();
}

// Deletes the window, and the boxes with it, then clears the pointers so that none outlives its
// target.
void NumEditTest::cleanup()
{
    m_window.reset();
    m_edit = nullptr;
    m_other = nullptr;
}

// Coming from the state init() leaves, this logs "other exit" and "enter" and leaves the whole
// text selected. A failing QVERIFY returns from this helper only; the calling test goes on,
// already marked as failed.
void NumEditTest::enterEdit()
{
    m_edit->setFocus(Qt::OtherFocusReason);
    QVERIFY(m_edit->hasFocus());
}

// Puts text in the focused box; caret -1 selects all of it.
void NumEditTest::place(const QString &text, int caret)
{
    // setText() does not go through the key rules, so a test can start from texts that typing
    // could not produce. It must follow enterEdit(), because entering rewrites the text from the
    // number.
    m_edit->setText(text);
    if (caret < 0)
        m_edit->selectAll();
    else
        m_edit->setCursorPosition(caret);
}

// "\b" is Backspace, "\x7f" Delete; every other character is typed as it stands.
void NumEditTest::type(const QString &keys)
{
    // Keys go straight to the first box. For a character, keyClick() works out the key code
    // itself: '7' arrives as Qt::Key_7 and 'a' as Qt::Key_A, which the key handler test relies on.
    for (const QChar key : keys) {
        if (key == QLatin1Char('\b'))
            QTest::keyClick(m_edit, Qt::Key_Backspace);
        else if (key == QChar(0x7f))
            QTest::keyClick(m_edit, Qt::Key_Delete);
        else
            QTest::keyClick(m_edit, key.toLatin1());
    }
}

// An unknown word falls into the last branch and sets the focus by code, which is how the row "set
// focus" gets there.
void NumEditTest::moveFocusAway(const QString &how)
{
    if (how == QLatin1String("tab"))
        QTest::keyClick(m_edit, Qt::Key_Tab);
    else if (how == QLatin1String("backtab"))
        QTest::keyClick(m_edit, Qt::Key_Backtab, Qt::ShiftModifier);
    else if (how == QLatin1String("click"))
        QTest::mouseClick(m_other, Qt::LeftButton, {}, m_other->rect().center());
    else
        m_other->setFocus(Qt::OtherFocusReason);
}

// A plain edit box of the same window, place and settings, showing `text` unfocused.
QImage NumEditTest::grabReference(const QString &text, const QLineEdit &like)
{
    // As a child of the same window it inherits the same style and palette, which a pixel
    // comparison needs. It lives on the stack and detaches from the window when it is destroyed
    // here, so the window never deletes it.
    QLineEdit reference(m_window.get());
    // Keeps the reference from taking the focus by click or Tab, so it is drawn without caret or
    // selection.
    reference.setFocusPolicy(Qt::NoFocus);
    // Equal size is a precondition for equal images; the remaining setters copy what else changes
    // the drawing.
    reference.setGeometry(like.geometry());
    reference.setFont(like.font());
    reference.setFrame(like.hasFrame());
    reference.setAlignment(like.alignment());
    reference.setEnabled(like.isEnabled());
    reference.setText(text);
    reference.show();
    return reference.grab().toImage();
}

void NumEditTest::readsTheNumberFromAnyText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");

    // A minus counts only as the first character, so here it is skipped and the digits join to
    // 123.
    QTest::newRow("minus inside") << "12-3" << 123.0;
    // The first comma is the decimal separator and later ones are dropped: "-1,2,3" reads as
    // -1,23.
    QTest::newRow("second separators skipped") << "-1,2,3" << -1.23;
    QTest::newRow("letters alone") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    // The grouping point is skipped like a letter, leaving 1234,5.
    QTest::newRow("grouped") << "1.234,5" << 1234.5;
    QTest::newRow("minus only counts first") << "5-" << 5.0;
}

void NumEditTest::readsTheNumberFromAnyText()
{
    QFETCH(QString, text);
    QFETCH(double, value);

    m_edit->setText(text);
    QCOMPARE(m_edit->Value(), value);
}

// "painted" is what the unfocused box shows and "edited" what it holds once entered. Only the
// painted form is ever grouped, and only when the separator column is true.
void NumEditTest::paintedAndEditedForms_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("separator");
    QTest::addColumn<QString>("painted");
    QTest::addColumn<QString>("edited");

    QTest::newRow("grouped") << 1234.5 << 2 << true << "1.234,50" << "1234,50";
    QTest::newRow("not grouped") << 1234.5 << 2 << false << "1234,50" << "1234,50";
    // Both forms round the same way: -1234567.891 with two decimals ends in ",89".
    QTest::newRow("negative millions") << -1234567.891 << 2 << true << "-1.234.567,89" << "-1234567,89";
    QTest::newRow("whole page number") << 12345.0 << 0 << true << "12.345" << "12345";
    QTest::newRow("zero") << 0.0 << 2 << true << "0,00" << "0,00";
}

void NumEditTest::paintedAndEditedForms()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(bool, separator);
    QFETCH(QString, painted);
    QFETCH(QString, edited);

    // The column is int because QFETCH needs the exact column type; the cast narrows it to what
    // the setter takes.
    m_edit->setDecimals(quint8(decimals));
    m_edit->setShowSeparator(separator);
    m_edit->setValue(value);

    QCOMPARE(m_edit->paintedText(), painted);
    // Must come before enterEdit(), as the grouped form is painted only without the focus. The
    // text check above covers the string, this one the pixels.
    QCOMPARE(m_edit->grab().toImage(), grabReference(painted, *m_edit));

    enterEdit();
    QCOMPARE(m_edit->text(), edited);
    QCOMPARE(m_edit->selectedText(), edited);
}

void NumEditTest::paintsWhereTheEditBoxPaints_data()
{
    // Alignment travels as int and is turned back into Qt::Alignment in the test.
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("frame");

    QTest::newRow("right") << int(Qt::AlignRight) << true << true;
    QTest::newRow("left") << int(Qt::AlignLeft) << true << true;
    QTest::newRow("centre") << int(Qt::AlignHCenter) << true << true;
    QTest::newRow("disabled is grey") << int(Qt::AlignRight) << false << true;
    QTest::newRow("no border") << int(Qt::AlignLeft) << true << false;
}

// Unfocused, the box paints the number exactly where and how a plain edit box would
// show the same text, so nothing moves when the focus arrives.
void NumEditTest::paintsWhereTheEditBoxPaints()
{
    QFETCH(int, alignment);
    QFETCH(bool, enabled);
    QFETCH(bool, frame);

    m_edit->setAlignment(Qt::Alignment(alignment));
    m_edit->setEnabled(enabled);
    m_edit->setFrame(frame);
    // A number of at least 1000 is needed here, otherwise the grouped and ungrouped forms would be
    // the same text.
    m_edit->setValue(98765.4);

    const QImage painted = m_edit->grab().toImage();
    QCOMPARE(painted, grabReference(QStringLiteral("98.765,40"), *m_edit));
    // Counter-check: the image without the grouping point must differ. It shows that the
    // comparison above can tell the two forms apart and does not merely match blank boxes.
    QVERIFY(painted != grabReference(QStringLiteral("98765,40"), *m_edit));
}

void NumEditTest::enteringSelectsAll_data()
{
    QTest::addColumn<QString>("how");

    QTest::newRow("tab") << "tab";
    QTest::newRow("backtab") << "backtab";
    QTest::newRow("click") << "click";
    QTest::newRow("set focus") << "set focus";
}

void NumEditTest::enteringSelectsAll()
{
    QFETCH(QString, how);

    // Entering parses this text and writes the number back in edit form with the default two
    // decimals: "1.234,5" is read as 1234.5 and becomes "1234,50".
    m_edit->setText(QStringLiteral("1.234,5"));
    if (how == QLatin1String("tab"))
        QTest::keyClick(m_other, Qt::Key_Tab);
    else if (how == QLatin1String("backtab"))
        QTest::keyClick(m_other, Qt::Key_Backtab, Qt::ShiftModifier);
    else if (how == QLatin1String("click"))
        QTest::mouseClick(m_edit, Qt::LeftButton, {}, QPoint(6, m_edit->height() / 2));
    else
        m_edit->setFocus(Qt::OtherFocusReason);

    QVERIFY(m_edit->hasFocus());
    QCOMPARE(m_edit->text(), QStringLiteral("1234,50"));
    QCOMPARE(m_edit->selectedText(), QStringLiteral("1234,50"));
    // The box being left reports before the one being entered, and one entry gives exactly one
    // "enter".
    QCOMPARE(m_log, QStringList({"other exit", "enter"}));
}

void NumEditTest::clickWhileFocusedPlacesTheCaret()
{
    enterEdit();
    QVERIFY(m_edit->hasSelectedText());

    // The text is right-aligned by default, so a point 4 pixels from the right edge lies behind
    // the last digit. The click must drop the selection made on entering and put the caret at the
    // end, 4 for "0,00".
    QTest::mouseClick(m_edit, Qt::LeftButton, {}, QPoint(m_edit->width() - 4, m_edit->height() / 2));

    QVERIFY(!m_edit->hasSelectedText());
    QCOMPARE(m_edit->cursorPosition(), m_edit->text().size());
}

void NumEditTest::typing_data()
{
    // Each row places "text" with the caret, types "keys" and gives the resulting text, caret and
    // number of beeps. A caret of -1 selects everything, so the first key replaces the text.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedCaret");
    QTest::addColumn<int>("beeps");

    QTest::newRow("minus makes 25 negative") << "25" << 0 << 2 << "-" << "-25" << 3 << 0;
    QTest::newRow("minus again makes it positive") << "-25" << 0 << 3 << "-" << "25" << 2 << 0;
    QTest::newRow("minus twice gives the number back") << "25,00" << 2 << 5 << "--" << "25,00" << 5 << 0;
    // Caret 2 in the 7 characters of "1234,00" is 5 from the end. After the sign is added the
    // length is 8, so the caret moves to 3.
    QTest::newRow("minus keeps the caret's distance from the end") << "1234,00" << 2 << 2 << "-" << "-1234,00" << 3 << 0;
    // The caret stood 3 from the end, but "25" has only 2 characters, so it stops at 0.
    QTest::newRow("minus with the caret before the sign") << "-25" << 0 << 0 << "-" << "25" << 0 << 0;
    // Zero has no negative form, so the key is accepted without a beep and leaves text and caret
    // alone.
    QTest::newRow("minus into zero changes nothing") << "0,00" << 2 << 4 << "-" << "0,00" << 4 << 0;
    // With everything selected the minus is not a sign change of 25; it starts a new number.
    QTest::newRow("minus over the whole text replaces it") << "25,00" << 2 << -1 << "-" << "-" << 1 << 0;
    QTest::newRow("minus into empty text") << "" << 2 << 0 << "-5" << "-5" << 2 << 0;
    QTest::newRow("full stop becomes a comma") << "12" << 2 << 2 << "." << "12," << 3 << 0;
    QTest::newRow("comma") << "12" << 2 << 2 << "," << "12," << 3 << 0;
    // A second separator is never inserted. The key jumps behind the comma that is there, from
    // either side, and does not beep.
    QTest::newRow("separator moves the caret behind the existing one") << "12,50" << 2 << 0 << "," << "12,50" << 3 << 0;
    QTest::newRow("full stop moves it back from the end") << "12,50" << 2 << 5 << "." << "12,50" << 3 << 0;
    QTest::newRow("separator over the whole text replaces it") << "12,50" << 2 << -1 << "," << "," << 1 << 0;
    // Inserting gives "1,2345", which is cut to the two decimals allowed: "1,23".
    QTest::newRow("separator keeps Decimals digits behind it") << "12345" << 2 << 1 << "," << "1,23" << 2 << 0;
    QTest::newRow("separator at the end") << "123" << 2 << 3 << "," << "123," << 4 << 0;
    QTest::newRow("Decimals 0 refuses the comma") << "12" << 0 << 2 << "," << "12" << 2 << 1;
    QTest::newRow("Decimals 0 refuses the full stop") << "12" << 0 << 2 << "." << "12" << 2 << 1;
    // At the very end there is no digit to push out, so the key is refused with a beep.
    QTest::newRow("full decimal part refuses a digit at the end") << "5,25" << 2 << 4 << "7" << "5,25" << 4 << 1;
    QTest::newRow("Backspace at the end of a full decimal part") << "5,25" << 2 << 4 << "\b" << "5,2" << 3 << 0;
    QTest::newRow("after Backspace a digit fits again") << "5,25" << 2 << 4 << "\b7" << "5,27" << 4 << 0;
    // "5,25" becomes "5,725" and loses its last digit, giving "5,72" with the caret behind the new
    // 7.
    QTest::newRow("digit inside a full decimal part pushes out the last") << "5,25" << 2 << 2 << "7" << "5,72" << 3 << 0;
    QTest::newRow("Backspace inside a full decimal part deletes one") << "5,25" << 2 << 3 << "\b" << "5,5" << 2 << 0;
    QTest::newRow("integer digits are free") << "5,25" << 2 << 1 << "3" << "53,25" << 2 << 0;
    // Nothing may be put before the sign, as a minus that is not first would no longer count when
    // the text is read.
    QTest::newRow("negative refuses a digit before its sign") << "-25" << 0 << 0 << "1" << "-25" << 0 << 1;
    QTest::newRow("negative refuses Backspace before its sign") << "-25" << 0 << 0 << "\b" << "-25" << 0 << 1;
    QTest::newRow("digit after the sign") << "-25" << 0 << 1 << "1" << "-125" << 2 << 0;
    QTest::newRow("letter refused") << "12" << 2 << 2 << "a" << "12" << 2 << 1;
    QTest::newRow("space refused") << "12" << 2 << 2 << " " << "12" << 2 << 1;
    QTest::newRow("plus refused") << "12" << 2 << 2 << "+" << "12" << 2 << 1;
    QTest::newRow("digit replaces the whole text") << "25,00" << 2 << -1 << "7" << "7" << 1 << 0;
    QTest::newRow("a number typed from nothing") << "" << 2 << 0 << "1234.5" << "1234,5" << 6 << 0;
    // The 9 is refused because the decimal part is full and the x because it is a letter, one beep
    // each.
    QTest::newRow("each refused key beeps") << "5,25" << 2 << 4 << "9x" << "5,25" << 4 << 2;
}

void NumEditTest::typing()
{
    QFETCH(QString, text);
    QFETCH(int, decimals);
    QFETCH(int, caret);
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    QFETCH(int, expectedCaret);
    QFETCH(int, beeps);

    // The order matters: changing Decimals in the focused box rewrites and selects its text, and
    // entering does so too, so the row's text and caret go in last.
    m_edit->setDecimals(quint8(decimals));
    enterEdit();
    place(text, caret);

    type(keys);

    QCOMPARE(m_edit->text(), expected);
    QCOMPARE(m_edit->cursorPosition(), expectedCaret);
    QCOMPARE(m_beeps, beeps);
}

void NumEditTest::editingKeysAreNotCharacters_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedCaret");

    // Deleting the integer part is allowed and leaves ",25"; no zero is put back while editing.
    QTest::newRow("Delete") << int(Qt::Key_Delete) << 0 << ",25" << 0;
    QTest::newRow("Left") << int(Qt::Key_Left) << 2 << "5,25" << 1;
    QTest::newRow("Home") << int(Qt::Key_Home) << 4 << "5,25" << 0;
    QTest::newRow("End") << int(Qt::Key_End) << 0 << "5,25" << 4;
}

void NumEditTest::editingKeysAreNotCharacters()
{
    QFETCH(int, key);
    QFETCH(int, caret);
    QFETCH(QString, expected);
    QFETCH(int, expectedCaret);

    enterEdit();
    place(QStringLiteral("5,25"), caret);
    QTest::keyClick(m_edit, Qt::Key(key));

    QCOMPARE(m_edit->text(), expected);
    QCOMPARE(m_edit->cursorPosition(), expectedCaret);
    // These keys carry no number character, so treating them like refused letters would show up
    // here as a beep.
    QCOMPARE(m_beeps, 0);
}

// Enter and Esc are the window's keys (next control, close): the box lets them through.
void NumEditTest::enterAndEscapeReachTheWindow()
{
    // A filter on the window sees the keys the box leaves unaccepted, because Qt then passes them
    // on to the parent. Returning false lets them continue on their way.
    class KeyRecorder : public QObject {
    public:
        QList<int> keys;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::KeyPress)
                keys << static_cast<QKeyEvent *>(event)->key();
            return false;
        }
    } recorder;
    m_window->installEventFilter(&recorder);
    enterEdit();

    QTest::keyClick(m_edit, Qt::Key_Return);
    QTest::keyClick(m_edit, Qt::Key_Escape);

    QCOMPARE(recorder.keys, QList<int>({Qt::Key_Return, Qt::Key_Escape}));
    QCOMPARE(m_beeps, 0);
    // Neither key alters the box: the text is still the one it had on entering.
    QCOMPARE(m_edit->text(), QStringLiteral("0,00"));
}

void NumEditTest::controlLettersAreRefused_data()
{
    // A plain edit box acts on several of these, for instance select all and undo. Here each one
    // must do nothing but beep.
    QTest::addColumn<int>("key");

    QTest::newRow("Ctrl+A") << int(Qt::Key_A);
    QTest::newRow("Ctrl+Z") << int(Qt::Key_Z);
    QTest::newRow("Ctrl+Y") << int(Qt::Key_Y);
    QTest::newRow("Ctrl+K") << int(Qt::Key_K);
}

void NumEditTest::controlLettersAreRefused()
{
    QFETCH(int, key);

    enterEdit();
    // The caret stands inside the text with nothing selected, so a Ctrl+A that got through would
    // show as a selection.
    place(QStringLiteral("5,25"), 1);
    QTest::keyClick(m_edit, Qt::Key(key), Qt::ControlModifier);

    QCOMPARE(m_edit->text(), QStringLiteral("5,25"));
    QVERIFY(!m_edit->hasSelectedText());
    QCOMPARE(m_beeps, 1);
}

void NumEditTest::clipboardKeysPass()
{
    QClipboard *clipboard = QApplication::clipboard();
    enterEdit();
    // Copy and cut work on a selection, so the whole text is selected. Copying leaves the
    // selection in place, and the cut that follows uses it again.
    place(QStringLiteral("5,25"), -1);

    QTest::keyClick(m_edit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), QStringLiteral("5,25"));
    QCOMPARE(m_edit->text(), QStringLiteral("5,25"));

    QTest::keyClick(m_edit, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(m_edit->text(), QString());

    // The box is empty after the cut, so what it holds after the paste is the clipboard text
    // alone.
    clipboard->setText(QStringLiteral("42,5"));
    QTest::keyClick(m_edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(m_edit->text(), QStringLiteral("42,5"));
    QCOMPARE(m_beeps, 0);
}

// An edit box normally claims Ctrl+Z for its own undo before window shortcuts are tried. Here the
// window's action must get the key.
void NumEditTest::windowShortcutWinsOverUndo()
{
    QAction zoom(m_window.get());
    zoom.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    m_window->addAction(&zoom);
    int triggered = 0;
    connect(&zoom, &QAction::triggered, this, [&triggered] { ++triggered; });
    enterEdit();
    // Gives undo something to take back: the 7 replaces the selected "0,00", and an undo that ran
    // would bring that text back.
    type(QStringLiteral("7"));

    QTest::keyClick(m_edit, Qt::Key_Z, Qt::ControlModifier);

    QCOMPARE(triggered, 1);
    QCOMPARE(m_edit->text(), QStringLiteral("7"));
    // No beep either, so the key went to the action and was not also refused as a control letter.
    QCOMPARE(m_beeps, 0);
}

void NumEditTest::keyHandlersRunBeforeTheFilter()
{
    QList<int> downs;
    QList<int> ups;
    // The key is passed by reference and setting it to 0 swallows it. The 9 is swallowed this way,
    // so it never arrives as a character.
    m_edit->OnKeyDown = [&downs](TNumEdit &, int &key, Qt::KeyboardModifiers) {
        downs << key;
        if (key == Qt::Key_F3 || key == Qt::Key_9)
            key = 0;
    };
    m_edit->OnKeyUp = [&ups](TNumEdit &, int &key, Qt::KeyboardModifiers) { ups << key; };
    // Runs on the character before the number rules see it. 'a' is turned into a valid 7 and 'b'
    // into a null character, which is dropped silently; unchanged, both would be refused with a
    // beep.
    m_edit->OnKeyPress = [](TNumEdit &, QChar &key) {
        if (key == QLatin1Char('a'))
            key = QLatin1Char('7');
        else if (key == QLatin1Char('b'))
            key = QChar();
    };
    enterEdit();
    place(QString(), 0);

    QTest::keyClick(m_edit, Qt::Key_F3);
    type(QStringLiteral("1a9b"));

    QCOMPARE(m_edit->text(), QStringLiteral("17"));
    QCOMPARE(m_beeps, 0);
    QCOMPARE(downs, QList<int>({Qt::Key_F3, Qt::Key_1, Qt::Key_A, Qt::Key_9, Qt::Key_B}));
    // Swallowing a key on the way down does not suppress its release: F3 and 9 are in both lists.
    QCOMPARE(ups, downs);
}

// The box does not scroll sideways: typing stops, with a beep, when the text is full.
void NumEditTest::noMoreCharactersThanFit()
{
    // Narrow enough that 30 digits cannot fit, so the limit is reached within the test.
    m_edit->setFixedWidth(70);
    enterEdit();
    place(QString(), -1);

    type(QString(30, QLatin1Char('1')));

    const QString text = m_edit->text();
    QVERIFY(text.size() > 0);
    QVERIFY(text.size() < 30);
    QCOMPARE(text, QString(text.size(), QLatin1Char('1')));
    // Each digit that did not fit gave one beep, so accepted digits and beeps add up to 30.
    QCOMPARE(m_beeps, 30 - text.size());
    const int frame = m_edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_edit);
    // What remains for text after the frame and 2 more pixels on each side. With a frame of 2 that
    // would be 70 - 4 - 4 = 62. The text plus one pixel must fit in it, and one further digit must
    // not.
    const int visible = m_edit->width() - 2 * frame - 2 * 2;
    const QFontMetrics metrics = m_edit->fontMetrics();
    QVERIFY(metrics.horizontalAdvance(text) + 1 <= visible);
    QVERIFY(metrics.horizontalAdvance(text + QLatin1Char('1')) + 1 > visible);
}

void NumEditTest::readOnlyBoxIgnoresTyping()
{
    // Read-only blocks keys but not code: setValue() still changes the number.
    m_edit->setReadOnly(true);
    m_edit->setValue(25);
    enterEdit();
    m_edit->setCursorPosition(2);

    // In an editable box the minus alone would turn this into "-25,00".
    type(QStringLiteral("-7,"));

    QCOMPARE(m_edit->text(), QStringLiteral("25,00"));
}

void NumEditTest::rangeCheckKeepsTheFocus_data()
{
    QTest::addColumn<QString>("how");

    QTest::newRow("tab") << "tab";
    QTest::newRow("backtab") << "backtab";
    QTest::newRow("click on the other box") << "click";
    QTest::newRow("focus set on the other box") << "set focus";
}

void NumEditTest::rangeCheckKeepsTheFocus()
{
    QFETCH(QString, how);

    // The box starts at 0, below the minimum, so the first attempt to leave must fail.
    m_edit->setMinValue(1);
    m_edit->setMaxValue(10);
    bool focusedInHandler = false;
    // The QCOMPARE inside returns from the handler only, not from the test.
    m_edit->OnOutOfRange = [this, &focusedInHandler](TNumEdit &sender) {
        QCOMPARE(&sender, m_edit);
        focusedInHandler = sender.hasFocus();
        m_log << QStringLiteral("out of range");
    };
    enterEdit();
    // Drops the selection made on entering, so the selection found later must come from the failed
    // check.
    m_edit->setCursorPosition(0);

    moveFocusAway(how);

    QVERIFY(m_edit->hasFocus());
    QCOMPARE(QApplication::focusWidget(), m_edit);
    // No "exit" and no "other enter": neither box reports a change of focus when the check fails.
    QCOMPARE(m_log, QStringList({"other exit", "enter", "out of range"}));
    // The focus is already back in the box when the handler runs, so a handler may rely on it.
    QVERIFY(focusedInHandler);
    QCOMPARE(m_edit->selectedText(), QStringLiteral("0,00"));
    // With a handler installed the box stays silent; the beep is only the fallback, tested in the
    // next function.
    QCOMPARE(m_beeps, 0);

    // Replaces the selected "0,00" by 5, which lies within 1 to 10, so the same move now succeeds.
    type(QStringLiteral("5"));
    moveFocusAway(how);

    QVERIFY(m_other->hasFocus());
    QCOMPARE(m_log, QStringList({"other exit", "enter", "out of range", "exit", "other enter"}));
}

// The value is still 0 and no handler is set, so the refusal shows as one beep, the kept focus and
// the whole text selected.
void NumEditTest::failedRangeCheckWithoutHandlerBeeps()
{
    m_edit->setMinValue(1);
    m_edit->setMaxValue(10);
    enterEdit();

    QTest::keyClick(m_edit, Qt::Key_Tab);

    QVERIFY(m_edit->hasFocus());
    QCOMPARE(m_beeps, 1);
    QCOMPARE(m_log, QStringList({"other exit", "enter"}));
    QCOMPARE(m_edit->selectedText(), m_edit->text());
}

// A handler that shows a message (another window takes the keyboard, then gives it
// back) finds the focus in the box afterwards; the other box never enters.
void NumEditTest::outOfRangeHandlerMayShowAWindow()
{
    m_edit->setMinValue(1);
    m_edit->setMaxValue(10);
    m_edit->OnOutOfRange = [this](TNumEdit &) {
        m_log << QStringLiteral("out of range");
        // Activating this window takes the focus from the box while its range check is still being
        // handled. That must not start a second check: the log holds a single "out of range".
        QWidget message;
        message.resize(100, 50);
        message.show();
        message.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&message));
        message.close();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    };
    enterEdit();

    QTest::keyClick(m_edit, Qt::Key_Tab);

    QVERIFY(m_edit->hasFocus());
    QCOMPARE(m_log, QStringList({"other exit", "enter", "out of range"}));
}

void NumEditTest::rangeBoundsAreInclusive_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("leaves");

    QTest::newRow("lower bound") << "1" << true;
    QTest::newRow("upper bound") << "10" << true;
    // With two decimals this is the nearest value above the upper bound, as 0,99 is the nearest
    // below the lower one.
    QTest::newRow("just above") << "10,01" << false;
    QTest::newRow("just below") << "0,99" << false;
    QTest::newRow("negative") << "-5" << false;
}

void NumEditTest::rangeBoundsAreInclusive()
{
    QFETCH(QString, typed);
    QFETCH(bool, leaves);

    m_edit->setMinValue(1);
    m_edit->setMaxValue(10);
    int outOfRange = 0;
    m_edit->OnOutOfRange = [&outOfRange](TNumEdit &) { ++outOfRange; };
    enterEdit();
    // Entering selected the whole text, so the typed number replaces "0,00".
    type(typed);

    QTest::keyClick(m_edit, Qt::Key_Tab);

    QCOMPARE(m_other->hasFocus(), leaves);
    QCOMPARE(outOfRange, leaves ? 0 : 1);
    // The list is searched for whole entries, so "other exit" does not count as "exit".
    QCOMPARE(m_log.contains(QStringLiteral("exit")), leaves);
}

// Neither bound is set here, so 0, negative and large values must all pass without a call to the
// handler.
void NumEditTest::noRangeLetsAnyValueLeave_data()
{
    QTest::addColumn<double>("value");

    QTest::newRow("negative") << -5.0;
    QTest::newRow("zero") << 0.0;
    QTest::newRow("large") << 1e9;
}

void NumEditTest::noRangeLetsAnyValueLeave()
{
    QFETCH(double, value);

    int outOfRange = 0;
    m_edit->OnOutOfRange = [&outOfRange](TNumEdit &) { ++outOfRange; };
    m_edit->setValue(value);
    enterEdit();

    QTest::keyClick(m_edit, Qt::Key_Tab);

    QVERIFY(m_other->hasFocus());
    QCOMPARE(outOfRange, 0);
    QCOMPARE(m_log, QStringList({"other exit", "enter", "exit", "other enter"}));
}

// Another window taking the keyboard is not leaving the box: no range check, no exit,
// and no second enter when the window comes back.
void NumEditTest::switchingWindowsIsNotLeaving()
{
    // The value 0 is out of range on purpose: a check run on the window switch would be logged or
    // keep the focus visibly.
    m_edit->setMinValue(1);
    m_edit->setMaxValue(10);
    m_edit->OnOutOfRange = [this](TNumEdit &) { m_log << QStringLiteral("out of range"); };
    enterEdit();
    // Entering again would select everything and move the caret, so finding it still at 1 shows
    // that no entry took place.
    m_edit->setCursorPosition(1);

    QWidget second;
    second.resize(100, 50);
    second.show();
    second.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&second));
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));

    QVERIFY(m_edit->hasFocus());
    QCOMPARE(m_log, QStringList({"other exit", "enter"}));
    QCOMPARE(m_beeps, 0);
    QCOMPARE(m_edit->cursorPosition(), 1);
}

void NumEditTest::writingPropertiesWhileFocused()
{
    enterEdit();

    // Clears the selection before each write, so that the selection checked afterwards is the one
    // the setter made.
    m_edit->setCursorPosition(0);
    m_edit->setValue(1234.5);
    QCOMPARE(m_edit->text(), QStringLiteral("1234,50"));
    QCOMPARE(m_edit->selectedText(), QStringLiteral("1234,50"));

    m_edit->setCursorPosition(0);
    m_edit->setDecimals(0);
    // 1234.5 without decimals rounds its half away from zero, giving 1235.
    QCOMPARE(m_edit->text(), QStringLiteral("1235"));
    QCOMPARE(m_edit->selectedText(), QStringLiteral("1235"));

    m_edit->setCursorPosition(0);
    m_edit->setAlignment(Qt::AlignHCenter);
    // Alignment() reports the horizontal part alone, while the inherited alignment() also carries
    // the vertical centring.
    QCOMPARE(m_edit->Alignment(), Qt::Alignment(Qt::AlignHCenter));
    QCOMPARE(m_edit->alignment() & Qt::AlignVertical_Mask, Qt::Alignment(Qt::AlignVCenter));
    QCOMPARE(m_edit->selectedText(), QStringLiteral("1235"));
}

void NumEditTest::writingPropertiesWithoutFocus()
{
    // The defaults other tests build on: value 0, two decimals, right-aligned, grouping on.
    QCOMPARE(m_edit->Value(), 0.0);
    QCOMPARE(m_edit->Decimals(), quint8(2));
    QCOMPARE(m_edit->Alignment(), Qt::Alignment(Qt::AlignRight));
    QVERIFY(m_edit->ShowSeparator());
    QCOMPARE(m_edit->text(), QStringLiteral("0,00"));

    m_edit->setValue(-9876.5);
    m_edit->setDecimals(3);
    QCOMPARE(m_edit->text(), QStringLiteral("-9876,500"));
    // Unlike the focused box, an unfocused one rewrites its text without selecting it.
    QVERIFY(!m_edit->hasSelectedText());
    QCOMPARE(m_edit->paintedText(), QStringLiteral("-9.876,500"));
    m_edit->setShowSeparator(false);
    QCOMPARE(m_edit->paintedText(), QStringLiteral("-9876,500"));
    // Value can also be reached by name through Qt's property system, and yields the number and
    // not a text.
    QCOMPARE(m_edit->property("Value").toDouble(), -9876.5);
}

void NumEditTest::changeAndMouseEvents()
{
    QStringList events;
    m_edit->OnChange = [&events](TNumEdit &sender) { events << QLatin1String("change ") + sender.text(); };
    m_edit->OnMouseDown = [&events](TNumEdit &, QMouseEvent &) { events << QStringLiteral("down"); };
    m_edit->OnMouseUp = [&events](TNumEdit &, QMouseEvent &) { events << QStringLiteral("up"); };
    m_edit->OnClick = [&events](TNumEdit &) { events << QStringLiteral("click"); };
    m_edit->OnDblClick = [&events](TNumEdit &) { events << QStringLiteral("double click"); };

    // This click also enters the box and selects its text, so the 3 typed next replaces it and
    // gives one "change 3". Rewriting the text on entry reports no change.
    QTest::mouseClick(m_edit, Qt::LeftButton, {}, QPoint(6, m_edit->height() / 2));
    type(QStringLiteral("3"));
    QTest::mouseDClick(m_edit, Qt::LeftButton, {}, QPoint(6, m_edit->height() / 2));

    QCOMPARE(events.mid(0, 4), QStringList({"down", "up", "click", "change 3"}));
    // A simulated double click brings further presses and releases with it, so only its presence
    // is checked, not its place.
    QVERIFY(events.contains(QStringLiteral("double click")));
}

// Supplies main() with a full QApplication. The include below is needed because the Q_OBJECT class
// is defined in this source file itself.
QTEST_MAIN(NumEditTest)
#include "tst_numedit.moc"
